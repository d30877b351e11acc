/*
 * Validates, repairs, decodes and encodes UTF-8. sequence_length holds the strict rules and serves
 * both whole-text functions: is_valid_utf8 stops at the first ill-formed sequence, utf8_lossy
 * replaces it and goes on. The decoding functions in the utf8 namespace check nothing and may read
 * past the end of malformed text, so bytes from outside must pass through one of those two first.
 */
#include "common/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace quillfen {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence starting at `at`, or 0 with `bad` set
// to the length of the maximal ill-formed prefix there (at least 1).
size_t sequence_length(std::string_view s, size_t at, size_t& bad) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(at);
    bad = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong below
        if (lead == 0xED) high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // overlong below
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF above
    } else {
        // Left here are continuation bytes, 0xC0 and 0xC1, which could only begin overlong forms,
        // and 0xF5 upwards. `bad` stays 1, so only this byte is given up.
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) {
            // The text ended inside the sequence, and the i bytes read so far form one prefix: a
            // final E2 82 gives 2 and becomes a single U+FFFD.
            bad = i;
            return 0;
        }
        const uint8_t next = byte(at + i);
        const bool in_range = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!in_range) {
            // The offending byte is left out of the prefix because it may start a sequence itself:
            // in E2 82 41 `bad` is 2 and the "A" survives.
            bad = i;
            return 0;
        }
    }
    return length;
}

bool eight_ascii_bytes_at(std::string_view text, size_t at) {
    uint64_t word;
    // The caller must make sure that eight bytes remain. memcpy allows any alignment, and byte
    // order is irrelevant because the mask tests the top bit of each byte.
    std::memcpy(&word, text.data() + at, 8);
    return (word & 0x8080808080808080ull) == 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        // Mostly ASCII in practice: skip it eight bytes at a time.
        if (text.size() - at >= 8 && eight_ascii_bytes_at(text, at)) {
            at += 8;
            continue;
        }
        size_t bad = 0;
        const size_t length = sequence_length(text, at, bad);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t bad = 0;
        const size_t length = sequence_length(bytes, at, bad);
        if (length > 0) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            text.append(kReplacement);
            // At least 1, so the loop always advances.
            at += bad;
        }
    }
    return text;
}

namespace utf8 {

bool is_ascii(std::string_view text) {
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        if (!eight_ascii_bytes_at(text, at)) return false;
    }
    for (; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    }
    return true;
}

char32_t next(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    pos += length;
    return c;
}

char32_t previous(std::string_view text, std::size_t end) {
    std::size_t start = end - 1;
    while (start > 0 && is_continuation(text[start])) --start;
    return next(text, start);
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    // In valid text each code point has exactly one byte that is not a continuation, its first.
    for (char byte : text) count += !is_continuation(byte);
    return count;
}

}  // namespace utf8

}  // namespace quillfen
