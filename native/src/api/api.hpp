#pragma once
// The nineteen functions of the native API, as the dispatcher calls them once
// their arguments are decoded. Asynchronous functions are coroutines on the
// core's runtime; synchronous ones run on the caller's thread.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <asio/awaitable.hpp>

#include "common/error.hpp"
#include "api/records.hpp"
#include "api/stream_sink.hpp"

namespace quillfen::api {

using asio::awaitable;

// Context router (context_router/).
awaitable<ContextAssemblyResult> assemble_context_from_router(std::optional<std::string> query,
                                                              std::optional<int32_t> max_tokens);
awaitable<ContextAssemblyResult> assemble_context_with_locks(std::optional<std::string> query,
                                                             std::optional<int32_t> max_tokens,
                                                             std::vector<SourceLock> locks);
awaitable<Result<std::string>> clear_context();
awaitable<int32_t> get_context_size();
awaitable<std::string> init_context_router(int32_t max_entries);
awaitable<Status> push_context_update(std::string source_id, std::optional<std::string> label,
                                      std::string sources_dir);

// Embedding and tokenizing (embedding/).
Result<std::vector<TokenizationResult>> batch_tokenize(std::vector<std::string> texts, std::string tokenizer_path,
                                                       std::optional<uint64_t> max_length);
Result<std::vector<float>> embed_text_native(std::string text);
// The two files of the embedding model, named so that they cannot be swapped;
// they cross the bridge in the order of `fields()`.
struct EmbeddingModelFiles {
    std::string tokenizer_path;
    std::string model_path;

    static constexpr auto fields() {
        return std::tuple(field("tokenizer_path", &EmbeddingModelFiles::tokenizer_path),
                          field("model_path", &EmbeddingModelFiles::model_path));
    }
};
Result<std::string> init_embedding_engine(EmbeddingModelFiles files);
Result<std::string> init_tokenizer(std::string tokenizer_path);
bool is_embedding_engine_initialized();
Result<TokenizationResult> tokenize_text(std::string text, std::string tokenizer_path,
                                         std::optional<uint64_t> max_length);

// Local model server (ollama/).
awaitable<Result<std::vector<OllamaModel>>> get_ollama_models();
awaitable<Result<std::string>> ollama_generate(std::string model, std::string prompt);
awaitable<Status> ollama_stream(StreamSink sink, std::string model, std::string prompt);
awaitable<Status> smart_generate(StreamSink sink, std::string prompt, std::optional<std::string> model);

// MCP (mcp_server/).
Result<std::vector<std::string>> mcp_batch_requests(std::vector<std::string> requests,
                                                    std::vector<MCPContextSource> sources);
Result<std::string> mcp_handle_request(std::string request, std::vector<MCPContextSource> sources);
std::string mcp_init();

// The error of a function whose body is not built yet.
inline Error not_available(const char* function) { return Error(std::string(function) + " is not available yet"); }

}  // namespace quillfen::api
