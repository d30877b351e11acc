#include "bridge/wire_reader.hpp"

#include "common/utf8.hpp"

#include <bit>
#include <cstring>

namespace quillfen::wire {

const uint8_t* Reader::take(size_t n) {
    if (n > size_ - pos_) {
        throw DecodeError("argument data ends early: needed " + std::to_string(n) + " bytes at offset " +
                          std::to_string(pos_) + " of " + std::to_string(size_));
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

uint64_t Reader::le(int width) {
    const uint8_t* p = take(static_cast<size_t>(width));
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

float Reader::f32() { return std::bit_cast<float>(u32()); }

std::string Reader::text() {
    const int32_t length = i32();
    if (length <= 0) return {};
    const uint8_t* p = take(static_cast<size_t>(length));
    if (!is_valid_utf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(length)))) {
        throw DecodeError("argument text is not valid UTF-8");
    }
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length));
}

SourceLock Reader::source_lock() {
    SourceLock v;
    v.sourceId = text();
    v.lockedRelevance = optional([this] { return f32(); });
    v.isMuted = flag();
    v.isSoloed = flag();
    return v;
}

WeightedContextEntryFFI Reader::weighted_entry() {
    WeightedContextEntryFFI v;
    v.content = text();
    v.label = optional([this] { return text(); });
    v.weight = f32();
    const int32_t tier = i32();
    if (tier < 0 || tier > 3) throw DecodeError("unknown context tier " + std::to_string(tier));
    v.tier = static_cast<ContextTierFFI>(tier);
    return v;
}

ContextAssemblyResult Reader::assembly_result() {
    ContextAssemblyResult v;
    v.formattedContext = text();
    v.weightedEntries = list([this] { return weighted_entry(); });
    v.hasContext = flag();
    v.overflowedSources = list([this] { return text(); });
    return v;
}

MCPContextSource Reader::mcp_source() {
    MCPContextSource v;
    v.id = text();
    v.name = text();
    v.source_type = text();
    v.path = text();
    v.content = optional([this] { return text(); });
    return v;
}

TokenizationResult Reader::tokenization_result() {
    TokenizationResult v;
    v.tokens = list([this] { return text(); });
    v.ids = list([this] { return u32(); });
    v.attention_mask = list([this] { return u32(); });
    return v;
}

OllamaModel Reader::ollama_model() {
    OllamaModel v;
    v.name = text();
    v.size = u64();
    v.digest = text();
    return v;
}

void Reader::finish() const {
    if (pos_ != size_) {
        throw DecodeError("argument data has " + std::to_string(size_ - pos_) + " bytes left over");
    }
}

}  // namespace quillfen::wire
