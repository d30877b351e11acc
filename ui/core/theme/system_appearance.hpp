#pragma once
// Whether the desktop prefers a dark look. Qt 6.4 has no public colour-scheme
// setting, but the platform theme hands the system palette over, so a dark
// window ground means a dark preference. Follows palette changes.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class SystemAppearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)

public:
    explicit SystemAppearance(QObject* parent = nullptr);

    bool dark() const { return dark_; }

signals:
    void darkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    bool dark_ = false;
};
