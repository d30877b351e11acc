/*
 * Writes the generate request as JSON text and reads the server's replies into records. Each
 * reader parses the text to an object, then fetches its keys through the typed field helpers. The
 * first problem met is returned at once as an error, so a caller gets a complete record or none.
 * Error texts name the key concerned, and callers add their own context.
 */
#include "ollama/ollama_records.hpp"

#include <charconv>

#include <nlohmann/json.hpp>

#include "common/json_reader.hpp"

namespace quillfen::ollama {

namespace {

using nlohmann::json;

// Texts from the caller are valid UTF-8; replacing keeps a cut text writable anyway.
std::string json_string(const std::string& text) {
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Gives the fewest digits that read back as the same float: 0.7f becomes "0.7", where widening it
// to double first would give 0.699999988079071. The shortest form of a float fits easily in the
// buffer, so the error code is not looked at.
std::string shortest_decimal(float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// The pointer refers into the given object, which must outlive it. A key holding null counts as
// found and then fails the caller's type check.
Result<const json*> field(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return Error(std::string("missing field \"") + key + "\"");
    return &*found;
}

Error wrong_type(const char* key, const char* expected) {
    return Error(std::string("field \"") + key + "\" is not " + expected);
}

Result<std::string> string_field(const json& object, const char* key) {
    auto value = field(object, key);
    if (!value) return std::move(value).error();
    if (!(*value)->is_string()) return wrong_type(key, "a string");
    return (*value)->get<std::string>();
}

Result<bool> bool_field(const json& object, const char* key) {
    auto value = field(object, key);
    if (!value) return std::move(value).error();
    if (!(*value)->is_boolean()) return wrong_type(key, "a boolean");
    return (*value)->get<bool>();
}

// A size of 42 is accepted, while 42.0, -1 and "42" are each reported as the wrong type.
Result<uint64_t> size_field(const json& object, const char* key) {
    auto value = field(object, key);
    if (!value) return std::move(value).error();
    // A fractional, exponent or negative number is not a size.
    if (!(*value)->is_number_unsigned()) return wrong_type(key, "an unsigned integer");
    return (*value)->get<uint64_t>();
}

Result<json> read_object(std::string_view text) {
    auto value = json_reader::read(text);
    if (!value) return std::move(value).error();
    if (!value->is_object()) return Error("expected a JSON object");
    return std::move(value).value();
}

Result<OllamaModel> read_model(const json& entry) {
    if (!entry.is_object()) return Error("a model entry is not an object");
    auto name = string_field(entry, "name");
    if (!name) return std::move(name).error();
    auto size = size_field(entry, "size");
    if (!size) return std::move(size).error();
    auto digest = string_field(entry, "digest");
    if (!digest) return std::move(digest).error();
    return OllamaModel{std::move(*name), *size, std::move(*digest)};
}

}  // namespace

// Built by hand because the library's default object sorts its keys. Only the two texts need
// escaping. Defaults give
// {"model":"m","prompt":"hi","stream":false,"options":{"temperature":0.7,"num_predict":1024}}.
std::string write_generate_request(const GenerateRequest& request) {
    std::string body = "{\"model\":";
    body += json_string(request.model);
    body += ",\"prompt\":";
    body += json_string(request.prompt);
    body += ",\"stream\":";
    body += request.stream ? "true" : "false";
    body += ",\"options\":{\"temperature\":";
    body += shortest_decimal(request.options.temperature);
    body += ",\"num_predict\":";
    body += std::to_string(request.options.num_predict);
    body += "}}";
    return body;
}

// Both keys are required, even on a closing line. The answer stream relies on this: a line such as
// {"error":"x"} fails here, and only then is its error looked up.
Result<GenerateResponse> read_generate_response(std::string_view text) {
    auto object = read_object(text);
    if (!object) return std::move(object).error();
    auto response = string_field(*object, "response");
    if (!response) return std::move(response).error();
    auto done = bool_field(*object, "done");
    if (!done) return std::move(done).error();
    return GenerateResponse{std::move(*response), *done};
}

Result<ModelListResponse> read_model_list(std::string_view text) {
    auto object = read_object(text);
    if (!object) return std::move(object).error();
    auto models = field(*object, "models");
    if (!models) return std::move(models).error();
    if (!(*models)->is_array()) return wrong_type("models", "a list");
    ModelListResponse list;
    // One bad entry fails the whole list, and the models read before it are dropped. An empty
    // array gives an empty list.
    for (const json& entry : **models) {
        auto model = read_model(entry);
        if (!model) return std::move(model).error();
        list.models.push_back(std::move(*model));
    }
    return list;
}

}  // namespace quillfen::ollama
