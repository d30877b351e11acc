#pragma once
// The stored conversations, newest lastModifiedAt first, kept in step with
// the store: every change of the "conversations" collection (a new
// conversation, a title, a message that bumps its time, a deletion) reads the
// list again, once per turn of the event loop however many changes came.
// While it reads, the list it had stays its state, so that a sidebar keeps
// its rows; only the first read is a loading state.

#include <memory>

#include "core/state/async_value_notifier.hpp"
#include "core/store/document_store.hpp"
#include "features/chat/domain/conversation_repository.hpp"

class ConversationListNotifier : public StateNotifier<AsyncValue<QList<Conversation>>> {
public:
    ConversationListNotifier(std::shared_ptr<ConversationRepository> repository, DocumentStore& store);

private:
    void reloadSoon();
    QCoro::Task<> reload();

    std::shared_ptr<ConversationRepository> repository_;
    bool reloadPending_ = false;
    int reloads_ = 0;  // a read that a later one overtook is dropped
};
