#pragma once
// One message of a conversation, as the chat keeps it and as the model
// clients read it for a request's history.

#include <QDateTime>
#include <QString>
#include <optional>

enum class MessageRole { user, assistant, system };

// The service that produced a message.
enum class MessageModelProvider { gpt, claude, gemini, ollama };

struct Message {
    QString id;
    QString content;
    MessageRole role = MessageRole::user;
    QDateTime timestamp;
    std::optional<QString> conversationId;
    std::optional<MessageModelProvider> modelProvider;
    std::optional<QString> modelName;
    std::optional<int> tokenCount;

    bool operator==(const Message&) const = default;
};
