#pragma once
// Operations on the "messages" collection shared by both chat repositories.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

#include "core/store/local_store.hpp"
#include "features/chat/data/message_index.hpp"

namespace message_documents {

// Deletes off the UI thread, one after the other, every message document
// that belongs to the conversation (MessageIndex::documentsOf), as the index
// knows them.
QCoro::Task<> deleteMessagesOf(std::shared_ptr<LocalStore> store, std::shared_ptr<MessageIndex> index,
                               QString conversationId);

// The message documents of the given ids that hold a JSON object, in that
// order; blocking, for work off the UI thread.
QList<StoredDocument> read(const DocumentStore& store, const QStringList& documentIds);

}  // namespace message_documents
