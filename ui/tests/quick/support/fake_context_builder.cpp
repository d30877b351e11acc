/*
 * Runs the real ContextBuilder over fake services, so a screen test meets its true behaviour while
 * the test decides what the services answer. Each service call is logged. An answer turn leaves a
 * stream in a list, which the test feeds by index, and a summary run waits until the test settles
 * it. Saving and loading answer from values set beforehand. Other methods put the builder straight
 * into a given state, and reset() readies it for the next test.
 */
#include "fake_context_builder.hpp"

#include <QCoroSignal>
#include <QDateTime>
#include <stdexcept>

#include "app/wiring/application_objects.hpp"

FakeContextBuilder::FakeContextBuilder(QObject* parent)
    : QObject(parent), builder_(std::make_shared<ContextBuilder>(services())) {
    // Changes in the builder are passed on as the fake's own signal, so QML needs to watch only
    // one object.
    connect(builder_.get(), &ContextBuilder::messagesChanged, this, &FakeContextBuilder::changed);
    connect(builder_.get(), &ContextBuilder::documentChanged, this, &FakeContextBuilder::changed);
    applicationObjects().parts().contextBuilder.replace(builder_);
}

ContextBuilderServices FakeContextBuilder::services() {
    return {[this](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                return streamTurn(history, input, document);
            },
            [this](ContextDocument) { return summarize(); },
            [this](QString content, std::optional<QString> id, QString name, DeletionMark) {
                return saveSource(std::move(content), std::move(id), std::move(name));
            },
            [this](QString id) -> QCoro::Task<> {
                log_.record("deleteSource", {id});
                co_return;
            },
            [this](QString id) { return loadSource(std::move(id)); },
            [this]() -> QCoro::Task<> {
                log_.record("loadSources", {QStringLiteral("user")});
                co_return;
            },
            [] { return DeletionMark{}; }};
}

std::unique_ptr<BuilderAnswerStream> FakeContextBuilder::streamTurn(const QList<Message>& history, const QString& input,
                                                                    const ContextDocument& document) {
    QStringList contents;
    for (const Message& message : history) {
        contents.append(message.content);
    }
    log_.record("streamTurn", {contents, input, document.content});
    // The flag is shared with the cancel callback, so cancelled() can still be asked after the
    // builder has let go of the stream.
    auto cancelled = std::make_shared<bool>(false);
    auto stream = std::make_unique<BuilderAnswerStream>([] {}, [cancelled] { *cancelled = true; });
    // The caller owns the stream; the list keeps only a pointer to it. Its position is the index
    // the test uses, starting at 0 again after reset().
    streams_.push_back({stream.get(), cancelled});
    emit changed();
    return stream;
}

QCoro::Task<QString> FakeContextBuilder::saveSource(QString content, std::optional<QString> id, QString name) {
    // Logged before the failure check, so a save that fails is counted too.
    log_.record("saveSource", {content, id.value_or(QString()), name});
    if (!saveFailure_.isEmpty()) {
        throw std::runtime_error(saveFailure_.toStdString());
    }
    // The argument of value_or is evaluated even when an id is given, so the counter rises with
    // every successful save: after one save under the id "a", a save without an id gives
    // "saved-2".
    co_return id.value_or(QStringLiteral("saved-%1").arg(++savedCount_));
}

QCoro::Task<std::optional<ContextSource>> FakeContextBuilder::loadSource(QString id) {
    log_.record("loadSource", {id});
    for (const ContextSource& source : sources_) {
        if (source.id == id) {
            co_return source;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<DocumentSummaries> FakeContextBuilder::summarize() {
    log_.record("generateSummaries");
    // Holds the run open until the test calls finishSummaries or failSummaries. Both set their
    // result before they emit, because the code below reads it on waking.
    co_await qCoro(this, &FakeContextBuilder::summariesSettled);
    if (summariesFailure_) {
        // Taking the failure also clears it, so it is used for one run and the next can succeed.
        throw std::runtime_error(std::exchange(summariesFailure_, std::nullopt)->toStdString());
    }
    co_return summaries_;
}

QStringList FakeContextBuilder::messageContents() const {
    QStringList contents;
    for (const Message& message : builder_->messageList()) {
        contents.append(message.content);
    }
    return contents;
}

void FakeContextBuilder::reset() {
    // Streams from the last test may still be alive. Cutting their connections keeps late signals
    // from reaching the builder, and it must happen before the list that leads to them is emptied.
    for (Stream& stream : streams_) {
        if (stream.stream) {
            stream.stream->disconnect();
        }
    }
    streams_.clear();
    saveFailure_.clear();
    savedCount_ = 0;
    sources_.clear();
    // A new opening drops an answer still streaming and the summaries.
    builder_->leave(builder_->open(QString()));
    builder_->clearMessages();
    builder_->clearDocument();
    // Comes last, so that service calls made by the steps above don't appear in the next test's
    // log.
    log_.clear();
}

void FakeContextBuilder::setDocument(const QString& content, bool processing, const QString& operation,
                                     const QString& error) {
    builder_->clearDocument();
    builder_->updateDocument(ContextDocument{content});
    if (!error.isEmpty()) {
        builder_->setError(error);
    }
    if (processing) {
        // Only this exact text selects summarizing; any other operation, an empty one included,
        // shows as updating the document.
        builder_->setRunning(operation == QStringLiteral("Generating summaries...") ? ContextBuilder::Work::summarizing
                                                                                  : ContextBuilder::Work::updatingDocument,
                             true);
    }
}

void FakeContextBuilder::addMessage(const QString& role, const QString& content) {
    // The id follows the length of the list: m1 for the first message, m3 when two are there. Any
    // role but "user" becomes the assistant, and the fixed date keeps the shown time the same on
    // every run.
    builder_->addMessage(Message{QStringLiteral("m%1").arg(builder_->messageList().size() + 1), content,
                                 role == "user" ? MessageRole::user : MessageRole::assistant,
                                 QDateTime(QDate(2026, 3, 1), QTime(15, 7))});
}

void FakeContextBuilder::addSource(const QString& id, const QString& name, const QString& content) {
    ContextSource source{id, ContextSourceType::snippet, name};
    source.content = content;
    sources_.append(source);
}

void FakeContextBuilder::emitAnswer(int index, const QString& answer) {
    // A null stream makes this a no-op, as it does in the three methods below.
    if (BuilderAnswerStream* answerStream = stream(index)) {
        emit answerStream->answerUpdated(answer);
    }
}

void FakeContextBuilder::finishAnswer(int index) {
    if (BuilderAnswerStream* answerStream = stream(index)) {
        emit answerStream->finished(AnswerEnd::complete);
    }
}

void FakeContextBuilder::cutAnswer(int index) {
    if (BuilderAnswerStream* answerStream = stream(index)) {
        emit answerStream->finished(AnswerEnd::cutAtLimit);
    }
}

void FakeContextBuilder::failAnswer(int index, const QString& message) {
    if (BuilderAnswerStream* answerStream = stream(index)) {
        emit answerStream->failed(message);
    }
}

// The index must belong to a turn started since the last reset(), as there is no fallback here.
bool FakeContextBuilder::cancelled(int index) const { return *streams_.at(index).cancelled; }

void FakeContextBuilder::finishSummaries(const QString& detailed, const QString& brief, const QString& headline) {
    // The fields go brief, detailed, headline, unlike the parameters, which begin with detailed.
    // The numbers are fixed whatever the length of the texts, so a test can expect 11, 42 and 3.
    summaries_ = {brief, 11, detailed, 42, headline, 3};
    emit summariesSettled();
}

void FakeContextBuilder::failSummaries(const QString& message) {
    summariesFailure_ = message;
    emit summariesSettled();
}
