#pragma once
// Pre-tokenisers: split normalised text into the words that the model then
// cuts into sub-word tokens. They only split; the text itself is unchanged,
// so words are views into the normalised piece.

#include <memory>
#include <string_view>
#include <vector>

#include "common/error.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

class PreTokenizer {
public:
    virtual ~PreTokenizer() = default;
    // Replaces every word of `words` by its parts, in order; empty parts are dropped.
    virtual void split(std::vector<std::string_view>& words) const = 0;
};

Result<std::unique_ptr<PreTokenizer>> load_pre_tokenizer(const Json& definition);

}  // namespace quillfen::tokenizer
