#pragma once
// Text forms of optional fields: the value's text, or "null" when absent.

#include <QString>
#include <optional>

template <class T, class Text>
QString optionalText(const std::optional<T>& value, Text text) {
    return value ? text(*value) : QStringLiteral("null");
}

inline QString optionalText(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
