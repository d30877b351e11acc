#pragma once
// Where the build puts the embedding model and tokenizer the application ships,
// for tests that need the real engine.

#include <string>

namespace quillfen::test {

std::string shipped_tokenizer_path();
std::string shipped_model_path();

}  // namespace quillfen::test
