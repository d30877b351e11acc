#pragma once
// A list of texts kept end to end in one buffer. A long text's tokens are a
// great many short strings: kept this way they cost one growing buffer
// rather than an object and a copy each, and are written out in one pass.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts) push_back(text);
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
        ends_.reserve(texts);
        bytes_.reserve(bytes);
    }
    void push_back(std::string_view text) {
        bytes_.append(text);
        ends_.push_back(bytes_.size());
    }
    // Appends one text made of `head` followed by `tail`.
    void push_back(std::string_view head, std::string_view tail) {
        bytes_.append(head);
        push_back(tail);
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
    std::vector<std::size_t> ends_;
};

}  // namespace quillfen
