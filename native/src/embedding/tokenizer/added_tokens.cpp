/*
 * Finds listed strings in a text and cuts the text around them. load() reads the definitions,
 * gives each distinct content an id and sorts the contents into two tries, one for raw and one for
 * normalised text. split() walks a text with one of these tries, looks up the flags of a match by
 * its id, and emits segments in text order. The flags can reject a match or widen it over
 * neighbouring white space.
 */
#include "embedding/tokenizer/added_tokens.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "embedding/tokenizer/unicode.hpp"

namespace quillfen::tokenizer {

namespace {

bool is_word_character(char32_t c) { return c == '_' || unicode::is_alphanumeric(c); }

Result<AddedToken> read_added_token(const Json& definition) {
    constexpr std::string_view where = "added_tokens entry";
    if (!definition.is_object()) return Error("every added_tokens entry must be an object");
    // The listed id is only checked: the id in use comes from the vocabulary,
    // or follows it, as numbered in load().
    auto id = read_uint(definition, "id", where, std::numeric_limits<uint32_t>::max());
    if (!id) return std::move(id).error();
    AddedToken token;
    auto content = read_string(definition, "content", where);
    if (!content) return std::move(content).error();
    token.content = std::move(*content);
    auto special = read_bool(definition, "special", where, false);
    if (!special) return std::move(special).error();
    token.special = *special;
    const std::pair<const char*, bool*> flags[] = {
        {"single_word", &token.single_word}, {"lstrip", &token.lstrip}, {"rstrip", &token.rstrip}};
    for (const auto& [key, target] : flags) {
        auto flag = read_bool(definition, key, where, false);
        if (!flag) return std::move(flag).error();
        *target = *flag;
    }
    // Has to follow the reading of "special", which sets the default: a special token is matched
    // in raw text unless its entry says otherwise.
    auto normalized = read_bool(definition, "normalized", where, !token.special);
    if (!normalized) return std::move(normalized).error();
    token.normalized = *normalized;
    return token;
}

}  // namespace

Result<AddedVocabulary> AddedVocabulary::load(const Json* definitions, const WordPiece& model,
                                              const Normalizer* normalizer) {
    AddedVocabulary vocabulary;
    if (!definitions) return vocabulary;
    if (!definitions->is_array()) return Error("\"added_tokens\" must be an array");
    // Filled completely before search_order takes pointers into it; growing it later could leave
    // them dangling.
    std::vector<AddedToken> listed;
    for (const Json& definition : *definitions) {
        auto token = read_added_token(definition);
        if (!token) return std::move(token).error();
        listed.push_back(std::move(*token));
    }

    // Special tokens are looked for first, then the others, each kind in the
    // order listed; a content listed twice keeps its first entry.
    std::vector<const AddedToken*> search_order;
    std::unordered_set<std::string> special_contents;
    for (const AddedToken& token : listed) {
        if (token.special && !token.content.empty() && special_contents.insert(token.content).second)
            search_order.push_back(&token);
    }
    std::unordered_map<std::string, uint32_t> ids;
    std::optional<uint32_t> highest_added;
    for (const AddedToken& token : listed) {
        if (token.content.empty() || ids.count(token.content)) continue;
        // A token of the vocabulary keeps its id there; any other one is
        // numbered after the vocabulary and the tokens numbered before it.
        uint32_t id;
        if (const auto known = model.token_to_id(token.content)) {
            id = *known;
        } else {
            const auto vocab_size = static_cast<uint64_t>(model.vocab_size());
            // With a vocabulary of 100, the first unknown token gets 100 and the next 101. A known
            // token with id 5 does not disturb this, because 5 is below the vocabulary size. The
            // sum is made in 64 bits so that running past the 32-bit range is noticed, not wrapped
            // round to 0.
            const uint64_t next = highest_added && *highest_added >= vocab_size ? uint64_t{*highest_added} + 1 : vocab_size;
            if (next > std::numeric_limits<uint32_t>::max()) return Error("too many added tokens");
            id = static_cast<uint32_t>(next);
        }
        highest_added = std::max(highest_added.value_or(0), id);
        ids.emplace(token.content, id);
        vocabulary.tokens_[id] = token;
        if (!special_contents.count(token.content)) search_order.push_back(&token);
    }

    std::vector<std::pair<std::string_view, uint32_t>> raw_keys;
    std::vector<std::string> normalized_patterns;
    std::vector<uint32_t> normalized_ids;
    // The order matters beyond this loop: the trie keeps the first of equal keys. If a
    // lower-casing normalizer turns both "[A]" and "[a]" into "[a]", the token earlier in
    // search_order gets the match.
    for (const AddedToken* token : search_order) {
        const uint32_t id = ids.at(token->content);
        if (!token->normalized) {
            raw_keys.emplace_back(token->content, id);
            continue;
        }
        normalized_patterns.push_back(token->content);
        if (normalizer) {
            std::string& pattern = normalized_patterns.back();
            auto status = normalizer->normalize(pattern, normalized_size_limit(pattern.size()));
            if (!status) return Error("added token \"" + token->content + "\": " + status.error().message());
        }
        normalized_ids.push_back(id);
    }
    // The views are taken once normalized_patterns has stopped growing, as a reallocation would
    // move the strings under them.
    std::vector<std::pair<std::string_view, uint32_t>> normalized_keys;
    for (std::size_t i = 0; i < normalized_patterns.size(); ++i)
        normalized_keys.emplace_back(normalized_patterns[i], normalized_ids[i]);
    // A token that normalises to nothing could only match empty text; the
    // trie never matches an empty key.
    vocabulary.raw_ = ByteTrie::build(std::move(raw_keys));
    vocabulary.normalized_ = ByteTrie::build(std::move(normalized_keys));
    return vocabulary;
}

void AddedVocabulary::split(const ByteTrie& patterns, std::string_view text, std::vector<Segment>& out) const {
    // Without patterns the text goes out whole, even when it is empty; the path below emits
    // nothing for an empty text.
    if (patterns.empty()) {
        out.push_back({text, std::nullopt});
        return;
    }
    std::size_t done = 0;  // end of the text already handed out
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto match = patterns.longest_prefix(ByteTrie::kRoot, text.substr(pos));
        if (!match) {
            ++pos;
            continue;
        }
        std::size_t start = pos;
        std::size_t stop = pos + match->length;
        // The search moves on before the flags are checked, so a rejected match is skipped as a
        // whole. As done stays put, its text becomes part of the next plain segment.
        pos = stop;
        const AddedToken& token = tokens_.at(match->id);
        if (token.single_word) {
            // The start and end of the text count as free. An underscore, letter or digit on
            // either side rejects the match.
            const bool free_before = start == 0 || !is_word_character(unicode::previous(text, start));
            std::size_t after = stop;
            const bool free_after = stop == text.size() || !is_word_character(unicode::next(text, after));
            if (!free_before || !free_after) continue;
        }
        // Widening stops at done, so white space already handed out is not emitted twice. If a
        // token "[X]" has both strip flags, "a  [X] b" is cut into "a", "  [X] " and "b".
        if (token.lstrip) {
            while (start > done) {
                const char32_t c = unicode::previous(text, start);
                if (!unicode::is_whitespace(c)) break;
                start -= unicode::encoded_length(c);
            }
        }
        // Only stop moves here; pos stays at the end of the match itself, so the search goes on
        // inside the white space just swallowed.
        if (token.rstrip) {
            std::size_t after = stop;
            while (stop < text.size() && unicode::is_whitespace(unicode::next(text, after))) stop = after;
        }
        // Only a token that begins with white space can start inside the white
        // space its predecessor swallowed; it keeps what is left.
        start = std::max(start, done);
        // Nothing is left of a match that lies wholly in white space its predecessor took.
        if (stop <= start) continue;
        if (done < start) out.push_back({text.substr(done, start - done), std::nullopt});
        out.push_back({text.substr(start, stop - start), match->id});
        done = stop;
    }
    if (done < text.size()) out.push_back({text.substr(done), std::nullopt});
}

}  // namespace quillfen::tokenizer
