/*
 * Bulk deletion and reading of message documents by id: deletion takes its ids from the index,
 * reading is handed them by its caller.
 */
#include "features/chat/data/message_documents.hpp"

#include "core/store/remove_documents.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace message_documents {

QCoro::Task<> deleteMessagesOf(std::shared_ptr<LocalStore> store, std::shared_ptr<MessageIndex> index,
                               QString conversationId) {
    // documentsOf needs the finished index, so the ids are gathered only after this wait.
    co_await index->ready();
    auto removing = removeDocumentsOffThread(std::move(store), chat_documents::messages, index->documentsOf(conversationId));
    co_await std::move(removing);
}

QList<StoredDocument> read(const DocumentStore& store, const QStringList& documentIds) {
    QList<StoredDocument> documents;
    documents.reserve(documentIds.size());
    const QString prefix = QLatin1Char('/') + chat_documents::messages + QLatin1Char('/');
    for (const QString& documentId : documentIds) {
        // An id without a readable object is skipped, so the result can be shorter than the id
        // list.
        if (auto object = store.get(chat_documents::messages, documentId)) {
            documents.append(StoredDocument{prefix + documentId, std::move(*object)});
        }
    }
    return documents;
}

}  // namespace message_documents
