#include "embedding/tokenizer/json_fields.hpp"

#include <string>

namespace quillfen::tokenizer {

namespace {

// Real definitions nest five or six levels; this leaves ample room while
// keeping the recursive parts of the JSON library far from the stack limit.
constexpr int kMaxNesting = 64;

std::string field_name(std::string_view where, std::string_view key) {
    return std::string(where) + " field \"" + std::string(key) + "\"";
}

// Scans the raw text for bracket depth, skipping strings.
bool nesting_within_limit(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

Result<Json> parse_json_document(std::string_view text) {
    if (!nesting_within_limit(text))
        return Error("the definition nests deeper than " + std::to_string(kMaxNesting) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        return Error(std::string("invalid JSON: ") + error.what());
    }
}

const Json* find_field(const Json& owner, std::string_view key) {
    if (!owner.is_object()) return nullptr;
    const auto found = owner.find(key);
    if (found == owner.end() || found->is_null()) return nullptr;
    return &*found;
}

Result<std::string> read_string(const Json& owner, std::string_view key, std::string_view where,
                                std::optional<std::string> fallback) {
    const Json* value = find_field(owner, key);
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
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<int64_t>() >= 0))
        return Error(std::string(what) + " must be a non-negative integer");
    const uint64_t number = value.get<uint64_t>();
    if (number > maximum)
        return Error(std::string(what) + " is too large (" + std::to_string(number) + ", at most " +
                     std::to_string(maximum) + ")");
    return number;
}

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

Result<std::string> component_type(const Json& component, std::string_view what) {
    if (!component.is_object()) return Error(std::string(what) + " must be an object");
    return read_string(component, "type", what);
}

}  // namespace quillfen::tokenizer
