#pragma once
// Stored documents are JSON objects whose members keep the order in which the
// writer supplies them, so the files hold exactly what each writer lays out.

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& text) { return text.toStdString(); }
inline QString fromStd(const std::string& text) { return QString::fromStdString(text); }
