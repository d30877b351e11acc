#pragma once
// Records that cross the bridge, fields in wire order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct SourceLock {
    std::string sourceId;
    std::optional<float> lockedRelevance;
    bool isMuted = false;
    bool isSoloed = false;
    bool operator==(const SourceLock&) const = default;
};

enum class ContextTierFFI : uint8_t { full = 0, detailed = 1, brief = 2, headline = 3 };

struct WeightedContextEntryFFI {
    std::string content;
    std::optional<std::string> label;
    float weight = 0.0f;
    ContextTierFFI tier = ContextTierFFI::full;
    bool operator==(const WeightedContextEntryFFI&) const = default;
};

struct ContextAssemblyResult {
    std::string formattedContext;
    std::vector<WeightedContextEntryFFI> weightedEntries;
    bool hasContext = false;
    std::vector<std::string> overflowedSources;
    bool operator==(const ContextAssemblyResult&) const = default;
};

struct MCPContextSource {
    std::string id;
    std::string name;
    std::string source_type;
    std::string path;
    std::optional<std::string> content;
    bool operator==(const MCPContextSource&) const = default;
};

struct TokenizationResult {
    std::vector<std::string> tokens;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> attention_mask;
    bool operator==(const TokenizationResult&) const = default;
};

struct OllamaModel {
    std::string name;
    uint64_t size = 0;
    std::string digest;
    bool operator==(const OllamaModel&) const = default;
};

}  // namespace quillfen
