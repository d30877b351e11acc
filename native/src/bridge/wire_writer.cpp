#include "bridge/wire_writer.hpp"

#include <bit>
#include <limits>
#include <stdexcept>

namespace quillfen::wire {

void Writer::f32(float v) { put_le(std::bit_cast<uint32_t>(v), 4); }

void Writer::length(size_t n) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("value too long for the bridge: " + std::to_string(n) + " elements");
    }
    i32(static_cast<int32_t>(n));
}

void Writer::text(std::string_view v) {
    length(v.size());
    // As bytes, so that the insertion is one block copy rather than a loop
    // converting char to uint8_t one at a time.
    const auto* data = reinterpret_cast<const uint8_t*>(v.data());
    bytes_.insert(bytes_.end(), data, data + v.size());
}

void Writer::record(const SourceLock& v) {
    text(v.sourceId);
    optional(v.lockedRelevance, [this](float f) { f32(f); });
    flag(v.isMuted);
    flag(v.isSoloed);
}

void Writer::record(const WeightedContextEntryFFI& v) {
    text(v.content);
    optional(v.label, [this](const std::string& s) { text(s); });
    f32(v.weight);
    i32(static_cast<int32_t>(v.tier));
}

void Writer::record(const ContextAssemblyResult& v) {
    text(v.formattedContext);
    list(v.weightedEntries, [this](const WeightedContextEntryFFI& e) { record(e); });
    flag(v.hasContext);
    list(v.overflowedSources, [this](const std::string& s) { text(s); });
}

void Writer::record(const MCPContextSource& v) {
    text(v.id);
    text(v.name);
    text(v.source_type);
    text(v.path);
    optional(v.content, [this](const std::string& s) { text(s); });
}

void Writer::record(const TokenizationResult& v) {
    list(v.tokens, [this](const std::string& s) { text(s); });
    list(v.ids, [this](uint32_t x) { u32(x); });
    list(v.attention_mask, [this](uint32_t x) { u32(x); });
}

void Writer::record(const OllamaModel& v) {
    text(v.name);
    u64(v.size);
    text(v.digest);
}

}  // namespace quillfen::wire
