#pragma once
// Normalisers: rewrite a piece of text before it is split into words.

#include <cstddef>
#include <memory>
#include <string>

#include "common/error.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

class Normalizer {
public:
    virtual ~Normalizer() = default;
    // Rewrites `text` in place; fails instead of letting it grow past
    // `max_size` bytes.
    virtual Status normalize(std::string& text, std::size_t max_size) const = 0;
};

// How far normalising may grow a text of `input_size` bytes. Ordinary
// normalisers grow a text by a small factor at most; chained replacements can
// grow it exponentially, and a definition must not be able to turn a short
// text into gigabytes.
std::size_t normalized_size_limit(std::size_t input_size);

// Builds the normaliser a definition describes; fails naming any component
// type or option this tokenizer does not implement.
Result<std::unique_ptr<Normalizer>> load_normalizer(const Json& definition);

}  // namespace quillfen::tokenizer
