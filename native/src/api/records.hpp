/*
 * Defines the plain values that API functions take and return across the bridge, together with the
 * descriptions that let generic code read, write and compare them with the header's text. Each
 * record pairs wire names with member pointers, so the order in its tuple, not the order of
 * declaration, decides the byte layout. A change to a record therefore has to be made in its
 * members, its field list and the header's table together.
 */
#pragma once
// Records that cross the bridge. Each lists its fields in wire order in
// `fields()`, which the bridge's reader and writer walk.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "api/record_fields.hpp"
#include "api/text_list.hpp"

namespace quillfen {

struct SourceLock {
    std::string sourceId;
    // Empty is distinct from 0.0: on the wire it is a lone presence byte, otherwise four more
    // bytes follow. With a one-byte id a lock takes 5 + 1 + 1 + 1 = 8 bytes, or 12 with a
    // relevance.
    std::optional<float> lockedRelevance;
    bool isMuted = false;
    bool isSoloed = false;
    bool operator==(const SourceLock&) const = default;

    // A member left out of this list would not cross the bridge and would keep its default on the
    // other side.
    static constexpr auto fields() {
        return std::tuple(field("sourceId", &SourceLock::sourceId),
                          field("lockedRelevance", &SourceLock::lockedRelevance),
                          field("isMuted", &SourceLock::isMuted), field("isSoloed", &SourceLock::isSoloed));
    }
};

// One byte in memory, but an i32 on the wire. The numbers are part of the header's text for this
// type.
enum class ContextTierFFI : uint8_t { full = 0, detailed = 1, brief = 2, headline = 3 };

// Found by argument-dependent lookup through the type_identity parameter, which carries only the
// type. A new tier has to be added here and the array size raised, or is_enumerator keeps
// answering false for its number.
constexpr std::array<Enumerator<ContextTierFFI>, 4> enumerators(std::type_identity<ContextTierFFI>) {
    return {{{"full", ContextTierFFI::full},
             {"detailed", ContextTierFFI::detailed},
             {"brief", ContextTierFFI::brief},
             {"headline", ContextTierFFI::headline}}};
}

struct WeightedContextEntryFFI {
    std::string content;
    std::optional<std::string> label;
    float weight = 0.0f;
    ContextTierFFI tier = ContextTierFFI::full;
    // Compares member by member, so a NaN weight makes an entry unequal even to its own copy.
    bool operator==(const WeightedContextEntryFFI&) const = default;

    static constexpr auto fields() {
        return std::tuple(field("content", &WeightedContextEntryFFI::content),
                          field("label", &WeightedContextEntryFFI::label),
                          field("weight", &WeightedContextEntryFFI::weight),
                          field("tier", &WeightedContextEntryFFI::tier));
    }
};

struct ContextAssemblyResult {
    std::string formattedContext;
    std::vector<WeightedContextEntryFFI> weightedEntries;
    bool hasContext = false;
    std::vector<std::string> overflowedSources;
    bool operator==(const ContextAssemblyResult&) const = default;

    static constexpr auto fields() {
        return std::tuple(field("formattedContext", &ContextAssemblyResult::formattedContext),
                          field("weightedEntries", &ContextAssemblyResult::weightedEntries),
                          field("hasContext", &ContextAssemblyResult::hasContext),
                          field("overflowedSources", &ContextAssemblyResult::overflowedSources));
    }
};

struct MCPContextSource {
    std::string id;
    std::string name;
    std::string source_type;
    std::string path;
    std::optional<std::string> content;
    bool operator==(const MCPContextSource&) const = default;

    static constexpr auto fields() {
        return std::tuple(field("id", &MCPContextSource::id), field("name", &MCPContextSource::name),
                          field("source_type", &MCPContextSource::source_type),
                          field("path", &MCPContextSource::path), field("content", &MCPContextSource::content));
    }
};

// The tokens are a TextList rather than a vector of strings, yet the header's words for them are
// still "list text": only the storage in memory differs.
struct TokenizationResult {
    TextList tokens;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> attention_mask;
    bool operator==(const TokenizationResult&) const = default;

    static constexpr auto fields() {
        return std::tuple(field("tokens", &TokenizationResult::tokens), field("ids", &TokenizationResult::ids),
                          field("attention_mask", &TokenizationResult::attention_mask));
    }
};

struct OllamaModel {
    std::string name;
    uint64_t size = 0;
    std::string digest;
    bool operator==(const OllamaModel&) const = default;

    static constexpr auto fields() {
        return std::tuple(field("name", &OllamaModel::name), field("size", &OllamaModel::size),
                          field("digest", &OllamaModel::digest));
    }
};

}  // namespace quillfen
