#pragma once
// Post-processors: add the special tokens around an encoded sequence and set
// the sequence's type ids.

#include <cstddef>
#include <memory>

#include "common/error.hpp"
#include "embedding/tokenizer/encoding.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

class PostProcessor {
public:
    virtual ~PostProcessor() = default;
    // How many tokens `process` adds to a single sequence with special tokens.
    virtual std::size_t added_tokens() const = 0;
    virtual void process(Encoding& encoding, bool add_special_tokens) const = 0;
};

Result<std::unique_ptr<PostProcessor>> load_post_processor(const Json& definition);

}  // namespace quillfen::tokenizer
