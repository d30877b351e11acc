/*
 * Copies valid UTF-8 unchanged and puts U+FFFD in place of each invalid stretch, so the result is
 * always valid UTF-8. The loop asks valid_sequence at each position and moves on by the length of
 * the sequence or of the bad prefix.
 */
#include "ollama/utf8_lossy.hpp"

#include <cstdint>

namespace quillfen::ollama {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid sequence starting at `at`, or 0 with `bad` set to the
// length of the maximal invalid prefix (at least 1).
size_t valid_sequence(std::string_view s, size_t at, size_t& bad) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(at);
    bad = 1;
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Rules out overlong three-byte forms; the next line rules out surrogates.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Rules out overlong four-byte forms; the next line rules out values above U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= s.size()) {
            bad = i;
            return 0;
        }
        const uint8_t next = byte(at + i);
        const bool in_range = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!in_range) {
            bad = i;
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        size_t bad = 0;
        const size_t length = valid_sequence(bytes, at, bad);
        if (length > 0) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            text.append(kReplacement);
            // Never 0, so the loop always advances. E2 82 41 gives one replacement for two bytes,
            // then "A".
            at += bad;
        }
    }
    return text;
}

}  // namespace quillfen::ollama
