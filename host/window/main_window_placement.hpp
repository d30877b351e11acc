#pragma once
// Where the main window goes: 1400 by 900, centred in the available area of
// the primary screen (without panels and docks), at least 1000 by 700.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QScreen;
class QWindow;

inline constexpr QSize mainWindowSize{1400, 900};
inline constexpr QSize mainWindowMinimumSize{1000, 700};

// The window's origin for a screen's available area, or (0, 0) without a
// screen. Centred with the halves truncated to whole pixels; a screen smaller
// than the window gives negative offsets, and the window is never shrunk.
QPoint mainWindowOrigin(const std::optional<QRect>& availableArea);

// Sizes, places and bounds the window on screen (none: at 0, 0).
void placeMainWindow(QWindow& window, const QScreen* screen);
