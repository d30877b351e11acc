#include "features/chat/data/message_documents.hpp"

#include "core/store/json_fields.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace message_documents {

QString documentIdOfKey(const QString& key) { return key.section(QLatin1Char('/'), -1); }

QCoro::Task<> deleteMessagesOf(const DocumentStore& store, QString conversationId) {
    const auto documents = co_await store.getCollection(chat_documents::messages);
    if (!documents) {
        co_return;
    }
    for (const StoredDocument& document : *documents) {
        const Json* owner = json_fields::member(document.object, "conversationId");
        if (owner != nullptr && owner->is_string() && fromStd(owner->get<std::string>()) == conversationId) {
            store.remove(chat_documents::messages, documentIdOfKey(document.key));
        }
    }
}

}  // namespace message_documents
