#pragma once
// The sidebar's rows: the stored conversations, newest first, keyed by
// conversation id. A list read again replaces the rows by key, so a view
// keeps its delegates and its scroll position.

#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/chat/domain/conversation.hpp"

struct ConversationRow {
    Q_GADGET

public:
    enum class Role { conversationId = Qt::UserRole, title, updatedAt };
    Q_ENUM(Role)

    QString id;
    QString title;
    QDateTime updatedAt;

    QVariant data(Role role) const;
    bool operator==(const ConversationRow&) const = default;
};

class ConversationListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the conversations")

public:
    explicit ConversationListModel(QObject* parent = nullptr);

    void show(const QList<Conversation>& conversations);

private:
    KeyedRows<ConversationRow> rows_{*this};
};
