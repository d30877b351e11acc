#include "features/chat/data/conversation_index.hpp"

#include "features/chat/data/chat_documents.hpp"

void ConversationDocuments::apply(const QString& documentId, const Json* written) {
    if (documentId.isEmpty()) {
        byId.clear();
    } else if (written != nullptr) {
        const QString key = QLatin1Char('/') + chat_documents::conversations + QLatin1Char('/') + documentId;
        byId.insert(documentId, std::make_shared<const StoredDocument>(StoredDocument{key, *written}));
    } else {
        byId.remove(documentId);
    }
}

std::shared_ptr<ConversationIndex> makeConversationIndex(std::shared_ptr<LocalStore> store) {
    return ConversationIndex::create(std::move(store), chat_documents::conversations);
}
