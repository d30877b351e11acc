#pragma once
// The definition's own truncation and padding settings, applied around the
// post-processor: truncate, add special tokens, pad.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/error.hpp"
#include "embedding/tokenizer/encoding.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

enum class Side { Left, Right };

struct Truncation {
    enum class Strategy { LongestFirst, OnlyFirst, OnlySecond };
    std::size_t max_length = 0;
    Strategy strategy = Strategy::LongestFirst;
    Side direction = Side::Right;

    static Result<Truncation> load(const Json& definition);
    // Cuts a single sequence to `max_length` minus the special tokens that
    // will be added after it.
    Status apply(Encoding& encoding, std::size_t special_tokens_to_add) const;
    // How many tokens of a single sequence `apply` keeps at most.
    std::size_t kept_length(std::size_t special_tokens_to_add) const {
        return max_length > special_tokens_to_add ? max_length - special_tokens_to_add : 0;
    }
    // Whether `apply` keeps the first tokens of a single sequence, whatever
    // its length, without failing.
    bool cuts_single_text_on_the_right() const {
        return direction == Side::Right && strategy != Strategy::OnlySecond;
    }
};

struct Padding {
    std::optional<std::size_t> fixed_length;  // absent: pad to the longest of the batch
    std::size_t multiple_of = 0;              // 0: no rounding
    Side direction = Side::Right;
    uint32_t pad_id = 0;
    uint32_t pad_type_id = 0;
    std::string pad_token = "[PAD]";

    static Result<Padding> load(const Json& definition);
    void apply(std::span<Encoding> batch) const;
    // `length` rounded up to the multiple the definition asks for.
    std::size_t padded_length(std::size_t length) const;
};

}  // namespace quillfen::tokenizer
