/*
 * How a record that crosses the bridge lists its fields, for the core and the
 * UI alike (C++ only; the boundary itself is quillfen_native.h). A record
 * has a static `fields()` that returns its members in wire order, each with
 * its name; an enumeration that crosses as an i32 lists its enumerators
 * through `enumerators(std::type_identity<E>)`. Each side's reader and writer
 * walk those lists, and `describe` puts a record in the words of the public
 * header's table so that each side can hold its lists to that text at compile
 * time.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "quillfen_native.h"

namespace quillfen {

template <class Record, class Member>
struct Field {
    using Type = Member;
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view name, Member Record::*member) {
    return {name, member};
}

template <class T>
concept WireRecord = requires { T::fields(); };

// Calls `visit(field)` for each field of a record, in wire order.
template <WireRecord R, class Visit>
constexpr void for_each_field(Visit&& visit) {
    std::apply([&](const auto&... fields) { (visit(fields), ...); }, R::fields());
}

template <class E>
struct Enumerator {
    std::string_view name;
    E value;
};

template <class E>
concept WireEnum = std::is_enum_v<E> && requires { enumerators(std::type_identity<E>{}); };

template <WireEnum E>
constexpr bool is_enumerator(int32_t number) {
    for (const Enumerator<E>& e : enumerators(std::type_identity<E>{})) {
        if (static_cast<int32_t>(e.value) == number) return true;
    }
    return false;
}

template <class T>
inline constexpr bool is_optional = false;
template <class T>
inline constexpr bool is_optional<std::optional<T>> = true;

/* ---- The public header's words ------------------------------------------ */

// A record's text in the header's table of records; empty for no record.
constexpr std::string_view header_record_text(std::string_view record) {
#define QUILLFEN_RECORD_TEXT(name, text) \
    if (record == #name) return text;
    QUILLFEN_RECORDS(QUILLFEN_RECORD_TEXT)
#undef QUILLFEN_RECORD_TEXT
    return {};
}

// A function's arguments in the header's table of functions.
constexpr std::string_view header_arguments(std::string_view function) {
#define QUILLFEN_FUNCTION_ARGUMENTS(number, name, mode, arguments, value) \
    if (function == #name) return arguments;
    QUILLFEN_FUNCTIONS(QUILLFEN_FUNCTION_ARGUMENTS)
#undef QUILLFEN_FUNCTION_ARGUMENTS
    return {};
}

// Text put together at compile time. Its characters are held in a vector, not
// a std::string: clang cannot evaluate libstdc++'s short-string buffer in a
// constant expression.
class HeaderWords {
public:
    constexpr HeaderWords() = default;
    constexpr explicit HeaderWords(std::string_view text) : chars_(text.begin(), text.end()) {}

    constexpr HeaderWords& operator+=(std::string_view text) {
        chars_.insert(chars_.end(), text.begin(), text.end());
        return *this;
    }
    constexpr HeaderWords& operator+=(const HeaderWords& words) { return *this += words.view(); }

    constexpr std::string_view view() const { return {chars_.data(), chars_.size()}; }
    constexpr bool operator==(std::string_view text) const { return view() == text; }

private:
    std::vector<char> chars_;
};

// A type's words after a qualifier: "opt " + words of the value type.
constexpr HeaderWords operator+(std::string_view qualifier, const HeaderWords& words) {
    HeaderWords joined(qualifier);
    joined += words;
    return joined;
}

// Enumerators are numbered from 0 up.
constexpr HeaderWords decimal(int32_t number) {
    std::vector<char> digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + number % 10));
        number /= 10;
    } while (number > 0);
    return HeaderWords(std::string_view(digits.data(), digits.size()));
}

// A record as "name: type; ..." or an enumeration as "enum: name number, ...",
// as the header writes them. `type_words(std::type_identity<T>{})` gives a
// field type's words on the describing side ("text", "opt f32", ...) as
// HeaderWords.
template <class T, class TypeWords>
constexpr HeaderWords describe(TypeWords type_words) {
    HeaderWords text;
    if constexpr (WireEnum<T>) {
        text += "enum: ";
        for (const Enumerator<T>& e : enumerators(std::type_identity<T>{})) {
            if (!text.view().ends_with(' ')) text += ", ";
            text += e.name;
            text += " ";
            text += decimal(static_cast<int32_t>(e.value));
        }
    } else {
        for_each_field<T>([&](const auto& field) {
            if (!text.view().empty()) text += "; ";
            text += field.name;
            text += ": ";
            text += type_words(std::type_identity<typename std::remove_cvref_t<decltype(field)>::Type>{});
        });
    }
    return text;
}

}  // namespace quillfen
