/*
 * Fills the context builder's services with closures over the application's objects. Turns and
 * saves ask for the model client at each use, while one saver over the source repository is made
 * per call and shared by the save and remove entries. The free coroutines take the saver, the
 * repository and the strings by value, so their frames keep them until the work ends, even when
 * the closure that started it is gone.
 */
#include "app/wiring/app_objects.hpp"
#include "features/context_builder/built_source_saver.hpp"
#include "features/context_builder/document_panel_summaries.hpp"

namespace {

QCoro::Task<std::optional<ContextSource>> loadWithContent(std::shared_ptr<ContextSourceRepository> repository,
                                                         QString id) {
    const std::optional<ContextSource> source = co_await repository->get(id, ContextSourceRepository::Decoding::strict);
    // An id with no stored source gives an empty result, and no content is asked for.
    if (!source) {
        co_return std::nullopt;
    }
    co_return co_await repository->loadContent(*source);
}

// The saver lives as long as its work.
QCoro::Task<QString> saveWith(std::shared_ptr<BuiltSourceSaver> saver, QString content, std::optional<QString> id,
                              QString name, DeletionMark since) {
    co_return co_await saver->save(std::move(content), std::move(id), std::move(name), since);
}

QCoro::Task<> removeWith(std::shared_ptr<BuiltSourceSaver> saver, QString id) { co_await saver->remove(std::move(id)); }

}  // namespace

ContextBuilderServices AppObjects::contextBuilderServices() {
    // Asked at each use: a new selection makes a new client, and the
    // builder, which QML holds, is never made anew.
    auto client = [this] { return modelSelection()->client(); };
    auto saver = std::make_shared<BuiltSourceSaver>(contextSourceRepository(), [client] {
        return std::make_shared<SourceSummaryWriter>(client());
    });
    // Filled by position, in the order of the fields: turn, panel summary, save, remove, load,
    // source list, deletion mark.
    return {[client](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                return streamBuilderTurn(client(), history, input, document);
            },
            [this](ContextDocument document) { return summarizeForDocumentPanel(secureStorage(), std::move(document)); },
            [saver](QString content, std::optional<QString> id, QString name, DeletionMark since) {
                return saveWith(saver, std::move(content), std::move(id), std::move(name), since);
            },
            [saver](QString id) { return removeWith(saver, std::move(id)); },
            [this](QString id) { return loadWithContent(contextSourceRepository(), std::move(id)); },
            [this] { return contextSession()->sourceList()->loadSources(QStringLiteral("user")); },
            [this] { return contextSourceRepository()->deletionMark(); }};
}
