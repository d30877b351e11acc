/*
 * Computes a centred origin from an optional screen area and applies it to the window together
 * with the fixed sizes.
 */
#include "window/main_window_placement.hpp"

#include <QScreen>
#include <QWindow>

namespace {

// The start of a centred span along one side, truncated toward zero.
int centredStart(int start, int available, int size) {
    // The start is added before the cast, so the whole sum is truncated: 25 + (875 - 900) * 0.5 =
    // 12.5 gives 12, while truncating the half alone would give 13.
    return static_cast<int>(start + (available - size) * 0.5);
}

}  // namespace

QPoint mainWindowOrigin(const std::optional<QRect>& availableArea) {
    if (!availableArea) {
        return {0, 0};
    }
    return {centredStart(availableArea->x(), availableArea->width(), mainWindowSize.width()),
            centredStart(availableArea->y(), availableArea->height(), mainWindowSize.height())};
}

void placeMainWindow(QWindow& window, const QScreen* screen) {
    const std::optional<QRect> area = screen != nullptr ? std::optional(screen->availableGeometry()) : std::nullopt;
    window.setMinimumSize(mainWindowMinimumSize);
    window.resize(mainWindowSize);
    window.setFramePosition(mainWindowOrigin(area));
}
