#pragma once
// The application's context builder over scripted services, for screen
// tests and scenes: put in place of the real one when QML first names this
// fake. It hands out scripted answer streams, keeps the sources it is given
// and records what the builder asked in its log.
//   FakeContextBuilder.reset()
//   FakeContextBuilder.emitAnswer(0, "Reply\n---\n# Doc"); FakeContextBuilder.finishAnswer(0)
//   compare(FakeContextBuilder.log.count("saveSource"), 1)

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "call_log.hpp"
#include "features/context_builder/context_builder.hpp"

class FakeContextBuilder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(CallLog* log READ log CONSTANT)
    Q_PROPERTY(QStringList messageContents READ messageContents NOTIFY changed)
    Q_PROPERTY(QString documentText READ documentText NOTIFY changed)
    Q_PROPERTY(bool processing READ processing NOTIFY changed)
    Q_PROPERTY(int streamCount READ streamCount NOTIFY changed)
    // What saving does: fail with this text when not empty.
    Q_PROPERTY(QString saveFailure MEMBER saveFailure_)

public:
    explicit FakeContextBuilder(QObject* parent = nullptr);

    CallLog* log() { return &log_; }
    QStringList messageContents() const;
    QString documentText() const { return builder_->documentText(); }
    bool processing() const { return builder_->processing(); }
    int streamCount() const { return static_cast<int>(streams_.size()); }

    // Scripting.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void setDocument(const QString& content, bool processing = false,
                                 const QString& operation = QString(), const QString& error = QString());
    Q_INVOKABLE void addMessage(const QString& role, const QString& content);
    Q_INVOKABLE void addSource(const QString& id, const QString& name, const QString& content);
    Q_INVOKABLE void emitAnswer(int stream, const QString& answer);
    Q_INVOKABLE void finishAnswer(int stream);
    // Ends the answer as the service does at its length limit.
    Q_INVOKABLE void cutAnswer(int stream);
    Q_INVOKABLE void failAnswer(int stream, const QString& message);
    Q_INVOKABLE bool cancelled(int stream) const;
    // Ends the summaries being written: with these texts, or failed.
    Q_INVOKABLE void finishSummaries(const QString& detailed, const QString& brief, const QString& headline);
    Q_INVOKABLE void failSummaries(const QString& message);

signals:
    void changed();
    void summariesSettled();

private:
    struct Stream {
        QPointer<BuilderAnswerStream> stream;
        std::shared_ptr<bool> cancelled;
    };

    ContextBuilderServices services();
    std::unique_ptr<BuilderAnswerStream> streamTurn(const QList<Message>& history, const QString& input,
                                                    const ContextDocument& document);
    QCoro::Task<QString> saveSource(QString content, std::optional<QString> id, QString name);
    QCoro::Task<std::optional<ContextSource>> loadSource(QString id);
    QCoro::Task<DocumentSummaries> summarize();
    BuilderAnswerStream* stream(int index) const { return streams_.at(index).stream; }

    CallLog log_;
    std::vector<Stream> streams_;
    QList<ContextSource> sources_;
    QString saveFailure_;
    int savedCount_ = 0;
    DocumentSummaries summaries_;
    std::optional<QString> summariesFailure_;
    std::shared_ptr<ContextBuilder> builder_;
};
