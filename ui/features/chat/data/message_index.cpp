#include "features/chat/data/message_index.hpp"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

#include "core/store/json_fields.hpp"
#include "core/store/store_error.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/message_documents.hpp"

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
    std::shared_ptr<MessageIndex> index(new MessageIndex(std::move(store)));
    index->store_->store().addObserver([weak = std::weak_ptr<MessageIndex>(index)](const DocumentChange& change) {
        if (const auto self = weak.lock()) {
            self->apply(change);
        }
    });
    index->startBuilding();
    return index;
}

MessageIndex::MessageIndex(std::shared_ptr<LocalStore> store) : store_(std::move(store)) {}

void MessageIndex::startBuilding() {
    building_ = QtConcurrent::run([store = store_]() -> std::shared_ptr<Entries> {
        try {
            auto entries = std::make_shared<Entries>();
            if (auto documents = store->store().readCollectionHere(chat_documents::messages)) {
                for (const StoredDocument& document : *documents) {
                    entries->add(document.id(), document.object);
                }
            }
            return entries;
        } catch (const std::exception& error) {
            qWarning().noquote() << "⚠️ Cannot index the messages:" << error.what();
            return nullptr;
        }
    });
}

QCoro::Task<> MessageIndex::ready() {
    while (!entries_) {
        auto future = building_;
        const std::shared_ptr<Entries> built = co_await future;
        if (entries_) {
            break;  // another waiter took the result first
        }
        if (!built) {
            startBuilding();  // the next use tries again
            throw StoreError("Cannot index the messages collection");
        }
        entries_ = built;
        building_ = {};
        for (const auto& [documentId, written] : changesWhileBuilding_) {
            entries_->apply(documentId, written ? &*written : nullptr);
        }
        changesWhileBuilding_.clear();
    }
}

void MessageIndex::apply(const DocumentChange& change) {
    if (change.collection != chat_documents::messages) {
        return;
    }
    if (!entries_) {
        // Replayed over the built index: whether the build saw the change or
        // not, the outcome is the same.
        changesWhileBuilding_.emplace_back(change.id, change.written ? std::optional<Json>(*change.written)
                                                                     : std::optional<Json>());
    } else {
        entries_->apply(change.id, change.written);
    }
}

qsizetype MessageIndex::size() const { return entries_->byDocument.size(); }

QStringList MessageIndex::someKeys(qsizetype count) const {
    QStringList keys;
    for (auto it = entries_->byDocument.keyBegin(); it != entries_->byDocument.keyEnd() && keys.size() < count; ++it) {
        keys << keyOf(*it);
    }
    return keys;
}

QStringList MessageIndex::documentsOf(const QString& conversationId) const {
    QSet<QString> found = entries_->byOwner.value(conversationId);
    for (auto it = entries_->byStem.constBegin(); it != entries_->byStem.constEnd(); ++it) {
        if (it.key().endsWith(conversationId)) {
            found.unite(it.value());
        }
    }
    return found.values();
}

QStringList MessageIndex::documentsOwnedBy(const QString& conversationId) const {
    return entries_->byOwner.value(conversationId).values();
}
