#include "features/chat/data/message_index.hpp"

#include <QHash>
#include <QSet>
#include <optional>

#include "core/store/json_fields.hpp"
#include "features/chat/data/chat_documents.hpp"

namespace {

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

struct MessageIndex::Entries {
    struct Entry {
        std::optional<QString> owner;  // its "conversationId" text
        std::optional<QString> stem;   // its key without "_" + its "id", when the key ends so
    };
    QHash<QString, Entry> byDocument;
    QHash<QString, QSet<QString>> byOwner;
    QHash<QString, QSet<QString>> byStem;

    void add(const QString& documentId, const Json& object) {
        drop(documentId);
        Entry entry;
        entry.owner = textMember(object, "conversationId");
        const QString key = keyOf(documentId);
        if (const auto id = textMember(object, "id")) {
            const QString ending = QLatin1Char('_') + *id;
            if (key.endsWith(ending)) {
                entry.stem = key.chopped(ending.size());
            }
        }
        if (entry.owner) {
            byOwner[*entry.owner].insert(documentId);
        }
        if (entry.stem) {
            byStem[*entry.stem].insert(documentId);
        }
        byDocument.insert(documentId, std::move(entry));
    }

    void drop(const QString& documentId) {
        const auto found = byDocument.constFind(documentId);
        if (found == byDocument.constEnd()) {
            return;
        }
        if (found->owner) {
            removeFrom(byOwner, *found->owner, documentId);
        }
        if (found->stem) {
            removeFrom(byStem, *found->stem, documentId);
        }
        byDocument.erase(found);
    }

    // A write (with its object), a deletion, or with an empty id the whole
    // collection deleted.
    void apply(const QString& documentId, const Json* written) {
        if (documentId.isEmpty()) {
            *this = Entries{};
        } else if (written != nullptr) {
            add(documentId, *written);
        } else {
            drop(documentId);
        }
    }

    static void removeFrom(QHash<QString, QSet<QString>>& groups, const QString& group, const QString& documentId) {
        auto members = groups.find(group);
        if (members == groups.end()) {
            return;
        }
        members->remove(documentId);
        if (members->isEmpty()) {
            groups.erase(members);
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
    QSet<QString> found = entries().byOwner.value(conversationId);
    for (auto it = entries().byStem.constBegin(); it != entries().byStem.constEnd(); ++it) {
        if (it.key().endsWith(conversationId)) {
            found.unite(it.value());
        }
    }
    return found.values();
}

QStringList MessageIndex::documentsOwnedBy(const QString& conversationId) const {
    return entries().byOwner.value(conversationId).values();
}
