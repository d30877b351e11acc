#pragma once
// Added tokens: strings that the definition lists on their own (the special
// tokens among them). They are found in the text before the model runs and
// become one token each; a token marked "normalized" is looked for in the
// normalised text, every other one in the raw text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error.hpp"
#include "embedding/tokenizer/byte_trie.hpp"
#include "embedding/tokenizer/json_fields.hpp"
#include "embedding/tokenizer/normalizers.hpp"
#include "embedding/tokenizer/wordpiece.hpp"

namespace quillfen::tokenizer {

struct AddedToken {
    std::string content;
    bool single_word = false;  // only where no word character touches it
    bool lstrip = false;       // swallows the white space before it
    bool rstrip = false;       // swallows the white space after it
    bool normalized = true;
    bool special = false;
};

// A stretch of text: either an added token (its id set; the text is what
// matched, with any white space it swallowed) or text still to tokenize.
struct Segment {
    std::string_view text;
    std::optional<uint32_t> id;
};

class AddedVocabulary {
public:
    static Result<AddedVocabulary> load(const Json* definitions, const WordPiece& model, const Normalizer* normalizer);

    // Cut `text` at the added tokens looked for in raw text (first pass) or
    // in normalised text (second pass).
    void split_raw(std::string_view text, std::vector<Segment>& out) const { split(raw_, text, out); }
    void split_normalized(std::string_view text, std::vector<Segment>& out) const { split(normalized_, text, out); }

private:
    // Cuts at the leftmost-longest matches of `patterns`, as the flags of each
    // matched token allow.
    void split(const ByteTrie& patterns, std::string_view text, std::vector<Segment>& out) const;

    std::unordered_map<uint32_t, AddedToken> tokens_;
    ByteTrie raw_;
    ByteTrie normalized_;
};

}  // namespace quillfen::tokenizer
