#pragma once
// The context builder's sources: saving a built document as a snippet source
// with summaries written by the chat's model, deleting one, loading them all.

#include <QCoroTask>
#include <QList>
#include <cstdint>
#include <optional>

#include "core/state/provider_container.hpp"
#include "features/context_building/data/simple_context_repository.hpp"
#include "features/context_building/domain/generate_context_summaries_use_case.hpp"

struct SimpleContextState {
    QList<ContextSource> sources;
    bool isLoading = false;
    std::optional<QString> error;
    // What a save is doing while its summaries are written, for the screens.
    std::optional<QString> currentOperation;

    // sources and isLoading not given keep their values; error and
    // currentOperation not given become absent.
    SimpleContextState copyWith(std::optional<QList<ContextSource>> newSources = {},
                                std::optional<bool> loading = {}, std::optional<QString> newError = {},
                                std::optional<QString> operation = {}) const;
};

class SimpleContextNotifier : public StateNotifier<SimpleContextState> {
public:
    using SummariesUseCase = std::function<std::shared_ptr<GenerateContextSummariesUseCase>()>;

    // summaries gives the use case over the model client of the moment.
    SimpleContextNotifier(std::shared_ptr<SimpleContextRepository> repository, SummariesUseCase summaries);

    QCoro::Task<> load();
    // Saves content as a snippet source named name under id (a new id when
    // none is given) and gives that id. Summaries are best effort.
    QCoro::Task<QString> save(QString content, std::optional<QString> id, QString name);
    // Named remove: delete is a keyword.
    QCoro::Task<> remove(QString id);

private:
    std::shared_ptr<SimpleContextRepository> repository_;
    SummariesUseCase summaries_;
    std::uint64_t changes_ = 0;  // saves and deletes so far
};

extern const Provider<GenerateContextSummariesUseCase> generateContextSummariesUseCaseProvider;
extern const Provider<SimpleContextNotifier> simpleContextNotifierProvider;
