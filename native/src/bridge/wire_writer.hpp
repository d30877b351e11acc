#pragma once
// Writes values in the bridge's field codec: little-endian numbers, one-byte
// flags, presence bytes for optionals, length-prefixed texts and lists,
// enumerations as i32 and records as their fields in order.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "api/records.hpp"
#include "api/text_list.hpp"

namespace quillfen::wire {

// Throws std::length_error when a text or list is too long for the codec's
// 32-bit length.
void check_length(size_t n);

// The codec's values over the one primitive write of `Sink`, `put(bytes, n)`.
// The writers and the byte counter share it, so a message's counted size is
// always the size written.
template <typename Sink>
class FieldLayout {
public:
    void flag(bool v) { u8(v ? 1 : 0); }
    void u8(uint8_t v) { sink().put(&v, 1); }
    void i32(int32_t v) { little_endian(static_cast<uint32_t>(v), 4); }
    void u32(uint32_t v) { little_endian(v, 4); }
    void f32(float v) { little_endian(std::bit_cast<uint32_t>(v), 4); }
    void u64(uint64_t v) { little_endian(v, 8); }
    void length(size_t n) {
        check_length(n);
        i32(static_cast<int32_t>(n));
    }
    void text(std::string_view v) {
        length(v.size());
        sink().put(reinterpret_cast<const uint8_t*>(v.data()), v.size());
    }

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
    void list(const TextList& texts) {
        length(texts.size());
        for (size_t i = 0; i < texts.size(); ++i) text(texts[i]);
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
        } else if constexpr (std::is_same_v<T, TextList>) {
            list(v);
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

private:
    Sink& sink() { return static_cast<Sink&>(*this); }
    void little_endian(uint64_t v, int width) {
        uint8_t bytes[8];
        for (int i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
        sink().put(bytes, static_cast<size_t>(width));
    }
};

// Writes into a buffer that grows as needed.
class Writer : public FieldLayout<Writer> {
public:
    void put(const uint8_t* data, size_t n) { bytes_.insert(bytes_.end(), data, data + n); }

    std::vector<uint8_t>& bytes() { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Counts the bytes a writer would write for the same calls.
class ByteCounter : public FieldLayout<ByteCounter> {
public:
    void put(const uint8_t*, size_t n) { size_ += n; }
    size_t size() const { return size_; }

private:
    size_t size_ = 0;
};

}  // namespace quillfen::wire
