#pragma once
// Which message documents belong to which conversation, kept in memory (see
// CollectionIndex) so that opening a conversation reads that conversation's
// documents only; they are read afresh whenever messages are shown.

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

#include "core/store/collection_index.hpp"

class MessageIndex {
public:
    // Starts building at once.
    static std::shared_ptr<MessageIndex> create(std::shared_ptr<LocalStore> store);

    // Completes once the index is built; every query below needs it.
    QCoro::Task<> ready();

    // The number of message documents and up to `count` of their store keys.
    qsizetype size() const;
    QStringList someKeys(qsizetype count) const;

    // Ids of the documents that belong to the conversation, the one rule for
    // showing and for deleting them: those whose "conversationId" is its id,
    // and those without a "conversationId" text (as an earlier version
    // stored them) named its id, "_" and their own "id".
    QStringList documentsOf(const QString& conversationId) const;

    struct Entries;

private:
    explicit MessageIndex(std::shared_ptr<CollectionIndex<Entries>> index) : index_(std::move(index)) {}
    const Entries& entries() const;

    std::shared_ptr<CollectionIndex<Entries>> index_;
};
