#pragma once
// Strict UTF-8 validation, shared by the bridge's reader, the source documents
// and the tokenizer: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <string_view>

namespace quillfen {

bool is_valid_utf8(std::string_view text);

}  // namespace quillfen
