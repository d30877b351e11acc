#include "features/context_builder/built_source_saver.hpp"

#include <QDebug>
#include <QPointer>
#include <QUuid>

#include "core/errors/failure_text.hpp"
#include "core/utils/token_estimate.hpp"

namespace {

QString errorText() { return asyncErrorText(std::current_exception()); }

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
      summaries_(std::move(summaries)) {
    repository_->observe([self = QPointer<BuiltSourceSaver>(this)](const QString& id, bool deleted) {
        if (self && deleted) {
            self->sourceDeleted(id);
        }
    });
}

void BuiltSourceSaver::sourceDeleted(const QString& id) {
    if (id.isEmpty()) {
        removed_.unite(saved_);
    } else {
        removed_.insert(id);
    }
}

QCoro::Task<QString> BuiltSourceSaver::save(QString content, std::optional<QString> id, QString name) {
    QPointer<BuiltSourceSaver> self(this);
    const std::shared_ptr<ContextSourceRepository> repository = repository_;
    try {
        const QString sourceId = id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (removed_.contains(sourceId)) {
            co_return sourceId;
        }
        saved_.insert(sourceId);
        std::optional<DocumentSummaries> summaries;
        if (!content.trimmed().isEmpty()) {
            qInfo().noquote() << QStringLiteral("🔄 Generating summaries for \"%1\"...").arg(name);
            currentOperation_ = QStringLiteral("Generating summaries...");
            try {
                summaries = co_await summaries_()->execute(content);
            } catch (...) {
                qWarning().noquote() << QStringLiteral("⚠️  Failed to generate summaries: ") + errorText();
            }
            if (self) {
                self->currentOperation_.reset();
            }
        }
        // The user deleted the source while its summaries were written.
        if (self && self->removed_.contains(sourceId)) {
            co_return sourceId;
        }
        const ContextSource source = builtSource(sourceId, name, content, summaries);
        co_await repository->save(source);
        co_return sourceId;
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
    const std::shared_ptr<ContextSourceRepository> repository = repository_;
    qInfo().noquote() << "🗑️  [Notifier] delete() called for id: " + id;
    qInfo().noquote() << "    Calling repository.delete(" + id + ")...";
    try {
        const bool removed = co_await repository->remove(id);
        qInfo().noquote() << QStringLiteral("    Repository returned: %1").arg(removed ? "true" : "false");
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
