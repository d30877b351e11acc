#pragma once
// Text helpers of the source search.

#include <string>
#include <string_view>

namespace quillfen::mcp {

// The Unicode default lower-case mapping of a UTF-8 text.
std::string lower_case(std::string_view text);

// The first `count` characters (Unicode scalar values) of a UTF-8 text.
std::string first_characters(std::string_view text, size_t count);

}  // namespace quillfen::mcp
