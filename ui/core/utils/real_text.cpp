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
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    QString text = QString::fromLatin1(digits, static_cast<qsizetype>(end - digits));
    const std::string_view shortest(digits, static_cast<std::size_t>(end - digits));
    if (shortest.find_first_of(".e") == std::string_view::npos) {
        text += QStringLiteral(".0");
    }
    return text;
}
