#pragma once
// The context builder page's state: the conversation with the model that
// builds a context document, the document with its processing mark and
// error, the summaries the document panel had written, and the source the
// document is saved as. The conversation and the document stay for the
// whole run; what belongs to one opening of the page (the source it was
// opened for, the summaries, the answer streaming) starts with open() and
// ends with leave().
//
// Each turn adds the user's message and an empty reply, streams the model's
// answer into the reply and the document, and saves the document as a
// snippet source when the answer ends. An answer that was cut at the length
// limit, or that failed, restates only part of the document: the document
// goes back to what it was before the turn and nothing is saved. One answer
// streams at a time: a message sent while one still streams ends it where it
// is (its reply keeps the text so far) and puts the document back to what it
// was before it, so that no partial restatement is built upon or saved.
// Leaving mid-answer stops consuming it: the reply and the document keep
// what came so far, the document is no longer processing, nothing is saved.
//   Component.onCompleted: visit = ContextBuilder.open(sourceId)
//   ContextBuilder.send(text); ContextBuilder.leave(visit)

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include "core/presentation/from_application.hpp"
#include "core/presentation/keyed_list_model.hpp"
#include "core/store/deletion_mark.hpp"
#include "core/state/once_latch.hpp"
#include "features/chat/presentation/chat_list_rows.hpp"
#include "features/context_builder/builder_answer_stream.hpp"
#include "features/context_builder/context_document.hpp"
#include "features/context_panel/domain/context_source.hpp"
#include "features/context_builder/document_summaries.hpp"

class QJSEngine;
class QQmlEngine;

// What the builder asks of the model, the stored sources and the context panel.
struct ContextBuilderServices {
    // One turn's answer from the chat's model of the moment; history oldest first.
    std::function<std::unique_ptr<BuilderAnswerStream>(const QList<Message>& history, const QString& input,
                                                       const ContextDocument& document)>
        streamTurn;
    // The three summaries of the document for the panel.
    std::function<QCoro::Task<DocumentSummaries>(ContextDocument document)> summarize;
    // Saves content as a snippet source named name, under id or a new id,
    // and gives the id it was saved under; throws DocumentDeletedMeanwhile
    // when the source (or all data) was deleted after since.
    std::function<QCoro::Task<QString>(QString content, std::optional<QString> id, QString name, DeletionMark since)>
        saveSource;
    std::function<QCoro::Task<>(QString id)> deleteSource;
    // The source with that id and its content, or nothing.
    std::function<QCoro::Task<std::optional<ContextSource>>(QString id)> loadSource;
    // Reads the context panel's list of the user's sources again.
    std::function<QCoro::Task<>()> reloadSources;
    // The moment a save begins, for its write.
    std::function<DeletionMark()> deletionMark;
};

class ContextBuilder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "Build Context", or "Edit Context" when opened for a source.
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    // The source that saving writes and deleting removes; empty until the
    // first save of a new document.
    Q_PROPERTY(QString currentSourceId READ currentSourceId NOTIFY currentSourceIdChanged)
    // Rows: those of the chat's message list (chat_list_rows.hpp).
    Q_PROPERTY(KeyedListModel* messages READ messages CONSTANT)

    Q_PROPERTY(QString documentText READ documentText NOTIFY documentChanged)
    // Blank after trimming.
    Q_PROPERTY(bool documentEmpty READ documentEmpty NOTIFY documentChanged)
    // The title the document would be saved under; empty while it is blank.
    Q_PROPERTY(QString documentTitle READ documentTitle NOTIFY documentChanged)
    // A turn's answer is updating the document, or summaries are being
    // written, or both: each has its own mark.
    Q_PROPERTY(bool processing READ processing NOTIFY documentChanged)
    // What runs: "Updating document...", "Generating summaries..." or both.
    Q_PROPERTY(QString operation READ operation NOTIFY documentChanged)
    Q_PROPERTY(QString documentError READ documentError NOTIFY documentChanged)
    // Why the document could not be saved and what to do; empty once a save
    // has succeeded. The document stays open meanwhile, also across openings.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(QString characterText READ characterText NOTIFY documentChanged)  // "1234 characters"
    Q_PROPERTY(QString wordText READ wordText NOTIFY documentChanged)            // "~210 words"

    // The four tab labels of the document panel, in order.
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY summariesChanged)
    // The detailed, brief and headline summaries; empty before the first
    // generation of this opening.
    Q_PROPERTY(QStringList summaries READ summaries NOTIFY summariesChanged)

public:
    // QML's one instance is the application's own.
    static ContextBuilder* create(QQmlEngine*, QJSEngine*) { return FromApplication<ContextBuilder>::forQml(); }

    explicit ContextBuilder(ContextBuilderServices services, QObject* parent = nullptr);
    ~ContextBuilder() override;

    QString title() const;
    QString currentSourceId() const { return source_->id.value_or(QString()); }
    KeyedListModel* messages() { return &messageList_; }
    const QList<Message>& messageList() const { return messages_; }
    QString documentText() const { return document_.content; }
    bool documentEmpty() const { return document_.isEmpty(); }
    QString documentTitle() const;
    bool processing() const { return updating_ || summarizing_; }
    QString operation() const;
    QString documentError() const { return error_.value_or(QString()); }
    QString saveError() const { return saveError_; }
    QString characterText() const;
    QString wordText() const;
    QStringList tabLabels() const;
    QStringList summaries() const;

    // An opening of the page, for the source with that id (empty for a new
    // document): no summaries yet, and an answer still streaming from an
    // earlier opening ends. Gives the opening's number for leave().
    Q_INVOKABLE int open(const QString& sourceId);
    // After the page's first frame: a new session, or the source loaded
    // below the messages there are.
    Q_INVOKABLE void start();
    // One turn; false (and nothing done) for a blank text or after leaving.
    Q_INVOKABLE bool send(const QString& text);
    // Deletes the saved source (after the user confirmed), clears the
    // builder and asks the page to close.
    Q_INVOKABLE void removeDocument();
    // That opening of the page closed; nothing more is shown or saved for
    // it. A later opening is left as it is.
    Q_INVOKABLE void leave(int visit);
    // Puts the tab's text on the clipboard and gives it.
    Q_INVOKABLE QString copyTab(int tab);
    Q_INVOKABLE void generateSummaries();

    // The builder's own steps, also for whoever sets a scene up.
    void clearMessages();
    void addMessage(const Message& message);
    // Empty document, nothing running, no error.
    void clearDocument();
    void updateDocument(const ContextDocument& document);
    // The marks of the two kinds of work on the document.
    enum class Work { updatingDocument, summarizing };
    void setRunning(Work work, bool running);
    void setError(const QString& message);

signals:
    void openedChanged();
    void currentSourceIdChanged();
    void messagesChanged();
    void documentChanged();
    void summariesChanged();
    void saveErrorChanged();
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
    void summariesGenerated();
    void summariesFailed(const QString& message);

private:
    // The source an opening saves to and deletes: the one it was opened
    // for, or none until the first save of a new document. That opening's
    // saves still running share it.
    struct OpeningSource {
        std::optional<QString> id;
    };

    // The answer streaming into the reply with that id.
    struct Turn {
        QString replyId;
        ContextDocument documentBefore;
        QString lastAnswer;
        std::unique_ptr<BuilderAnswerStream> answer;
    };

    bool isOpen(int visit) const { return visiting_ && visit == visit_; }
    void updateMessage(const QString& id, const QString& content);
    void startTurn(const QString& replyId, const ContextDocument& documentBefore,
                   std::unique_ptr<BuilderAnswerStream> answer);
    // The turn, no longer consumed; null when none streams.
    std::unique_ptr<Turn> stopTurn();
    void supersedeTurn();
    void consume(BuilderAnswerStream* answer, const QString& text);
    void endTurn(BuilderAnswerStream* answer, AnswerEnd end);
    void keepDocumentOfCutTurn(const Turn& turn);
    void failTurn(const QString& replyId, const ContextDocument& documentBefore, const QString& message);
    QCoro::Task<> loadExistingContext(int visit, QString sourceId);
    QCoro::Task<> autoSave(int visit);
    void setSaveError(const QString& text);
    QCoro::Task<> removeAndClose(int visit);
    QCoro::Task<> summarize();

    ContextBuilderServices services_;
    QList<Message> messages_;
    KeyedListModel messageList_;
    KeyedRows<ChatListRow> messageRows_{messageList_};
    ContextDocument document_;
    bool updating_ = false;
    bool summarizing_ = false;
    std::optional<QString> error_;
    QString saveError_;
    // The source whose document could not be saved ("" for a new one).
    std::optional<QString> unsavedFor_;
    std::optional<DocumentSummaries> summaries_;
    QString openedSourceId_;
    std::shared_ptr<OpeningSource> source_ = std::make_shared<OpeningSource>();
    // Open once the latest save has ended: saves run one after another.
    std::shared_ptr<OnceLatch> lastSaveEnded_;
    int visit_ = 0;
    bool visiting_ = false;
    std::unique_ptr<Turn> turn_;
};
