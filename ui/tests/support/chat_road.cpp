/*
 * Joins the app's chat objects and the native core to a fake Ollama server. The constructor
 * readies the core, swaps in the test's store, client and pause, and starts the panel last.
 * Afterwards the prompts are recovered from the requests that the server recorded.
 */
#include "chat_road.hpp"

#include <nlohmann/json.hpp>

#include "bridge/native_core_api.hpp"
#include "features/models/data/provider_registry.hpp"
#include "real_native_core.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// The core belongs to the process, so later calls return at the first check and the embedding
// model is not loaded again.
void startCoreOnce() {
    if (NativeCoreLib::instance().isStarted()) {
        return;
    }
    NativeCoreLib::instance().init(realNativeCoreSearch());
    initEmbeddingEngine({.tokenizerPath = QStringLiteral(BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json"),
                         .modelPath = QStringLiteral(BREVANTIS_EMBEDDING_MODEL_DIR "/model.onnx")});
    waitForTask(initContextRouter(5));
}

}  // namespace

std::string ollamaLine(const std::string& text, bool done, const std::string& doneReason) {
    nlohmann::json line{{"response", text}, {"done", done}};
    if (done) {
        line["done_reason"] = doneReason;
    }
    // The newline ends the JSON object, as the streamed answer carries one object per line.
    return line.dump() + "\n";
}

ChatRoad::ChatRoad(std::vector<std::string> answerPieces) {
    startCoreOnce();
    // The core outlives a single ChatRoad, so sources registered by an earlier one are cleared
    // first.
    waitForTask(clearContext());
    AppParts& parts = objects.parts();
    // This has to precede panel.start(), which fetches the session and waits for what it reads
    // from the store.
    parts.store.replace(storeOn(root));
    server.on("GET", "/api/tags", quillfen::testing::FakeReply::body(200, R"({"models":[{"name":"llama3.2:latest"}]})"));
    server.on("POST", "/api/generate", quillfen::testing::FakeReply::stream(std::move(answerPieces)));
    const QString baseUrl = QString::fromStdString(server.base_url());
    // Captured by value below, because the client factory is used after this constructor has
    // returned.
    parts.makeClient.replace([baseUrl](const ServiceSelection&) {
        return ProviderRegistry::createProvider(
            ProviderConfig("not-required", baseUrl, "llama3.2",
                           {.enableMCP = true, .maxTokens = 4096, .temperature = 0.7, .contextWindow = 8192}),
            ModelService::ollama);
    });
    parts.chatPause.replace([](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
    panel.start();
}

void ChatRoad::addSource(const QString& id, const QString& name, const QString& content) {
    panel.addSource(id, name, content);
}

QStringList ChatRoad::generatedPrompts() {
    QStringList prompts;
    for (const auto& request : server.requests()) {
        // Other requests, such as /api/tags, carry no prompt to parse.
        if (request.target == "/api/generate") {
            prompts.append(QString::fromStdString(nlohmann::json::parse(request.body)["prompt"].get<std::string>()));
        }
    }
    return prompts;
}
