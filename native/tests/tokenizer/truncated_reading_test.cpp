// A long text is encoded in pieces, and one cut by the definition's truncation
// on the right is read only as far as the cut; the tokens must be exactly
// those of the whole text (cut).

#include <gtest/gtest.h>

#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

// Compares encodings that may stop early or work in pieces with references built another way.
// Helpers rewrite a fixture's truncation, build long texts, and cut or join encodings. One test
// cuts the encoding of the whole text afterwards and expects the same result from a tokenizer with
// that limit; another joins copies of a short unit's encoding. The last two check the room left
// for special tokens and use an invalid byte to show how far a text is read.
nlohmann::json with_truncation(nlohmann::json definition, std::optional<std::size_t> max_length) {
    // Padding is switched off because pad tokens would hide where the text's own tokens end and
    // make the encodings incomparable.
    definition["padding"] = nullptr;
    // Without a limit the setting becomes null, which gives the uncut tokenizer that serves as
    // reference.
    definition["truncation"] = max_length ? nlohmann::json{{"direction", "Right"},
                                                           {"max_length", *max_length},
                                                           {"strategy", "LongestFirst"},
                                                           {"stride", 0}}
                                          : nlohmann::json(nullptr);
    return definition;
}

// Appends whole copies, so the result can be longer than asked: 48-byte pieces for 40000 bytes
// make 834 copies, 40032 bytes. The piece must not be empty, or the loop would not end.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

Encoding encoded(const Tokenizer& tokenizer, const std::string& text, bool special) {
    auto encoding = tokenizer.encode(text, special);
    if (!encoding) throw std::runtime_error("encoding failed: " + encoding.error().message());
    return std::move(*encoding);
}

// Takes its argument by value because truncate changes it; the caller's full encoding stays usable
// for the next limit.
Encoding first(Encoding encoding, std::size_t count) {
    encoding.truncate(count);
    return encoding;
}

TEST(TruncatedReading, GivesTheTokensOfTheWholeTextCut) {
    // Cuts fall into runs of spaces and line feeds, next to added tokens,
    // accents and combining marks, CJK, digits, punctuation and curly quotes.
    const std::vector<std::string> texts = {
        repeated("The cache keeps build artifacts between stages. ", 40000),
        repeated("Über  café\nnaïve 東京タワー, ﬁrst Σίσυφος ΟΔΟΣ e\u0301 \u0301x — 42,000.5 ", 30000),
        repeated("[MASK] word [UNK]\n\n  [CLS]x y[SEP] ", 20000),
        repeated("it\u2019s   1234567 \t\r\n  tabs\u00a0and\u3000spaces ", 20000),
        "short text",
        "",
    };
    for (const char* fixture : {"bert_uncased.json", "bert_cased.json", "component_sequence.json",
                                "added_token_flags.json"}) {
        const Tokenizer whole = load_tokenizer(with_truncation(fixture_json(fixture), std::nullopt));
        // Encoded once per fixture and reused for the six limits, as only the cut differs between
        // them.
        std::vector<Encoding> uncut;
        for (const std::string& text : texts) uncut.push_back(encoded(whole, text, false));
        // The limits include 0, where nothing may remain, and 3000, which is more than "short
        // text" can fill, so that text must come back uncut.
        for (std::size_t limit : {0, 1, 2, 7, 100, 3000}) {
            const Tokenizer cut = load_tokenizer(with_truncation(fixture_json(fixture), limit));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                SCOPED_TRACE(std::string(fixture) + ", limit " + std::to_string(limit) + ", text " + std::to_string(i));
                EXPECT_TRUE(encoded(cut, texts[i], false) == first(uncut[i], limit));
            }
        }
    }
}

// Builds the expected result without encoding a long text. The ids, type ids, mask and token
// strings have to grow together, since an encoding holds one entry per token in each.
Encoding repeated(const Encoding& unit, std::size_t times) {
    Encoding encoding;
    for (std::size_t i = 0; i < times; ++i) {
        encoding.ids.insert(encoding.ids.end(), unit.ids.begin(), unit.ids.end());
        encoding.type_ids.insert(encoding.type_ids.end(), unit.type_ids.begin(), unit.type_ids.end());
        encoding.attention_mask.insert(encoding.attention_mask.end(), unit.attention_mask.begin(),
                                       unit.attention_mask.end());
        for (std::size_t token = 0; token < unit.tokens.size(); ++token) encoding.tokens.push_back(unit.tokens[token]);
    }
    return encoding;
}

TEST(TruncatedReading, ALongTextEncodesLikeItsPartsJoined) {
    // Units that end in a space or a line feed, repeated over many pieces.
    const std::vector<std::string> units = {
        "The cache keeps build artifacts between stages. ",
        "Über  café\nnaïve 東京タワー, ﬁrst Σίσυφος ΟΔΟΣ e\u0301 \u0301x — 42,000.5\n",
        "[MASK] word [UNK]\n\n  [CLS]x y[SEP] ",
    };
    // added_token_flags.json is left out: there a space stays in the word, so joined units would
    // not encode like the units alone.
    for (const char* fixture : {"bert_uncased.json", "bert_cased.json", "component_sequence.json"}) {
        const Tokenizer tokenizer = load_tokenizer(with_truncation(fixture_json(fixture), std::nullopt));
        for (const std::string& unit : units) {
            SCOPED_TRACE(std::string(fixture) + ": " + unit);
            // 300 << 10 is 307200 bytes, and the division rounds down to whole units: the first,
            // of 48 bytes, is repeated 6400 times.
            const std::size_t times = (300 << 10) / unit.size();
            std::string text;
            for (std::size_t i = 0; i < times; ++i) text += unit;
            // This holds because the white space at the end of each unit keeps a word from running
            // across the join.
            EXPECT_TRUE(encoded(tokenizer, text, false) == repeated(encoded(tokenizer, unit, false), times));
        }
    }
}

TEST(TruncatedReading, SpecialTokensAreAddedAfterTheCut) {
    const Tokenizer whole = load_tokenizer(with_truncation(fixture_json("bert_uncased.json"), std::nullopt));
    // The limit of 9 includes [CLS] and [SEP], so 7 tokens are left for the text, the number taken
    // from the uncut encoding below.
    const Tokenizer cut = load_tokenizer(with_truncation(fixture_json("bert_uncased.json"), 9));
    const std::string text = repeated("several words of text ", 5000);
    std::vector<uint32_t> expected = first(encoded(whole, text, false), 7).ids;
    expected.insert(expected.begin(), 2);  // [CLS]
    expected.push_back(3);                 // [SEP]
    EXPECT_EQ(encoded(cut, text, true).ids, expected);
}

TEST(TruncatedReading, BytesAfterTheCutAreNotRead) {
    // The invalid byte follows about 4000 valid ones, while 16 tokens are filled within the first
    // few copies of the phrase.
    const std::string text = repeated("words before the cut ", 4000) + "\xff";
    const Tokenizer cut = load_tokenizer(with_truncation(fixture_json("bert_uncased.json"), 16));
    EXPECT_TRUE(cut.encode(text, true).ok());
    // The same byte in front lies before the cut, so it is read and must be reported: stopping
    // early does not switch off the check for the part that is used.
    expect_encode_error(cut, "\xff" + text, "not valid UTF-8");
    // Without a pre-tokeniser that drops the spaces, pieces could encode
    // differently: such a definition reads the whole text.
    const Tokenizer whole_read = load_tokenizer(with_truncation(fixture_json("added_token_flags.json"), 16));
    // The limit is 16 here as well, so an error on the last byte shows that the whole text was
    // read.
    expect_encode_error(whole_read, text, "not valid UTF-8");
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
