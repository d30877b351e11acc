/*
 * Turns conversations into rows of id, title and time and replaces the whole set in one call, in
 * the order given, so the caller must have sorted them.
 */
#include "features/chat/conversation_list_model.hpp"

QVariant ConversationRow::data(Role role) const {
    switch (role) {
    case Role::conversationId:
        return id;
    case Role::title:
        return title;
    case Role::updatedAt:
        return updatedAt;
    }
    // Reached only by a number outside the three roles; the view gets an invalid QVariant.
    return {};
}

ConversationListModel::ConversationListModel(QObject* parent) : KeyedListModel(parent) {}

void ConversationListModel::show(const QList<Conversation>& conversations) {
    std::vector<ConversationRow> rows;
    rows.reserve(conversations.size());
    for (const Conversation& conversation : conversations) {
        rows.push_back({conversation.id, conversation.title, conversation.lastModifiedAt});
    }
    rows_.set(std::move(rows));
}
