#include "api/api.hpp"

namespace quillfen::api {

awaitable<Result<std::vector<OllamaModel>>> get_ollama_models() { co_return not_available("get_ollama_models"); }

awaitable<Result<std::string>> ollama_generate(std::string, std::string) { co_return not_available("ollama_generate"); }

awaitable<Status> ollama_stream(StreamSink, std::string, std::string) { co_return not_available("ollama_stream"); }

awaitable<Status> smart_generate(StreamSink, std::string, std::optional<std::string>) {
    co_return not_available("smart_generate");
}

}  // namespace quillfen::api
