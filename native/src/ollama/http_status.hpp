#pragma once
// The status line the core shows for an HTTP status: the code, a space and its
// standard reason phrase ("404 Not Found"); a code without a registered phrase
// is shown alone.

#include <string>

namespace quillfen::ollama {

std::string status_text(long code);

}  // namespace quillfen::ollama
