/*
 * Publishes the stored conversations by reading the whole list again after a change. The store's
 * observer calls reloadSoon(), which queues at most one reload(), and reload() awaits the
 * repository and sets the list or the error text as the state.
 */
#include "features/chat/presentation/providers/conversation_list_notifier.hpp"

#include <QMetaObject>
#include <QPointer>

#include "features/chat/data/chat_documents.hpp"

ConversationListNotifier::ConversationListNotifier(std::shared_ptr<ConversationRepository> repository,
                                                   DocumentStore& store)
    : StateNotifier(AsyncValue<QList<Conversation>>::loading()), repository_(std::move(repository)) {
    // The store outlives every holder made over it; one rebuilt after an
    // invalidation leaves a silent observer behind.
    store.addObserver([self = QPointer<ConversationListNotifier>(this)](const DocumentChange& change) {
        if (self && change.collection == chat_documents::conversations) {
            self->reloadSoon();
        }
    });
    reload();
}

void ConversationListNotifier::reloadSoon() {
    if (reloadPending_) {
        return;
    }
    reloadPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the read starts, so that a change arriving during the read queues
            // another one.
            reloadPending_ = false;
            reload();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> ConversationListNotifier::reload() {
    QPointer<ConversationListNotifier> self(this);
    // If read 2 starts while read 1 still waits, reloads_ is 2 and read 1, holding ticket 1, sets
    // nothing.
    const int ticket = ++reloads_;
    AsyncValue<QList<Conversation>> next;
    try {
        next = AsyncValue<QList<Conversation>>::data(co_await repository_->getAllConversations());
    } catch (...) {
        next = AsyncValue<QList<Conversation>>::failure(asyncErrorText(std::current_exception()));
    }
    if (self && self->reloads_ == ticket) {
        self->setState(std::move(next));
    }
}
