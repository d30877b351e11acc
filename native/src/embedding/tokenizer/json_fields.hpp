#pragma once
// Parsing a definition and reading its typed fields, each failure naming the
// component and field so that a user can find the fault in the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/error.hpp"

namespace quillfen::tokenizer {

using Json = nlohmann::json;

// Reads a whole JSON document with the core's strict reader (no key twice in
// an object, bounded nesting).
Result<Json> parse_json_document(std::string_view text);

// The value of `key` in the object `owner`, or nullptr when it is absent or null.
const Json* find_field(const Json& owner, std::string_view key);

Result<std::string> read_string(const Json& owner, std::string_view key, std::string_view where,
                                std::optional<std::string> fallback = std::nullopt);
Result<bool> read_bool(const Json& owner, std::string_view key, std::string_view where,
                       std::optional<bool> fallback = std::nullopt);
// A non-negative integer no larger than `maximum`.
Result<uint64_t> read_uint(const Json& owner, std::string_view key, std::string_view where, uint64_t maximum,
                           std::optional<uint64_t> fallback = std::nullopt);
Result<uint64_t> as_uint(const Json& value, std::string_view what, uint64_t maximum);
Result<const Json*> read_object(const Json& owner, std::string_view key, std::string_view where);
Result<const Json*> read_array(const Json& owner, std::string_view key, std::string_view where);

// The "type" tag of a component object.
Result<std::string> component_type(const Json& component, std::string_view what);

// Loads every component of the array `key` (the steps of a Sequence).
template <typename Component>
Result<std::vector<std::unique_ptr<Component>>> load_components(const Json& owner, std::string_view key,
                                                                std::string_view where,
                                                                Result<std::unique_ptr<Component>> (*load)(const Json&)) {
    auto items = read_array(owner, key, where);
    if (!items) return std::move(items).error();
    std::vector<std::unique_ptr<Component>> components;
    for (const Json& item : **items) {
        auto component = load(item);
        if (!component) return std::move(component).error();
        components.push_back(std::move(*component));
    }
    return components;
}

}  // namespace quillfen::tokenizer
