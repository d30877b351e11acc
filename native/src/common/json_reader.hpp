#pragma once
// Reads one JSON text into a value, more strictly than the library's own
// parser: a key given twice in an object fails the reading (instead of the last
// one winning), and nesting deeper than a fixed limit fails it too, so that a
// hostile text cannot make later recursive work (writing, comparing) exhaust the
// stack.

#include <string_view>

#include <nlohmann/json.hpp>

#include "common/error.hpp"

namespace quillfen::json_reader {

// Arrays and objects may nest this deep; one level more fails the reading.
inline constexpr int kMaxDepth = 128;

// The text must hold exactly one JSON value, with only whitespace around it.
Result<nlohmann::json> read(std::string_view text);

}  // namespace quillfen::json_reader
