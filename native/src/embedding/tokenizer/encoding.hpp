#pragma once
// The result of encoding one text: parallel lists, one entry per token. A
// long text's lists are kept for the thread's next encoding when it goes (see
// spare_buffers.hpp).

#include <cstdint>
#include <string_view>
#include <vector>

#include "api/text_list.hpp"
#include "common/spare_buffers.hpp"

namespace quillfen::tokenizer {

struct Encoding {
    std::vector<uint32_t> ids;
    std::vector<uint32_t> type_ids;
    std::vector<uint32_t> attention_mask;
    TextList tokens;

    Encoding() = default;
    Encoding(const Encoding&) = default;
    Encoding(Encoding&&) noexcept = default;
    Encoding& operator=(const Encoding&) = default;
    Encoding& operator=(Encoding&&) noexcept = default;
    ~Encoding() {
        spare_buffers::give(std::move(ids));
        spare_buffers::give(std::move(type_ids));
        spare_buffers::give(std::move(attention_mask));
    }

    std::size_t size() const { return ids.size(); }

    // Room for `count` tokens in each list, of `token_bytes` bytes together.
    void reserve(std::size_t count, std::size_t token_bytes) {
        spare_buffers::reserve(ids, count);
        spare_buffers::reserve(type_ids, count);
        spare_buffers::reserve(attention_mask, count);
        tokens.reserve(count, token_bytes);
    }

    // Appends one real (attended) token of sequence type 0.
    void push(uint32_t id, std::string_view token) { push(id, {}, token); }
    // The same, for a token made of `head` followed by `tail`.
    void push(uint32_t id, std::string_view head, std::string_view tail) {
        ids.push_back(id);
        type_ids.push_back(0);
        attention_mask.push_back(1);
        tokens.push_back(head, tail);
    }

    // Keeps the first `count` tokens.
    void truncate(std::size_t count) {
        if (count >= size()) return;
        ids.resize(count);
        type_ids.resize(count);
        attention_mask.resize(count);
        tokens.truncate(count);
    }

    bool operator==(const Encoding&) const = default;
};

}  // namespace quillfen::tokenizer
