#pragma once
// Reads values of the bridge's field codec from argument data. Every failure
// (data ending early, invalid UTF-8, bytes left over) throws DecodeError; the
// dispatcher turns it into a panic result for that call.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/records.hpp"

namespace quillfen::wire {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool flag() { return take(1)[0] != 0; }
    uint8_t u8() { return take(1)[0]; }
    int32_t i32() { return static_cast<int32_t>(le(4)); }
    uint32_t u32() { return static_cast<uint32_t>(le(4)); }
    float f32();
    uint64_t u64() { return le(8); }
    std::string text();

    template <typename F>
    auto optional(F&& read_value) -> std::optional<decltype(read_value())> {
        if (!flag()) return std::nullopt;
        return read_value();
    }
    // Elements are read one by one: nothing is reserved from the declared count,
    // so a hostile count fails at the end of the data instead of allocating.
    template <typename F>
    auto list(F&& read_item) -> std::vector<decltype(read_item())> {
        std::vector<decltype(read_item())> items;
        const int32_t count = i32();
        for (int32_t i = 0; i < count; ++i) items.push_back(read_item());
        return items;
    }

    SourceLock source_lock();
    WeightedContextEntryFFI weighted_entry();
    ContextAssemblyResult assembly_result();
    MCPContextSource mcp_source();
    TokenizationResult tokenization_result();
    OllamaModel ollama_model();

    // Checks that the whole argument data was consumed.
    void finish() const;
    size_t remaining() const { return size_ - pos_; }

private:
    const uint8_t* take(size_t n);
    uint64_t le(int width);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace quillfen::wire
