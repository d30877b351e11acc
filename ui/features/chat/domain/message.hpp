#pragma once
// One chat message, an immutable value.

#include <QDateTime>
#include <QString>
#include <optional>

enum class MessageRole { user, assistant, system };

// The service that produced an assistant message.
enum class MessageModelProvider { gpt, claude, gemini, ollama };

QString name(MessageRole role);
QString name(MessageModelProvider provider);
std::optional<MessageRole> messageRoleNamed(const QString& name);
std::optional<MessageModelProvider> messageModelProviderNamed(const QString& name);
QString toString(MessageRole role);              // "MessageRole.user"
QString toString(MessageModelProvider provider);  // "ModelProvider.gpt"

struct Message {
    QString id;
    QString content;
    MessageRole role = MessageRole::user;
    QDateTime timestamp;
    std::optional<QString> conversationId;
    std::optional<MessageModelProvider> modelProvider;
    std::optional<QString> modelName;
    std::optional<qint64> tokenCount;

    // Same instant and the same time-zone kind for the timestamps.
    bool operator==(const Message& other) const;
    QString toString() const;
};

size_t qHash(const Message& message, size_t seed = 0);
