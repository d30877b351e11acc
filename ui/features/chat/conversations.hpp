#pragma once
// The stored conversations, as the sidebar shows them, kept in step with the
// store: every change of the "conversations" collection (a new conversation,
// a title, a message that bumps its time, a deletion, all data deleted)
// reads the list again, once per turn of the event loop however many
// changes came. While it reads, the rows it has stay; only the first read
// shows as loading.
//   ChatSidebar { conversations: Conversations.model; loading: Conversations.loading }

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "core/presentation/from_application.hpp"
#include "core/store/document_store.hpp"
#include "core/utils/once_per_turn.hpp"
#include "features/chat/conversation_list_model.hpp"
#include "features/chat/domain/conversation_repository.hpp"

class QJSEngine;
class QQmlEngine;

class Conversations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ConversationListModel* model READ model CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Why the list could not be read; empty once a read succeeds.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    // QML's one instance is the application's own.
    static Conversations* create(QQmlEngine*, QJSEngine*) { return FromApplication<Conversations>::forQml(); }

    Conversations(std::shared_ptr<ConversationRepository> conversations, DocumentStore& store);

    ConversationListModel* model() { return &model_; }
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_; }

    // Deletes the conversation's document, then its messages: deletionStarted
    // at once, conversationDeleted once the document is gone, and
    // deleteFailed tells any failure as it left things: the conversation
    // kept whole, or deleted with some messages still stored.
    Q_INVOKABLE void deleteConversation(const QString& conversationId);

signals:
    void loadingChanged();
    void errorTextChanged();
    // The user deleted the conversation: an opening of it read before must
    // not land while it goes.
    void deletionStarted(const QString& conversationId);
    // Whatever still belongs to the conversation (an answer on its way, the
    // open chat) lets go of it.
    void conversationDeleted(const QString& conversationId);
    // Why the conversation could not be deleted, and what to do.
    void deleteFailed(const QString& message);

private:
    QCoro::Task<> reload();
    QCoro::Task<> remove(QString conversationId);
    void setErrorText(const QString& text);

    std::shared_ptr<ConversationRepository> conversations_;
    ConversationListModel model_;
    bool loading_ = true;
    QString errorText_;
    // One re-read for all the store changes of a turn.
    OncePerTurn reloadSoon_{this, [this] { reload(); }};
    int reloads_ = 0;  // a read that a later one overtook is dropped
};
