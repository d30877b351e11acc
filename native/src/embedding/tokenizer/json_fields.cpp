/*
 * Reads typed values out of parsed JSON and reports a missing or ill-typed field as an Error that
 * names the field and its owner. The read functions share find_field(), which treats null like an
 * absent key, and then decide between fallback, error and value. The object and array readers
 * return pointers into the document, so it must outlive them and stay unchanged meanwhile.
 */
#include "embedding/tokenizer/json_fields.hpp"

#include <string>

#include "common/json_reader.hpp"

namespace quillfen::tokenizer {

namespace {

// Gives, for example: added_tokens entry field "id".
std::string field_name(std::string_view where, std::string_view key) {
    return std::string(where) + " field \"" + std::string(key) + "\"";
}

}  // namespace

Result<Json> parse_json_document(std::string_view text) {
    auto document = json_reader::read(text);
    if (!document) return Error("invalid JSON: " + document.error().message());
    return document;
}

// An owner that is no object also gives nullptr, so callers that want a clearer message must check
// for that first.
const Json* find_field(const Json& owner, std::string_view key) {
    if (!owner.is_object()) return nullptr;
    const auto found = owner.find(key);
    if (found == owner.end() || found->is_null()) return nullptr;
    return &*found;
}

Result<std::string> read_string(const Json& owner, std::string_view key, std::string_view where,
                                std::optional<std::string> fallback) {
    const Json* value = find_field(owner, key);
    // The fallback stands in for an absent or null field only; a value of the wrong type is an
    // error even when there is a fallback.
    if (!value) {
        if (fallback) return *fallback;
        return Error(field_name(where, key) + " is missing");
    }
    if (!value->is_string()) return Error(field_name(where, key) + " must be a string");
    return value->get<std::string>();
}

Result<bool> read_bool(const Json& owner, std::string_view key, std::string_view where, std::optional<bool> fallback) {
    const Json* value = find_field(owner, key);
    if (!value) {
        if (fallback) return *fallback;
        return Error(field_name(where, key) + " is missing");
    }
    if (!value->is_boolean()) return Error(field_name(where, key) + " must be true or false");
    return value->get<bool>();
}

Result<uint64_t> as_uint(const Json& value, std::string_view what, uint64_t maximum) {
    // A number stored as a signed integer passes too if it is not negative; -1 and floating-point
    // values are refused.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
        return Error(std::string(what) + " must be a non-negative integer");
    const uint64_t number = value.get<uint64_t>();
    // The maximum itself is allowed: with 4294967295, that number passes and 4294967296 fails.
    // Callers can then narrow the result to the type they chose the maximum for.
    if (number > maximum)
        return Error(std::string(what) + " is too large (" + std::to_string(number) + ", at most " +
                     std::to_string(maximum) + ")");
    return number;
}

// A fallback is returned as it is, without comparing it with the maximum.
Result<uint64_t> read_uint(const Json& owner, std::string_view key, std::string_view where, uint64_t maximum,
                           std::optional<uint64_t> fallback) {
    const Json* value = find_field(owner, key);
    if (!value) {
        if (fallback) return *fallback;
        return Error(field_name(where, key) + " is missing");
    }
    return as_uint(*value, field_name(where, key), maximum);
}

Result<const Json*> read_object(const Json& owner, std::string_view key, std::string_view where) {
    const Json* value = find_field(owner, key);
    if (!value) return Error(field_name(where, key) + " is missing");
    if (!value->is_object()) return Error(field_name(where, key) + " must be an object");
    return value;
}

Result<const Json*> read_array(const Json& owner, std::string_view key, std::string_view where) {
    const Json* value = find_field(owner, key);
    if (!value) return Error(field_name(where, key) + " is missing");
    if (!value->is_array()) return Error(field_name(where, key) + " must be an array");
    return value;
}

// The object check comes first because read_string() would report any other value merely as a
// missing "type". There is no fallback, so a component must name its type.
Result<std::string> component_type(const Json& component, std::string_view what) {
    if (!component.is_object()) return Error(std::string(what) + " must be an object");
    return read_string(component, "type", what);
}

}  // namespace quillfen::tokenizer
