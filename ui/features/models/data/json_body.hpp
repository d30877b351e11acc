#pragma once
// Request bodies whose keys keep the order in which they are written.

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

using OrderedJson = nlohmann::ordered_json;

inline std::string jsonText(const QString& text) { return text.toStdString(); }

template <class T>
OrderedJson jsonOrNull(const std::optional<T>& value) {
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

inline QByteArray toJsonBody(const OrderedJson& body) {
    return QByteArray::fromStdString(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
