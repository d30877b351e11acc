/*
 * Applies each stored change to the in-memory table of conversation documents and ties that table
 * to the conversations collection.
 */
#include "features/chat/data/conversation_index.hpp"

#include "features/chat/data/chat_documents.hpp"

void ConversationDocuments::apply(const QString& documentId, const std::shared_ptr<const Json>& written) {
    // An empty id stands for the whole collection, so every entry goes; otherwise a null document
    // means that one was deleted.
    if (documentId.isEmpty()) {
        byId.clear();
    } else if (written != nullptr) {
        byId.insert(documentId, written);
    } else {
        byId.remove(documentId);
    }
}

std::shared_ptr<ConversationIndex> makeConversationIndex(std::shared_ptr<LocalStore> store) {
    return ConversationIndex::create(std::move(store), chat_documents::conversations);
}
