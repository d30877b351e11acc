#pragma once
// The result of encoding one text: parallel lists, one entry per token.

#include <cstdint>
#include <string>
#include <vector>

namespace quillfen::tokenizer {

struct Encoding {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> type_ids;
    std::vector<uint32_t> attention_mask;
    std::vector<std::string> tokens;

    std::size_t size() const { return ids.size(); }

    // Room for `count` tokens in each list.
    void reserve(std::size_t count) {
        ids.reserve(count);
        type_ids.reserve(count);
        attention_mask.reserve(count);
        tokens.reserve(count);
    }

    // Appends one real (attended) token of sequence type 0.
    void push(uint32_t id, std::string token) {
        ids.push_back(id);
        type_ids.push_back(0);
        attention_mask.push_back(1);
        tokens.push_back(std::move(token));
    }

    bool operator==(const Encoding&) const = default;
};

}  // namespace quillfen::tokenizer
