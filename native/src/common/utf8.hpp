#pragma once
// UTF-8, strictly: no overlong forms, no surrogates, nothing above U+10FFFF.
// The one validator and decoder of the core, shared by the bridge's reader,
// the source documents, the model server's answers and the tokenizer.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillfen {

bool is_valid_utf8(std::string_view text);

// The bytes as UTF-8, each maximal ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

namespace utf8 {

bool is_ascii(std::string_view text);
inline bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Decodes the code point that starts at text[pos] and moves pos past it. The
// text must be valid UTF-8.
char32_t next(std::string_view text, std::size_t& pos);
// The code point that ends just before byte `end` (valid UTF-8, end > 0).
char32_t previous(std::string_view text, std::size_t end);
void append(std::string& out, char32_t c);
std::size_t code_point_count(std::string_view text);
inline std::size_t encoded_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace utf8

}  // namespace quillfen
