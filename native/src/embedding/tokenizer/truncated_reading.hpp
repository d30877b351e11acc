#pragma once
// A text can be encoded in pieces, each ending after a space or a line feed:
// a long text then needs buffers only a piece long on its way, and one that
// the definition's truncation cuts on the right need not be read past the
// cut (its pieces stop once they give enough tokens). That holds only for
// definitions under which such pieces encode exactly like the whole text,
// which this decides from the definition's components.

#include <cstddef>
#include <string_view>

#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

// Whether encoding pieces cut after a space or a line feed and joining their
// tokens gives the tokens of the whole text: no normaliser step, added token
// or pre-tokeniser reaches across such a space, and the pre-tokeniser drops
// it. (The model must also never fail on a word; the caller checks that.)
bool pieces_encode_like_whole(const Json& definition);

// Where the next piece of `text` ends: after the first space or line feed
// found at or beyond `length` bytes, or at the end of the text. Both bytes
// never occur inside a multi-byte character.
std::size_t piece_end(std::string_view text, std::size_t length);

}  // namespace quillfen::tokenizer
