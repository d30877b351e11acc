/*
 * Supplies the context builder with its outside work as a set of functions: model turns, panel
 * summaries, saving, removing and loading sources, and reloading the user's list. Each function
 * finds its client, repository or saver when it is called, so the builder can stay one object
 * while those change. The coroutines ahead of the holder take what they need by value, so that it
 * survives their waits.
 */
#include "app/providers/context_builder_holders.hpp"

#include "app/providers/api_key_holders.hpp"
#include "app/providers/context_providers.hpp"
#include "app/providers/model_holders.hpp"
#include "app/providers/store_providers.hpp"
#include "features/context_builder/built_source_saver.hpp"
#include "features/context_builder/document_panel_summaries.hpp"

namespace {

QCoro::Task<std::optional<ContextSource>> loadWithContent(std::shared_ptr<ContextSourceRepository> repository,
                                                         QString id) {
    // An id without a source ends with an empty result; content is asked for only once the source
    // itself has been found.
    const std::optional<ContextSource> source = co_await repository->get(id, ContextSourceRepository::Decoding::strict);
    if (!source) {
        co_return std::nullopt;
    }
    co_return co_await repository->loadContent(*source);
}

// The saver lives as long as its work.
QCoro::Task<QString> saveWith(std::shared_ptr<BuiltSourceSaver> saver, QString content, std::optional<QString> id,
                              QString name) {
    // The caller's pointer is a temporary that is gone once this coroutine first gives up control.
    // The copy held as a parameter is what keeps the saver alive until the save has finished.
    co_return co_await saver->save(std::move(content), std::move(id), std::move(name));
}

QCoro::Task<> removeWith(std::shared_ptr<BuiltSourceSaver> saver, QString id) { co_await saver->remove(std::move(id)); }

}  // namespace

const Provider<ContextBuilder> contextBuilderHolder{
    "contextBuilderHolder", ProviderLifetime::kept, [](Ref& ref) {
        // The functions below run long after this one has returned, so they hold the container and
        // not ref; the container must outlive the builder.
        ProviderContainer* container = &ref.container();
        // Asked at each use: a new selection makes a new client, and the
        // builder, which QML holds, is never made anew.
        auto client = [selection = ref.watch(modelSelectionHolder)] { return selection->client(); };
        // Read at its use, not watched.
        auto repository = [container] { return container->read(contextSourceRepositoryProvider); };
        // Makes a new saver for each save or removal. The client is not fetched here but inside
        // the inner function, at the moment the saver asks for its summary writer.
        auto saver = [client, repository] {
            return std::make_shared<BuiltSourceSaver>(
                repository(), [client] { return std::make_shared<GenerateContextSummariesUseCase>(client()); });
        };
        // Filled by position. The two functions that take only an id, removal and then loading,
        // are easy to exchange by mistake.
        ContextBuilderServices services{
            [client](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                return streamBuilderTurn(client(), history, input, document);
            },
            [container](ContextDocument document) {
                return summarizeForDocumentPanel(container->read(secureStorageServiceHolder), std::move(document));
            },
            [saver](QString content, std::optional<QString> id, QString name) {
                return saveWith(saver(), std::move(content), std::move(id), std::move(name));
            },
            [saver](QString id) { return removeWith(saver(), std::move(id)); },
            [repository](QString id) { return loadWithContent(repository(), std::move(id)); },
            [container] { return container->read(contextSessionHolder)->sourceList()->loadSources(QStringLiteral("user")); }};
        return std::make_shared<ContextBuilder>(std::move(services));
    }};
