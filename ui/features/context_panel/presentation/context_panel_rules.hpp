#pragma once
// The context panel's small rules: how token counts and weights read, when a
// new weight moves the mixer bar, how a drag moves the value, and whether the
// active preset still matches the included sources.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// 999 -> "999", 1500 -> "1.5k", 999999 -> "1000.0k", 2500000 -> "2.5M";
// a tie in the last decimal rounds up.
QString formatTokenCount(qint64 count);

// 100 x with no decimals and "%": 0.456 -> "46%" (halves away from zero).
QString percentText(double value);

// A new weight moves the bar only when it differs from the last one it moved
// to by more than 0.001.
bool weightMoves(double lastWeight, double newWeight);

// The drag value after a horizontal movement of dx over a bar of that width:
// the whole width is 1; the result stays within 0..1.
double draggedValue(double value, double dx, double width);

// Whether a preset's source ids and the included ids are the same: the same
// length and, taken as sets, the same members (order does not matter).
bool sameSourceIds(const QList<QString>& presetIds, const QList<QString>& includedIds);

// How far the panel is revealed when its opening clock stands at t (0..1):
// eased out while it opens, eased in while it closes. The direction is that
// of the run that started from rest, so a toggle mid-run keeps the curve and
// reverses from where the panel is.
double revealedFraction(double t, bool opening);

class ContextPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ContextPanelRules(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString formatTokenCount(double count) const {
        return ::formatTokenCount(static_cast<qint64>(count));
    }
    Q_INVOKABLE QString percentText(double value) const { return ::percentText(value); }
    Q_INVOKABLE bool weightMoves(double lastWeight, double newWeight) const {
        return ::weightMoves(lastWeight, newWeight);
    }
    Q_INVOKABLE double draggedValue(double value, double dx, double width) const {
        return ::draggedValue(value, dx, width);
    }
    Q_INVOKABLE double revealedFraction(double t, bool opening) const { return ::revealedFraction(t, opening); }
};
