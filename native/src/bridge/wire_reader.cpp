#include "bridge/wire_reader.hpp"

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
    if (!is_valid_utf8(p, static_cast<size_t>(length))) {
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

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(const uint8_t* s, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Mostly ASCII in practice: skip it eight bytes at a time.
        if (n - i >= 8) {
            uint64_t word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace quillfen::wire
