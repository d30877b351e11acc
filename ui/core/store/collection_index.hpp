#pragma once
// What the application keeps asking about one collection of the store, held
// in memory: built once off the UI thread from the collection's files when
// the index is created, then kept current by every write and delete made
// through the store, so that a question costs what it asks for and not a read
// of every file. The files stay the only record. Documents that another
// program writes into the directory later are seen from the next start on.
// Used on the UI thread, where the store's writes happen; only the build runs
// elsewhere.
//
// Entries holds what the index keeps. It is default-constructible and has
//   void apply(const QString& documentId, const std::shared_ptr<const Json>& written);
// which takes a write (with its object, which it may keep: it is never
// copied), a deletion (null), or, with an empty id, the whole collection
// deleted.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDebug>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <optional>
#include <vector>

#include "core/store/local_store.hpp"
#include "core/store/store_error.hpp"

template <class Entries>
class CollectionIndex {
public:
    // Starts building at once.
    static std::shared_ptr<CollectionIndex> create(std::shared_ptr<LocalStore> store, QString collection) {
        std::shared_ptr<CollectionIndex> index(new CollectionIndex(std::move(store), std::move(collection)));
        index->store_->store().addObserver(
            [weak = std::weak_ptr<CollectionIndex>(index)](const DocumentChange& change) {
                if (const auto self = weak.lock()) {
                    self->apply(change);
                }
            });
        index->startBuilding();
        return index;
    }

    // Completes once the index is built; entries() needs it.
    QCoro::Task<> ready() {
        while (!entries_) {
            auto future = building_;
            const std::shared_ptr<Entries> built = co_await future;
            if (entries_) {
                break;  // another waiter took the result first
            }
            if (!built) {
                startBuilding();  // the next use tries again
                throw StoreError("Cannot index the " + collection_.toStdString() + " collection");
            }
            entries_ = built;
            building_ = {};
            for (const auto& [documentId, written] : changesWhileBuilding_) {
                entries_->apply(documentId, written);
            }
            changesWhileBuilding_.clear();
        }
    }

    const Entries& entries() const { return *entries_; }

private:
    CollectionIndex(std::shared_ptr<LocalStore> store, QString collection)
        : store_(std::move(store)), collection_(std::move(collection)) {}

    void startBuilding() {
        building_ = QtConcurrent::run([store = store_, collection = collection_]() -> std::shared_ptr<Entries> {
            try {
                auto entries = std::make_shared<Entries>();
                if (auto documents = store->store().readCollectionHere(collection)) {
                    for (StoredDocument& document : *documents) {
                        entries->apply(document.id(), std::make_shared<const Json>(std::move(document.object)));
                    }
                }
                return entries;
            } catch (const std::exception& error) {
                qWarning().noquote() << "⚠️ Cannot index the" << collection << "collection:" << error.what();
                return nullptr;
            }
        });
    }

    void apply(const DocumentChange& change) {
        if (change.collection != collection_) {
            return;
        }
        if (!entries_) {
            // Replayed over the built index: whether the build saw the change
            // or not, the outcome is the same.
            changesWhileBuilding_.emplace_back(change.id, change.kept);
        } else {
            entries_->apply(change.id, change.kept);
        }
    }

    std::shared_ptr<LocalStore> store_;
    QString collection_;
    std::shared_ptr<Entries> entries_;  // none while building
    QFuture<std::shared_ptr<Entries>> building_;
    std::vector<std::pair<QString, std::shared_ptr<const Json>>> changesWhileBuilding_;  // id (empty: all), new object
};
