// Definitions that must not load, each with a reason that points at the fault.

#include <gtest/gtest.h>

#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

// Feeds broken definitions to the tokenizer and checks that each is refused with a message naming
// the cause. Whole malformed documents are passed as text, while unusable components are made by
// changing one spot of a working fixture, so that the change is the only fault. Further tests
// cover paths that cannot be read, definitions that load but fail on certain texts, and texts with
// invalid UTF-8. Messages are matched by a fragment, so the wording around it may change but the
// fragment itself may not.
void expect_load_error(const std::string& text, const std::string& reason) {
    auto tokenizer = Tokenizer::from_json(text);
    ASSERT_FALSE(tokenizer.ok());
    EXPECT_NE(tokenizer.error().message().find(reason), std::string::npos) << tokenizer.error().message();
}

TEST(TokenizerLoadErrors, MalformedDocuments) {
    // Starting from a working definition makes the truncated case fail for the missing half alone.
    const std::string valid = fixture_json("bert_uncased.json").dump();
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    // The 100,000 open brackets are closed again, so that text is well-formed JSON and only the
    // depth check can refuse it. In the duplicate-key case both values are null, and the message
    // must still name the repeated key rather than the unusable model.
    const Case cases[] = {
        {"empty file", "", "invalid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "invalid JSON"},
        {"not UTF-8", "{\"model\": \"\xff\xfe\"}", "not valid UTF-8"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nests deeper"},
        {"key given twice", "{\"model\": null, \"model\": null}", "duplicate key \"model\""},
        {"not an object", "[1, 2, 3]", "must be a JSON object"},
        {"huge number", "{\"model\": 1e99999}", "invalid JSON"},
        {"no model", "{\"normalizer\": null}", "no \"model\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expect_load_error(c.text, c.reason);
    }
}

TEST(TokenizerLoadErrors, UnusableComponents) {
    struct Case {
        const char* label;
        // A JSON pointer to the one value to replace; a number in it selects an array element, as
        // in "/post_processor/single/0".
        const char* pointer;
        nlohmann::json value;
        const char* reason;
    };
    // In the id cases "hello" normally has id 5. Moving it to 6 collides with the entry that
    // already has 6, and moving it to 36 leaves 5 unused. 18446744073709551615 is the largest
    // unsigned 64-bit value, so it must not wrap or be cut down to an id that looks valid.
    const Case cases[] = {
        {"other model type", "/model/type", "BPE", "unsupported model \"BPE\""},
        {"other normalizer", "/normalizer", {{"type", "Precompiled"}}, "unsupported normalizer \"Precompiled\""},
        {"unknown normalizer inside a sequence", "/normalizer",
         {{"type", "Sequence"}, {"normalizers", {{{"type", "NFD"}}, {{"type", "Nmt"}}}}},
         "unsupported normalizer \"Nmt\""},
        {"other pre-tokenizer", "/pre_tokenizer", {{"type", "ByteLevel"}}, "unsupported pre_tokenizer \"ByteLevel\""},
        {"other post-processor", "/post_processor", {{"type", "RobertaProcessing"}},
         "unsupported post_processor \"RobertaProcessing\""},
        {"regex replacement", "/normalizer",
         {{"type", "Replace"}, {"pattern", {{"Regex", "\\s+"}}}, {"content", " "}}, "regular-expression"},
        {"component without type", "/pre_tokenizer", nlohmann::json::object(), "pre_tokenizer field \"type\""},
        {"wrong flag type", "/normalizer/lowercase", "yes", "\"lowercase\" must be true or false"},
        {"vocabulary as a list", "/model/vocab", {1, 2}, "\"vocab\" must be an object"},
        {"id of the wrong type", "/model/vocab/hello", "5", "must be a non-negative integer"},
        {"negative id", "/model/vocab/hello", -5, "must be a non-negative integer"},
        {"duplicate id", "/model/vocab/hello", 6, "id 6 is given to both"},
        {"missing id", "/model/vocab/hello", 36, "without gaps"},
        {"huge id", "/model/vocab/hello", 18446744073709551615u, "without gaps"},
        {"fractional id", "/model/vocab/hello", 5.5, "must be a non-negative integer"},
        {"template with an undeclared token", "/post_processor/single/0/SpecialToken/id", "[BOS]",
         "\"[BOS]\" is not in special_tokens"},
        {"template with a second sequence", "/post_processor/single/1/Sequence/id", "B", "only use sequence A"},
        {"special token ids and strings differ", "/post_processor/special_tokens/[CLS]/ids", {2, 3},
         "has 2 ids but 1 tokens"},
        {"added token content missing", "/added_tokens/0", {{"id", 0}}, "\"content\" is missing"},
        {"huge padding", "/padding",
         {{"strategy", {{"Fixed", 1000000000000}}}, {"direction", "Right"}, {"pad_id", 0}}, "padding length is too large"},
        {"non-zero stride", "/truncation", {{"max_length", 8}, {"stride", 2}}, "stride"},
        {"unknown truncation direction", "/truncation", {{"max_length", 8}, {"direction", "Up"}}, "direction \"Up\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Parsed anew for each case so that the edits do not add up.
        nlohmann::json definition = fixture_json("bert_uncased.json");
        // Assigning through a pointer replaces the value there, or creates the member if the
        // fixture lacks it.
        definition[nlohmann::json::json_pointer(c.pointer)] = c.value;
        expect_load_error(definition.dump(), c.reason);
    }
}

TEST(TokenizerLoadErrors, FilesThatCannotBeRead) {
    auto missing = Tokenizer::from_file(fixture_path("no_such_file.json"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message().find("No such file or directory"), std::string::npos);

    // An empty name resolves to the fixtures directory itself. The error has to say so instead of
    // reporting an empty document as invalid JSON.
    auto directory = Tokenizer::from_file(fixture_path(""));
    ASSERT_FALSE(directory.ok());
    EXPECT_NE(directory.error().message().find("Is a directory"), std::string::npos) << directory.error().message();
}

// Definitions that load but cannot encode every text: the texts they can
// encode still work, the others fail with the reason.
TEST(TokenizerLoadErrors, EncodingFailsOnlyWhereTheDefinitionCannotEncode) {
    struct Case {
        const char* label;
        const char* fixture;
        const char* pointer;
        nlohmann::json value;
        std::string encodable;
        std::string failing;
        const char* reason;
    };
    // "hello" is in the vocabulary, so the absent <unk> is not needed until "qqq" comes. With
    // OnlySecond, "a b" and its two template tokens make four and fit in six, so nothing is cut;
    // seven words make nine, and there is no second sequence to shorten.
    const Case cases[] = {
        {"unknown word without an unknown token", "bert_uncased.json", "/model/unk_token", "<unk>", "hello", "qqq",
         "WordPiece error: Missing <unk> token from the vocabulary"},
        {"cut that needs a second sequence", "bert_cased.json", "/truncation/strategy", "OnlySecond", "a b",
         "a b c d e f g", "Second sequence not provided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json definition = fixture_json(c.fixture);
        definition[nlohmann::json::json_pointer(c.pointer)] = c.value;
        const Tokenizer tokenizer = load_tokenizer(definition);
        // Special tokens are requested here because expect_encode_error requests them too, so both
        // texts take the same route and differ only in content.
        EXPECT_TRUE(tokenizer.encode(c.encodable, true).ok());
        expect_encode_error(tokenizer, c.failing, c.reason);
    }
}

TEST(TokenizerLoadErrors, TextThatIsNotUtf8FailsCleanly) {
    const Tokenizer tokenizer = load_fixture("bert_uncased.json");
    // In order: a byte that cannot occur in UTF-8, a two-byte character without its second byte,
    // an encoded surrogate (U+D800), and an overlong form of "/". The last two look well-formed to
    // a decoder that checks only lead and continuation bytes.
    for (const std::string text : {"\xff", "ab\xc3", "\xed\xa0\x80", "\xc0\xaf"})
        expect_encode_error(tokenizer, text, "the text is not valid UTF-8");
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
