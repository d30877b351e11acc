/*
 * Pins the binary format in which values cross the bridge, down to single bytes, and the text form
 * of error chains. Values are encoded field by field, little-endian and without tags, so a reader
 * must ask for them in the order they were written. A result message puts a kind byte, 0 for
 * success or 1 for an error, in front of the payload. Its size is found by running the same
 * encoding through a counter first, so counting and writing must agree exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/error.hpp"
#include "bridge/encode.hpp"
#include "bridge/wire_reader.hpp"
#include "bridge/wire_writer.hpp"

namespace quillfen {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const bridge::Message& message) { return Bytes(message.data(), message.data() + message.size()); }

// Runs one encoding step on a fresh writer and returns its bytes. The parameter is a plain
// function pointer, so the lambdas in the table cannot capture anything.
Bytes written(void (*write)(wire::Writer&)) {
    wire::Writer w;
    write(w);
    return w.take();
}

TEST(FieldCodec, WritesTheDocumentedBytes) {
    struct Case {
        const char* what;
        void (*write)(wire::Writer&);
        Bytes expected;
    };
    // Text is a four-byte length and then its bytes; an optional is a presence byte, followed by
    // the value only when there is one. The empty assembly takes 13 bytes: 4 for the text length,
    // 4 for the entry count, 1 for the flag and 4 for the overflow count. Changing an expectation
    // here changes the format for both ends of the bridge.
    const Case cases[] = {
        {"empty text", [](wire::Writer& w) { w.text(""); }, {0, 0, 0, 0}},
        {"absent optional", [](wire::Writer& w) { w.optional(std::optional<std::string>{}, [](auto&) {}); }, {0}},
        {"present empty text",
         [](wire::Writer& w) {
             w.optional(std::optional<std::string>(""), [&w](const std::string& s) { w.text(s); });
         },
         {1, 0, 0, 0, 0}},
        {"source lock", [](wire::Writer& w) { w.record(SourceLock{"a", std::nullopt, true, false}); },
         {1, 0, 0, 0, 0x61, 0, 1, 0}},
        {"empty assembly result", [](wire::Writer& w) { w.record(ContextAssemblyResult{}); }, Bytes(13, 0)},
        {"negative i32", [](wire::Writer& w) { w.i32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"u64", [](wire::Writer& w) { w.u64(0x0102030405060708ull); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"f32 one", [](wire::Writer& w) { w.f32(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"tier widened to i32", [](wire::Writer& w) {
             w.record(WeightedContextEntryFFI{"", std::nullopt, 0.0f, ContextTierFFI::headline});
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.write), c.expected) << c.what;
}

TEST(FieldCodec, SuccessMessageOfAnEmptyAssemblyIsFourteenZeroBytes) {
    // One kind byte of 0 plus the 13 zero bytes of the empty record. A success without a value has
    // no payload, so the kind byte is the whole message.
    EXPECT_EQ(bytes_of(bridge::message_for(ContextAssemblyResult{})), Bytes(14, 0));
    EXPECT_EQ(bytes_of(bridge::message_for(Status(Unit{}))), Bytes{0});
}

// A result message is written into a buffer sized by counting first; a count
// that fell short or overshot would show as a size mismatch here.
TEST(FieldCodec, CountedSizeIsTheWrittenSize) {
    // Passes the value through the counter and through the real message, and returns both sizes
    // for comparison. The counter sees only the payload, hence the added byte.
    const auto counted_and_written = [](const auto& value) {
        wire::ByteCounter counter;
        bridge::encode(counter, value);
        return std::pair{counter.size() + 1, bridge::message_for(value).size()};  // + the kind byte
    };
    // Chosen to expose wrong counting: the check mark takes three bytes as one character, one text
    // is 70000 bytes long, and labels occur both present and absent.
    const ContextAssemblyResult assembled{"block ✓",
                                          {{"full text", "Notes", 0.75f, ContextTierFFI::brief},
                                           {std::string(70000, 'x'), std::nullopt, -1.5f}},
                                          true,
                                          {"id-1", "id-2"}};
    const std::pair<size_t, size_t> cases[] = {
        counted_and_written(ContextAssemblyResult{}),
        counted_and_written(assembled),
        counted_and_written(TokenizationResult{{"[CLS]", "héllo"}, {101, 7592}, {1, 1}}),
        counted_and_written(std::vector<OllamaModel>{{"llama3.2:latest", 2019393189ull, "a80c4f17acd5"}, {}}),
        counted_and_written(std::vector<float>(384, 0.5f)),
        counted_and_written(std::vector<std::string>{"", "two", std::string(300, 'z')}),
        counted_and_written(std::string("text")),
        counted_and_written(int32_t{7}),
        counted_and_written(true),
        counted_and_written(Unit{}),
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

// The block of a result message is written at its counted size and never
// grown: a writer that strays from the count fails rather than overrun it.
TEST(FieldCodec, MessageWriterKeepsToItsCountedSize) {
    // A u32 takes four bytes, so it cannot go into a block of 3, and in a block of 5 it leaves one
    // byte unwritten, which take refuses. Both are logic errors, as they point to a mismatch in
    // the program and not to bad input.
    bridge::MessageWriter overrun(3);
    EXPECT_THROW(overrun.u32(7), std::logic_error);
    bridge::MessageWriter short_of(5);
    short_of.u32(7);
    EXPECT_THROW(short_of.take(), std::logic_error);
}

TEST(FieldCodec, RecordsSurviveARoundTrip) {
    ContextAssemblyResult result{"block ✓",
                                 {{"full text", "Notes", 0.75f, ContextTierFFI::brief}, {"x", std::nullopt, -1.5f}},
                                 true,
                                 {"id-1", "id-2"}};
    TokenizationResult tokens{{"[CLS]", "héllo"}, {101, 7592}, {1, 1}};
    OllamaModel model{"llama3.2:latest", 2019393189ull, "a80c4f17acd5"};
    MCPContextSource source{"s", "Name", "file", "/tmp/x", std::string("body")};
    SourceLock lock{"id", 0.25f, false, true};

    wire::Writer w;
    w.record(result);
    w.record(tokens);
    w.record(model);
    w.record(source);
    w.record(lock);
    const Bytes bytes = w.take();

    // The records lie back to back with nothing to mark where one ends, so the reads must repeat
    // the order of the writes. A field read at the wrong width would shift everything after it,
    // and the final call confirms that no bytes are left over.
    wire::Reader r(bytes.data(), bytes.size());
    EXPECT_EQ(r.record<ContextAssemblyResult>(), result);
    EXPECT_EQ(r.record<TokenizationResult>(), tokens);
    EXPECT_EQ(r.record<OllamaModel>(), model);
    EXPECT_EQ(r.record<MCPContextSource>(), source);
    EXPECT_EQ(r.record<SourceLock>(), lock);
    EXPECT_NO_THROW(r.finish());
}

TEST(FieldCodec, ReaderIsLenientWhereTheFormatSaysSo) {
    // Presence and flag bytes of 2 read as present / true; a count of -1 is an
    // empty list that consumes only its four bytes.
    const Bytes bytes = {1, 0, 0, 0, 'a', 2, 0, 0, 0x80, 0x3F, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF};
    wire::Reader r(bytes.data(), bytes.size());
    const SourceLock lock = r.record<SourceLock>();
    EXPECT_EQ(lock.lockedRelevance, 1.0f);
    EXPECT_TRUE(lock.isMuted);
    EXPECT_TRUE(lock.isSoloed);
    EXPECT_TRUE(r.list([&r] { return r.text(); }).empty());
    EXPECT_NO_THROW(r.finish());
}

TEST(FieldCodec, MalformedDataIsRejected) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"text longer than the data", {5, 0, 0, 0, 'a'}},
        {"invalid UTF-8", {2, 0, 0, 0, 0xC3, 0x28}},
        {"overlong UTF-8", {2, 0, 0, 0, 0xC0, 0xAF}},
        {"surrogate", {3, 0, 0, 0, 0xED, 0xA0, 0x80}},
        {"short count", {1, 0}},
        {"huge count without data", {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        wire::Reader r(c.bytes.data(), c.bytes.size());
        EXPECT_THROW(r.list([&r] { return r.text(); }), wire::DecodeError) << c.what;
    }
    // The first four bytes are an empty text. The 9 after it belongs to nothing, so finish must
    // throw instead of ignoring it.
    const Bytes extra = {0, 0, 0, 0, 9};
    wire::Reader r(extra.data(), extra.size());
    r.text();
    EXPECT_THROW(r.finish(), wire::DecodeError);
}

TEST(ErrorText, ChainsCausesInTheFixedLayout) {
    // A single cause is indented by four spaces and has no number. From two causes on, they are
    // numbered from 0 with the outermost first, and further lines of a cause are aligned under its
    // text.
    EXPECT_EQ(Error("alone").to_text(), "alone");
    EXPECT_EQ(Error("inner").context("outer").to_text(), "outer\n\nCaused by:\n    inner");
    EXPECT_EQ(Error("two\nlines").context("outer").to_text(), "outer\n\nCaused by:\n    two\n    lines");
    EXPECT_EQ(Error("c").context("b").context("a").to_text(), "a\n\nCaused by:\n    0: b\n    1: c");
    EXPECT_EQ(Error("c\nmore").context("b").context("a").to_text(),
              "a\n\nCaused by:\n    0: b\n    1: c\n       more");
    // Builds the chain from the inside out, so cause 10 ends up deepest, under cause 0 to cause 9.
    // With "top" as the headline there are eleven causes, numbered 0 to 10. Numbers are
    // right-aligned to five columns, so 10 has three spaces before it where a single digit has
    // four.
    Error deep("cause 10");
    for (int i = 9; i >= 0; --i) deep = std::move(deep).context("cause " + std::to_string(i));
    EXPECT_NE(deep.context("top").to_text().find("\n   10: cause 10"), std::string::npos);
}

TEST(ErrorText, ErrorResultCarriesTheWholeChain) {
    const Result<std::string> failed = Error("No such file").context("Failed to load tokenizer: x");
    const Bytes message = bytes_of(bridge::message_for(failed));
    // Must stop the test on an empty message, since the code below reads the first byte and
    // subtracts one from the size.
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message[0], 1);
    // Skips the kind byte; the remainder is one text holding the full chain, so the receiver gets
    // the causes and not just the outermost message.
    wire::Reader r(message.data() + 1, message.size() - 1);
    EXPECT_EQ(r.text(), "Failed to load tokenizer: x\n\nCaused by:\n    No such file");
}

}  // namespace
}  // namespace quillfen
