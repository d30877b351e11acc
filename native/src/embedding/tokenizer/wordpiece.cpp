/*
 * Builds a WordPiece vocabulary from its JSON definition and cuts words by greedy longest match.
 * Loading checks that the ids are dense, then indexes the tokens twice: a hash map for exact
 * look-up and a byte trie for prefix matching. Tokenizing walks the trie from its root for the
 * first piece and from the node behind the continuation prefix for later ones. A loaded model is
 * only read, through const methods.
 */
#include "embedding/tokenizer/wordpiece.hpp"

#include <algorithm>
#include <limits>

#include "embedding/tokenizer/unicode.hpp"

namespace quillfen::tokenizer {

namespace {

constexpr std::string_view kWhere = "WordPiece model";
// Far above any real vocabulary, low enough that a hostile count cannot make
// the loader reserve absurd amounts of memory.
constexpr uint64_t kMaxVocabulary = 1u << 24;

}  // namespace

// Fields are read before the vocabulary is indexed, and the first failure ends the load, so a
// caller never receives a half-filled model. Absent fields fall back to "[UNK]", "##" and 100
// characters.
Result<WordPiece> WordPiece::load(const Json& definition) {
    WordPiece model;
    auto unknown = read_string(definition, "unk_token", kWhere, std::string("[UNK]"));
    if (!unknown) return std::move(unknown).error();
    auto prefix = read_string(definition, "continuing_subword_prefix", kWhere, std::string("##"));
    if (!prefix) return std::move(prefix).error();
    auto max_chars =
        read_uint(definition, "max_input_chars_per_word", kWhere, std::numeric_limits<uint32_t>::max(), 100);
    if (!max_chars) return std::move(max_chars).error();
    auto vocab = read_object(definition, "vocab", kWhere);
    if (!vocab) return std::move(vocab).error();
    model.unknown_token_ = std::move(*unknown);
    model.prefix_ = std::move(*prefix);
    model.max_word_chars_ = *max_chars;

    const Json& entries = **vocab;
    if (entries.size() > kMaxVocabulary)
        return Error("WordPiece vocabulary has " + std::to_string(entries.size()) + " entries, more than " +
                     std::to_string(kMaxVocabulary));
    model.id_to_token_.resize(entries.size());
    std::vector<bool> seen(entries.size(), false);
    model.token_ids_.reserve(entries.size());
    for (const auto& [token, value] : entries.items()) {
        // The bound is left wide open here so that an id too large for the vocabulary gets the
        // more telling message below.
        auto id = as_uint(value, "WordPiece vocabulary id of \"" + token + "\"", std::numeric_limits<uint64_t>::max());
        if (!id) return std::move(id).error();
        // With n entries, ids all below n and none used twice, each id from 0 to n - 1 occurs
        // exactly once. Three tokens with ids 0, 1, 3 fail here since 3 >= 3; ids 0, 1, 1 fail at
        // the next check. This also keeps the indexing of seen and id_to_token_ in bounds.
        if (*id >= entries.size())
            return Error("WordPiece vocabulary ids must run from 0 to " + std::to_string(entries.size() - 1) +
                         " without gaps, but \"" + token + "\" has id " + std::to_string(*id));
        if (seen[*id])
            return Error("WordPiece vocabulary id " + std::to_string(*id) + " is given to both \"" +
                         model.id_to_token_[*id] + "\" and \"" + token + "\"");
        seen[*id] = true;
        model.id_to_token_[*id] = token;
        const auto id32 = static_cast<uint32_t>(*id);
        model.token_ids_.emplace(token, id32);
    }
    // The keys are views into id_to_token_, which must not change until the trie is built.
    std::vector<std::pair<std::string_view, uint32_t>> keys;
    keys.reserve(model.id_to_token_.size());
    for (std::size_t id = 0; id < model.id_to_token_.size(); ++id)
        keys.emplace_back(model.id_to_token_[id], static_cast<uint32_t>(id));
    model.entries_ = ByteTrie::build(std::move(keys));
    // Walking the prefix once here saves repeating it for every later piece. Without a resulting
    // node, tokenize finds no match beyond a word's first piece.
    model.continuations_ = model.entries_.walk(ByteTrie::kRoot, model.prefix_);
    return model;
}

// The transparent hash lets the map be searched by view, without building a string.
std::optional<uint32_t> WordPiece::token_to_id(std::string_view token) const {
    const auto found = token_ids_.find(token);
    if (found == token_ids_.end()) return std::nullopt;
    return found->second;
}

// A vocabulary without the unknown token loads without complaint; the error arises only once a
// word needs that token.
Status WordPiece::push_unknown(Encoding& out) const {
    const auto id = token_to_id(unknown_token_);
    if (!id) return Error("WordPiece error: Missing " + unknown_token_ + " token from the vocabulary");
    out.push(*id, unknown_token_);
    return ok_status();
}

// The limit counts code points, while start and match lengths count bytes. With entries "un" and
// "##able", "unable" matches "un" at 0, then "able" at 2, and ends at 6. An empty word adds
// nothing.
Status WordPiece::tokenize(std::string_view word, Encoding& out) const {
    if (unicode::code_point_count(word) > max_word_chars_) return push_unknown(out);
    const std::size_t first_new = out.size();
    std::size_t start = 0;
    while (start < word.size()) {
        // The longest entry that the rest of the word starts with; a later
        // piece looks among the entries that carry the prefix.
        std::optional<ByteTrie::Match> match;
        if (start == 0) {
            match = entries_.longest_prefix(ByteTrie::kRoot, word);
        } else if (continuations_) {
            match = entries_.longest_prefix(*continuations_, word.substr(start));
        }
        if (!match) {
            // Pieces already pushed for this word are taken back, leaving those of earlier words
            // in place: if "un" matched but the rest does not, the output gains one unknown token,
            // not "un" plus an unknown.
            out.truncate(first_new);
            return push_unknown(out);
        }
        // The entry is what it matched, after the prefix for a later piece:
        // taken from the word, it needs no look-up in the vocabulary.
        out.push(match->id, start == 0 ? std::string_view() : std::string_view(prefix_), word.substr(start, match->length));
        start += match->length;
    }
    return ok_status();
}

}  // namespace quillfen::tokenizer
