#pragma once
// The context builder's sources: saving a built document as a snippet source
// with summaries written by the chat's model, deleting one. The list of the
// sources is the source list's, which sees these changes in the store.
// A deletion wins over the saves of that source, whoever deleted it (the
// builder, or "Delete All Data" with the whole collection): one still waiting
// for its summaries writes nothing when they come, and none is written
// afterwards. The saver hears of deletions from the store itself, so that no
// path that deletes a source can miss it.

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <optional>

#include "features/context_panel/data/context_source_repository.hpp"
#include "features/context_builder/source_summary_writer.hpp"

class BuiltSourceSaver : public QObject {
public:
    using MakeSummaryWriter = std::function<std::shared_ptr<SourceSummaryWriter>()>;

    // summaries gives the writer over the model client of the moment.
    BuiltSourceSaver(std::shared_ptr<ContextSourceRepository> repository, MakeSummaryWriter summaries);

    // Saves content as a snippet source named name under id (a new id when
    // none is given) and gives that id. Summaries are best effort. Nothing
    // is written for a source deleted before the write.
    QCoro::Task<QString> save(QString content, std::optional<QString> id, QString name);
    // Named remove: delete is a keyword.
    QCoro::Task<> remove(QString id);

    // The last failure of a save or a delete.
    const std::optional<QString>& error() const { return error_; }
    // What a save is doing while its summaries are written.
    const std::optional<QString>& currentOperation() const { return currentOperation_; }

private:
    // id is empty when the whole collection was deleted.
    void sourceDeleted(const QString& id);

    std::shared_ptr<ContextSourceRepository> repository_;
    MakeSummaryWriter summaries_;
    // Every id a save was asked for, to know what a deleted collection took.
    QSet<QString> saved_;
    QSet<QString> removed_;
    std::optional<QString> error_;
    std::optional<QString> currentOperation_;
};
