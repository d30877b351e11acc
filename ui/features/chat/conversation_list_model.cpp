#include "features/chat/conversation_list_model.hpp"

#include "core/presentation/keyed_diff.hpp"

ConversationListModel::ConversationListModel(QObject* parent) : QAbstractListModel(parent) {}

void ConversationListModel::show(const QList<Conversation>& conversations) {
    std::vector<Row> next;
    next.reserve(conversations.size());
    for (const Conversation& conversation : conversations) {
        next.push_back({conversation.id, conversation.title, conversation.lastModifiedAt});
    }
    const int countBefore = count();
    replaceByKey(*this, rows_, std::move(next));
    if (count() != countBefore) {
        emit countChanged();
    }
}

int ConversationListModel::indexOf(const QString& conversationId) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Row& row) { return row.id == conversationId; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

int ConversationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ConversationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const Row& row = rows_[index.row()];
    switch (role) {
    case ConversationIdRole:
        return row.id;
    case TitleRole:
        return row.title;
    case UpdatedAtRole:
        return row.updatedAt;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConversationListModel::roleNames() const {
    return {{ConversationIdRole, "conversationId"}, {TitleRole, "title"}, {UpdatedAtRole, "updatedAt"}};
}
