#pragma once
// Contrast of text to its ground as the accessibility guidelines measure it,
// and a colour's shade that reads on a ground: for text whose colour comes
// from elsewhere (a service's colour, a badge's tint), kept in its hue.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The least contrast of text to its ground.
constexpr double minimumTextContrast = 4.5;

// The ratio of the lighter colour's relative luminance to the darker's, each
// plus 0.05: 1 for equal colours, 21 for black on white. A colour that is not
// opaque is taken as laid over the other.
double contrastRatio(const QColor& ink, const QColor& ground);

// The colour itself when it reads on the ground (minimumTextContrast), else
// the nearest shade of its hue that does: darker on a light ground, lighter
// on a dark one. The ground is taken as opaque.
QColor readableOn(const QColor& ink, const QColor& ground);

class Contrast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Contrast(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static double ratio(const QColor& ink, const QColor& ground) { return contrastRatio(ink, ground); }
    Q_INVOKABLE static QColor readable(const QColor& ink, const QColor& ground) { return readableOn(ink, ground); }
};
