#pragma once
// A stand-in for the stored conversations: rows the test sets, a first read
// that can be held as loading or failed, and deletions recorded in the
// chat's log, or failed as the test asks.
//   chat.setConversations([{id: "c1", title: "Budget review"}])
//   chat.conversations.loading = true

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "call_log.hpp"
#include "features/chat/conversation_list_model.hpp"

class FakeConversations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by FakeHomeChat")
    Q_PROPERTY(ConversationListModel* model READ model CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading_ NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText MEMBER errorText_ NOTIFY errorTextChanged)
    // Deletions fail with this text, keeping the row; none when empty.
    Q_PROPERTY(QString deleteFailure MEMBER deleteFailure_)

public:
    explicit FakeConversations(CallLog& log, QObject* parent = nullptr);

    ConversationListModel* model() { return &model_; }
    bool contains(const QString& conversationId) const { return model_.indexOf(conversationId) >= 0; }

    // [{id, title}], most recent first.
    void show(const QVariantList& conversations);

    Q_INVOKABLE void deleteConversation(const QString& conversationId);

signals:
    void loadingChanged();
    void errorTextChanged();
    void conversationDeleted(const QString& conversationId);
    void deleteFailed(const QString& message);

private:
    CallLog& log_;
    ConversationListModel model_;
    QList<Conversation> shown_;
    bool loading_ = false;
    QString errorText_;
    QString deleteFailure_;
};
