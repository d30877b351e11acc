/*
 * Deletes a conversation's messages through the index, and collects recent messages of other
 * projects by reading the whole collection. The second path groups messages by their project,
 * ranks the groups by their newest message, and merges the leading ones into one list cut to the
 * wanted length.
 */
#include "features/chat/data/message_repository_impl.hpp"

#include <QHash>
#include <algorithm>

#include "core/store/json_fields.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/message_documents.hpp"

QCoro::Task<> MessageRepositoryImpl::deleteAllMessages(QString conversationId) {
    auto removing = message_documents::deleteMessagesOf(store_, index_, conversationId);
    co_await std::move(removing);
}

QCoro::Task<QList<Message>> MessageRepositoryImpl::getRecentMessagesFromOtherProjects(int groupCount,
                                                                                      QString currentGroup,
                                                                                      int messageCount) {
    const auto documents = co_await store_->store().getCollection(chat_documents::messages);
    QList<Message> result;
    if (!documents) {
        co_return result;
    }
    QHash<QString, QList<Message>> groups;
    for (const StoredDocument& document : *documents) {
        const auto group = json_fields::member(document.object, "projectId");
        // A message without a "projectId" text is left out as well, since it can't be told apart
        // from the current group's.
        if (group == nullptr || !group->is_string() || fromStd(group->get<std::string>()) == currentGroup) {
            continue;
        }
        if (auto message = chat_documents::readMessage(document)) {
            groups[fromStd(group->get<std::string>())].append(std::move(*message));
        }
    }
    // Dereferences the maximum unchecked, which holds because a group comes into being only when a
    // message is appended to it.
    const auto newest = [](const QList<Message>& group) {
        return std::max_element(group.begin(), group.end(), [](const Message& a, const Message& b) {
                   return a.timestamp < b.timestamp;
               })->timestamp;
    };
    QList<QList<Message>> ranked = groups.values();
    std::sort(ranked.begin(), ranked.end(),
              [&](const QList<Message>& a, const QList<Message>& b) { return newest(a) > newest(b); });
    for (qsizetype i = 0; i < std::min<qsizetype>(groupCount, ranked.size()); ++i) {
        result.append(ranked[i]);
    }
    // Sorting newest first makes the cut below drop the oldest; the reversal then restores reading
    // order. With messageCount 2, times 1, 5, 3, 4 become 5, 4 and finally 4, 5.
    std::sort(result.begin(), result.end(),
              [](const Message& a, const Message& b) { return a.timestamp > b.timestamp; });
    result.resize(std::min<qsizetype>(messageCount, result.size()));
    std::reverse(result.begin(), result.end());
    co_return result;
}
