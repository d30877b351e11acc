/*
 * Builds the messages of a send and stores them, turning a conversation's deletion during the send
 * into a plain false.
 */
#include "features/chat/domain/chat_messages.hpp"

#include <QDebug>
#include <QUuid>

#include "core/store/store_error.hpp"

namespace {
QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }
}  // namespace

// The values are given by position, so they must follow the field order of Message.
Message questionMessage(const QString& question, const QString& conversationId) {
    return Message{newId(),      question,     MessageRole::user, QDateTime::currentDateTime(), conversationId,
                   std::nullopt, std::nullopt, std::nullopt};
}

Message answerMessage(const QString& content, std::optional<QString> conversationId, std::optional<QString> modelName) {
    return Message{newId(),       content, MessageRole::assistant, QDateTime::currentDateTime(), std::move(conversationId),
                   std::nullopt, std::move(modelName), std::nullopt};
}

// An error takes the assistant's role, as it stands where the answer would, and names no model.
Message errorMessage(const QString& details, const QString& conversationId) {
    return answerMessage(QStringLiteral("❌ **Error**: ") + details, conversationId, std::nullopt);
}

QCoro::Task<bool> storeInConversation(std::shared_ptr<ConversationRepository> conversations, QString conversationId,
                                      Message message, DeletionMark since) {
    try {
        // The message is moved but conversationId is copied, since the warning below still needs
        // it.
        auto storing = conversations->addMessage(conversationId, std::move(message), since);
        co_await std::move(storing);
    } catch (const DocumentDeletedMeanwhile&) {
        // Only this exception is caught; other failures travel on to the awaiting caller.
        qWarning().noquote() << "⚠️ Not storing a message of the deleted conversation " + conversationId;
        co_return false;
    }
    co_return true;
}
