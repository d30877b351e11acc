#pragma once
// The stored forms of conversations and messages: collections
// "conversations" (document id = conversation id) and "messages" (document
// id = conversation id + "_" + message id). Every key is always written, an
// absent value as null; date-times as milliseconds since the epoch.

#include <QString>
#include <optional>

#include "core/store/document_store.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/models/domain/message.hpp"

namespace chat_documents {

inline const QString conversations = QStringLiteral("conversations");
inline const QString messages = QStringLiteral("messages");
// Nothing here writes projects, yet a store may hold them: deleting all data
// removes them with the conversations.
inline const QString projects = QStringLiteral("projects");

QString messageDocumentId(const QString& conversationId, const QString& messageId);

Json conversationToJson(const Conversation& conversation);
Json messageToJson(const Message& message, const QString& conversationId);

// Both raise DocumentDecodeError for a document that breaks the reading rules.
Conversation conversationFromJson(const Json& document);
Message messageFromJson(const Json& document);

// What a document of a collection read holds; none, with a warning, when it
// breaks the reading rules or is not stored under the name its ids give it
// (a copy of another document). A message document without
// "conversationId" belongs to a conversation by its name alone, so its name
// is not checked.
std::optional<Conversation> readConversation(const StoredDocument& document);
std::optional<Message> readMessage(const StoredDocument& document);

}  // namespace chat_documents
