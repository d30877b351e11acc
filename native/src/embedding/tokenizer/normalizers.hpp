#pragma once
// Normalisers: rewrite a piece of text before it is split into words.

#include <memory>
#include <string>

#include "api/error.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

class Normalizer {
public:
    virtual ~Normalizer() = default;
    virtual void normalize(std::string& text) const = 0;
};

// Builds the normaliser a definition describes; fails naming any component
// type or option this tokenizer does not implement.
Result<std::unique_ptr<Normalizer>> load_normalizer(const Json& definition);

}  // namespace quillfen::tokenizer
