#pragma once
// The core's client of the local model server: the installed models, a whole
// answer in one request, and an answer streamed piece by piece. Every call is
// blocking and builds its own HTTP client; run it on the blocking pool.

#include <string>
#include <vector>

#include "common/error.hpp"
#include "api/records.hpp"
#include "ollama/answer_stream.hpp"

namespace quillfen::ollama {

// Plain HTTP on the loopback address; the server listens nowhere else.
inline constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:11434";
inline constexpr const char* kGenerateUrl = "http://127.0.0.1:11434/api/generate";

class OllamaClient {
public:
    OllamaClient() = default;

    Result<std::vector<OllamaModel>> list_models() const;

private:
    std::string base_url = kDefaultBaseUrl;
};

Result<std::vector<OllamaModel>> get_ollama_models();
Result<std::string> ollama_generate(const std::string& model, const std::string& prompt);
// Hands each piece of the answer to the sink as soon as its line is complete.
// Pieces already handed on stay delivered when the stream then fails.
Status ollama_stream(const AnswerSink& sink, const std::string& model, const std::string& prompt);

}  // namespace quillfen::ollama
