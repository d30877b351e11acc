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
    auto normalized = read_bool(definition, "normalized", where, !token.special);
    if (!normalized) return std::move(normalized).error();
    token.normalized = *normalized;
    return token;
}

}  // namespace

void AddedVocabulary::Matcher::add(std::string_view pattern, uint32_t id) {
    uint32_t node = 0;
    for (unsigned char byte : pattern) {
        const uint64_t key = (static_cast<uint64_t>(node) << 8) | byte;
        const auto found = edges_.find(key);
        if (found != edges_.end()) {
            node = found->second;
        } else {
            const auto child = static_cast<uint32_t>(terminal_.size());
            terminal_.emplace_back();
            edges_.emplace(key, child);
            node = child;
        }
    }
    // On equal matches the token listed first wins.
    if (!terminal_[node]) terminal_[node] = id;
    first_bytes_[static_cast<unsigned char>(pattern.front())] = true;
}

std::optional<std::pair<std::size_t, uint32_t>> AddedVocabulary::Matcher::longest_at(std::string_view text,
                                                                                    std::size_t pos) const {
    std::optional<std::pair<std::size_t, uint32_t>> best;
    uint32_t node = 0;
    for (std::size_t i = pos; i < text.size(); ++i) {
        const auto found = edges_.find((static_cast<uint64_t>(node) << 8) | static_cast<unsigned char>(text[i]));
        if (found == edges_.end()) break;
        node = found->second;
        if (terminal_[node]) best = std::make_pair(i + 1 - pos, *terminal_[node]);
    }
    return best;
}

Result<AddedVocabulary> AddedVocabulary::load(const Json* definitions, const WordPiece& model,
                                              const Normalizer* normalizer) {
    AddedVocabulary vocabulary;
    if (!definitions) return vocabulary;
    if (!definitions->is_array()) return Error("\"added_tokens\" must be an array");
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
    std::optional<uint32_t> highest_new;
    for (const AddedToken& token : listed) {
        if (token.content.empty() || ids.count(token.content)) continue;
        // A token of the vocabulary keeps its id there; any other one is
        // numbered after the vocabulary and the tokens numbered before it.
        uint32_t id;
        if (const auto known = model.token_to_id(token.content)) {
            id = *known;
        } else {
            const auto vocab_size = static_cast<uint64_t>(model.vocab_size());
            const uint64_t next = highest_new && *highest_new >= vocab_size ? uint64_t{*highest_new} + 1 : vocab_size;
            if (next > std::numeric_limits<uint32_t>::max()) return Error("too many added tokens");
            id = static_cast<uint32_t>(next);
        }
        highest_new = std::max(highest_new.value_or(0), id);
        ids.emplace(token.content, id);
        vocabulary.tokens_[id] = token;
        if (!special_contents.count(token.content)) search_order.push_back(&token);
    }

    for (const AddedToken* token : search_order) {
        const uint32_t id = ids.at(token->content);
        if (!token->normalized) {
            vocabulary.raw_.add(token->content, id);
            continue;
        }
        std::string pattern = token->content;
        if (normalizer) normalizer->normalize(pattern);
        // A token that normalises to nothing could only ever match empty text.
        if (!pattern.empty()) vocabulary.normalized_.add(pattern, id);
    }
    return vocabulary;
}

void AddedVocabulary::split(const Matcher& matcher, std::string_view text, std::vector<Segment>& out) const {
    if (matcher.empty()) {
        out.push_back({text, std::nullopt});
        return;
    }
    std::size_t done = 0;  // end of the text already handed out
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!matcher.may_start_with(static_cast<unsigned char>(text[pos]))) {
            ++pos;
            continue;
        }
        const auto match = matcher.longest_at(text, pos);
        if (!match) {
            ++pos;
            continue;
        }
        std::size_t start = pos;
        std::size_t stop = pos + match->first;
        pos = stop;
        const AddedToken& token = tokens_.at(match->second);
        if (token.single_word) {
            const bool free_before = start == 0 || !is_word_character(unicode::previous(text, start));
            std::size_t after = stop;
            const bool free_after = stop == text.size() || !is_word_character(unicode::next(text, after));
            if (!free_before || !free_after) continue;
        }
        if (token.lstrip) {
            while (start > done) {
                const char32_t c = unicode::previous(text, start);
                if (!unicode::is_whitespace(c)) break;
                start -= unicode::encoded_length(c);
            }
        }
        if (token.rstrip) {
            std::size_t after = stop;
            while (stop < text.size() && unicode::is_whitespace(unicode::next(text, after))) stop = after;
        }
        // Only a token that begins with white space can start inside the white
        // space its predecessor swallowed; it keeps what is left.
        start = std::max(start, done);
        if (stop <= start) continue;
        if (done < start) out.push_back({text.substr(done, start - done), std::nullopt});
        out.push_back({text.substr(start, stop - start), match->second});
        done = stop;
    }
    if (done < text.size()) out.push_back({text.substr(done), std::nullopt});
}

}  // namespace quillfen::tokenizer
