#pragma once
// A list of texts kept end to end in one buffer. A long text's tokens are a
// great many short strings: kept this way they cost one growing buffer
// rather than an object and a copy each, and are written out in one pass.
// Where each text ends is kept in 32 bits, half the memory of a size per
// token: no list longer than that can cross the bridge, whose messages have
// 32-bit lengths. A long list's buffers are kept for the thread's next list
// when it goes (see spare_buffers.hpp).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/spare_buffers.hpp"

namespace quillfen {

class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts) push_back(text);
    }
    TextList(const TextList&) = default;
    TextList(TextList&&) noexcept = default;
    TextList& operator=(const TextList&) = default;
    TextList& operator=(TextList&&) noexcept = default;
    ~TextList() {
        spare_buffers::give(std::move(bytes_));
        spare_buffers::give(std::move(ends_));
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // The bytes of all texts together.
    std::size_t bytes() const { return bytes_.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }

    void reserve(std::size_t texts, std::size_t bytes) {
        spare_buffers::reserve(ends_, texts);
        spare_buffers::reserve(bytes_, bytes);
    }
    // Both throw std::length_error, adding nothing, when the texts together
    // would outgrow 4 GiB.
    void push_back(std::string_view text) { push_back({}, text); }
    // Appends one text made of `head` followed by `tail`.
    void push_back(std::string_view head, std::string_view tail) {
        bytes_.append(head);
        bytes_.append(tail);
        if (bytes_.size() > std::numeric_limits<uint32_t>::max()) {
            bytes_.resize(empty() ? 0 : ends_.back());
            throw std::length_error("a list of texts outgrew 4 GiB");
        }
        ends_.push_back(static_cast<uint32_t>(bytes_.size()));
    }
    // Keeps the first `count` texts (all of them when there are no more).
    void truncate(std::size_t count) {
        if (count >= size()) return;
        ends_.resize(count);
        bytes_.resize(count == 0 ? 0 : ends_.back());
    }

    bool operator==(const TextList&) const = default;

private:
    std::string bytes_;
    std::vector<uint32_t> ends_;
};

}  // namespace quillfen
