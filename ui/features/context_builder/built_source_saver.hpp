#pragma once
// The context builder's sources: saving a built document as a snippet source
// with summaries written by the chat's model, deleting one. The list of the
// sources is the source list's, which sees these changes in the store.
// A deletion wins over the saves of that source begun before it, whoever
// deleted it (the builder, or "Delete All Data" with the whole collection):
// the store refuses their writes (DocumentDeletedMeanwhile), so that one
// still waiting for its summaries writes nothing when they come.

#include <QCoroTask>
#include <QObject>
#include <optional>

#include "features/context_panel/data/context_source_repository.hpp"
#include "features/context_builder/source_summary_writer.hpp"

class BuiltSourceSaver : public QObject {
public:
    using MakeSummaryWriter = std::function<std::shared_ptr<SourceSummaryWriter>()>;

    // summaries gives the writer over the model client of the moment.
    BuiltSourceSaver(std::shared_ptr<ContextSourceRepository> repository, MakeSummaryWriter summaries);

    // Saves content as a snippet source named name under id (a new id when
    // none is given) and gives that id: stored at once, then again with its
    // summaries when they come. Summaries are best effort. Throws
    // DocumentDeletedMeanwhile, and writes nothing, when the source or all
    // sources were deleted after since, when the save began (none: now).
    QCoro::Task<QString> save(QString content, std::optional<QString> id, QString name,
                              std::optional<DeletionMark> since = std::nullopt);
    // Named remove: delete is a keyword.
    QCoro::Task<> remove(QString id);

    // The last failure of a save or a delete.
    const std::optional<QString>& error() const { return error_; }
    // What a save is doing while its summaries are written.
    const std::optional<QString>& currentOperation() const { return currentOperation_; }

private:
    std::shared_ptr<ContextSourceRepository> repository_;
    MakeSummaryWriter summaries_;
    std::optional<QString> error_;
    std::optional<QString> currentOperation_;
};
