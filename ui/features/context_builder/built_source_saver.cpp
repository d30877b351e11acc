/*
 * Writes built documents to the context source repository and deletes them. A save makes a first
 * write without summaries, asks the writer for them, and writes again under the same id and
 * deletion mark. Failures are kept in error_ for display and also thrown on to the caller, except
 * that failed summaries are only logged.
 */
#include "features/context_builder/built_source_saver.hpp"

#include <QDebug>
#include <QPointer>
#include <QUuid>

#include "core/errors/failure_text.hpp"
#include "core/store/store_error.hpp"
#include "core/utils/token_estimate.hpp"

namespace {

// Call it only inside a catch block: elsewhere std::current_exception() is null.
QString errorText() { return asyncErrorText(std::current_exception()); }

// Both writes of a save build their record here, so they differ only in the summary fields, which
// keep their defaults when there are no summaries.
ContextSource builtSource(const QString& id, const QString& name, const QString& content,
                          const std::optional<DocumentSummaries>& summaries) {
    ContextSource source;
    source.id = id;
    source.type = ContextSourceType::snippet;
    source.path = name;
    source.content = content;
    source.tokenCount = estimateTokens(content);
    if (summaries) {
        source.summaryDetailed = summaries->detailed;
        source.summaryDetailedTokenCount = summaries->detailedTokens;
        source.summaryBrief = summaries->brief;
        source.summaryBriefTokenCount = summaries->briefTokens;
        source.summaryHeadline = summaries->headline;
        source.summaryHeadlineTokenCount = summaries->headlineTokens;
    }
    return source;
}

}  // namespace

BuiltSourceSaver::BuiltSourceSaver(std::shared_ptr<ContextSourceRepository> repository, MakeSummaryWriter summaries)
    : repository_(std::move(repository)),
      summaries_(std::move(summaries)) {}

QCoro::Task<QString> BuiltSourceSaver::save(QString content, std::optional<QString> id, QString name,
                                            std::optional<DeletionMark> since) {
    QPointer<BuiltSourceSaver> self(this);
    const std::shared_ptr<ContextSourceRepository> repository = repository_;
    // Both writes carry this one mark, so a deletion while the summaries are being written refuses
    // the second write too. A caller that had to wait before calling passes its own earlier mark.
    if (!since) {
        since = repository->deletionMark();
    }
    try {
        // Chosen once, so that the second write goes to the same source as the first.
        const QString sourceId = id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        // Stored before its summaries are asked for, which may take minutes
        // with a local model: what the user built survives a crash meanwhile.
        const ContextSource unsummarised = builtSource(sourceId, name, content, std::nullopt);
        co_await repository->save(unsummarised, since);
        // Blank content is stored but gives the model nothing to summarise.
        if (content.trimmed().isEmpty()) {
            co_return sourceId;
        }
        qInfo().noquote() << QStringLiteral("🔄 Generating summaries for \"%1\"...").arg(name);
        currentOperation_ = QStringLiteral("Generating summaries...");
        std::optional<DocumentSummaries> summaries;
        try {
            summaries = co_await summaries_()->execute(content);
        } catch (...) {
            // The summaries stay absent, the second write is skipped, and the save still succeeds
            // with what the first one stored.
            qWarning().noquote() << QStringLiteral("⚠️  Failed to generate summaries: ") + errorText();
        }
        if (self) {
            self->currentOperation_.reset();
        }
        if (summaries) {
            const ContextSource summarised = builtSource(sourceId, name, content, summaries);
            co_await repository->save(summarised, since);
        }
        co_return sourceId;
    } catch (const DocumentDeletedMeanwhile&) {
        // A deletion meanwhile is not recorded as a failure in error_, but the caller still gets
        // the exception.
        if (self) {
            self->currentOperation_.reset();
        }
        throw;
    } catch (...) {
        if (self) {
            self->error_ = QStringLiteral("Failed to save context source: ") + errorText();
            self->currentOperation_.reset();
        }
        throw;
    }
}

QCoro::Task<> BuiltSourceSaver::remove(QString id) {
    QPointer<BuiltSourceSaver> self(this);
    // The delete may outlast this object, so the repository is held locally and members are
    // touched only through self.
    const std::shared_ptr<ContextSourceRepository> repository = repository_;
    qInfo().noquote() << "🗑️  [Notifier] delete() called for id: " + id;
    qInfo().noquote() << "    Calling repository.delete(" + id + ")...";
    try {
        const bool removed = co_await repository->remove(id);
        qInfo().noquote() << QStringLiteral("    Repository returned: %1").arg(removed ? "true" : "false");
        // A false result ends the task without an exception, just as a deletion does. Only a
        // thrown error sets error_ and reaches the caller.
        if (!removed) {
            qWarning().noquote() << "    ⚠️  Repository returned false, not updating state";
            co_return;
        }
        qInfo().noquote() << "    State updated successfully";
    } catch (...) {
        const QString error = errorText();
        qWarning().noquote() << "    ❌ Exception in notifier: " + error;
        if (self) {
            self->error_ = QStringLiteral("Failed to delete context source: ") + error;
            self->currentOperation_.reset();
        }
        throw;
    }
}
