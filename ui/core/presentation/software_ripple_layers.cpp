#include "core/presentation/software_ripple_layers.hpp"

#include <QKeyEvent>
#include <QPointerEvent>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

bool isRipple(const QQuickItem* item) { return item->inherits("QQuickMaterialRipple"); }

void setLayer(QQuickItem* ripple, bool enabled) {
    QQmlProperty(ripple, QStringLiteral("layer.enabled")).write(enabled);
}

void giveLayer(QQuickItem* ripple) {
    if (QQmlProperty(ripple, QStringLiteral("layer.enabled")).read().toBool()) {
        return;
    }
    setLayer(ripple, true);
    // A layer keeps what it last drew while its ripple is hidden (the page
    // under another one): the hover that ended meanwhile would still show
    // when the page comes back. Made anew then, it draws the ripple as it is.
    QObject::connect(ripple, &QQuickItem::visibleChanged, ripple, [ripple] {
        if (ripple->isVisible()) {
            setLayer(ripple, false);
            setLayer(ripple, true);
        }
    });
}

// The ripples of the subtree at item whose area holds the scene point.
void layerRipplesAt(QQuickItem* item, QPointF scenePoint) {
    if (!item->isVisible()) {
        return;
    }
    if (isRipple(item) && item->contains(item->mapFromScene(scenePoint))) {
        giveLayer(item);
    }
    for (QQuickItem* child : item->childItems()) {
        layerRipplesAt(child, scenePoint);
    }
}

// The ripples of the subtree at item.
void layerRipplesIn(QQuickItem* item) {
    if (isRipple(item)) {
        giveLayer(item);
    }
    for (QQuickItem* child : item->childItems()) {
        layerRipplesIn(child);
    }
}

bool pressesFocusedControl(const QKeyEvent& key) {
    return key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
           key.key() == Qt::Key_Select;
}

}  // namespace

SoftwareRippleLayers::SoftwareRippleLayers(QQuickItem* parent) : QQuickItem(parent) {}

void SoftwareRippleLayers::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        follow(value.window);
    }
    QQuickItem::itemChange(change, value);
}

void SoftwareRippleLayers::follow(QQuickWindow* window) {
    if (window_) {
        window_->removeEventFilter(this);
    }
    window_ = window;
    if (window_) {
        window_->installEventFilter(this);
    }
}

bool SoftwareRippleLayers::eventFilter(QObject* watched, QEvent* event) {
    // The renderer is known once the window has shown its first frame,
    // before anything can be pressed.
    if (watched != window_ || window_->rendererInterface()->graphicsApi() != QSGRendererInterface::Software) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        for (const QEventPoint& point : static_cast<QPointerEvent*>(event)->points()) {
            layerRipplesAt(window_->contentItem(), point.scenePosition());
        }
        break;
    case QEvent::KeyPress:
        if (QQuickItem* focused = window_->activeFocusItem();
            focused && pressesFocusedControl(*static_cast<QKeyEvent*>(event))) {
            layerRipplesIn(focused);
        }
        break;
    default:
        break;
    }
    return false;
}
