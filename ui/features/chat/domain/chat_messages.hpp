#pragma once
// The messages a send adds to its conversation: the question, the answer
// (labelled with the model that wrote it) and the error that took the
// answer's place, each with a new id and the time of now.

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/store/deletion_mark.hpp"
#include "features/chat/domain/conversation_repository.hpp"
#include "features/models/domain/message.hpp"

Message questionMessage(const QString& question, const QString& conversationId);
// No conversation: shown, never stored (the answer so far of a stopped send).
Message answerMessage(const QString& content, std::optional<QString> conversationId, std::optional<QString> modelName);
// "❌ **Error**: " and the details.
Message errorMessage(const QString& details, const QString& conversationId);

// Stores a message of a send in its conversation, unless the conversation
// was deleted after the send began (it or all data), so that nothing of it
// comes back; whether it was stored. Any other failure is raised.
QCoro::Task<bool> storeInConversation(std::shared_ptr<ConversationRepository> conversations, QString conversationId,
                                      Message message, DeletionMark since);
