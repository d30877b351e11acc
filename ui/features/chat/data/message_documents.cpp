#include "features/chat/data/message_documents.hpp"

#include "core/store/json_fields.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace message_documents {

QCoro::Task<> deleteMessagesOf(const DocumentStore& store, QString conversationId) {
    const auto documents = co_await store.getCollection(chat_documents::messages);
    if (!documents) {
        co_return;
    }
    for (const StoredDocument& document : *documents) {
        const Json* owner = json_fields::member(document.object, "conversationId");
        if (owner != nullptr && owner->is_string() && fromStd(owner->get<std::string>()) == conversationId) {
            store.remove(chat_documents::messages, document.id());
        }
    }
}

}  // namespace message_documents
