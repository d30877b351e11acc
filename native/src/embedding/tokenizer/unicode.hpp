#pragma once
// Character classes and transforms the tokenizer needs, on UTF-8 text. The
// classes follow the Unicode character database as shipped with ICU; ASCII
// takes a table-driven fast path because it dominates real input.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8.hpp"

namespace quillfen::tokenizer::unicode {

// Decoding and encoding are the core's own UTF-8 ones.
using utf8::append;
using utf8::code_point_count;
using utf8::encoded_length;
using utf8::is_ascii;
using utf8::next;
using utf8::previous;

bool is_whitespace(char32_t c);           // the White_Space property
bool is_other(char32_t c);                // general category C*: control, format, unassigned, private use
bool is_punctuation(char32_t c);          // general category P*
bool is_ascii_punctuation(char32_t c);    // ! to / , : to @ , [ to ` , { to ~
bool is_nonspacing_mark(char32_t c);      // Mn
bool is_mark(char32_t c);                 // Mn, Mc, Me
bool is_numeric(char32_t c);              // a number of category Nd, Nl, No
bool is_alphanumeric(char32_t c);         // Alphabetic, or numeric
bool is_regex_word(char32_t c);           // the regex class \w: Alphabetic, marks, Nd, Pc, joiners
bool is_cjk_ideograph(char32_t c);        // the CJK ranges that get spaces around them

// ASCII punctuation or Unicode punctuation: what splits words in BERT text.
inline bool is_bert_punctuation(char32_t c) { return c < 0x80 ? is_ascii_punctuation(c) : is_punctuation(c); }

// Appends the full lowercase form of one character, without context: U+0130
// becomes "i" plus a combining dot, a capital sigma always the medial sigma.
void append_lowercase(std::string& out, char32_t c);

std::string nfd(std::string_view text);
std::string nfkc(std::string_view text);

}  // namespace quillfen::tokenizer::unicode
