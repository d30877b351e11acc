// Options of the individual components, each varied on a base definition.

#include <gtest/gtest.h>

#include "embedding/tokenizer/pre_tokenizers.hpp"
#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

using Ids = std::vector<uint32_t>;

// Runs one pre-tokenizer over a text that starts as a single word. A definition that does not load
// throws, which GoogleTest reports as a failure of the calling test.
std::vector<std::string> split_words(const nlohmann::json& definition, std::string_view text) {
    auto pre_tokenizer = load_pre_tokenizer(definition);
    if (!pre_tokenizer) throw std::runtime_error(pre_tokenizer.error().message());
    std::vector<std::string_view> words{text};
    (*pre_tokenizer)->split(words);
    // The words are views, so they are copied into strings before they leave the function.
    return {words.begin(), words.end()};
}

TEST(TokenizerComponents, PunctuationBehaviors) {
    struct Case {
        const char* behavior;
        std::vector<std::string> words;
    };
    // The text has two adjacent hyphens to tell the behaviours apart. Merging with the previous
    // word joins the first hyphen to "a" but leaves the second alone, since it follows
    // punctuation; merging with the next is the mirror image. Contiguous keeps the run "--" as one
    // word.
    const Case cases[] = {
        {"Removed", {"a", "b"}},
        {"Isolated", {"a", "-", "-", "b", "!"}},
        {"MergedWithPrevious", {"a-", "-", "b!"}},
        {"MergedWithNext", {"a", "-", "-b", "!"}},
        {"Contiguous", {"a", "--", "b", "!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behavior);
        EXPECT_EQ(split_words({{"type", "Punctuation"}, {"behavior", c.behavior}}, "a--b!"), c.words);
    }
}

TEST(TokenizerComponents, SplittingPreTokenizers) {
    // Every numeric character counts, not only ASCII digits.
    EXPECT_EQ(split_words({{"type", "Digits"}, {"individual_digits", false}}, "ab123c4²½x٣"),
              (std::vector<std::string>{"ab", "123", "c", "4²½", "x", "٣"}));
    // With individual digits the run 123 falls into three words, and the superscript counts as a
    // digit too.
    EXPECT_EQ(split_words({{"type", "Digits"}, {"individual_digits", true}}, "ab123c²"),
              (std::vector<std::string>{"ab", "1", "2", "3", "c", "²"}));
    // Runs of word characters and runs of other marks become separate words. The underscore and
    // the combining accent belong to a word, and the ideographic space U+3000 separates.
    EXPECT_EQ(split_words({{"type", "Whitespace"}}, "hello,world!! 12_x é\u0301t\u3000«»"),
              (std::vector<std::string>{"hello", ",", "world", "!!", "12_x", "é\u0301t", "«»"}));
    // Only white space cuts here, so the comma stays inside its word, and space at either end
    // leaves no empty word.
    EXPECT_EQ(split_words({{"type", "WhitespaceSplit"}}, " a,b\u2003c\n"), (std::vector<std::string>{"a,b", "c"}));
    // The underscore is punctuation to this one, so "d_e" gives three words, whereas Whitespace
    // above keeps "12_x" whole.
    EXPECT_EQ(split_words({{"type", "BertPreTokenizer"}}, "a,b\u2003c«d_e"),
              (std::vector<std::string>{"a", ",", "b", "c", "«", "d", "_", "e"}));
}

TEST(TokenizerComponents, NormalizerVariants) {
    const nlohmann::json bert = fixture_json("bert_uncased.json")["normalizer"];
    // Works on a copy and overwrites only the named options, so the others keep the fixture's
    // values and the cases do not affect one another.
    auto bert_with = [&bert](const nlohmann::json& options) {
        nlohmann::json normalizer = bert;
        normalizer.update(options);
        return normalizer;
    };
    auto sequence = [](const nlohmann::json& steps) { return nlohmann::json{{"type", "Sequence"}, {"normalizers", steps}}; };
    struct Case {
        const char* label;
        nlohmann::json normalizer;
        std::string text;
        Ids ids;
    };
    // Id 1 is the result for words left in a form that finds no other match: "Café" gives 1 with
    // its accent kept and 9 once it is stripped. StripAccents alone removes combining marks only,
    // so the composed é needs NFD before it, while "e" followed by U+0301 does not.
    const Case cases[] = {
        {"accents kept when asked, even when lowercasing", bert_with({{"strip_accents", false}}), "Café", {1}},
        {"accents stripped without lowercasing", bert_with({{"strip_accents", true}, {"lowercase", false}}), "naïve",
         {10}},
        {"without stripping, dotted I keeps its dot", bert_with({{"strip_accents", false}}), "İ", {1}},
        {"CJK spacing off keeps ideographs in one word", bert_with({{"handle_chinese_chars", false}}), "中文", {1}},
        {"cleaning off keeps format characters", bert_with({{"clean_text", false}}), "zero\u200Bwidth", {1}},
        {"cleaning off still splits on tabs", bert_with({{"clean_text", false}}), "hello\tworld", {5, 7}},
        {"NFD, strip accents, lowercase",
         sequence({{{"type", "NFD"}}, {{"type", "StripAccents"}}, {{"type", "Lowercase"}}}), "Café NAÏVE", {9, 10}},
        {"strip accents alone leaves composed characters",
         sequence({{{"type", "StripAccents"}}, {{"type", "Lowercase"}}}), "Café", {1}},
        {"strip accents alone removes combining marks",
         sequence({{{"type", "StripAccents"}}, {{"type", "Lowercase"}}}), "Cafe\u0301", {9}},
        {"lowercase alone", sequence({{{"type", "Lowercase"}}}), "HELLO", {5}},
        {"replace every occurrence",
         sequence({{{"type", "Replace"}, {"pattern", {{"String", "o"}}}, {"content", "x"}}}), "oo", {27, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json definition = fixture_json("bert_uncased.json");
        // Only the normalizer changes; vocabulary and pre-tokenizer stay, so a different id comes
        // from normalization alone.
        definition["normalizer"] = c.normalizer;
        EXPECT_EQ(ids_of(load_tokenizer(definition), c.text), c.ids);
    }
}

TEST(TokenizerComponents, TruncationAndPaddingSettings) {
    struct Case {
        const char* label;
        nlohmann::json truncation;
        nlohmann::json padding;
        std::string text;
        Ids ids;
        Ids mask;
    };
    const nlohmann::json right_truncation = fixture_json("bert_cased.json")["truncation"];
    const nlohmann::json fixed_padding = fixture_json("bert_cased.json")["padding"];
    // The base is taken by value, so the shared settings stay as they are. The update replaces
    // whole top-level keys, so a new strategy takes the place of the old one entirely.
    auto with = [](nlohmann::json base, const nlohmann::json& changes) {
        base.update(changes);
        return base;
    };
    // The base truncation allows 6 ids including 101 and 102, which leaves four of the seven
    // letters: 1 to 4 when cut on the right, 4 to 7 on the left. The base padding fills up to 8.
    // Five ids with a multiple of 4 also grow to 8, and a maximum of 2 leaves room for the special
    // tokens only. A null switches a setting off.
    const Case cases[] = {
        {"truncate from the left", with(right_truncation, {{"direction", "Left"}}), nullptr, "a b c d e f g",
         {101, 4, 5, 6, 7, 102}, {1, 1, 1, 1, 1, 1}},
        {"pad on the left", right_truncation, with(fixed_padding, {{"direction", "Left"}}), "a b c d e f g",
         {0, 0, 101, 1, 2, 3, 4, 102}, {0, 0, 1, 1, 1, 1, 1, 1}},
        {"pad to a multiple of the longest", nullptr,
         with(fixed_padding, {{"strategy", "BatchLongest"}, {"pad_to_multiple_of", 4}}), "a b c",
         {101, 1, 2, 3, 102, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0}},
        {"pad id of the definition", nullptr, with(fixed_padding, {{"pad_id", 7}, {"strategy", {{"Fixed", 4}}}}),
         "a", {101, 1, 102, 7}, {1, 1, 1, 0}},
        {"padding never cuts", nullptr, with(fixed_padding, {{"strategy", {{"Fixed", 2}}}}), "a b",
         {101, 1, 2, 102}, {1, 1, 1, 1}},
        {"special tokens alone when they fill the length", with(right_truncation, {{"max_length", 2}}), nullptr,
         "a b", {101, 102}, {1, 1}},
        {"only-first strategy cuts the single sequence", with(right_truncation, {{"strategy", "OnlyFirst"}}),
         nullptr, "a b c d e f g", {101, 1, 2, 3, 4, 102}, {1, 1, 1, 1, 1, 1}},
        {"neither setting", nullptr, nullptr, "a b c d e f g", {101, 1, 2, 3, 4, 5, 6, 7, 102},
         {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json definition = fixture_json("bert_cased.json");
        // Both settings are overwritten in each case, so the fixture's own never slip in where a
        // case says null.
        definition["truncation"] = c.truncation;
        definition["padding"] = c.padding;
        auto encoding = load_tokenizer(definition).encode(c.text, true);
        ASSERT_TRUE(encoding.ok()) << encoding.error().message();
        EXPECT_EQ(encoding->ids, c.ids);
        EXPECT_EQ(encoding->attention_mask, c.mask);
        // The four lists run in parallel, so a cut or padding must change all of them alike.
        EXPECT_EQ(encoding->tokens.size(), c.ids.size());
        EXPECT_EQ(encoding->type_ids.size(), c.ids.size());
    }
}

TEST(TokenizerComponents, TokenStringsFollowACutOrPaddingOnTheLeft) {
    nlohmann::json cut = fixture_json("bert_cased.json");
    cut["truncation"]["direction"] = "Left";
    // Padding is off so that only the cut shows: the last four letters remain, and the special
    // tokens still enclose them.
    cut["padding"] = nullptr;
    auto kept = load_tokenizer(cut).encode("a b c d e f g", true);
    ASSERT_TRUE(kept.ok()) << kept.error().message();
    EXPECT_EQ(as_strings(kept->tokens), (std::vector<std::string>{"[CLS]", "d", "e", "f", "g", "[SEP]"}));

    // Here the cut stays on the right and only the padding moves: six tokens after the cut, then
    // two [PAD] in front to reach 8. Truncation therefore runs before padding.
    nlohmann::json padded = fixture_json("bert_cased.json");
    padded["padding"]["direction"] = "Left";
    auto grown = load_tokenizer(padded).encode("a b c d e f g", true);
    ASSERT_TRUE(grown.ok()) << grown.error().message();
    EXPECT_EQ(as_strings(grown->tokens),
              (std::vector<std::string>{"[PAD]", "[PAD]", "[CLS]", "a", "b", "c", "d", "[SEP]"}));
}

TEST(TokenizerComponents, BatchPadsToItsLongestEncoding) {
    nlohmann::json definition = fixture_json("bert_cased.json");
    definition["truncation"] = nullptr;
    definition["padding"]["strategy"] = "BatchLongest";
    // The longest text, "a b c", has 5 ids with its special tokens, so the others grow to 5. The
    // empty text still has its two special tokens, hence a mask of two ones and three zeros.
    const std::vector<std::string> texts{"a", "a b c", ""};
    auto batch = load_tokenizer(definition).encode_batch(texts, true);
    ASSERT_TRUE(batch.ok()) << batch.error().message();
    ASSERT_EQ(batch->size(), 3u);
    EXPECT_EQ((*batch)[0].ids, (Ids{101, 1, 102, 0, 0}));
    EXPECT_EQ((*batch)[1].ids, (Ids{101, 1, 2, 3, 102}));
    EXPECT_EQ((*batch)[2].attention_mask, (Ids{1, 1, 0, 0, 0}));
}

TEST(TokenizerComponents, TemplateTypeIdsAndMultiTokenSpecials) {
    nlohmann::json definition = fixture_json("bert_uncased.json");
    // The one special token stands for two ids, 2 and 4, and gives them type 2, while the text
    // gets type 1.
    definition["post_processor"] = nlohmann::json::parse(R"({
      "type": "TemplateProcessing",
      "single": [{"SpecialToken": {"id": "<s>", "type_id": 2}}, {"Sequence": {"id": "A", "type_id": 1}}],
      "pair": [],
      "special_tokens": {"<s>": {"id": "<s>", "ids": [2, 4], "tokens": ["[CLS]", "[MASK]"]}}
    })");
    // Both ids of the special token count towards the maximum, so 3 - 2 = 1 id of the text
    // remains: "hello" as 5.
    definition["truncation"] = {{"max_length", 3}, {"strategy", "LongestFirst"}, {"direction", "Right"}, {"stride", 0}};
    const Tokenizer tokenizer = load_tokenizer(definition);
    auto encoding = tokenizer.encode("hello world !", true);
    ASSERT_TRUE(encoding.ok()) << encoding.error().message();
    EXPECT_EQ(encoding->ids, (Ids{2, 4, 5}));
    EXPECT_EQ(encoding->type_ids, (Ids{2, 2, 1}));
    // Without special tokens all three ids of the text fit. They keep type 1, so the template's
    // type for the sequence applies even then.
    auto plain = tokenizer.encode("hello world !", false);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->ids, (Ids{5, 7, 8}));
    EXPECT_EQ(plain->type_ids, (Ids{1, 1, 1}));
}

TEST(TokenizerComponents, AddedTokenIdsFollowTheVocabulary) {
    nlohmann::json definition = fixture_json("added_token_flags.json");
    // Ids in the list are informative: a token of the vocabulary keeps its
    // vocabulary id, new ones are numbered after the vocabulary in order.
    for (auto& token : definition["added_tokens"]) token["id"] = 999;
    // None of the six expected ids is 999, so the overwritten values had no effect; [UNK], second
    // in the text, comes out as 0.
    EXPECT_EQ(ids_of(load_tokenizer(definition), "YES![UNK]<l><r><n>sw"), (Ids{9, 0, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
