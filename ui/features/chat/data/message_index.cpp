/*
 * Keeps two maps in step, from a document to its conversation and from a conversation to its
 * documents. Entries::apply turns a write or a deletion into changes of both, and the queries read
 * them through entries(). They work from memory alone, so callers await ready() first.
 */
#include "features/chat/data/message_index.hpp"

#include <QHash>
#include <QSet>
#include <optional>

#include "core/store/json_fields.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace {

// A member that is missing or not a string gives nullopt, which lets conversationOf fall through
// to its next rule.
std::optional<QString> textMember(const Json& object, const char* key) {
    const Json* value = json_fields::member(object, key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return fromStd(value->get<std::string>());
}

QString keyOf(const QString& documentId) {
    return QLatin1Char('/') + chat_documents::messages + QLatin1Char('/') + documentId;
}

}  // namespace

// A document id is in a set of byConversation exactly when byDocument holds that conversation for
// it, and no set stays empty.
struct MessageIndex::Entries {
    // By document id, the conversation it belongs to, when any.
    QHash<QString, std::optional<QString>> byDocument;
    QHash<QString, QSet<QString>> byConversation;

    static std::optional<QString> conversationOf(const QString& documentId, const Json& object) {
        if (const auto owner = textMember(object, "conversationId")) {
            return owner;
        }
        if (const auto id = textMember(object, "id")) {
            // The whole ending is matched instead of splitting at an underscore, so ids may
            // contain underscores themselves: document "c_1_m7" with id "m7" ends in "_m7" and
            // leaves "c_1".
            const QString ending = QLatin1Char('_') + *id;
            if (documentId.endsWith(ending)) {
                return documentId.chopped(ending.size());
            }
        }
        return std::nullopt;
    }

    void add(const QString& documentId, const Json& object) {
        // Without this, a document rewritten with another conversationId would also stay in its
        // former conversation's set.
        drop(documentId);
        const std::optional<QString> conversation = conversationOf(documentId, object);
        if (conversation) {
            byConversation[*conversation].insert(documentId);
        }
        // Documents of no conversation are recorded too, so size() and someKeys() cover them.
        byDocument.insert(documentId, conversation);
    }

    void drop(const QString& documentId) {
        const auto found = byDocument.constFind(documentId);
        if (found == byDocument.constEnd()) {
            return;
        }
        if (*found) {
            auto members = byConversation.find(**found);
            if (members != byConversation.end()) {
                members->remove(documentId);
                if (members->isEmpty()) {
                    byConversation.erase(members);
                }
            }
        }
        // Erased last, because the steps above still read the conversation through this iterator.
        byDocument.erase(found);
    }

    // A write (with its object), a deletion, or with an empty id the whole
    // collection deleted.
    void apply(const QString& documentId, const std::shared_ptr<const Json>& written) {
        if (documentId.isEmpty()) {
            *this = Entries{};
        } else if (written != nullptr) {
            add(documentId, *written);
        } else {
            drop(documentId);
        }
    }
};

std::shared_ptr<MessageIndex> MessageIndex::create(std::shared_ptr<LocalStore> store) {
    return std::shared_ptr<MessageIndex>(
        new MessageIndex(CollectionIndex<Entries>::create(std::move(store), chat_documents::messages)));
}

QCoro::Task<> MessageIndex::ready() { return index_->ready(); }

const MessageIndex::Entries& MessageIndex::entries() const { return index_->entries(); }

qsizetype MessageIndex::size() const { return entries().byDocument.size(); }

QStringList MessageIndex::someKeys(qsizetype count) const {
    QStringList keys;
    for (auto it = entries().byDocument.keyBegin(); it != entries().byDocument.keyEnd() && keys.size() < count; ++it) {
        keys << keyOf(*it);
    }
    return keys;
}

QStringList MessageIndex::documentsOf(const QString& conversationId) const {
    // An unknown conversation gives an empty list, and the order of the ids is unspecified because
    // they come from a set.
    return entries().byConversation.value(conversationId).values();
}
