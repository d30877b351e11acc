/*
 * Cuts the incoming body into lines, decodes each one and hands its text to the sink. feed runs
 * for each piece of the body and finish once after the last. Both pass lines to take_line, whose
 * false result ends the reading for good. failure_ then tells an error from a receiver that has
 * left, which sets none.
 */
#include "ollama/answer_stream.hpp"

#include <nlohmann/json.hpp>

#include "common/json_reader.hpp"
#include "common/utf8.hpp"
#include "ollama/ollama_records.hpp"

namespace quillfen::ollama {

namespace {

// The message of a line that holds the server's error object.
std::optional<std::string> error_message(std::string_view line) {
    auto value = json_reader::read(line);
    if (!value || !value->is_object()) return std::nullopt;
    const auto found = value->find("error");
    if (found == value->end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    // An error that is not a string is shown as compact JSON, with invalid UTF-8 replaced because
    // a strict dump would throw.
    return found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool AnswerStream::feed(std::string_view bytes) {
    if (!reading_) return false;
    pending_.append(bytes);
    size_t start = 0;
    // If 100 bytes were left over and 50 arrive, the search begins at byte 100 while the line
    // still begins at 0.
    for (size_t end = pending_.find('\n', scanned_); end != std::string::npos; end = pending_.find('\n', start)) {
        reading_ = take_line(std::string_view(pending_).substr(start, end - start));
        start = end + 1;
        if (!reading_) return false;
    }
    // Erasing once after the loop keeps the views handed to take_line valid and moves the
    // remainder only once per call.
    pending_.erase(0, start);
    scanned_ = pending_.size();
    if (pending_.size() > kMaxLineBytes) {
        failure_ = Error("Ollama stream line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        reading_ = false;
    }
    return reading_;
}

void AnswerStream::finish() {
    if (reading_ && !pending_.empty()) reading_ = take_line(pending_);
    pending_.clear();
    scanned_ = 0;
    // A receiver that went away ended the reading itself.
    if (reading_ && !failure_ && !closed_) {
        failure_ = Error("The answer ended before the service finished it").context("Ollama stream broke off");
    }
}

bool AnswerStream::take_line(std::string_view line_bytes) {
    const std::string line = utf8_lossy(line_bytes);
    auto piece = read_generate_response(line);
    if (!piece) {
        if (auto message = error_message(line)) {
            failure_ = Error("Ollama stream error: " + *message);
            return false;
        }
        return true;  // an empty line or other JSON: skipped
    }
    if (piece->done) {
        closed_ = true;
        return true;  // the closing line's text is not part of the answer
    }
    return sink_(piece->response);
}

}  // namespace quillfen::ollama
