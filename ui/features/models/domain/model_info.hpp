#pragma once
// One selectable model as the model dialog shows it.

#include <QString>
#include <optional>

struct ModelInfo {
    QString displayName;
    std::optional<QString> description;
    std::optional<int> contextWindow;  // tokens

    bool operator==(const ModelInfo&) const = default;
};
