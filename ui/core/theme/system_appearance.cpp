/*
 * Derives dark_ from the lightness of the palette's window colour, at construction and again when
 * the application palette changes, and signals only when the answer flips.
 */
#include "core/theme/system_appearance.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr int darkBelowLightness = 128;

}  // namespace

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent) {
    qGuiApp->installEventFilter(this);
    update();
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange) {
        update();
    }
    // Passed on rather than consumed: returning true would keep the event from its receiver.
    return QObject::eventFilter(watched, event);
}

void SystemAppearance::update() {
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < darkBelowLightness;
    if (dark != dark_) {
        dark_ = dark;
        emit darkChanged();
    }
}
