#pragma once
// Decodes bytes as UTF-8, replacing each maximal invalid sequence by U+FFFD.

#include <string>
#include <string_view>

namespace quillfen::ollama {

std::string utf8_lossy(std::string_view bytes);

}  // namespace quillfen::ollama
