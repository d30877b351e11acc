#pragma once
// Reads values of the bridge's field codec from argument data. Every failure
// (data ending early, invalid UTF-8, bytes left over) throws DecodeError; the
// dispatcher turns it into a panic result for that call.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "api/records.hpp"
#include "api/text_list.hpp"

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

    // Any value of a record's field, by its type.
    template <typename T>
    T value() {
        if constexpr (std::is_same_v<T, bool>) {
            return flag();
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return i32();
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            return u32();
        } else if constexpr (std::is_same_v<T, uint64_t>) {
            return u64();
        } else if constexpr (std::is_same_v<T, float>) {
            return f32();
        } else if constexpr (std::is_same_v<T, std::string>) {
            return text();
        } else if constexpr (std::is_same_v<T, TextList>) {
            TextList texts;
            const int32_t count = i32();
            for (int32_t i = 0; i < count; ++i) texts.push_back(text());
            return texts;
        } else if constexpr (WireEnum<T>) {
            return enumerator<T>();
        } else if constexpr (is_optional<T>) {
            return optional([this] { return value<typename T::value_type>(); });
        } else if constexpr (is_list<T>) {
            return list([this] { return value<typename T::value_type>(); });
        } else {
            return record<T>();
        }
    }
    // Fields are read in the order of the record's list.
    template <WireRecord R>
    R record() {
        R v;
        for_each_field<R>([&](const auto& field) {
            v.*field.member = value<typename std::remove_cvref_t<decltype(field)>::Type>();
        });
        return v;
    }

    // Checks that the whole argument data was consumed.
    void finish() const;
    size_t remaining() const { return size_ - pos_; }

private:
    template <WireEnum E>
    E enumerator() {
        const int32_t number = i32();
        if (!is_enumerator<E>(number)) throw DecodeError("unknown enumerator " + std::to_string(number));
        return static_cast<E>(number);
    }
    const uint8_t* take(size_t n);
    uint64_t le(int width);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace quillfen::wire
