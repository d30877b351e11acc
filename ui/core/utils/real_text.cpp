#include "core/utils/real_text.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

QString realToText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    // Room for the largest double written out in full (309 digits), its
    // sign and the shortest fraction that reads back as the same value.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    const std::string_view shortest(digits, static_cast<std::size_t>(end - digits));
    QString text = QString::fromLatin1(shortest.data(), static_cast<qsizetype>(shortest.size()));
    if (shortest.find('.') == std::string_view::npos) {
        text += QStringLiteral(".0");
    }
    return text;
}
