// Definitions small enough to pass every format check that would still make
// one encoding take gigabytes: each is refused, at load or at encode, with its
// reason and without the allocation.

#include <gtest/gtest.h>

#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

using nlohmann::json;

// `steps` replacements of "a" by 100 "a"s: the text grows 100-fold per step.
json exploding_replacements(int steps) {
    json chain = json::array();
    for (int step = 0; step < steps; ++step)
        chain.push_back({{"type", "Replace"}, {"pattern", {{"String", "a"}}}, {"content", std::string(100, 'a')}});
    // The steps run in order, each on the output of the one before, so a single "a" becomes 100 to
    // the power of the step count.
    return {{"type", "Sequence"}, {"normalizers", chain}};
}

TEST(TokenizerHostileDefinitions, ChainedReplacementsStopAtTheGrowthLimit) {
    json definition = fixture_json("bert_uncased.json");
    // Five steps would make 10,000,000,000 bytes out of one "a". The definition itself still has
    // to load, since load_tokenizer throws otherwise; the refusal is expected from the encoding.
    definition["normalizer"] = exploding_replacements(5);
    const Tokenizer tokenizer = load_tokenizer(definition);
    expect_encode_error(tokenizer, "a", "the normalized text would grow past");
    // Text the replacements leave alone encodes as before.
    EXPECT_EQ(ids_of(tokenizer, "hello"), (std::vector<uint32_t>{5}));

    // Two steps stay within the limit and give the 10,000 "a"s they mean.
    definition["normalizer"] = exploding_replacements(2);
    // The 10,000 letters form one word far beyond this fixture's word limit of ten characters, so
    // the result is a single unknown token. A success here shows that the growth limit does not
    // refuse moderate expansion.
    auto encoding = load_tokenizer(definition).encode("a", false);
    ASSERT_TRUE(encoding.ok()) << encoding.error().message();
    EXPECT_EQ(as_strings(encoding->tokens), std::vector<std::string>{"[UNK]"});
}

TEST(TokenizerHostileDefinitions, NormalizedAddedTokenThatExplodesFailsToLoad) {
    json definition = fixture_json("bert_uncased.json");
    definition["normalizer"] = exploding_replacements(5);
    definition["added_tokens"].push_back(
        {{"id", 36}, {"content", "aa"}, {"special", false}, {"normalized", true}});
    // A token marked as normalized is matched against normalized text, so its content goes through
    // the normalizer while loading. The growth limit is therefore met here, before there is any
    // text to encode.
    auto tokenizer = Tokenizer::from_json(definition.dump());
    ASSERT_FALSE(tokenizer.ok());
    // rfind with position 0 tests for a prefix: the message has to start with the token's name, so
    // that the reader knows which entry of the definition is at fault.
    EXPECT_EQ(tokenizer.error().message().rfind("added token \"aa\": the normalized text would grow past", 0), 0u)
        << tokenizer.error().message();
}

TEST(TokenizerHostileDefinitions, OutsizedPaddingAndTemplatesFailToLoad) {
    json many_ids = json::array();
    json many_tokens = json::array();
    // Both lists grow together because a special token whose ids and strings differ in number is
    // refused for that reason instead.
    for (int k = 0; k < 1000; ++k) {
        many_ids.push_back(2);
        many_tokens.push_back("[CLS]");
    }
    json many_pieces = json::array();
    // A hundred uses of a token that stands for 1000 ids make 100,000 tokens, and at five bytes
    // for each "[CLS]" 500,000 bytes, the figures expected in the message.
    for (int k = 0; k < 100; ++k) many_pieces.push_back({{"SpecialToken", {{"id", "[MANY]"}, {"type_id", 0}}}});
    json many_sequences = json::array();
    // Nine is one more than the eight repetitions a template may hold.
    for (int k = 0; k < 9; ++k) many_sequences.push_back({{"Sequence", {{"id", "A"}, {"type_id", 0}}}});

    struct Case {
        const char* label;
        const char* pointer;
        json value;
        const char* reason;
    };
    // The fixed length 1 << 17 is 131072, exactly the limit, so it is the rounding that fails: the
    // next multiple of 131071 is 262142. A check made only before rounding would let this
    // definition through.
    const Case cases[] = {
        {"fixed length rounded up past the limit", "/padding",
         {{"strategy", {{"Fixed", 1 << 17}}}, {"pad_to_multiple_of", (1 << 17) - 1}},
         "rounded up to a multiple of 131071 is more than 131072"},
        {"pad token of a kilobyte", "/padding",
         {{"strategy", "BatchLongest"}, {"pad_token", std::string(1024, 'p')}}, "\"pad_token\" is longer than 64"},
        {"special token repeated a hundred times", "/post_processor/single", many_pieces,
         "adds 100000 special tokens of 500000 bytes"},
        {"sequence held nine times", "/post_processor/single", many_sequences,
         "holds the sequence 9 times, more than 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        json definition = fixture_json("bert_uncased.json");
        // [MANY] is declared for each case although one template uses it; without the declaration
        // that template would be refused as naming an unknown token, before its size mattered.
        definition["post_processor"]["special_tokens"]["[MANY]"] = {
            {"id", "[MANY]"}, {"ids", many_ids}, {"tokens", many_tokens}};
        definition[json::json_pointer(c.pointer)] = c.value;
        auto tokenizer = Tokenizer::from_json(definition.dump());
        ASSERT_FALSE(tokenizer.ok());
        // A refusal alone is not enough: the reason must match, or a case could pass because of
        // some other fault in the edited definition.
        EXPECT_NE(tokenizer.error().message().find(c.reason), std::string::npos) << tokenizer.error().message();
    }
}

TEST(TokenizerHostileDefinitions, TemplateHoldingTheSequenceTwiceRepeatsItsTokenStrings) {
    json definition = fixture_json("bert_uncased.json");
    definition["post_processor"]["single"] = {{{"Sequence", {{"id", "A"}, {"type_id", 0}}}},
                                              {{"SpecialToken", {{"id", "[SEP]"}, {"type_id", 0}}}},
                                              {{"Sequence", {{"id", "A"}, {"type_id", 1}}}}};
    auto encoding = load_tokenizer(definition).encode("hello world", true);
    ASSERT_TRUE(encoding.ok()) << encoding.error().message();
    // The new template has no [CLS], so the two words 5 and 7 stand on both sides of the separator
    // 3.
    EXPECT_EQ(encoding->ids, (std::vector<uint32_t>{5, 7, 3, 5, 7}));
    // The strings must be repeated along with the ids, so that both lists stay the same length and
    // match position by position.
    EXPECT_EQ(as_strings(encoding->tokens), (std::vector<std::string>{"hello", "world", "[SEP]", "hello", "world"}));
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
