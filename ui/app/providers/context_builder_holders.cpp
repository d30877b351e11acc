#include "app/providers/context_builder_holders.hpp"

#include "app/providers/api_key_holders.hpp"
#include "app/providers/context_providers.hpp"
#include "app/providers/model_holders.hpp"
#include "app/providers/store_providers.hpp"
#include "features/context_building/built_source_saver.hpp"
#include "features/context_building/document_panel_summaries.hpp"

namespace {

QCoro::Task<std::optional<ContextSource>> loadWithContent(std::shared_ptr<ContextSourceRepository> repository,
                                                         QString id) {
    const std::optional<ContextSource> source = co_await repository->get(id, ContextSourceRepository::Decoding::strict);
    if (!source) {
        co_return std::nullopt;
    }
    co_return co_await repository->loadContent(*source);
}

}  // namespace

const Provider<ContextBuilder> contextBuilderHolder{
    "contextBuilderHolder", ProviderLifetime::kept, [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        // Read at each use: a new selection builds a new client.
        auto client = [container] { return container->read(modelClientHolder); };
        const std::shared_ptr<ContextSourceRepository> repository = ref.watch(contextSourceRepositoryProvider);
        auto saver = std::make_shared<BuiltSourceSaver>(
            repository, [client] { return std::make_shared<GenerateContextSummariesUseCase>(client()); });
        ContextBuilderServices services{
            [client](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                return streamBuilderTurn(client(), history, input, document);
            },
            [keys = ref.watch(secureStorageServiceHolder)](ContextDocument document) {
                return summarizeForDocumentPanel(keys, std::move(document));
            },
            [saver](QString content, std::optional<QString> id, QString name) {
                return saver->save(std::move(content), std::move(id), std::move(name));
            },
            [saver](QString id) { return saver->remove(std::move(id)); },
            [repository](QString id) { return loadWithContent(repository, std::move(id)); },
            [container] { return container->read(contextSourcesProvider)->loadSources(QStringLiteral("user")); }};
        return std::make_shared<ContextBuilder>(std::move(services));
    }};
