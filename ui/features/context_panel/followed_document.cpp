/*
 * Reads and writes one stored document and listens for changes to its collection. The observer
 * counts a change, calls heard_ and asks for a reread on the next turn, unless writing_ marks the
 * change as made by write(). readSettled() repeats its read while that count moves.
 */
#include "features/context_panel/followed_document.hpp"

#include <QPointer>

#include "core/store/read_document.hpp"

FollowedDocument::FollowedDocument(QObject* owner, std::shared_ptr<LocalStore> store, QString collection,
                                   QString id, std::function<void()> heard, std::function<void()> reread)
    : store_(std::move(store)),
      collection_(std::move(collection)),
      id_(std::move(id)),
      heard_(std::move(heard)),
      following_(owner, std::move(reread)) {
    // The store outlives the owner; this object lives as long as its owner.
    store_->store().addObserver([owner = QPointer<QObject>(owner), this](const DocumentChange& change) {
        // The owner is tested first, because once it is gone the members read after it are gone
        // too. Any document of the collection counts, not just id_.
        if (!owner || writing_ || change.collection != collection_) {
            return;
        }
        following_.countChange();
        heard_();
        following_.rereadOnNextTurn();
    });
}

QCoro::Task<std::optional<Json>> FollowedDocument::read() const {
    return readDocumentOffThread(store_, collection_, id_);
}

namespace {

QCoro::Task<std::optional<Json>> documentOnceSettled(QCoro::Task<> settled,
                                                     std::shared_ptr<std::optional<Json>> document) {
    co_await std::move(settled);
    co_return std::move(*document);
}

}  // namespace

QCoro::Task<std::optional<Json>> FollowedDocument::readSettled() const {
    // Shared between the lambda that fills it and the coroutine that hands it out, as both outlive
    // this call.
    auto document = std::make_shared<std::optional<Json>>();
    return documentOnceSettled(
        following_.readUntilSettled([store = store_, collection = collection_, id = id_, document]() -> QCoro::Task<> {
            *document = co_await readDocumentOffThread(store, collection, id);
        }),
        document);
}

void FollowedDocument::write(const Json& object) {
    writing_ = true;
    try {
        store_->store().set(collection_, id_, object);
    } catch (...) {
        // Left true after a failed write, the flag would make the observer ignore every later
        // change.
        writing_ = false;
        throw;
    }
    writing_ = false;
}
