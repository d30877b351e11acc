#pragma once
// The context builder page's own state and actions: one per opening of the
// page, released when it closes. Each turn adds the user's message and an
// empty reply, streams the model's answer into the reply and the document,
// and saves the document as a snippet source when the answer ends. An answer
// that was cut at the length limit, or that failed, restates only part of
// the document: the document goes back to what it was before the turn and
// nothing is saved. Closing the page mid-answer stops consuming it: the
// reply keeps the text so far, the document is no longer marked as
// processing, and nothing is saved for that turn.

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/presentation/context_builder_backend.hpp"

class BuilderTurn;

class ContextBuilderFace : public StateFace {
    Q_OBJECT
    QML_ELEMENT
    // The source the page was opened for; empty for a new document. Set once.
    Q_PROPERTY(QString sourceId READ sourceId WRITE setSourceId NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    // The source that saving writes and deleting removes; empty until the
    // first save of a new document.
    Q_PROPERTY(QString currentSourceId READ currentSourceId NOTIFY currentSourceIdChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY streamingChanged)
    // The title the document would be saved under; empty while it is blank.
    Q_PROPERTY(QString documentTitle READ documentTitle NOTIFY stateChanged)
    // Rows: those of the chat's message list (chat_list_rows.hpp).
    Q_PROPERTY(KeyedListModel* messages READ messages CONSTANT)

public:
    explicit ContextBuilderFace(QObject* parent = nullptr);
    ~ContextBuilderFace() override;

    QString sourceId() const { return openedSourceId_; }
    void setSourceId(const QString& id);
    QString title() const;
    QString currentSourceId() const { return currentSourceId_.value_or(QString()); }
    bool streaming() const { return streaming_; }
    QString documentTitle() const;
    KeyedListModel* messages() { return &messages_; }

    // After the page's first frame: a new session, or the source loaded.
    Q_INVOKABLE void start();
    // One turn; false (and nothing done) for a blank text.
    Q_INVOKABLE bool send(const QString& text);
    // Deletes the saved source (after the user confirmed), clears the
    // builder and asks the page to close.
    Q_INVOKABLE void removeDocument();
    // The page was closed: answers still streaming are no longer consumed
    // (their replies keep the text so far, the document's processing mark
    // ends), nothing more is shown or saved.
    Q_INVOKABLE void leave();

signals:
    void openedChanged();
    void currentSourceIdChanged();
    void streamingChanged();
    // A turn failed, or its answer was cut and the document kept; the reply
    // reads "❌ Error: " and the message, or carries the cut note.
    void turnFailed(const QString& message);
    // The first save of a new document, with its title.
    void sourceSaved(const QString& title);
    void closeRequested();
    void deleteFailed(const QString& message);
    // For the page's scrolling: a user message was added; a reply grew.
    void userMessageAdded();
    void replyUpdated();

private:
    friend class BuilderTurn;

    ContextBuilderBackend& backend() const;
    bool shown() const { return !left_; }
    // For work that may outlive the page.
    std::shared_ptr<ContextBuilderBackend> sharedBackend() const;
    void showMessages();
    void setStreaming(bool streaming);
    void startNewSession();
    QCoro::Task<> loadExistingContext();
    void endTurn(BuilderTurn* turn, AnswerEnd end);
    void keepDocumentOfCutTurn(BuilderTurn* turn);
    void failTurn(BuilderTurn* turn, const QString& placeholderId, const QString& message);
    QCoro::Task<> autoSave();
    QCoro::Task<> removeAndClose();

    FollowedHolder<ContextBuilderBackend> backend_;
    KeyedListModel messages_;
    QString openedSourceId_;
    std::optional<QString> currentSourceId_;
    bool streaming_ = false;
    bool left_ = false;
};
