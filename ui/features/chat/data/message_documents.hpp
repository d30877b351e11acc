#pragma once
// Operations on the "messages" collection shared by both chat repositories.

#include <QCoro/QCoroTask>
#include <QString>

#include "core/store/document_store.hpp"
#include "features/chat/data/message_index.hpp"

namespace message_documents {

// Deletes, one after the other, every message document whose
// "conversationId" is the given id, as the index knows them.
QCoro::Task<> deleteMessagesOf(const DocumentStore& store, MessageIndex& index, QString conversationId);

// The message documents of the given ids that hold a JSON object, in that
// order; blocking, for work off the UI thread.
QList<StoredDocument> read(const DocumentStore& store, const QStringList& documentIds);

}  // namespace message_documents
