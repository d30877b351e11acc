/*
 * Checks which model service is in use, which client serves it and which models are offered, with
 * an in-memory keyring and a fake HTTP server. Selecting a hosted service first reads its key, so
 * it finishes later, whereas selectOllama() takes effect at once; a newer choice makes a pending
 * one void. client() then builds a provider from the current selection and keeps it until the
 * selection or its key changes. Several tests hold reads, writes or the readiness check and
 * release them late, to force an order of events that would otherwise depend on timing. The last
 * tests cover listing the installed models.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include <QCoro/QCoroSignal>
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

// Gives each test a fresh keyring and a selection over it.
class ProviderSelection : public ::testing::Test {
protected:
    std::shared_ptr<ModelSelection> selection() { return selection_; }

    // Declared before selection_, whose initialiser uses it; members are initialised in the order
    // of their declaration.
    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<ModelSelection> selection_ = modelSelectionOver(store);
};

TEST_F(ProviderSelection, StartsWithOllamaAndLlama) {
    const ServiceSelection& state = selection()->selection();
    EXPECT_EQ(state.service, ModelService::ollama);
    EXPECT_EQ(state.model, "llama3.2");
    EXPECT_EQ(state.apiKey, std::nullopt);
    EXPECT_EQ(state.baseUrl, "http://127.0.0.1:11434");

    auto client = selection()->client();
    // Asserted, not just expected, since the lines after it read through the client.
    ASSERT_NE(dynamic_cast<OllamaProvider*>(client.get()), nullptr);
    EXPECT_EQ(client->config().toString(),
              "ProviderConfig(apiKey: [REDACTED], baseUrl: http://127.0.0.1:11434, model: llama3.2, maxTokens: 4096, "
              "temperature: 0.7, contextWindow: 8192, enableMCP: true)");
    // Ollama needs no key, but ProviderConfig refuses a blank one, so a fixed text fills the
    // field. The selection itself has no key at all.
    EXPECT_EQ(client->config().apiKey(), "not-required");
}

TEST_F(ProviderSelection, MissingOrEmptyKeyRefusesTheSwitch) {
    // OpenAI gets an empty key while the other two have no entry; both must count as not
    // configured.
    store->items.insert("openai_api_key", "");
    struct Case {
        // A pointer to the method lets one loop run the same check on three differently named
        // ones.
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
            // The error surfaces here, when the task is awaited, and not from the call that starts
            // the selection.
            waitForTask((selection().get()->*c.select)(QStringLiteral("some-model")));
            ADD_FAILURE() << "no error for " << c.text.toStdString();
        } catch (const PlainException& error) {
            EXPECT_EQ(error.message(), c.text);
        }
        // A refused switch leaves the former service in place; the check is repeated after each
        // attempt.
        EXPECT_EQ(selection()->selection().service, ModelService::ollama);
    }
}

TEST_F(ProviderSelection, HostedSelectionBuildsAConfiguredClientWithoutShowingTheKey) {
    store->items.insert("openai_api_key", "sk-openai-secret");
    // Has to be set before the selection is made, which is when the address is taken.
    qputenv("BREVANTIS_OPENAI_BASE_URL", "http://127.0.0.1:9");
    waitForTask(selection()->selectGPT(QStringLiteral("gpt-5.1")));
    // Removed before the checks, so that the address found below must be the one stored in the
    // selection, and so that later tests do not inherit it.
    qunsetenv("BREVANTIS_OPENAI_BASE_URL");
    const ServiceSelection& state = selection()->selection();
    EXPECT_EQ(state.service, ModelService::gpt);
    EXPECT_EQ(state.baseUrl, "http://127.0.0.1:9");
    // The selection holds the key, as the client's configuration shows below, but its text form
    // must not reveal it.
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
    // Kept until the comparison below: were it freed, the second client could be given the same
    // address and the two would look equal.
    auto first = selection()->client();
    EXPECT_EQ(selection()->client(), first) << "one client per selection";
    // A model name missing from the catalogue is accepted, and the client still gets a context
    // window, 200,000.
    waitForTask(selection()->selectClaude(QStringLiteral("not-in-the-catalogue")));
    auto second = selection()->client();
    EXPECT_NE(first, second);
    ASSERT_NE(dynamic_cast<ClaudeProvider*>(second.get()), nullptr);
    EXPECT_EQ(second->config().contextWindow(), 200000);
    EXPECT_EQ(second->config().baseUrl(), "https://api.anthropic.com");
    // Not waited for: no key has to be read, so the new selection is in force when the call
    // returns.
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    EXPECT_EQ(selection()->client()->config().model(), "qwen2.5");
}

TEST_F(ProviderSelection, OnlyTheLatestOfOverlappingSelectionsTakesEffect) {
    store->items.insert("google_api_key", "g");
    store->items.insert("claude_api_key", "c");
    // Key reads now wait, so every hosted selection below is still pending when the next one is
    // made.
    store->holdReads = true;
    auto gemini = selection()->selectGemini();
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    auto claude = selection()->selectClaude();
    auto gpt = selection()->selectGPT();  // no key stored, overtaken before it could say so
    selection()->selectOllama(QStringLiteral("phi3"));
    auto claudeAgain = selection()->selectClaude();
    // The held answers arrive together, after all six choices were made; the last of these,
    // Claude, has to win.
    store->releaseHeldReads();
    // Pointers, because a task can be moved but not copied, and an initialiser list would copy it.
    for (auto* task : {&gemini, &claude, &gpt, &claudeAgain}) {
        // An overtaken selection ends quietly. That includes GPT, which alone would have failed
        // for want of a key.
        EXPECT_NO_THROW(waitForTask(std::move(*task)));
    }
    EXPECT_EQ(selection()->selection().service, ModelService::claude);

    // The second round is the other way about: the last choice needs no key and is in force before
    // the held read for Gemini returns, which must not replace it.
    store->holdReads = true;
    auto overtaken = selection()->selectGemini();
    selection()->selectOllama(QStringLiteral("qwen2.5"));
    store->releaseHeldReads();
    waitForTask(std::move(overtaken));
    EXPECT_EQ(selection()->selection().service, ModelService::ollama);
    EXPECT_EQ(selection()->selection().model, "qwen2.5");
}

// Table: a choice still waiting (for the local server's readiness, for its
// key to be stored, for its key to be read) while the user makes another,
// released only after the later one took effect. The later one stands, and
// the earlier one asks for nothing (no wizard, no key dialog).
struct OverlappingChoice {
    // Becomes the test's suffix and, through PrintTo(), the text shown for the row.
    const char* name;
    // Starts the first choice, after setting the keyring to hold what it waits for.
    std::function<void(ModelSelection&, FakeSecureKeyStore&)> first;
    // Must not depend on anything the first choice holds back, as it has to take effect before the
    // release.
    std::function<void(ModelSelection&)> later;
    // The service of the later choice, expected both before and after the release.
    ModelService selected;
    bool ollamaReady = true;  // what the held readiness check answers
};

// gtest finds this by the argument's type; without it a failure would print the row's raw bytes.
void PrintTo(const OverlappingChoice& choice, std::ostream* out) { *out << choice.name; }

class OverlappingChoices : public ::testing::TestWithParam<OverlappingChoice> {
protected:
    OverlappingChoices() {
        // With its key stored, choosing Claude needs no key dialog, so a request for one would be
        // an error.
        store->items.insert("claude_api_key", "c");
        // Both signals ask something of the user, and one counter serves for both as neither may
        // be sent.
        QObject::connect(selection.get(), &ModelSelection::ollamaSetupNeeded, [this] { ++asked; });
        QObject::connect(selection.get(), &ModelSelection::apiKeyNeeded, [this] { ++asked; });
    }

    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    // This and ready are declared before selection because the readiness check given to it uses
    // both; they are also destroyed after it.
    HeldReads readiness;
    bool ready = false;
    std::shared_ptr<ModelSelection> selection = std::make_shared<ModelSelection>(
        apiKeysOver(store),
        [this]() -> QCoro::Task<bool> {
            // The check hangs until the test emits the signal and reads ready only afterwards, so
            // ready may be set at any time before that.
            co_await qCoro(&readiness, &HeldReads::released);
            co_return ready;
        },
        std::make_shared<ListedModels>());
    int asked = 0;
};

TEST_P(OverlappingChoices, TheLatestChoiceWins) {
    const OverlappingChoice& choice = GetParam();
    choice.first(*selection, *store);
    choice.later(*selection);
    // The later choice must be in force before anything is released, or the order under test would
    // not occur. In the rows that end with Ollama this holds at once, since Ollama is also the
    // starting service.
    ASSERT_TRUE(processEventsUntil([&] { return selection->selection().service == choice.selected; }));
    // Set before the signal, as the resumed check reads it.
    ready = choice.ollamaReady;
    emit readiness.released();
    // Reads and writes are both released whatever the row held, which keeps the test body the same
    // for each row.
    store->releaseHeldReads();
    store->releaseHeldWrites();
    // That nothing happens cannot be waited for, so the event loop gets ten turns in which a late
    // answer could still do harm.
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(selection->selection().service, choice.selected);
    // No wizard and no key dialog: the overtaken choice stopped before asking.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(selection->errorText().isEmpty()) << selection->errorText().toStdString();
}

// In the first two rows the readiness check is pending, answering yes and then no; a no would open
// the wizard if the choice still counted. In the third the key is still being written, and in the
// fourth still being read. The last row picks an Ollama model, which has to cancel the move to
// Claude just as picking a service does.
INSTANTIATE_TEST_SUITE_P(
    Choices, OverlappingChoices,
    ::testing::Values(
        OverlappingChoice{"OllamaBeingCheckedThenClaude",
                          [](ModelSelection& selection, FakeSecureKeyStore&) { selection.chooseService("ollama"); },
                          [](ModelSelection& selection) { selection.chooseService("claude"); }, ModelService::claude},
        OverlappingChoice{"OllamaFoundNotReadyAfterClaude",
                          [](ModelSelection& selection, FakeSecureKeyStore&) { selection.chooseService("ollama"); },
                          [](ModelSelection& selection) { selection.chooseService("claude"); }, ModelService::claude,
                          false},
        OverlappingChoice{"GeminiKeyBeingStoredThenOllama",
                          [](ModelSelection& selection, FakeSecureKeyStore& store) {
                              // Set before the call below, which would otherwise store the key and
                              // move on without waiting.
                              store.holdWrites = true;
                              selection.storeKeyAndChoose("gemini", "g");
                          },
                          [](ModelSelection& selection) { selection.selectOllama(); }, ModelService::ollama},
        OverlappingChoice{"ClaudeKeyBeingReadThenAnOllamaModel",
                          [](ModelSelection& selection, FakeSecureKeyStore& store) {
                              // Keeps the read of Claude's key pending, so the service is still
                              // Ollama when the model is chosen.
                              store.holdReads = true;
                              selection.chooseService("claude");
                          },
                          [](ModelSelection& selection) { selection.chooseModel("qwen2.5"); }, ModelService::ollama}),
    [](const ::testing::TestParamInfo<OverlappingChoice>& info) { return std::string(info.param.name); });

// The chat asks for the client at each send: a key replaced in Settings is
// in the next request, and a deleted one in none, even while the keyring is
// slow to answer.
TEST(KeyOfTheSelection, AKeyReplacedOrDeletedReachesTheNextClientAtOnce) {
    auto store = std::make_shared<FakeSecureKeyStore>();
    store->items.insert("claude_api_key", "wrong");
    // The selection and the test share this object, so a key changed through it, as Settings
    // would, is noticed by the selection.
    std::shared_ptr<ApiKeys> keys = apiKeysOver(store);
    ModelSelection selection(keys, []() -> QCoro::Task<bool> { co_return true; }, std::make_shared<ListedModels>());
    waitForTask(selection.selectClaude());
    // Makes sure a client with the old key exists, so that the change below has something to
    // replace.
    ASSERT_EQ(selection.client()->config().apiKey(), "wrong");

    waitForTask(keys->store(ModelService::claude, "right"));
    ASSERT_TRUE(processEventsUntil([&] {
        try {
            // client() is asked anew on each turn, since a client already handed out keeps the key
            // it was made with.
            return selection.client()->config().apiKey() == "right";
        } catch (const PlainException&) {
            // While the new key is being read there may be no client at all; that counts as not
            // yet and not as a failure.
            return false;
        }
    }));

    // From here the keyring gives no answer, so the deletion has to take effect without a fresh
    // read.
    store->holdReads = true;
    waitForTask(keys->remove(ModelService::claude));
    EXPECT_THROW(selection.client(), PlainException) << "no client is made with the deleted key";
    store->releaseHeldReads();
    // Lets the released read arrive; the keyring now reports no key, and the error becomes the one
    // that tells the user what to do.
    QCoreApplication::processEvents();
    try {
        selection.client();
        ADD_FAILURE() << "a client without a key";
    } catch (const PlainException& error) {
        EXPECT_TRUE(error.message().startsWith("Claude API key not configured.")) << error.message().toStdString();
    }
    // Deleting the key does not undo the choice: service and model stay, so storing a key again is
    // enough to go on.
    EXPECT_EQ(selection.selection().service, ModelService::claude);
    // The model selectClaude() falls back on when it is called without a name.
    EXPECT_EQ(selection.selection().model, "claude-haiku-4-5-20251001");
}

TEST_F(ProviderSelection, InvalidConfigurationFailsTheClient) {
    // The selection takes a blank model name without complaint. The refusal comes when client()
    // builds the ProviderConfig, whose check for a blank model throws.
    selection()->selectOllama(QStringLiteral("  "));
    EXPECT_THROW(selection()->client(), ValidationException);
}

// Each row as "id | display name | second line".
QStringList rowsOf(const AvailableModelListModel& models) {
    using Role = AvailableModelRow::Role;
    // Reads through index() and data() as a view would, so the role numbers are tested along with
    // the texts.
    QStringList rows;
    for (int row = 0; row < models.rowCount(); ++row) {
        const QModelIndex index = models.index(row);
        rows.append(QStringList{index.data(static_cast<int>(Role::modelId)).toString(),
                                index.data(static_cast<int>(Role::displayName)).toString(),
                                index.data(static_cast<int>(Role::secondLine)).toString()}
                        .join(" | "));
    }
    return rows;
}

TEST(ModelLists, InstalledOllamaModelsAreKeptAcrossSwitchesAndHostedListsAreFixed) {
    FakeHttpServer server;
    // 2,019,393,189 bytes divided by 1024 three times is about 1.88, shown as "1.9 GB" below; in
    // units of 1000 it would be 2.0.
    server.route("/api/tags",
                 ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2:latest","size":2019393189}]})"}});
    // The repository is pointed at the fake server in place of the local one.
    struct Repository : ModelRepository {
        // Set after construction, once the fake server's address is known.
        QString baseUrl;
        ModelRepositoryImpl real;
        // Ignores the address asked for and uses the fake server's, while the real implementation
        // does the request and the reading.
        QCoro::Task<InstalledModels> fetchOllamaModels(QString) override { return real.fetchOllamaModels(baseUrl); }
    };
    auto repository = std::make_shared<Repository>();
    repository->baseUrl = server.baseUrl();
    auto store = std::make_shared<FakeSecureKeyStore>();
    store->items.insert("google_api_key", "g");
    auto selection = modelSelectionOver(store, true, repository);
    const AvailableModelListModel& models = *selection->availableModels();

    selection->loadAvailableModels();
    // The status changes within the call, before any answer can have come.
    EXPECT_EQ(models.status(), "loading");
    // Waits for any end of loading, so a wrong outcome shows in the checks below and not as a
    // time-out here.
    ASSERT_TRUE(processEventsUntil([&models] { return models.status() != "loading"; }));
    // The ":latest" tag is gone from the id as well as from the display name.
    const QStringList installed{"llama3.2 | llama3.2 (1.9 GB) | llama3.2"};
    EXPECT_EQ(models.status(), "list");
    EXPECT_EQ(rowsOf(models), installed);

    waitForTask(selection->selectGemini());
    EXPECT_EQ(rowsOf(models).size(), 3);
    // For a hosted model the second line is the catalogue's description; an installed one repeats
    // its name there.
    EXPECT_EQ(rowsOf(models).first(),
              "gemini-2.5-pro | Gemini 2.5 Pro | " + *AvailableModels::forService(ModelService::gemini)[0].second.description);

    // The rows are back when the call returns, without loading again: they were kept during the
    // switch to Gemini.
    selection->selectOllama();
    EXPECT_EQ(rowsOf(models), installed);
    // The single request is the one from loadAvailableModels(); neither switch caused another.
    EXPECT_EQ(server.requests().size(), 1) << "not asked again for a switch";
}

// A server started late, or a model pulled since: each opening of the
// dialog lists what the server holds then.
TEST(ModelLists, InstalledOllamaModelsAreReadAnewForEachOpeningOfTheDialog) {
    struct Pulled : ModelRepository {
        InstalledModels models;
        // Finishes without waiting, which is why the first status can be checked straight after
        // the call.
        QCoro::Task<InstalledModels> fetchOllamaModels(QString) override { co_return models; }
    };
    auto repository = std::make_shared<Pulled>();
    auto selection = modelSelectionOver(std::make_shared<FakeSecureKeyStore>(), true, repository);
    selection->loadAvailableModels();
    EXPECT_EQ(selection->availableModels()->status(), "empty");

    // Changed between two openings, as if models had been pulled meanwhile. The empty result of
    // the first must not be kept.
    repository->models = {{"llama3.2", "llama3.2 (1.9 GB)"}, {"mistral", "mistral (4.1 GB)"}};
    selection->loadAvailableModels();
    // The status was "empty", so reaching "list" proves that the repository was asked a second
    // time.
    ASSERT_TRUE(processEventsUntil([&] { return selection->availableModels()->status() == "list"; }));
    EXPECT_EQ(rowsOf(*selection->availableModels()),
              QStringList({"llama3.2 | llama3.2 (1.9 GB) | llama3.2", "mistral | mistral (4.1 GB) | mistral"}));
}

TEST(ModelLists, AFailedOrEmptyListingShowsAsSuch) {
    struct Failing : ModelRepository {
        QCoro::Task<InstalledModels> fetchOllamaModels(QString) override {
            throw std::runtime_error("no answer");
            // Never reached, but needed: without it this would be an ordinary function and the
            // exception would leave the call instead of the task.
            co_return {};
        }
    };
    auto failing = modelSelectionOver(std::make_shared<FakeSecureKeyStore>(), true, std::make_shared<Failing>());
    failing->loadAvailableModels();
    // A failure has a status of its own, apart from the "empty" of a server that holds no models.
    EXPECT_EQ(failing->availableModels()->status(), "error");

    auto empty = modelSelectionOver(std::make_shared<FakeSecureKeyStore>());
    // "loading" is also the status before the first request, so it does not prove that one is
    // under way.
    EXPECT_EQ(empty->availableModels()->status(), "loading") << "nothing asked before the list is wanted";
    empty->loadAvailableModels();
    EXPECT_EQ(empty->availableModels()->status(), "empty");
}

TEST(ModelLists, NoServerGivesAnEmptyList) {
    ModelRepositoryImpl repository;
    // A refused connection comes back as an empty list; an exception here would fail the test.
    const InstalledModels models = waitForTask(repository.fetchOllamaModels(FakeHttpServer::refusingBaseUrl()));
    EXPECT_TRUE(models.empty());
}

TEST(ModelLists, ARedirectIsNotFollowed) {
    FakeHttpServer elsewhere;
    // This server would supply a model, so a followed redirect would show in the result as well as
    // in its list of requests.
    elsewhere.route("/api/tags", ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2:latest"}]})"}});
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{302, {{"Location", elsewhere.baseUrl().toUtf8() + "/api/tags"}}, {}});
    ModelRepositoryImpl repository;
    EXPECT_TRUE(waitForTask(repository.fetchOllamaModels(server.baseUrl())).empty());
    // The empty list alone could have other causes; that no request arrived here shows the
    // redirect was not taken.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(ModelLists, AServerThatNeverAnswersGivesAnEmptyListAfterTheTimeOut) {
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {}, false});
    // The limit is given to the constructor so that the test waits 100 milliseconds and not the
    // default time.
    ModelRepositoryImpl repository(std::chrono::milliseconds(100));
    EXPECT_EQ(valueWithinGuardTime(repository.fetchOllamaModels(server.baseUrl())), InstalledModels{});
    // Giving up must also close the connection, or each opening of the dialog could leave one
    // behind.
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

TEST(ModelLists, DroppingTheRepositoryEndsAFetchInProgress) {
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {}, false});
    auto repository = std::make_unique<ModelRepositoryImpl>();
    auto fetch = repository->fetchOllamaModels(server.baseUrl());
    // The repository may be dropped only after the request has reached the server; earlier, no
    // fetch would be in progress.
    ASSERT_TRUE(processEventsUntil([&server] { return server.requests().size() == 1; }));
    // The task is still held by the test and has to finish although its repository is gone, with
    // an empty list and not by hanging.
    repository.reset();
    EXPECT_EQ(valueWithinGuardTime(std::move(fetch)), InstalledModels{});
    // The request is ended too, and not left open until the server closes it.
    EXPECT_TRUE(processEventsUntil([&server] { return server.openConnections() == 0; }));
}

}  // namespace
