#pragma once
// The WordPiece model: cuts one word into the longest vocabulary entries from
// the left, later pieces carrying the continuation prefix; a word that cannot
// be cut completely, or is too long, becomes the unknown token as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error.hpp"
#include "embedding/tokenizer/byte_trie.hpp"
#include "embedding/tokenizer/encoding.hpp"
#include "embedding/tokenizer/json_fields.hpp"

namespace quillfen::tokenizer {

class WordPiece {
public:
    static Result<WordPiece> load(const Json& definition);

    // Appends the tokens of one word; fails only when the word is unknown and
    // the vocabulary lacks the unknown token.
    Status tokenize(std::string_view word, Encoding& out) const;

    std::optional<uint32_t> token_to_id(std::string_view token) const;
    std::size_t vocab_size() const { return id_to_token_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Vocabulary = std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>>;

    Status push_unknown(Encoding& out) const;

    std::vector<std::string> id_to_token_;
    Vocabulary token_ids_;
    ByteTrie entries_;
    std::optional<ByteTrie::Node> continuations_;  // where the entries with the prefix continue
    std::string unknown_token_;
    std::string prefix_;
    std::size_t max_word_chars_ = 100;
};

}  // namespace quillfen::tokenizer
