/*
 * Does the panel's arithmetic in free functions that share no state. The only things kept between
 * calls are the two easing curves, each built once.
 */
#include "features/context_panel/presentation/context_panel_rules.hpp"

#include <QEasingCurve>
#include <QPointF>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// count / unit with one decimal, a tie rounding up.
QString oneDecimal(qint64 count, qint64 unit, QStringView suffix) {
    // Adding half a tenth before the integer division does the rounding: 1550 with unit 1000 gives
    // (1550 + 50) / 100 = 16, shown as "1.6k".
    const qint64 tenths = (count + unit / 20) / (unit / 10);
    return QStringLiteral("%1.%2%3").arg(tenths / 10).arg(tenths % 10).arg(suffix);
}

}  // namespace

QString formatTokenCount(qint64 count) {
    // Negative counts also end here and are printed as they are.
    if (count < 1000) {
        return QString::number(count);
    }
    if (count > 999999) {
        return oneDecimal(count, 1000000, u"M");
    }
    return oneDecimal(count, 1000, u"k");
}

QString percentText(double value) {
    return QString::number(static_cast<qint64>(std::round(value * 100))) + QLatin1Char('%');
}

bool weightMoves(double lastWeight, double newWeight) { return std::abs(newWeight - lastWeight) > 0.001; }

double draggedValue(double value, double dx, double width) {
    // A bar without a width would mean dividing by zero, so the movement is ignored.
    if (width <= 0) {
        return std::clamp(value, 0.0, 1.0);
    }
    return std::clamp(value + dx / width, 0.0, 1.0);
}

bool sameSourceIds(const QList<QString>& presetIds, const QList<QString>& includedIds) {
    // The sizes are compared as well because sets drop duplicates: "a", "a" and "a" alone are
    // equal as sets but differ here.
    return presetIds.size() == includedIds.size() &&
           QSet<QString>(presetIds.begin(), presetIds.end()) == QSet<QString>(includedIds.begin(), includedIds.end());
}

double revealedFraction(double t, bool opening) {
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    static const QEasingCurve easeIn = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    // A clock value outside 0..1 is held at the nearer end of the curve.
    const double clamped = std::clamp(t, 0.0, 1.0);
    return (opening ? easeOut : easeIn).valueForProgress(clamped);
}
