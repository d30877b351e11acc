#pragma once
// Tokenizer definitions loaded by path and kept for later calls, so that a
// caller that tokenizes often pays for the encoding only. A definition is
// loaded again when its file changes (another file, size or modification
// time); a few recently used paths are kept.

#include <memory>
#include <string>

#include "common/error.hpp"
#include "embedding/tokenizer/tokenizer.hpp"

namespace quillfen::tokenizer {

// The definition at `path`, loaded now or earlier from the same file. Errors
// are those of Tokenizer::from_file; a failed load is not kept.
Result<std::shared_ptr<const Tokenizer>> loaded_definition(const std::string& path);

}  // namespace quillfen::tokenizer
