#pragma once
// Put in a window (SoftwareRippleLayers {}), it keeps the press ripples of
// the Material controls in place under Qt Quick's software renderer. That
// renderer draws a ripple's wave, which the ripple adds below a node of its
// own, at the window's top-left corner; a ripple drawn into a layer of its
// own has its wave in place. So when a press (a pointer, or Space or Enter
// on the focused control) is about to start a wave, the ripples it reaches
// are given their layer. Under any other renderer it does nothing.

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class SoftwareRippleLayers : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SoftwareRippleLayers(QQuickItem* parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
};
