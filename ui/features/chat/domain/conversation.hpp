#pragma once
// One conversation, an immutable value; its lastModifiedAt orders the list.

#include <QDateTime>
#include <QString>
#include <optional>

struct Conversation {
    QString id;
    QString title;
    std::optional<QString> preferredService;  // reserved; nothing writes it
    std::optional<QString> preferredModel;     // reserved; nothing writes it
    QDateTime createdAt;
    QDateTime lastModifiedAt;

    Conversation copyWith(const QDateTime& newLastModifiedAt, const std::optional<QString>& newTitle = {}) const;

    bool operator==(const Conversation& other) const;
    QString toString() const;
};

size_t qHash(const Conversation& conversation, size_t seed = 0);
