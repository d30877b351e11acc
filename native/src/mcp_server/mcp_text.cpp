/*
 * Prepares text for the source search: one function folds case so texts compare alike, the other
 * cuts a text without splitting a character.
 */
#include "mcp_server/mcp_text.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "common/utf8.hpp"

namespace quillfen::mcp {

std::string lower_case(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string lowered;
    unicode.toLower(icu::Locale::getRoot()).toUTF8String(lowered);
    return lowered;
}

std::string first_characters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size(); ++end) {
        // With "héllo" and count 2, the "l" is the third starting byte, so the cut falls after
        // three bytes, "hé".
        const bool starts_character = !utf8::is_continuation(text[end]);
        if (starts_character && seen++ == count) break;
    }
    return std::string(text.substr(0, end));
}

}  // namespace quillfen::mcp
