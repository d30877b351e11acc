// The tokenizer functions of the native API: loading by path, the cut or
// padding to the maximum length, and their error texts.

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

using Ids = std::vector<uint32_t>;

// Fills up with 0, which serves both lists: it is the padding id the tests expect and the mask
// value of a padded place.
Ids padded(Ids values, std::size_t length) {
    values.resize(length, 0);
    return values;
}

TEST(TokenizerApi, TokenizeTextBringsIdsAndMaskToTheMaximumLength) {
    const std::string path = fixture_path("bert_uncased.json");
    struct Case {
        std::optional<uint64_t> max_length;
        Ids ids;
        Ids mask;
    };
    // Without a maximum the length is 128. "Hello, World!" has four ids, so 6 adds two zeros, 2
    // keeps the first two, and 0 leaves both lists empty while the token strings stay.
    const Case cases[] = {
        {std::nullopt, padded({5, 6, 7, 8}, 128), padded({1, 1, 1, 1}, 128)},
        {6, {5, 6, 7, 8, 0, 0}, {1, 1, 1, 1, 0, 0}},
        {2, {5, 6}, {1, 1}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        // The 128 only labels the trace; the call below still gets the empty optional.
        SCOPED_TRACE(c.max_length.value_or(128));
        auto result = api::tokenize_text("Hello, World!", path, c.max_length);
        ASSERT_TRUE(result.ok()) << result.error().to_text();
        // Token strings are never cut or padded, and carry no special tokens.
        EXPECT_EQ(as_strings(result->tokens), (std::vector<std::string>{"hello", ",", "world", "!"}));
        EXPECT_EQ(result->ids, c.ids);
        EXPECT_EQ(result->attention_mask, c.mask);
    }
}

// The fixture's own padding brings two tokens to 8, strings included. The length rule then
// lengthens only ids and mask to 10, which is why there are 8 strings and 10 ids.
TEST(TokenizerApi, DefinitionPaddingAppliesBeforeTheLengthRule) {
    auto result = api::tokenize_text("a b", fixture_path("bert_cased.json"), 10);
    ASSERT_TRUE(result.ok()) << result.error().to_text();
    EXPECT_EQ(as_strings(result->tokens), (std::vector<std::string>{"a", "b", "[PAD]", "[PAD]", "[PAD]", "[PAD]", "[PAD]", "[PAD]"}));
    EXPECT_EQ(result->ids, (Ids{1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(result->attention_mask, (Ids{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TokenizerApi, BatchTokenizeKeepsInputOrder) {
    auto results = api::batch_tokenize({"Hello", "", "中文"}, fixture_path("bert_uncased.json"), 3);
    ASSERT_TRUE(results.ok()) << results.error().to_text();
    ASSERT_EQ(results->size(), 3u);
    // Each text is brought to 3 on its own. The empty one has no tokens but still gets a
    // full-length mask of zeros, and "中文" gives one id per ideograph before its padding.
    EXPECT_EQ((*results)[0].ids, (Ids{5, 0, 0}));
    EXPECT_TRUE((*results)[1].tokens.empty());
    EXPECT_EQ((*results)[1].attention_mask, (Ids{0, 0, 0}));
    EXPECT_EQ((*results)[2].ids, (Ids{11, 12, 0}));

    // An empty batch succeeds when the definition loads; with a missing file it fails, as the last
    // test checks.
    auto none = api::batch_tokenize({}, fixture_path("bert_uncased.json"), std::nullopt);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
}

TEST(TokenizerApi, InitTokenizerChecksTheDefinition) {
    const std::string path = fixture_path("bert_uncased.json");
    auto loaded = api::init_tokenizer(path);
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_text();
    EXPECT_EQ(*loaded, "Tokenizer initialized from " + path);

    // A missing file has its own wording here, unlike tokenize_text, which reports that it cannot
    // open the file.
    const std::string missing = fixture_path("missing.json");
    auto not_found = api::init_tokenizer(missing);
    ASSERT_FALSE(not_found.ok());
    EXPECT_EQ(not_found.error().to_text(), "Tokenizer file not found at: " + missing);

    // A directory exists, so it gets as far as loading.
    auto directory = api::init_tokenizer(fixture_path(""));
    ASSERT_FALSE(directory.ok());
    // rfind with start 0 answers 0 only when the text begins with the prefix; the rest of the
    // message is left open.
    EXPECT_EQ(directory.error().to_text().rfind("Failed to load tokenizer: ", 0), 0u);
}

TEST(TokenizerApi, AKeptDefinitionIsLoadedAgainWhenItsFileChanges) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char directory[] = "/tmp/tokenizer-definition-XXXXXX";
    ASSERT_NE(::mkdtemp(directory), nullptr);
    const std::string path = std::string(directory) + "/tokenizer.json";
    const auto write = [](const std::string& target, const std::string& fixture) {
        // The temporary stream closes with the statement, so the next call reads a finished file.
        std::ofstream(target, std::ios::trunc) << fixture_json(fixture).dump(1);
    };
    const auto ids = [&] {
        auto result = api::tokenize_text("Hello", path, 3);
        // A failure turns into an empty list, so the first result is asserted not to be empty;
        // otherwise two failures would compare as equal.
        return result ? result->ids : Ids{};
    };

    write(path, "bert_uncased.json");
    const Ids uncased = ids();
    ASSERT_FALSE(uncased.empty());
    EXPECT_EQ(ids(), uncased);

    // A rename puts a different file at the path, while the later rewrite changes the contents of
    // the file already there. Both kinds of change must be noticed by the next call.
    write(path + ".new", "bert_cased.json");  // replaced by a rename
    std::filesystem::rename(path + ".new", path);
    const Ids cased = ids();
    EXPECT_NE(cased, uncased);
    write(path, "bert_uncased.json");  // rewritten in place
    EXPECT_EQ(ids(), uncased);

    // Once the file is gone the call must fail and not answer from the definition it loaded
    // before.
    std::filesystem::remove(path);
    auto missing = api::tokenize_text("Hello", path, 3);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().to_text().rfind("Failed to load tokenizer: ", 0), 0u);
    std::filesystem::remove_all(directory);
}

TEST(TokenizerApi, FailuresCarryTheirReasonWithoutCauses) {
    const std::string missing = fixture_path("missing.json");
    const std::string valid = fixture_path("bert_uncased.json");
    struct Case {
        const char* label;
        Error error;
        std::string expected;
    };
    // The empty batch shows that the definition is loaded even when there is no text to tokenize.
    // The byte 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that does not
    // follow; one such text fails the whole batch.
    const Case cases[] = {
        {"missing file", api::tokenize_text("x", missing, std::nullopt).error(),
         "Failed to load tokenizer: cannot open " + missing + ": No such file or directory"},
        {"missing file, empty batch", api::batch_tokenize({}, missing, std::nullopt).error(),
         "Failed to load tokenizer: cannot open " + missing + ": No such file or directory"},
        {"not a definition", api::tokenize_text("x", fixture_path("../golden_test.cpp"), 4).error(),
         "Failed to load tokenizer: invalid JSON"},
        {"text not UTF-8", api::tokenize_text("\xff", valid, 4).error(),
         "Failed to tokenize text: the text is not valid UTF-8"},
        {"second text not UTF-8", api::batch_tokenize({"fine", "\xc3"}, valid, 4).error(),
         "Failed to tokenize text: the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A chain of one means that the reason stands in a single message with no causes attached.
        EXPECT_EQ(c.error.chain().size(), 1u);
        // Only the start is compared, so further detail may follow the expected text.
        EXPECT_EQ(c.error.to_text().substr(0, c.expected.size()), c.expected);
    }
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
