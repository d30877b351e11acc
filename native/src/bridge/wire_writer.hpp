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

// Throws std::length_error when a text or list is too long for the codec's
// 32-bit length.
void check_length(size_t n);

// How composite values are laid out (optionals, lists, records, fields by
// type) over the primitive writes of `Sink`. The writer and the byte counter
// share it, so a message's counted size is always the size written.
template <typename Sink>
class FieldLayout {
public:
    template <typename T, typename F>
    void optional(const std::optional<T>& v, F&& write_value) {
        sink().flag(v.has_value());
        if (v) write_value(*v);
    }
    template <typename T, typename F>
    void list(const std::vector<T>& items, F&& write_item) {
        sink().length(items.size());
        for (const T& item : items) write_item(item);
    }

    // Any value of a record's field, by its type.
    template <typename T>
    void value(const T& v) {
        Sink& out = sink();
        if constexpr (std::is_same_v<T, bool>) {
            out.flag(v);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            out.i32(v);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            out.u32(v);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
            out.u64(v);
        } else if constexpr (std::is_same_v<T, float>) {
            out.f32(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            out.text(v);
        } else if constexpr (WireEnum<T>) {
            out.i32(static_cast<int32_t>(v));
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
};

class Writer : public FieldLayout<Writer> {
public:
    void flag(bool v) { bytes_.push_back(v ? 1 : 0); }
    void u8(uint8_t v) { bytes_.push_back(v); }
    void i32(int32_t v) { put_le(static_cast<uint32_t>(v), 4); }
    void u32(uint32_t v) { put_le(v, 4); }
    void f32(float v);
    void u64(uint64_t v) { put_le(v, 8); }
    void text(std::string_view v);
    void length(size_t n);

    // Room for `n` bytes in all, so that a message of known size is written
    // without growing (and copying) its buffer on the way.
    void reserve(size_t n) { bytes_.reserve(n); }
    std::vector<uint8_t>& bytes() { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    void put_le(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

// Counts the bytes the writer would write for the same calls.
class ByteCounter : public FieldLayout<ByteCounter> {
public:
    void flag(bool) { size_ += 1; }
    void u8(uint8_t) { size_ += 1; }
    void i32(int32_t) { size_ += 4; }
    void u32(uint32_t) { size_ += 4; }
    void f32(float) { size_ += 4; }
    void u64(uint64_t) { size_ += 8; }
    void text(std::string_view v) {
        length(v.size());
        size_ += v.size();
    }
    void length(size_t n) {
        check_length(n);
        size_ += 4;
    }

    size_t size() const { return size_; }

private:
    size_t size_ = 0;
};

}  // namespace quillfen::wire
