#pragma once
// A named set of context sources, saved from a selection and applied with
// one tap.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct ContextPreset {
    QString id;
    QString name;
    QList<QString> sourceIds;
    std::optional<QString> description;
    std::optional<QString> icon;
    QDateTime createdAt;
    QDateTime updatedAt;

    ContextPreset copyWith(const QDateTime& newUpdatedAt,
                           const std::optional<QList<QString>>& newSourceIds = std::nullopt) const;

    bool operator==(const ContextPreset&) const = default;
};

// Orders presets by update time, newest first (ties keep their order).
void sortNewestFirst(QList<ContextPreset>& presets);
