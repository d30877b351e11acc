#pragma once
// The sidebar's rows: the stored conversations, newest first, keyed by
// conversation id. A list read again replaces the rows by key, so a view
// keeps its delegates and its scroll position.

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <vector>

#include "features/chat/domain/conversation.hpp"

class ConversationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the conversations")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { ConversationIdRole = Qt::UserRole, TitleRole, UpdatedAtRole };
    Q_ENUM(Role)

    explicit ConversationListModel(QObject* parent = nullptr);

    void show(const QList<Conversation>& conversations);

    int count() const { return static_cast<int>(rows_.size()); }
    // The row of a conversation, or -1.
    Q_INVOKABLE int indexOf(const QString& conversationId) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row {
        QString id;
        QString title;
        QDateTime updatedAt;

        bool operator==(const Row&) const = default;
    };

    template <class M, class R>
    friend void replaceByKey(M&, std::vector<R>&, std::vector<R>);

    std::vector<Row> rows_;
};
