#pragma once
// Writes values in the bridge's field codec: little-endian numbers, one-byte
// flags, presence bytes for optionals, length-prefixed texts and lists,
// enumerations as i32 and records as their fields in order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "api/records.hpp"

namespace quillfen::wire {

class Writer {
public:
    void flag(bool v) { bytes_.push_back(v ? 1 : 0); }
    void u8(uint8_t v) { bytes_.push_back(v); }
    void i32(int32_t v) { put_le(static_cast<uint32_t>(v), 4); }
    void u32(uint32_t v) { put_le(v, 4); }
    void f32(float v);
    void u64(uint64_t v) { put_le(v, 8); }
    // Throws std::length_error when the length does not fit in 32 bits.
    void text(std::string_view v);
    void length(size_t n);

    template <typename T, typename F>
    void optional(const std::optional<T>& v, F&& write_value) {
        flag(v.has_value());
        if (v) write_value(*v);
    }
    template <typename T, typename F>
    void list(const std::vector<T>& items, F&& write_item) {
        length(items.size());
        for (const T& item : items) write_item(item);
    }

    // Any value of a record's field, by its type.
    template <typename T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            flag(v);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            i32(v);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            u32(v);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
            u64(v);
        } else if constexpr (std::is_same_v<T, float>) {
            f32(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            text(v);
        } else if constexpr (WireEnum<T>) {
            i32(static_cast<int32_t>(v));
        } else if constexpr (is_optional<T>) {
            optional(v, [this](const auto& present) { value(present); });
        } else if constexpr (is_list<T>) {
            list(v, [this](const auto& item) { value(item); });
        } else {
            record(v);
        }
    }
    template <WireRecord R>
    void record(const R& v) {
        for_each_field<R>([&](const auto& field) { value(v.*field.member); });
    }

    std::vector<uint8_t>& bytes() { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    void put_le(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

}  // namespace quillfen::wire
