/*
 * Decides from the definition whether a text can be encoded piece by piece, and finds where a
 * piece ends. pieces_encode_like_whole accepts a definition only if its normalizer, pre-tokenizer
 * and added tokens are all of kinds listed here as unaffected by a cut after a space or line feed;
 * an unlisted kind means no. piece_end makes just such cuts, so its two characters and those in
 * touches_cut must stay the same.
 */
#include "embedding/tokenizer/truncated_reading.hpp"

#include <algorithm>
#include <initializer_list>

namespace quillfen::tokenizer {

namespace {

bool touches_cut(std::string_view text) { return text.find_first_of(" \n") != std::string_view::npos; }

// A missing or non-string type gives an empty view, which matches none of the listed names. The
// view points into the JSON value.
std::string_view type_of(const Json& component) {
    const Json* type = find_field(component, "type");
    return type && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : std::string_view();
}

bool one_of(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Steps that work on each character with what follows it in the same word,
// or strip white space at the ends; a literal replacement that cannot match
// across a space or line feed.
bool normalizer_keeps_cuts(const Json& normalizer) {
    const std::string_view type = type_of(normalizer);
    if (one_of(type, {"BertNormalizer", "NFD", "NFKC", "Lowercase", "StripAccents", "Strip"})) return true;
    if (type == "Replace") {
        const Json* pattern = find_field(normalizer, "pattern");
        const Json* literal = pattern && pattern->is_object() ? find_field(*pattern, "String") : nullptr;
        // A literal such as "a b" could begin in one piece and end in the next, and would then not
        // be replaced. A pattern given in another form than "String" is refused.
        return literal && literal->is_string() && !touches_cut(literal->get_ref<const std::string&>());
    }
    if (type == "Sequence") {
        const Json* steps = find_field(normalizer, "normalizers");
        // Each step has to pass, nested sequences included; an empty sequence passes.
        return steps && steps->is_array() && std::all_of(steps->begin(), steps->end(), normalizer_keeps_cuts);
    }
    return false;
}

bool splits_at_white_space(const Json& pre_tokenizer) {
    return one_of(type_of(pre_tokenizer), {"BertPreTokenizer", "Whitespace", "WhitespaceSplit"});
}

// Splits at white space and drops it, possibly with further splits that only
// look at single characters.
bool pre_tokenizer_drops_cuts(const Json& pre_tokenizer) {
    if (splits_at_white_space(pre_tokenizer)) return true;
    if (type_of(pre_tokenizer) != "Sequence") return false;
    const Json* steps = find_field(pre_tokenizer, "pretokenizers");
    if (!steps || !steps->is_array()) return false;
    const bool only_local = std::all_of(steps->begin(), steps->end(), [](const Json& step) {
        return splits_at_white_space(step) || one_of(type_of(step), {"Punctuation", "Digits"});
    });
    // "WhitespaceSplit" with "Digits" passes, but "Punctuation" alone does not, as nothing would
    // then remove the space at the cut.
    return only_local && std::any_of(steps->begin(), steps->end(), splits_at_white_space);
}

bool added_token_keeps_cuts(const Json& token) {
    const Json* content = find_field(token, "content");
    const Json* lstrip = find_field(token, "lstrip");
    const Json* rstrip = find_field(token, "rstrip");
    // Content with a space or line feed could straddle a cut, and a token that strips a side takes
    // in white space which may lie in the neighbouring piece. Absent flags count as false.
    return content && content->is_string() && !touches_cut(content->get_ref<const std::string&>()) &&
           !(lstrip && lstrip->is_boolean() && lstrip->get<bool>()) &&
           !(rstrip && rstrip->is_boolean() && rstrip->get<bool>());
}

}  // namespace

bool pieces_encode_like_whole(const Json& definition) {
    const Json* normalizer = find_field(definition, "normalizer");
    const Json* pre_tokenizer = find_field(definition, "pre_tokenizer");
    const Json* added = find_field(definition, "added_tokens");
    // The normalizer and the added tokens may be missing, but the pre-tokenizer may not: without
    // one, a word could run across the cut.
    return (!normalizer || normalizer_keeps_cuts(*normalizer)) && pre_tokenizer &&
           pre_tokenizer_drops_cuts(*pre_tokenizer) &&
           (!added || (added->is_array() && std::all_of(added->begin(), added->end(), added_token_keeps_cuts)));
}

std::size_t piece_end(std::string_view text, std::size_t length) {
    if (length >= text.size()) return text.size();
    // For "hello big world" and length 7 the search finds the space at 9 and returns 10, so the
    // space stays with the earlier piece. If none follows, the piece takes all the remaining text,
    // however long.
    const std::size_t cut = text.find_first_of(" \n", length);
    return cut == std::string_view::npos ? text.size() : cut + 1;
}

}  // namespace quillfen::tokenizer
