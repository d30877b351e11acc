#include "context_router/source_data.hpp"

#include <locale.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/utf8.hpp"

namespace quillfen::context_router {

namespace {

// Bytes that end a plain run inside a string: the quote, the backslash and the
// control characters.
constexpr auto kStopsString = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c) stops[c] = true;
    stops['"'] = true;
    stops['\\'] = true;
    return stops;
}();

// The end of the plain run starting at `p`: the first byte that kStopsString
// marks, or `end`. Sixteen bytes at a time where the processor compares bytes
// in vectors; elsewhere eight, by word arithmetic, which may also flag a byte
// after a true stop and then only ends the fast part.
const char* plain_run_end(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i last_control = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_control), bytes);  // a byte below 0x20
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    const auto has_zero_byte = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    while (end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t stops = has_zero_byte(word ^ (kOnes * '"')) | has_zero_byte(word ^ (kOnes * '\\')) |
                               ((word - kOnes * 0x20) & ~word & kHighs);  // a byte below 0x20
        if (stops != 0) break;
        p += 8;
    }
#endif
    while (p != end && !kStopsString[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// Where a decoded string goes. Skipping checks a string without keeping it.
struct Skip {
    void append(const char*, const char*) {}
    void push_back(char) {}
};

// Decodes a string over the document's own bytes, from the front of the
// document on. Safe while the scan goes on: only bytes already scanned are
// written, since a JSON escape never decodes to more bytes than it takes.
struct InPlace {
    char* next;
    void append(const char* from, const char* to) {
        std::memmove(next, from, static_cast<size_t>(to - from));
        next += to - from;
    }
    void push_back(char c) { *next++ = c; }
};

// A strict JSON scanner that checks the whole document but decodes only the
// top-level strings a source is made of. Documents run to hundreds of
// kilobytes and are read on every assembly; building a whole JSON tree of them
// cost more than everything else the assembly does outside the embeddings.
// The text is valid UTF-8 already (the reader checks it).
class DocumentScanner {
public:
    explicit DocumentScanner(std::string& text) : text_(text), p_(text.data()), end_(text.data() + text.size()) {}

    // The summaries are copied out; the content, usually nearly all of the
    // document, is decoded over the document's front, and the document's
    // buffer becomes the content.
    Result<SourceData> scan() {
        SourceData data;
        skip_space();
        const bool ok = at('{') ? top_level_object(data) : value();
        if (ok) skip_space();
        if (!ok || p_ != end_) {
            return Error(failure_.empty() ? "unexpected character at byte " + offset() : failure_)
                .context("Failed to parse context source JSON");
        }
        if (content_length_) {
            text_.resize(*content_length_);
            data.content = std::move(text_);
        }
        return data;
    }

private:
    bool top_level_object(SourceData& data) {
        ++p_;
        skip_space();
        if (at('}')) return ++p_, true;
        for (;;) {
            std::string key;
            skip_space();
            if (!at('"') || !string(key)) return fail("expected a member name");
            skip_space();
            if (!at(':')) return fail("expected ':'");
            ++p_;
            skip_space();
            std::optional<std::string>* summary = nullptr;
            if (key == "summaryDetailed") summary = &data.summary_detailed;
            if (key == "summaryBrief") summary = &data.summary_brief;
            if (key == "summaryHeadline") summary = &data.summary_headline;
            // A later duplicate key replaces the earlier value, strings or not.
            if (key == "content") {
                content_length_.reset();
                if (!at('"')) {
                    if (!value()) return false;
                } else if (InPlace decoded{text_.data()}; string(decoded)) {
                    content_length_ = static_cast<size_t>(decoded.next - text_.data());
                } else {
                    return false;
                }
            } else if (summary && at('"')) {
                summary->emplace();
                if (!string(**summary)) return false;
            } else {
                if (summary) summary->reset();
                if (!value()) return false;
            }
            skip_space();
            if (at('}')) return ++p_, true;
            if (!at(',')) return fail("expected ',' or '}'");
            ++p_;
        }
    }

    // Any value, nested containers included, without recursion.
    bool value() {
        std::vector<char> closers;
        for (;;) {
            skip_space();
            if (p_ == end_) return fail("unexpected end of document");
            switch (*p_) {
                case '{':
                    ++p_;
                    skip_space();
                    if (at('}')) {
                        ++p_;
                        break;
                    }
                    closers.push_back('}');
                    if (!member_name()) return false;
                    continue;
                case '[':
                    ++p_;
                    skip_space();
                    if (at(']')) {
                        ++p_;
                        break;
                    }
                    closers.push_back(']');
                    continue;
                case '"':
                    if (Skip skipped; !string(skipped)) return false;
                    break;
                case 't':
                    if (!literal("true")) return false;
                    break;
                case 'f':
                    if (!literal("false")) return false;
                    break;
                case 'n':
                    if (!literal("null")) return false;
                    break;
                default:
                    if (!number()) return false;
            }
            // After a complete value: close finished containers, or go on to the next element.
            for (;;) {
                if (closers.empty()) return true;
                skip_space();
                if (at(closers.back())) {
                    ++p_;
                    closers.pop_back();
                    continue;
                }
                if (!at(',')) return fail("expected ',' or a closing bracket");
                ++p_;
                if (closers.back() == '}' && !member_name()) return false;
                break;
            }
        }
    }

    bool member_name() {
        skip_space();
        if (Skip skipped; !at('"') || !string(skipped)) return fail("expected a member name");
        skip_space();
        if (!at(':')) return fail("expected ':'");
        ++p_;
        return true;
    }

    // A string at the opening quote, decoded into `out`.
    template <typename Out>
    bool string(Out& out) {
        ++p_;
        const char* run = p_;
        for (;;) {
            p_ = plain_run_end(p_, end_);
            if (p_ == end_) return fail("unterminated string");
            out.append(run, p_);
            if (*p_ == '"') return ++p_, true;
            if (*p_ != '\\') return fail("control character in string");
            ++p_;
            if (!escape(out)) return false;
            run = p_;
        }
    }

    template <typename Out>
    bool escape(Out& out) {
        if (p_ == end_) return fail("unterminated string");
        char plain = 0;
        switch (*p_++) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': return unicode_escape(out);
            default: return fail("invalid escape");
        }
        out.push_back(plain);
        return true;
    }

    // After "\u": four hex digits, and a second escape for a surrogate pair.
    template <typename Out>
    bool unicode_escape(Out& out) {
        uint32_t unit = 0;
        if (!hex4(unit)) return false;
        uint32_t code_point = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("high surrogate without its pair");
            p_ += 2;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("high surrogate without its pair");
            code_point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        if constexpr (!std::is_same_v<Out, Skip>) {
            std::string encoded;
            utf8::append(encoded, code_point);
            out.append(encoded.data(), encoded.data() + encoded.size());
        }
        return true;
    }

    bool hex4(uint32_t& unit) {
        if (end_ - p_ < 4) return fail("short \\u escape");
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            unit <<= 4;
            if (c >= '0' && c <= '9') {
                unit |= static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<uint32_t>(c - 'A' + 10);
            } else {
                return fail("invalid \\u escape");
            }
        }
        return true;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, and within the range of a
    // double: a value that overflows is no number JSON readers accept.
    bool number() {
        const char* start = p_;
        if (at('-')) ++p_;
        if (at('0')) {
            ++p_;
        } else if (!digits()) {
            return fail("unexpected character");
        }
        if (at('.')) {
            ++p_;
            if (!digits()) return fail("digits expected after '.'");
        }
        bool exponent = false;
        if (at('e') || at('E')) {
            exponent = true;
            ++p_;
            if (at('+') || at('-')) ++p_;
            if (!digits()) return fail("digits expected in exponent");
        }
        // Without an exponent it takes over 300 digits to overflow.
        if ((exponent || p_ - start > 300) && overflows(std::string(start, p_))) {
            p_ = start;
            return fail("number out of range");
        }
        return true;
    }

    static bool overflows(const std::string& number) {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return std::isinf(strtod_l(number.c_str(), nullptr, c_locale));
    }

    bool digits() {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ != start;
    }

    bool literal(const char* word) {
        const size_t length = std::strlen(word);
        if (static_cast<size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) {
            return fail("unexpected character");
        }
        p_ += length;
        return true;
    }

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool at(char c) const { return p_ != end_ && *p_ == c; }
    std::string offset() const { return std::to_string(p_ - begin()); }
    const char* begin() const { return end_ - total_; }

    bool fail(const std::string& reason) {
        if (failure_.empty()) failure_ = reason + " at byte " + offset();
        return false;
    }

    std::string& text_;
    const char* p_;
    const char* end_;
    size_t total_ = static_cast<size_t>(end_ - p_);
    std::optional<size_t> content_length_;  // of the last "content" that is a string, decoded at the front
    std::string failure_;
};

}  // namespace

Result<SourceData> parse_source_data(std::string text) { return DocumentScanner(text).scan(); }

}  // namespace quillfen::context_router
