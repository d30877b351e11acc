#include "features/chat/domain/chat_messages.hpp"

#include <QUuid>

namespace {
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
}  // namespace

Message questionMessage(const QString& question, const QString& conversationId) {
    return Message{newId(),      question,     MessageRole::user, QDateTime::currentDateTime(), conversationId,
                   std::nullopt, std::nullopt, std::nullopt};
}

Message answerMessage(const QString& content, std::optional<QString> conversationId, std::optional<QString> modelName) {
    return Message{newId(),       content, MessageRole::assistant, QDateTime::currentDateTime(), std::move(conversationId),
                   std::nullopt, std::move(modelName), std::nullopt};
}

Message errorMessage(const QString& details, const QString& conversationId) {
    return answerMessage(QStringLiteral("❌ **Error**: ") + details, conversationId, std::nullopt);
}
