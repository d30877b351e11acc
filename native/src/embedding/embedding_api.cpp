/*
 * Loads the embedding engine, reports whether one is present and embeds text with it. The three
 * calls share the process-wide slot and take its lock, and a broken lock turns into an error or a
 * false. Embedding needs an earlier successful initialisation.
 */
#include "api/api.hpp"
#include "embedding/onnx_embedding_engine.hpp"
#include "embedding/pooling.hpp"  // kEmbeddingDimension

namespace quillfen::api {

using embedding::embedding_engine_slot;

namespace {

Error lock_error(const Error& cause) { return Error("Failed to lock embedding engine: " + cause.message()); }

}  // namespace

Result<std::string> init_embedding_engine(EmbeddingModelFiles files) {
    // Loading happens before the lock is taken, so a failed load leaves the current engine in
    // place and a slow one does not block embedding.
    auto engine = embedding::OnnxEmbeddingEngine::load(files.tokenizer_path, files.model_path);
    if (!engine) return std::move(engine).error().context("Failed to initialize embedding engine");
    auto lock = embedding_engine_slot().lock();
    if (!lock) return lock_error(lock.error());
    lock->replace(std::move(*engine));
    return std::string("✅ Embedding engine initialized with the ") + embedding::kTensorLibrary +
           " tensor library (CPU), dimension " + std::to_string(embedding::kEmbeddingDimension);
}

bool is_embedding_engine_initialized() {
    auto lock = embedding_engine_slot().lock();  // fails when the lock is broken
    return lock.ok() && lock->engine() != nullptr;
}

Result<std::vector<float>> embed_text_native(std::string text) {
    // The lock is held until the embedding is done, so the engine cannot be replaced meanwhile.
    auto lock = embedding_engine_slot().lock();
    if (!lock) return lock_error(lock.error());
    const embedding::EmbeddingEngine* engine = lock->engine();
    if (!engine) return Error("Embedding engine not initialized. Call init_embedding_engine() first.");
    return embedding::embed(*engine, text);
}

}  // namespace quillfen::api
