/*
 * Keeps a list of context sources in step with a repository. Saving and removing change the
 * repository first and the list after, and raise a counter by which load() sees that its read may
 * be stale. Saving also asks for summaries of text that is not blank, through a use case fetched
 * for that save. Repository exceptions end up in the state's error; save() and remove() raise them
 * to the caller too, while load() does not. The providers at the end build the holder and queue
 * its first load.
 */
#include "features/context_building/presentation/providers/simple_context_notifier.hpp"

#include <QDebug>
#include <QPointer>
#include <QUuid>
#include <algorithm>

#include "app/providers/store_providers.hpp"
#include "core/state/async_value_notifier.hpp"
#include "core/utils/token_estimate.hpp"
#include "app/providers/model_holders.hpp"

namespace {

// Must be called inside a catch block, where current_exception() gives the exception being
// handled.
QString errorText() { return asyncErrorText(std::current_exception()); }

ContextSource builtSource(const QString& id, const QString& name, const QString& content,
                          const std::optional<DocumentSummaries>& summaries) {
    ContextSource source;
    source.id = id;
    source.type = ContextSourceType::snippet;
    source.path = name;
    source.content = content;
    source.tokenCount = estimateTokens(content);
    // Without summaries the six summary fields keep their defaults; the source is still complete
    // enough to save.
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

SimpleContextState SimpleContextState::copyWith(std::optional<QList<ContextSource>> newSources,
                                                std::optional<bool> loading, std::optional<QString> newError,
                                                std::optional<QString> operation) const {
    // Error and operation are taken just as given, so a caller that wants an error to outlast a
    // step has to pass it back in, as save() does around the summaries.
    return {newSources.value_or(sources), loading.value_or(isLoading), std::move(newError), std::move(operation)};
}

SimpleContextNotifier::SimpleContextNotifier(std::shared_ptr<SimpleContextRepository> repository,
                                             SummariesUseCase summaries)
    : StateNotifier<SimpleContextState>(SimpleContextState{}),
      repository_(std::move(repository)),
      summaries_(std::move(summaries)) {}

QCoro::Task<> SimpleContextNotifier::load() {
    QPointer<SimpleContextNotifier> self(this);
    // This copy keeps the repository alive across the waits, even if the holder is destroyed
    // meanwhile.
    const std::shared_ptr<SimpleContextRepository> repository = repository_;
    setState(state().copyWith({}, true));
    try {
        QList<ContextSource> sources;
        // A save or delete that lands while the store is read may be missing
        // from what was read: read again until none did.
        std::uint64_t seen = 0;
        do {
            // Noted before the read: if the counter goes from 4 to 5 while getAll() runs, the two
            // differ and the store is read again. The loop also ends when the holder is gone.
            seen = changes_;
            sources = co_await repository->getAll();
        } while (self && self->changes_ != seen);
        if (self) {
            self->setState(self->state().copyWith(std::move(sources), false));
        }
    } catch (...) {
        if (self) {
            // The sources already in the list stay; only the loading flag and the error change.
            self->setState(self->state().copyWith({}, false, QStringLiteral("Failed to load context sources: ") + errorText()));
        }
    }
}

QCoro::Task<QString> SimpleContextNotifier::save(QString content, std::optional<QString> id, QString name) {
    QPointer<SimpleContextNotifier> self(this);
    const std::shared_ptr<SimpleContextRepository> repository = repository_;
    try {
        // The id is settled before the first wait, so the stored source, the list entry and the
        // result share it.
        const QString sourceId = id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        std::optional<DocumentSummaries> summaries;
        // Text of nothing but whitespace is saved without asking for summaries.
        if (!content.trimmed().isEmpty()) {
            qInfo().noquote() << QStringLiteral("🔄 Generating summaries for \"%1\"...").arg(name);
            setState(state().copyWith({}, {}, state().error, QStringLiteral("Generating summaries...")));
            // This inner try keeps a failed summary away from the outer catch, so the source is
            // still saved, without summaries and without an error in the state.
            try {
                summaries = co_await summaries_()->execute(content);
            } catch (...) {
                qWarning().noquote() << QStringLiteral("⚠️  Failed to generate summaries: ") + errorText();
            }
            if (self) {
                // Leaving out the operation clears the progress text, whether or not the summaries
                // were written.
                self->setState(self->state().copyWith({}, {}, self->state().error));
            }
        }
        const ContextSource source = builtSource(sourceId, name, content, summaries);
        // Runs even if the holder went away during the summaries; only the state updates depend on
        // it.
        co_await repository->save(source);
        if (self) {
            // Raised once the repository has the source, so that a load() still reading starts
            // over instead of replacing the list with one that may lack it.
            ++self->changes_;
            // The list is fetched after the waits, so changes made to it meanwhile are kept.
            QList<ContextSource> sources = self->state().sources;
            auto existing = std::find_if(sources.begin(), sources.end(),
                                         [&sourceId](const ContextSource& entry) { return entry.id == sourceId; });
            // A known id is replaced in place and keeps its position; a new one goes to the end.
            if (existing != sources.end()) {
                *existing = source;
            } else {
                sources.append(source);
            }
            // No error is passed, so a successful save also clears an earlier one.
            self->setState(self->state().copyWith(std::move(sources)));
        }
        co_return sourceId;
    } catch (...) {
        if (self) {
            self->setState(self->state().copyWith({}, {}, QStringLiteral("Failed to save context source: ") + errorText()));
        }
        throw;
    }
}

QCoro::Task<> SimpleContextNotifier::remove(QString id) {
    QPointer<SimpleContextNotifier> self(this);
    const std::shared_ptr<SimpleContextRepository> repository = repository_;
    qInfo().noquote() << "🗑️  [Notifier] delete() called for id: " + id;
    qInfo().noquote() << QStringLiteral("    Current sources count: %1").arg(state().sources.size());
    qInfo().noquote() << "    Calling repository.delete(" + id + ")...";
    try {
        const bool removed = co_await repository->remove(id);
        qInfo().noquote() << QStringLiteral("    Repository returned: %1").arg(removed ? "true" : "false");
        // A false result is not treated as a failure: the list, the counter and the error stay as
        // they are, and the caller gets no exception.
        if (!removed) {
            qWarning().noquote() << "    ⚠️  Repository returned false, not updating state";
            co_return;
        }
        if (!self) {
            co_return;
        }
        // As in save(), this makes a load() under way read again, so it does not bring the removed
        // source back.
        ++self->changes_;
        QList<ContextSource> sources = self->state().sources;
        sources.removeIf([&id](const ContextSource& source) { return source.id == id; });
        qInfo().noquote() << QStringLiteral("    Updated sources count: %1").arg(sources.size());
        self->setState(self->state().copyWith(std::move(sources)));
        qInfo().noquote() << "    State updated successfully";
    } catch (...) {
        const QString error = errorText();
        qWarning().noquote() << "    ❌ Exception in notifier: " + error;
        if (self) {
            self->setState(self->state().copyWith({}, {}, QStringLiteral("Failed to delete context source: ") + error));
        }
        // Raised again after the state is updated, so the caller can tell a failed delete from a
        // finished one.
        throw;
    }
}

const Provider<GenerateContextSummariesUseCase> generateContextSummariesUseCaseProvider{
    "generateContextSummariesUseCaseProvider", ProviderLifetime::kept, [](Ref& ref) {
        // Watching the model client ties the use case to the current one.
        return std::make_shared<GenerateContextSummariesUseCase>(ref.watch(modelClientHolder));
    }};

const Provider<SimpleContextNotifier> simpleContextNotifierProvider{
    "simpleContextNotifierProvider", ProviderLifetime::kept, [](Ref& ref) {
        // The callback reads the use case at each call instead of watching it here, so a new model
        // client reaches the next save without the notifier, and its list, being rebuilt. The
        // container has to outlive the notifier, as only a plain pointer is kept.
        ProviderContainer* container = &ref.container();
        auto notifier = std::make_shared<SimpleContextNotifier>(
            ref.watch(simpleContextRepositoryProvider),
            [container] { return container->read(generateContextSummariesUseCaseProvider); });
        // The first load runs as a task of its own; the holder is ready at once.
        QMetaObject::invokeMethod(notifier.get(), [target = notifier.get()] { target->load(); }, Qt::QueuedConnection);
        return notifier;
    }};
