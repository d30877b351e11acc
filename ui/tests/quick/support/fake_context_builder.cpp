#include "fake_context_builder.hpp"

#include <QCoroSignal>
#include <QDateTime>
#include <stdexcept>

class FakeBuilderBackend : public ContextBuilderBackend {
    Q_OBJECT
public:
    explicit FakeBuilderBackend(FakeContextBuilder& owner) : owner_(owner) {}

    QList<Message> messages() const override { return messages_; }
    void clearMessages() override {
        owner_.log()->record("clearMessages");
        messages_.clear();
        changed();
    }
    void addMessage(const Message& message) override {
        messages_.append(message);
        changed();
    }
    void updateMessage(const QString& id, const QString& content) override {
        for (Message& message : messages_) {
            if (message.id == id) {
                message.content = content;
            }
        }
        changed();
    }

    ContextBuilderDocumentState documentState() const override { return document_; }
    void clearDocument() override {
        owner_.log()->record("clearDocument");
        document_ = {};
        changed();
    }
    void updateDocument(const ContextDocument& document) override {
        document_.contextDocument = document;
        changed();
    }
    void setProcessing(bool processing, std::optional<QString> operation) override {
        document_.isProcessing = processing;
        if (operation) {
            document_.currentOperation = operation;
        }
        changed();
    }
    void setState(ContextBuilderDocumentState state) {
        document_ = std::move(state);
        changed();
    }

    std::unique_ptr<BuilderAnswerStream> streamTurn(const QList<Message>& history, const QString& input,
                                                    const ContextDocument& document) override {
        QStringList contents;
        for (const Message& message : history) {
            contents.append(message.content);
        }
        owner_.log()->record("streamTurn", {contents, input, document.content});
        auto cancelled = std::make_shared<bool>(false);
        auto stream = std::make_unique<BuilderAnswerStream>([] {}, [cancelled] { *cancelled = true; });
        owner_.streams_.push_back({stream.get(), cancelled});
        changed();
        return stream;
    }

    QCoro::Task<QString> saveSource(QString content, std::optional<QString> id, QString name) override {
        owner_.log()->record("saveSource", {content, id.value_or(QString()), name});
        if (!owner_.saveFailure_.isEmpty()) {
            throw std::runtime_error(owner_.saveFailure_.toStdString());
        }
        co_return id.value_or(QStringLiteral("saved-%1").arg(++owner_.savedCount_));
    }
    QCoro::Task<> deleteSource(QString id) override {
        owner_.log()->record("deleteSource", {id});
        co_return;
    }
    QCoro::Task<std::optional<ContextSource>> loadSource(QString id) override {
        owner_.log()->record("loadSource", {id});
        for (const ContextSource& source : sources_) {
            if (source.id == id) {
                co_return source;
            }
        }
        co_return std::nullopt;
    }
    QCoro::Task<> reloadUserSources() override {
        owner_.log()->record("loadSources", {QStringLiteral("user")});
        co_return;
    }
    QCoro::Task<DocumentSummaries> generateSummaries() override {
        owner_.log()->record("generateSummaries");
        setProcessing(true, QStringLiteral("Generating summaries..."));
        co_await qCoro(this, &FakeBuilderBackend::summariesSettled);
        setProcessing(false, std::nullopt);
        if (summariesFailure_) {
            const QString message = *std::exchange(summariesFailure_, std::nullopt);
            document_.errorMessage = QStringLiteral("Failed to generate summaries: ") + message;
            changed();
            throw std::runtime_error(message.toStdString());
        }
        co_return summaries_;
    }

    void changed() {
        emit stateChanged();
        emit owner_.changed();
    }

    FakeContextBuilder& owner_;
    QList<Message> messages_;
    ContextBuilderDocumentState document_;
    QList<ContextSource> sources_;
    DocumentSummaries summaries_;
    std::optional<QString> summariesFailure_;

signals:
    void summariesSettled();
};

FakeContextBuilder::FakeContextBuilder(QObject* parent)
    : QObject(parent), backend_(std::make_shared<FakeBuilderBackend>(*this)) {
    ProviderContainer::root().overrideWith(contextBuilderBackendProvider, [backend = backend_](Ref&) {
        return std::static_pointer_cast<ContextBuilderBackend>(backend);
    });
}

QStringList FakeContextBuilder::messageContents() const {
    QStringList contents;
    for (const Message& message : backend_->messages_) {
        contents.append(message.content);
    }
    return contents;
}

QString FakeContextBuilder::documentText() const { return backend_->document_.contextDocument.content; }

bool FakeContextBuilder::processing() const { return backend_->document_.isProcessing; }

void FakeContextBuilder::reset() {
    for (Stream& stream : streams_) {
        if (stream.stream) {
            stream.stream->disconnect();
        }
    }
    streams_.clear();
    saveFailure_.clear();
    savedCount_ = 0;
    backend_->messages_.clear();
    backend_->sources_.clear();
    backend_->setState({});
    log_.clear();
}

void FakeContextBuilder::setDocument(const QString& content, bool processing, const QString& operation,
                                     const QString& error) {
    backend_->setState({ContextDocument{content}, processing,
                        operation.isEmpty() ? std::nullopt : std::optional<QString>(operation),
                        error.isEmpty() ? std::nullopt : std::optional<QString>(error)});
}

void FakeContextBuilder::addMessage(const QString& role, const QString& content) {
    backend_->addMessage(Message{QStringLiteral("m%1").arg(backend_->messages_.size() + 1), content,
                                 role == "user" ? MessageRole::user : MessageRole::assistant,
                                 QDateTime(QDate(2026, 3, 1), QTime(15, 7))});
}

void FakeContextBuilder::addSource(const QString& id, const QString& name, const QString& content) {
    ContextSource source{id, ContextSourceType::snippet, name};
    source.content = content;
    backend_->sources_.append(source);
}

void FakeContextBuilder::emitAnswer(int stream, const QString& answer) {
    if (BuilderAnswerStream* answerStream = streams_.at(stream).stream) {
        emit answerStream->answerUpdated(answer);
    }
}

void FakeContextBuilder::finishAnswer(int stream) {
    if (BuilderAnswerStream* answerStream = streams_.at(stream).stream) {
        emit answerStream->finished(AnswerEnd::complete);
    }
}

void FakeContextBuilder::cutAnswer(int stream) {
    if (BuilderAnswerStream* answerStream = streams_.at(stream).stream) {
        emit answerStream->finished(AnswerEnd::cutAtLimit);
    }
}

void FakeContextBuilder::failAnswer(int stream, const QString& message) {
    if (BuilderAnswerStream* answerStream = streams_.at(stream).stream) {
        emit answerStream->failed(message);
    }
}

bool FakeContextBuilder::cancelled(int stream) const { return *streams_.at(stream).cancelled; }

void FakeContextBuilder::finishSummaries(const QString& detailed, const QString& brief, const QString& headline) {
    backend_->summaries_ = {brief, 11, detailed, 42, headline, 3};
    emit backend_->summariesSettled();
}

void FakeContextBuilder::failSummaries(const QString& message) {
    backend_->summariesFailure_ = message;
    emit backend_->summariesSettled();
}

#include "fake_context_builder.moc"
