#include "core/theme/contrast.hpp"

#include <algorithm>
#include <cmath>

namespace {

double linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor opaque(const QColor& colour) {
    QColor result = colour;
    result.setAlphaF(1.0);
    return result;
}

QColor laidOver(const QColor& ink, const QColor& ground) {
    const double alpha = ink.alphaF();
    return QColor::fromRgbF(static_cast<float>(ink.redF() * alpha + ground.redF() * (1 - alpha)),
                            static_cast<float>(ink.greenF() * alpha + ground.greenF() * (1 - alpha)),
                            static_cast<float>(ink.blueF() * alpha + ground.blueF() * (1 - alpha)));
}

// A step of lightness in HSL, of the 0..1 range: fine enough that the shade
// found lies within a hair of the least that reads.
constexpr double lightnessStep = 0.005;

}  // namespace

double contrastRatio(const QColor& ink, const QColor& ground) {
    const QColor solidGround = opaque(ground);
    const double a = luminance(laidOver(ink, solidGround));
    const double b = luminance(solidGround);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& ink, const QColor& ground) {
    const QColor solidGround = opaque(ground);
    if (contrastRatio(ink, solidGround) >= minimumTextContrast) {
        return ink;
    }
    QColor shade = laidOver(ink, solidGround).toHsl();
    // Towards black on a ground lighter than the middle grey of contrast,
    // towards white otherwise.
    const bool darken = luminance(solidGround) > 0.18;
    double lightness = shade.lightnessF();
    while (contrastRatio(shade, solidGround) < minimumTextContrast) {
        lightness += darken ? -lightnessStep : lightnessStep;
        if (lightness <= 0 || lightness >= 1) {
            return darken ? QColor(Qt::black) : QColor(Qt::white);
        }
        shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), static_cast<float>(lightness));
    }
    return shade.toRgb();
}
