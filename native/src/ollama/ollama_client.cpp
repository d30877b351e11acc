/*
 * Asks the local model server for its models or for an answer and turns each outcome into a result
 * or a worded error. Every call first sorts out a missing reply, then a refused status, then a
 * body that broke off, and only then trusts what was read. The list and the whole answer are
 * collected before decoding; a streamed answer is decoded by AnswerStream while it arrives.
 */
#include "ollama/ollama_client.hpp"

#include "ollama/http_status.hpp"
#include "ollama/loopback_http.hpp"
#include "ollama/ollama_records.hpp"

namespace quillfen::ollama {

namespace {

// The reader holds a reference, so the string must outlive the transfer. It never asks for a stop.
BodyReader collect_into(std::string& body) {
    return [&body](std::string_view piece) {
        body.append(piece);
        return true;
    };
}

std::string generate_body(const std::string& model, const std::string& prompt, bool stream) {
    return write_generate_request(GenerateRequest{.model = model, .prompt = prompt, .stream = stream});
}

// The two failures a generation can meet before its body is read.
std::optional<Error> reply_failure(const Transfer& transfer) {
    // Status 0 has to be tested first: it is no success status either and would otherwise be
    // reported as an API error.
    if (transfer.status == 0) {
        Error cause = transfer.failure.value_or(Error("no reply from the server"));
        return std::move(cause).context("Failed to connect to Ollama");
    }
    if (!transfer.success_status()) return Error("Ollama API Error: " + status_text(transfer.status));
    return std::nullopt;
}

}  // namespace

Result<std::vector<OllamaModel>> OllamaClient::list_models() const {
    std::string body;
    const Transfer transfer = http_get(base_url + "/api/tags", collect_into(body));
    if (transfer.status == 0) return transfer.failure.value_or(Error("no reply from the server"));
    if (!transfer.success_status()) return Error("Failed to list models: " + status_text(transfer.status));
    // The status was fine but the body is incomplete, so it is not parsed.
    if (transfer.failure) return Error(*transfer.failure).context("error decoding response body");
    auto list = read_model_list(body);
    if (!list) return std::move(list).error().context("error decoding response body");
    return std::move(list->models);
}

Result<std::vector<OllamaModel>> get_ollama_models() { return OllamaClient().list_models(); }

Result<std::string> ollama_generate(const std::string& model, const std::string& prompt) {
    std::string body;
    const Transfer transfer = http_post_json(kGenerateUrl, generate_body(model, prompt, false), collect_into(body));
    if (auto failure = reply_failure(transfer)) return std::move(*failure);
    if (transfer.failure) return Error(*transfer.failure).context("Failed to parse Ollama response");
    auto answer = read_generate_response(body);
    if (!answer) return std::move(answer).error().context("Failed to parse Ollama response");
    return std::move(answer->response);
}

Status ollama_stream(const AnswerSink& sink, const std::string& model, const std::string& prompt) {
    AnswerStream answer(sink);
    const Transfer transfer = http_post_json(kGenerateUrl, generate_body(model, prompt, true),
                                             [&answer](std::string_view piece) { return answer.feed(piece); });
    // The order matters. When AnswerStream stops the transfer, the transfer itself reports no
    // failure, so the stream's own error has to be asked for separately.
    if (auto failure = reply_failure(transfer)) return std::move(*failure);
    if (answer.failure()) return *answer.failure();
    // A body that broke off is not a finished answer, even though its first
    // pieces were delivered.
    if (transfer.failure) return Error(*transfer.failure).context("Ollama stream broke off");
    // Runs only after a body that did not break off, since it takes the remaining bytes as a last
    // line. If the receiver left, it sets no failure and the call ends well.
    answer.finish();
    if (answer.failure()) return *answer.failure();
    return ok_status();
}

}  // namespace quillfen::ollama
