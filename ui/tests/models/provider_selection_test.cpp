#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

#include "core/errors/plain_exception.hpp"
#include "core/errors/validation_exception.hpp"
#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "keys_in_memory.hpp"
#include "features/models/data/claude_provider.hpp"
#include "features/models/data/gpt_provider.hpp"
#include "features/models/data/model_repository_impl.hpp"
#include "features/models/data/ollama_provider.hpp"

namespace {

class ProviderSelection : public ::testing::Test {
protected:
    std::shared_ptr<ModelSelection> selection() { return selection_; }

    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<ModelSelection> selection_ = modelSelectionOver(store);
};

TEST_F(ProviderSelection, StartsWithOllamaAndLlama) {
    const ProviderSelectionState& state = selection()->selection();
    EXPECT_EQ(state.providerType, ProviderType::ollama);
    EXPECT_EQ(state.model, "llama3.2");
    EXPECT_EQ(state.apiKey, std::nullopt);
    EXPECT_EQ(state.baseUrl, "http://127.0.0.1:11434");

    auto client = selection()->client();
    ASSERT_NE(dynamic_cast<OllamaProvider*>(client.get()), nullptr);
    EXPECT_EQ(client->config().toString(),
              "ProviderConfig(apiKey: [REDACTED], baseUrl: http://127.0.0.1:11434, model: llama3.2, maxTokens: 4096, "
              "temperature: 0.7, contextWindow: 8192, enableMCP: true)");
    EXPECT_EQ(client->config().apiKey(), "not-required");
}

TEST_F(ProviderSelection, MissingOrEmptyKeyRefusesTheSwitch) {
    store->items.insert("openai_api_key", "");
    struct Case {
        QCoro::Task<> (ModelSelection::*select)(QString);
        QString text;
    };
    for (const Case& c : {Case{&ModelSelection::selectGPT,
                               "OpenAI API key not configured.\n\nGet your API key from:\n"
                               "https://platform.openai.com/api-keys\n\nThen add it in Settings."},
                          Case{&ModelSelection::selectClaude,
                               "Claude API key not configured.\n\nGet your API key from:\n"
                               "https://console.anthropic.com/settings/keys\n\nThen add it in Settings."},
                          Case{&ModelSelection::selectGemini,
                               "Google API key not configured.\n\nGet your API key from:\n"
                               "https://aistudio.google.com/app/apikey\n\nThen add it in Settings."}}) {
        try {
            waitForTask((selection().get()->*c.select)(QStringLiteral("some-model")));
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const PlainException& error) {
            EXPECT_EQ(error.message(), c.text);
        }
        EXPECT_EQ(selection()->selection().providerType, ProviderType::ollama);
    }
}

TEST_F(ProviderSelection, HostedSelectionBuildsAConfiguredClientWithoutShowingTheKey) {
    store->items.insert("openai_api_key", "sk-openai-secret");
    qputenv("BREVANTIS_OPENAI_BASE_URL", "http://127.0.0.1:9");
    waitForTask(selection()->selectGPT(QStringLiteral("gpt-5.1")));
    qunsetenv("BREVANTIS_OPENAI_BASE_URL");
    const ProviderSelectionState& state = selection()->selection();
    EXPECT_EQ(state.providerType, ProviderType::gpt);
    EXPECT_EQ(state.baseUrl, "http://127.0.0.1:9");
    EXPECT_FALSE(state.toString().contains("sk-openai-secret"));

    auto client = selection()->client();
    ASSERT_NE(dynamic_cast<GPTProvider*>(client.get()), nullptr);
    EXPECT_EQ(client->config().apiKey(), "sk-openai-secret");
    EXPECT_EQ(client->config().contextWindow(), 128000);
    EXPECT_EQ(client->config().enableMCP(), false);
    EXPECT_FALSE(client->config().toString().contains("sk-openai-secret"));
}

TEST_F(ProviderSelection, EverySelectionMakesANewClient) {
    store->items.insert("claude_api_key", "k");
    auto first = selection()->client();
    EXPECT_EQ(selection()->client(), first) << "one client per selection";
    waitForTask(selection()->selectClaude(QStringLiteral("not-in-the-catalogue")));
    auto second = selection()->client();
    EXPECT_NE(first, second);
    ASSERT_NE(dynamic_cast<ClaudeProvider*>(second.get()), nullptr);
    EXPECT_EQ(second->config().contextWindow(), 200000);
    EXPECT_EQ(second->config().baseUrl(), "https://api.anthropic.com");
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    EXPECT_EQ(selection()->client()->config().model(), "qwen2.5");
}

TEST_F(ProviderSelection, OnlyTheLatestOfOverlappingSelectionsTakesEffect) {
    store->items.insert("google_api_key", "g");
    store->items.insert("claude_api_key", "c");
    store->holdReads = true;
    auto gemini = selection()->selectGemini();
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    auto claude = selection()->selectClaude();
    auto gpt = selection()->selectGPT();  // no key stored, overtaken before it could say so
    selection()->selectOllama(QStringLiteral("phi3"));
    auto claudeAgain = selection()->selectClaude();
    store->releaseHeldReads();
    for (auto* task : {&gemini, &claude, &gpt, &claudeAgain}) {
        EXPECT_NO_THROW(waitForTask(std::move(*task)));
    }
    EXPECT_EQ(selection()->selection().providerType, ProviderType::claude);

    store->holdReads = true;
    auto overtaken = selection()->selectGemini();
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    store->releaseHeldReads();
    waitForTask(std::move(overtaken));
    EXPECT_EQ(selection()->selection().providerType, ProviderType::ollama);
    EXPECT_EQ(selection()->selection().model, "qwen2.5");
}

TEST_F(ProviderSelection, InvalidConfigurationFailsTheClient) {
    selection()->selectOllama(QStringLiteral("  "));
    EXPECT_THROW(selection()->client(), ValidationException);
}

// Each row as "id | display name | second line".
QStringList rowsOf(const AvailableModelListModel& models) {
    QStringList rows;
    for (int row = 0; row < models.rowCount(); ++row) {
        const QModelIndex index = models.index(row);
        rows.append(QStringList{index.data(AvailableModelListModel::ModelIdRole).toString(),
                                index.data(AvailableModelListModel::DisplayNameRole).toString(),
                                index.data(AvailableModelListModel::SecondLineRole).toString()}
                        .join(" | "));
    }
    return rows;
}

TEST(ModelLists, InstalledOllamaModelsAreFetchedOnceAndHostedListsAreFixed) {
    FakeHttpServer server;
    server.route("/api/tags",
                 ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"}});
    // The repository is pointed at the fake server in place of the local one.
    struct Repository : ModelRepository {
        QString baseUrl;
        ModelRepositoryImpl real;
        QCoro::Task<InstalledModels> fetchOllamaModels(QString) override { return real.fetchOllamaModels(baseUrl); }
    };
    auto repository = std::make_shared<Repository>();
    repository->baseUrl = server.baseUrl();
    auto store = std::make_shared<FakeSecureKeyStore>();
    store->items.insert("google_api_key", "g");
    auto selection = modelSelectionOver(store, true, repository);
    const AvailableModelListModel& models = *selection->availableModels();

    selection->loadAvailableModels();
    EXPECT_EQ(models.status(), "loading");
    ASSERT_TRUE(processEventsUntil([&models] { return models.status() != "loading"; }));
    const QStringList installed{"llama3.2 | llama3.2 (1.9 GB) | llama3.2"};
    EXPECT_EQ(models.status(), "list");
    EXPECT_EQ(rowsOf(models), installed);

    waitForTask(selection->selectGemini());
    EXPECT_EQ(rowsOf(models).size(), 3);
    EXPECT_EQ(rowsOf(models).first(),
              "gemini-2.5-pro | Gemini 2.5 Pro | " + *AvailableModels::forProvider(ProviderType::gemini)[0].second.description);

    selection->selectOllama();
    EXPECT_EQ(rowsOf(models), installed);
    EXPECT_EQ(server.requests().size(), 1) << "asked once";
}

TEST(ModelLists, AFailedOrEmptyListingShowsAsSuch) {
    struct Failing : ModelRepository {
        QCoro::Task<InstalledModels> fetchOllamaModels(QString) override {
            throw std::runtime_error("no answer");
            co_return {};
        }
    };
    auto failing = modelSelectionOver(std::make_shared<FakeSecureKeyStore>(), true, std::make_shared<Failing>());
    failing->loadAvailableModels();
    EXPECT_EQ(failing->availableModels()->status(), "error");

    auto empty = modelSelectionOver(std::make_shared<FakeSecureKeyStore>());
    EXPECT_EQ(empty->availableModels()->status(), "loading") << "nothing asked before the list is wanted";
    empty->loadAvailableModels();
    EXPECT_EQ(empty->availableModels()->status(), "empty");
}

TEST(ModelLists, NoServerGivesAnEmptyList) {
    ModelRepositoryImpl repository;
    const InstalledModels models = waitForTask(repository.fetchOllamaModels(FakeHttpServer::refusingBaseUrl()));
    EXPECT_TRUE(models.empty());
}

TEST(ModelLists, ARedirectIsNotFollowed) {
    FakeHttpServer elsewhere;
    elsewhere.route("/api/tags", ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2:latest"}]})"}});
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{302, {{"Location", elsewhere.baseUrl().toUtf8() + "/api/tags"}}, {}});
    ModelRepositoryImpl repository;
    EXPECT_TRUE(waitForTask(repository.fetchOllamaModels(server.baseUrl())).empty());
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(ModelLists, AServerThatNeverAnswersGivesAnEmptyListAfterTheTimeOut) {
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {}, false});
    ModelRepositoryImpl repository(std::chrono::milliseconds(100));
    EXPECT_EQ(valueWithinGuardTime(repository.fetchOllamaModels(server.baseUrl())), InstalledModels{});
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

TEST(ModelLists, DroppingTheRepositoryEndsAFetchInProgress) {
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {}, false});
    auto repository = std::make_unique<ModelRepositoryImpl>();
    auto fetch = repository->fetchOllamaModels(server.baseUrl());
    ASSERT_TRUE(processEventsUntil([&server] { return server.requests().size() == 1; }));
    repository.reset();
    EXPECT_EQ(valueWithinGuardTime(std::move(fetch)), InstalledModels{});
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

}  // namespace
