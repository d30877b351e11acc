/*
 * Classifies single code points and rewrites UTF-8 text into the forms the tokenizer compares.
 * Several predicates answer code points below 0x80 from a bit table built at compile time and hand
 * the rest to ICU's property functions, mostly through the general category. The two normal forms
 * share one routine that differs only in the ICU instance it is given. The table is constant, so
 * no call order matters here.
 */
#include "embedding/tokenizer/unicode.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/bytestream.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace quillfen::tokenizer::unicode {

namespace {

// Each value is its own bit, because one character can belong to several classes at once: a tab is
// both whitespace and other, so its table entry is 1 | 2 = 3.
enum AsciiClass : uint8_t {
    kWhitespace = 1,
    kOther = 2,
    kAsciiPunctuation = 4,
    kAlphanumeric = 8,
};

// Evaluated at compile time. The punctuation ranges are what remains of 33 to 126 once digits (48
// to 57), capitals (65 to 90) and small letters (97 to 122) are taken out, so no character carries
// both the punctuation and the alphanumeric bit.
constexpr std::array<uint8_t, 128> make_ascii_classes() {
    std::array<uint8_t, 128> table{};
    for (int c = 0; c < 128; ++c) {
        uint8_t bits = 0;
        if ((c >= 0x09 && c <= 0x0D) || c == ' ') bits |= kWhitespace;
        if (c < 0x20 || c == 0x7F) bits |= kOther;
        if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126))
            bits |= kAsciiPunctuation;
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) bits |= kAlphanumeric;
        table[c] = bits;
    }
    return table;
}

constexpr std::array<uint8_t, 128> kAscii = make_ascii_classes();

// The index is not checked: c must be below 128, which callers test first.
bool ascii_has(char32_t c, uint8_t bit) { return (kAscii[c] & bit) != 0; }

int8_t category(char32_t c) { return u_charType(static_cast<UChar32>(c)); }

// Takes the instance getter rather than an instance, so pure ASCII text, which neither NFD nor
// NFKC changes, returns without touching ICU.
std::string normalize_with(const icu::Normalizer2& (*instance)(UErrorCode&), std::string_view text) {
    if (is_ascii(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2& normalizer = instance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normaliser unavailable");
    std::string out;
    // Decomposition can lengthen the text, so a quarter more is reserved: 400 bytes in give room
    // for 500. The string still grows beyond that if needed.
    out.reserve(text.size() + text.size() / 4);
    icu::StringByteSink<std::string> sink(&out);
    normalizer.normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                             status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normalisation failed");
    return out;
}

const icu::Normalizer2& nfd_instance(UErrorCode& status) { return *icu::Normalizer2::getNFDInstance(status); }
const icu::Normalizer2& nfkc_instance(UErrorCode& status) { return *icu::Normalizer2::getNFKCInstance(status); }

}  // namespace

bool is_whitespace(char32_t c) {
    if (c < 0x80) return ascii_has(c, kWhitespace);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_other(char32_t c) {
    if (c < 0x80) return ascii_has(c, kOther);
    switch (category(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
            return true;
        default:
            return false;
    }
}

// Unlike its neighbours this asks ICU for ASCII too, and the answer differs from
// is_ascii_punctuation: "$" and "+" are symbols by category, so they are false here and true
// there.
bool is_punctuation(char32_t c) {
    switch (category(c)) {
        case U_CONNECTOR_PUNCTUATION:
        case U_DASH_PUNCTUATION:
        case U_START_PUNCTUATION:
        case U_END_PUNCTUATION:
        case U_INITIAL_PUNCTUATION:
        case U_FINAL_PUNCTUATION:
        case U_OTHER_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

bool is_ascii_punctuation(char32_t c) { return c < 0x80 && ascii_has(c, kAsciiPunctuation); }

// ASCII holds no marks, so the comparison spares the ICU call for such characters.
bool is_nonspacing_mark(char32_t c) { return c >= 0x80 && category(c) == U_NON_SPACING_MARK; }

bool is_mark(char32_t c) {
    if (c < 0x80) return false;
    const int8_t kind = category(c);
    return kind == U_NON_SPACING_MARK || kind == U_COMBINING_SPACING_MARK || kind == U_ENCLOSING_MARK;
}

bool is_numeric(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    const int8_t kind = category(c);
    return kind == U_DECIMAL_DIGIT_NUMBER || kind == U_LETTER_NUMBER || kind == U_OTHER_NUMBER;
}

// Alphabetic does not cover decimal digits or characters such as superscript two, so the numeric
// test is added.
bool is_alphanumeric(char32_t c) {
    if (c < 0x80) return ascii_has(c, kAlphanumeric);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || is_numeric(c);
}

// Narrower than is_alphanumeric for numbers: superscript two (U+00B2, category No) is alphanumeric
// but no word character. The joiners U+200C and U+200D are format characters by category, so they
// need their own test.
bool is_regex_word(char32_t c) {
    if (c < 0x80) return ascii_has(c, kAlphanumeric) || c == '_';
    if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) || is_mark(c)) return true;
    if (c == 0x200C || c == 0x200D) return true;
    const int8_t kind = category(c);
    return kind == U_DECIMAL_DIGIT_NUMBER || kind == U_CONNECTOR_PUNCTUATION;
}

bool is_cjk_ideograph(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF) ||
           (c >= 0x2A700 && c <= 0x2B73F) || (c >= 0x2B740 && c <= 0x2B81F) || (c >= 0x2B920 && c <= 0x2CEAF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

// Works one character at a time and appends, so a caller can build a lowered text in one buffer.
// "A" is 65 and becomes 65 + 32 = 97, "a"; other ASCII passes unchanged.
void append_lowercase(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    } else if (c == 0x130) {
        // The only character whose unconditional full lowercase mapping is
        // longer than its simple mapping.
        out += 'i';
        append(out, 0x307);
    } else {
        append(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
    }
}

std::string nfd(std::string_view text) { return normalize_with(nfd_instance, text); }
std::string nfkc(std::string_view text) { return normalize_with(nfkc_instance, text); }

}  // namespace quillfen::tokenizer::unicode
