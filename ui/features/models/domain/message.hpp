#pragma once
// One message of a conversation with a model, an immutable value.

#include <QDateTime>
#include <QString>
#include <optional>

#include "features/models/domain/model_service.hpp"

enum class MessageRole { user, assistant, system };

QString name(MessageRole role);
std::optional<MessageRole> messageRoleNamed(const QString& name);
QString toString(MessageRole role);              // "MessageRole.user"

struct Message {
    QString id;
    QString content;
    MessageRole role = MessageRole::user;
    QDateTime timestamp;
    std::optional<QString> conversationId;
    std::optional<ModelService> modelService;  // the service of an assistant message
    std::optional<QString> modelName;
    std::optional<qint64> tokenCount;

    // Same instant and the same time-zone kind for the timestamps.
    bool operator==(const Message& other) const;
    QString toString() const;
};

size_t qHash(const Message& message, size_t seed = 0);
