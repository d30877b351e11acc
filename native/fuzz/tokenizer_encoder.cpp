// Feeds arbitrary bytes as text to tokenizers built from two definitions that
// between them use every supported component; the first byte picks one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "embedding/tokenizer/tokenizer.hpp"

namespace {

// A BERT-style definition with a deliberately tiny vocabulary. Under WordPiece's longest-match
// rule "abab" becomes "ab" (9) and "##ab" (10), while a word with no matching pieces becomes
// "[UNK]". Ids are repeated between sections, such as 2 and 3 in the post-processor and 14 for
// "word", and have to agree with the vocabulary.
constexpr std::string_view kBertDefinition = R"({
  "added_tokens": [
    {"id": 0, "content": "[PAD]", "special": true, "normalized": false},
    {"id": 1, "content": "[UNK]", "special": true, "normalized": false},
    {"id": 2, "content": "[CLS]", "special": true, "normalized": false},
    {"id": 3, "content": "[SEP]", "special": true, "normalized": false},
    {"id": 4, "content": "[MASK]", "special": true, "normalized": false, "lstrip": true, "rstrip": true},
    {"id": 14, "content": "word", "single_word": true, "normalized": true}
  ],
  "normalizer": {"type": "BertNormalizer", "clean_text": true, "handle_chinese_chars": true,
                 "strip_accents": null, "lowercase": true},
  "pre_tokenizer": {"type": "BertPreTokenizer"},
  "model": {"type": "WordPiece", "unk_token": "[UNK]", "continuing_subword_prefix": "##",
            "max_input_chars_per_word": 12,
            "vocab": {"[PAD]": 0, "[UNK]": 1, "[CLS]": 2, "[SEP]": 3, "[MASK]": 4, "a": 5, "b": 6, "##a": 7,
                      "##b": 8, "ab": 9, "##ab": 10, "中": 11, "!": 12, "e": 13, "word": 14}},
  "post_processor": {"type": "BertProcessing", "sep": ["[SEP]", 3], "cls": ["[CLS]", 2]},
  "truncation": {"max_length": 16, "strategy": "LongestFirst", "direction": "Left", "stride": 0},
  "padding": {"strategy": {"Fixed": 8}, "direction": "Left", "pad_to_multiple_of": 3, "pad_id": 0,
              "pad_type_id": 0, "pad_token": "[PAD]"}
})";

// Covers what the first definition leaves out: chained normalizers and pre-tokenizers, an empty
// continuation prefix, and a template. The template puts ids 3 and 4 before the text and 5 after
// it, so three of the five places in max_length are taken by special tokens.
constexpr std::string_view kSequenceDefinition = R"({
  "added_tokens": [{"id": 9, "content": "<x>", "special": false, "normalized": true, "lstrip": true}],
  "normalizer": {"type": "Sequence", "normalizers": [
    {"type": "NFKC"}, {"type": "Replace", "pattern": {"String": "ß"}, "content": "ss"}, {"type": "NFD"},
    {"type": "StripAccents"}, {"type": "Lowercase"}, {"type": "Strip", "strip_left": true, "strip_right": true}]},
  "pre_tokenizer": {"type": "Sequence", "pretokenizers": [
    {"type": "WhitespaceSplit"}, {"type": "Punctuation", "behavior": "MergedWithNext"},
    {"type": "Digits", "individual_digits": false}, {"type": "Whitespace"}]},
  "model": {"type": "WordPiece", "unk_token": "?", "continuing_subword_prefix": "",
            "vocab": {"?": 0, "a": 1, "s": 2, "1": 3, "12": 4, ".": 5, ".a": 6, "<": 7, "x": 8, "<x>": 9}},
  "post_processor": {"type": "TemplateProcessing",
    "single": [{"SpecialToken": {"id": "<s>", "type_id": 0}}, {"Sequence": {"id": "A", "type_id": 1}},
               {"SpecialToken": {"id": "</s>", "type_id": 1}}],
    "pair": [],
    "special_tokens": {"<s>": {"id": "<s>", "ids": [3, 4], "tokens": ["<", "s>"]},
                       "</s>": {"id": "</s>", "ids": [5], "tokens": ["</s>"]}}},
  "truncation": {"max_length": 5, "strategy": "OnlyFirst", "direction": "Right", "stride": 0},
  "padding": {"strategy": "BatchLongest", "direction": "Right", "pad_to_multiple_of": 4, "pad_id": 7,
              "pad_type_id": 2, "pad_token": "<pad>"}
})";

// Aborts when a definition does not load, so a broken definition stops the run at once instead of
// leaving nothing tested. The tokenizer is never deleted, which keeps the returned reference valid
// until the process ends.
const quillfen::tokenizer::Tokenizer& load(std::string_view definition) {
    auto tokenizer = quillfen::tokenizer::Tokenizer::from_json(definition);
    if (!tokenizer) std::abort();
    return *new quillfen::tokenizer::Tokenizer(std::move(*tokenizer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Function-local statics are built on the first call only, so later inputs do not pay for
    // parsing the definitions again.
    static const auto& bert = load(kBertDefinition);
    static const auto& sequence = load(kSequenceDefinition);
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap around.
    if (size == 0) return 0;
    // Bit 0 picks the tokenizer and bit 1 becomes encode's flag: a first byte of 3 means the
    // sequence tokenizer with true.
    const auto& tokenizer = data[0] & 1 ? sequence : bert;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)tokenizer.encode(text, data[0] & 2);
    // The cut is made at a byte, not a character: "中" is 3 bytes, so its half is 1 byte, a broken
    // UTF-8 sequence. The unequal lengths also matter to BatchLongest padding.
    const std::vector<std::string> batch{text, text.substr(0, text.size() / 2)};
    (void)tokenizer.encode_batch(batch, true);
    return 0;
}
