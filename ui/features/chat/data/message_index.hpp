#pragma once
// Which message documents belong to which conversation, kept in memory so that
// opening a conversation reads that conversation's documents only. Built once
// off the UI thread from the "messages" collection when the index is created,
// then kept current by every write and delete made through the store; the
// files stay the only record and are read afresh whenever messages are shown.
// Documents that another program writes into the directory later are seen
// from the next start on. Used on the UI thread, where the store's writes
// happen; only the build runs elsewhere.

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/store/local_store.hpp"

class MessageIndex {
public:
    // Starts building at once.
    static std::shared_ptr<MessageIndex> create(std::shared_ptr<LocalStore> store);

    // Completes once the index is built; every query below needs it.
    QCoro::Task<> ready();

    // The number of message documents and up to `count` of their store keys.
    qsizetype size() const;
    QStringList someKeys(qsizetype count) const;

    // Ids of the documents whose "conversationId" is the conversation's id or
    // whose key ends with that id, "_" and their own "id".
    QStringList documentsOf(const QString& conversationId) const;
    // Ids of the documents whose "conversationId" is the conversation's id.
    QStringList documentsOwnedBy(const QString& conversationId) const;

    struct Entries;

private:
    explicit MessageIndex(std::shared_ptr<LocalStore> store);
    void startBuilding();
    void apply(const DocumentChange& change);

    std::shared_ptr<LocalStore> store_;
    std::shared_ptr<Entries> entries_;  // none while building
    QFuture<std::shared_ptr<Entries>> building_;
    std::vector<std::pair<QString, std::optional<Json>>> changesWhileBuilding_;  // id (empty: all), new object
};
