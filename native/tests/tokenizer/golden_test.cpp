// Golden encodings of small hand-made definitions: the cases where a
// tokenizer most often goes wrong in practice.

#include <gtest/gtest.h>

#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

// Checks exact token ids, and in places token strings, masks and type ids, against four fixture
// definitions. Three tests hand a table of label, text and expected ids to one shared helper,
// which encodes each text without the template's special tokens. The other two call the tokenizer
// directly as well, because they also look at template tokens, truncation and padding. The
// expected numbers are ids from the fixtures' vocabularies, so renumbering a fixture means
// changing the tables here too.
struct Golden {
    const char* label;
    // Held as std::string rather than a C string so that a text can contain a NUL: the "NUL
    // removed" case passes the length 10 explicitly, or the text would end after "zero".
    std::string text;
    std::vector<uint32_t> ids;
};

void expect_goldens(const Tokenizer& tokenizer, const std::vector<Golden>& cases) {
    for (const Golden& golden : cases) {
        // The label goes into the failure message, and EXPECT_EQ lets the loop go on, so one run
        // reports each mismatching case by name.
        SCOPED_TRACE(golden.label);
        EXPECT_EQ(ids_of(tokenizer, golden.text), golden.ids);
    }
}

TEST(TokenizerGolden, UncasedBertDefinition) {
    const Tokenizer tokenizer = load_fixture("bert_uncased.json");
    // Several cases explain each other. "ab" is id 35, so "abb" gives 35 plus 20 for the remaining
    // "b", while "abc" has no piece for its "c" and collapses to the unknown id 1 instead of
    // keeping 35. Ten "x" give 27 and nine times 28; an eleventh passes the word limit and leaves
    // a single 1. "unbelievable" has twelve characters, so it is unknown before any piece is
    // tried.
    expect_goldens(tokenizer, {
        {"lowercase and punctuation", "Hello, World!", {5, 6, 7, 8}},
        {"accents stripped with lowercasing", "Café NAÏVE", {9, 10}},
        {"decomposed accents", "Cafe\u0301", {9}},
        {"CJK ideographs become words", "hello中文world", {5, 11, 12, 7}},
        {"hiragana is not split", "のの", {32, 33}},
        {"punctuation outside ASCII", "¿«hello»—world“x”", {13, 14, 5, 15, 21, 7, 25, 27, 26}},
        {"ASCII symbols count as punctuation", "ab$ab", {35, 34, 35}},
        {"other symbols do not", "a€", {1}},
        {"zero-width space removed", "zero\u200Bwidth", {22, 23}},
        {"soft hyphen removed", "un\u00ADable", {16, 18}},
        {"controls removed, white space kept", "hello\x07\tworld\u00A0!\uFFFD", {5, 7, 8}},
        {"NUL removed", std::string("zero\0width", 10), {22, 23}},
        {"greedy longest match", "abb", {35, 20}},
        {"unknown piece makes the whole word unknown", "abc", {1}},
        {"word at the length limit", "xxxxxxxxxx", {27, 28, 28, 28, 28, 28, 28, 28, 28, 28}},
        {"word over the length limit", "xxxxxxxxxxx", {1}},
        {"limit applies to whole words, before cutting", "unbelievable", {1}},
        {"literal special token in the text", "hello [CLS] world", {5, 2, 7}},
        {"special token glued to words", "x[MASK]x", {27, 4, 27}},
        {"special tokens match the raw text only", "[cls]", {30, 29, 31}},
        {"dotted capital I lowercases through its accent", "İ", {24}},
        {"empty text", "", {}},
        {"white space only", "  \t\n\r ", {}},
    });
}

TEST(TokenizerGolden, SpecialTokensAndTokenStrings) {
    const Tokenizer tokenizer = load_fixture("bert_uncased.json");
    auto encoding = tokenizer.encode("Unable [MASK]", true);
    ASSERT_TRUE(encoding.ok()) << encoding.error().message();
    // "Unable" is lowercased and cut into 16 and 18, [MASK] is matched in the text as 4, and the
    // template puts 2 in front and 3 behind.
    EXPECT_EQ(encoding->ids, (std::vector<uint32_t>{2, 16, 18, 4, 3}));
    EXPECT_EQ(as_strings(encoding->tokens), (std::vector<std::string>{"[CLS]", "un", "##able", "[MASK]", "[SEP]"}));
    EXPECT_EQ(encoding->attention_mask, (std::vector<uint32_t>(5, 1)));
    EXPECT_EQ(encoding->type_ids, (std::vector<uint32_t>(5, 0)));

    // The template applies even when the text yields no tokens, so an empty text still gives [CLS]
    // and [SEP].
    EXPECT_EQ(ids_of(tokenizer, "", true), (std::vector<uint32_t>{2, 3}));
}

TEST(TokenizerGolden, CasedBertDefinitionTruncatesAndPads) {
    const Tokenizer tokenizer = load_fixture("bert_cased.json");

    auto with_special = tokenizer.encode("a b c d e f g", true);
    ASSERT_TRUE(with_special.ok()) << with_special.error().message();
    // The cut leaves six tokens and counts the two template tokens among them, so only four of the
    // seven words stay. Padding then fills up to eight with id 0 and mask 0.
    EXPECT_EQ(with_special->ids, (std::vector<uint32_t>{101, 1, 2, 3, 4, 102, 0, 0}));
    EXPECT_EQ(with_special->attention_mask, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(as_strings(with_special->tokens),
              (std::vector<std::string>{"[CLS]", "a", "b", "c", "d", "[SEP]", "[PAD]", "[PAD]"}));

    auto without_special = tokenizer.encode("a b c d e f g", false);
    ASSERT_TRUE(without_special.ok());
    // With no template tokens to make room for, six words survive the same cut, and the padding is
    // again two.
    EXPECT_EQ(without_special->ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 0, 0}));
    EXPECT_EQ(without_special->attention_mask, (std::vector<uint32_t>{1, 1, 1, 1, 1, 1, 0, 0}));

    // One word and two template tokens make three, so five pads follow; the empty text below gets
    // six.
    EXPECT_EQ(ids_of(tokenizer, "Café", true), (std::vector<uint32_t>{101, 8, 102, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ids_of(tokenizer, "", true), (std::vector<uint32_t>{101, 102, 0, 0, 0, 0, 0, 0}));
    // The word limit counts characters: six two-byte characters still fit.
    EXPECT_EQ(ids_of(tokenizer, "éééééé"), (std::vector<uint32_t>{9, 10, 10, 10, 10, 10, 0, 0}));
    // Seven characters exceed the limit of six, and the whole word becomes one unknown token, id
    // 100 in this fixture, followed by seven pads.
    EXPECT_EQ(ids_of(tokenizer, "ééééééé"), (std::vector<uint32_t>{100, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TokenizerGolden, AddedTokenFlags) {
    const Tokenizer tokenizer = load_fixture("added_token_flags.json");
    // Spaces are not dropped here, which is why the flags show in the ids: before <n> the word is
    // "hello " with its space, which is not in the vocabulary and gives 0, while <l> takes that
    // space and leaves "hello" as 1.
    expect_goldens(tokenizer, {
        {"lstrip swallows the space before", "hello <l>", {1, 5}},
        {"without lstrip the space stays in the word", "hello <n>", {0, 7}},
        {"rstrip swallows the space after", "<r> world", {6, 2}},
        {"without rstrip the space stays in the word", "<n> world", {7, 0}},
        {"space already swallowed is not taken twice", "<r> <l>", {6, 5}},
        {"tokens next to each other", "hello<l><r>world", {1, 5, 6, 2}},
        {"single word alone", "sw", {8}},
        {"single word inside a word is ignored", "swim", {3}},
        {"underscore counts as a word character", "sw_", {0}},
        {"punctuation ends a single word", "sw,", {8, 0}},
        {"normalized token matches the normalised text", "YES!", {9}},
        {"plain vocabulary still works", "yes", {4}},
    });
    // The token string is the text that matched, as the token saw it.
    auto stripped = tokenizer.encode("hello <l>", false);
    ASSERT_TRUE(stripped.ok());
    // The space taken by lstrip belongs to the token string, so " <l>" is expected with it.
    EXPECT_EQ(as_strings(stripped->tokens), (std::vector<std::string>{"hello", " <l>"}));
    auto normalized = tokenizer.encode("YES!", false);
    ASSERT_TRUE(normalized.ok());
    // This token is matched after normalization, so its string is the lowercased text and not the
    // "YES!" that was passed in.
    EXPECT_EQ(as_strings(normalized->tokens), (std::vector<std::string>{"yes!"}));
}

TEST(TokenizerGolden, NormalizerAndPreTokenizerSequences) {
    const Tokenizer tokenizer = load_fixture("component_sequence.json");
    // In the last two cases 7 stands for "123", so "1233" is 7 followed by 9 for the remaining
    // "3": the longest piece is taken first and the rest continues the word.
    expect_goldens(tokenizer, {
        {"NFKC folds ligatures", "ﬁ", {1}},
        {"NFKC folds full-width letters", "Ａ", {2}},
        {"replace then split off punctuation", "don’t", {3, 4, 5}},
        {"strip, then digits split from letters", "  abc123  ", {6, 7}},
        {"digit run uses the longest match", "1233", {7, 9}},
    });
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
