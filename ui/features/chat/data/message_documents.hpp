#pragma once
// Operations on the "messages" collection shared by both chat repositories.

#include <QCoro/QCoroTask>
#include <QString>

#include "core/store/document_store.hpp"

namespace message_documents {

// Deletes, one after the other, every message document whose
// "conversationId" is the given id. Each is addressed by its document id.
QCoro::Task<> deleteMessagesOf(const DocumentStore& store, QString conversationId);

}  // namespace message_documents
