// Reading and parsing context-source documents.

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "assembly_fixture.hpp"
#include "common/runtime.hpp"
#include "context_router/source_data.hpp"

namespace quillfen::testing {
namespace {

using context_router::ContextEntry;
using context_router::SourceData;
using std::nullopt;

// A valid document that is not an object counts as a source with empty content and no summaries,
// not as an error. A field of the wrong type is treated as absent, keys must match exactly, and an
// empty summary stays present instead of becoming absent.
TEST(SourceDocument, ParsesStringsAndIgnoresEverythingElse) {
    struct Case {
        const char* json;
        SourceData expected;
    };
    const Case cases[] = {
        {R"({"content":"body","summaryDetailed":"d","summaryBrief":"b","summaryHeadline":"h","id":"x"})",
         {"body", "d", "b", "h"}},
        {"42", {"", nullopt, nullopt, nullopt}},
        {R"(["content","x"])", {"", nullopt, nullopt, nullopt}},
        {R"("content")", {"", nullopt, nullopt, nullopt}},
        {"null", {"", nullopt, nullopt, nullopt}},
        {R"({"content":5,"summaryBrief":null,"summaryHeadline":["h"]})", {"", nullopt, nullopt, nullopt}},
        {R"({"summaryBrief":""})", {"", nullopt, "", nullopt}},
        {R"({"Content":"wrong case","content ":"wrong key"})", {"", nullopt, nullopt, nullopt}},
        {R"({"content":"caf\u00e9 ☕"})", {"café ☕", nullopt, nullopt, nullopt}},
    };
    for (const auto& c : cases) {
        const auto parsed = context_router::parse_source_data(c.json);
        ASSERT_TRUE(parsed.ok()) << c.json;
        EXPECT_EQ(*parsed, c.expected) << c.json;
    }
}

TEST(SourceDocument, InvalidJsonFailsWithTheParseMessageAndItsCause) {
    // The whole input must be one JSON value, so even a complete object fails when text follows
    // it.
    for (const char* json : {"", "{\"content\":", "{content: 1}", "{} trailing"}) {
        const auto parsed = context_router::parse_source_data(json);
        ASSERT_FALSE(parsed.ok()) << json;
        EXPECT_EQ(parsed.error().message(), "Failed to parse context source JSON") << json;
        // The chain holds the message above and, beneath it, the cause reported by the parser.
        EXPECT_EQ(parsed.error().chain().size(), 2u) << json;
    }
}

// What a general JSON parser makes of a document: nothing when it is not JSON.
std::optional<SourceData> reference(const std::string& json) {
    // The arguments mean no callback and no exceptions, so bad input gives a discarded value to
    // test for. When a key is repeated the last value wins: content "x" followed by content 5 ends
    // up empty, and 5 followed by "y" ends up as "y".
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) return nullopt;
    SourceData data;
    if (!document.is_object()) return data;
    // A missing key and a value that is not a string both come back as nothing. Content then turns
    // that into an empty string, while the summaries keep the difference between absent and empty.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto found = document.find(key);
        if (found == document.end() || !found->is_string()) return nullopt;
        return found->get<std::string>();
    };
    data.content = text("content").value_or("");
    data.summary_detailed = text("summaryDetailed");
    data.summary_brief = text("summaryBrief");
    data.summary_headline = text("summaryHeadline");
    return data;
}

TEST(SourceDocument, AgreesWithAGeneralJsonParser) {
    // Two thousand nested arrays must be accepted, so a parser with a lower depth limit would
    // disagree with the reference. The last case opens as many and never closes them, which must
    // be rejected without trouble.
    const std::string deep = std::string(2000, '[') + std::string(2000, ']');
    // Only the inputs are listed, since the reference supplies each expected outcome. Values that
    // no field uses still decide whether the document is valid: 1e-400 underflows and is accepted,
    // while -1e309 and a number of 400 nines exceed the range of a double and make the whole
    // document fail.
    const std::string cases[] = {
        R"({"content":"a\"b\\c\/d\b\f\n\r\t"})",
        R"({"content":"\u00e9\u20AC\ud83d\ude00\u0000"})",
        R"({"cont\u0065nt":"escaped key"})",
        R"({"content":"x","content":5})",
        // The content is decoded over the document's own front: summaries
        // before it, escapes at its start, and a later duplicate.
        R"({"summaryBrief":"b\u00e9\n","summaryHeadline":"h","content":"\ud83d\ude00a\\\"\u20ac"})",
        R"({"content":"\n\u00e9 first, long enough to be overwritten","summaryDetailed":"d\t","content":"\"2"})",
        R"({"content":"","summaryBrief":"x"})",
        R"({"content":"decoded \u00e9","summaryBrief":tru})",
        R"({"content":5,"content":"y"})",
        R"({"summaryBrief":"b","summaryBrief":null})",
        R"({"summaryBrief":[],"summaryBrief":"b2"})",
        R"({"nested":{"content":"inner","a":[1,{"b":[true,false,null]}]},"content":"outer"})",
        R"( { "content" : "spaced" , "summaryHeadline" : "h" } )",
        "{\n\t\"content\":\r\n\"crlf\"\n}\n",
        R"({"n":[0,-0,1.5e10,1E+2,-12.25e-3,123456789012345678901234567890]})",
        R"({})",
        R"([])",
        R"("text")",
        "-1.0e5",
        "[1e-400, 4.9e-324, 1.7976931348623157e308]",
        "true",
        "null",
        deep,
        "{\"content\":\"" + std::string(100000, 'x') + "\"}",
        // Not JSON:
        "",
        "   ",
        "{",
        "}",
        R"({"content":"unterminated})",
        R"({"content" "no colon"})",
        R"({"content":"a",})",
        "[1,2,]",
        R"({"a":1 "b":2})",
        R"({content:"bare key"})",
        R"({"content":'single'})",
        "{\"content\":\"tab\tinside\"}",
        R"({"content":"\x"})",
        R"({"content":"\u12"})",
        R"({"content":"\uD800"})",
        R"({"content":"\uD800\u0041"})",
        R"({"content":"\uDC00"})",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[-]",
        "[1e]",
        "[9E9339]",
        "[-1e309]",
        "[" + std::string(400, '9') + "]",
        "[tru]",
        "[nul]",
        "[True]",
        "{} {}",
        "{}x",
        "[" + std::string(2000, '['),
    };
    for (const auto& json : cases) {
        const auto expected = reference(json);
        const auto parsed = context_router::parse_source_data(json);
        // Shortens what a failure prints, because one of the documents is over 100000 characters
        // long.
        const std::string shown = json.substr(0, 60);
        // Both sides must first agree on whether the text is JSON at all; only then is it valid to
        // dereference the two results below.
        ASSERT_EQ(parsed.ok(), expected.has_value()) << shown;
        if (parsed.ok()) {
            EXPECT_EQ(*parsed, *expected) << shown;
        }
    }
}

class LoadFromDb : public AssemblyTest {
protected:
    // Builds the entry by hand from the directory and the id, without going through the registry,
    // and blocks until the load has finished. The entry is a named local so that it outlives the
    // operation being waited for.
    Result<SourceData> load(const std::string& source_id) {
        const ContextEntry entry{source_id, dir_.string(), "label", {}};
        return runtime::block_on(entry.load_from_db());
    }
};

TEST_F(LoadFromDb, ReadsTheDocumentNamedByDirectoryAndId) {
    // The document is found at the directory joined with the id, with no extension added. The
    // brief summary left out here must come back as absent, not as an empty string.
    write_source("s1", "full text", "detailed", nullopt, "headline");
    const auto loaded = load("s1");
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_text();
    EXPECT_EQ(*loaded, (SourceData{"full text", "detailed", nullopt, "headline"}));
}

TEST_F(LoadFromDb, UnreadableDocumentsFailWithThePath) {
    // The byte E9 is é in Latin-1 but cannot stand before a quote in UTF-8. Such a document counts
    // as unreadable, so it fails with the read message and its path and never gets as far as a
    // parse error.
    write_document("latin1", std::string("{\"content\":\"caf\xe9\"}"));
    std::filesystem::create_directory(dir_ / "a-directory");
    for (const char* id : {"missing", "latin1", "a-directory"}) {
        const auto loaded = load(id);
        ASSERT_FALSE(loaded.ok()) << id;
        EXPECT_EQ(loaded.error().message(), "Failed to read context source: " + (dir_ / id).string()) << id;
        EXPECT_EQ(loaded.error().chain().size(), 2u) << id;
    }
}

TEST_F(LoadFromDb, OnlyRegularFilesUpToTheSizeLimitAreRead) {
    // The file type has to be checked without first waiting on an ordinary open, or this test
    // would hang instead of failing.
    ASSERT_EQ(::mkfifo((dir_ / "a-fifo").c_str(), 0600), 0);  // would block a reader that waits for a writer
    std::filesystem::create_directory(dir_ / "a-directory");
    write_document("oversized", "");
    // This is 67108865 bytes, one more than 64 MiB, the smallest size that must be refused.
    std::filesystem::resize_file(dir_ / "oversized", (std::uintmax_t{64} << 20) + 1);  // sparse: no disk used
    const std::pair<const char*, const char*> cases[] = {
        {"a-fifo", "not a regular file"},
        {"a-directory", "not a regular file"},
        {"oversized", "the document is larger than 64 MiB"},
    };
    for (const auto& [id, reason] : cases) {
        const auto loaded = load(id);
        ASSERT_FALSE(loaded.ok()) << id;
        EXPECT_EQ(loaded.error().message(), "Failed to read context source: " + (dir_ / id).string()) << id;
        // Position 0 holds the message with the path and position 1 the reason. The checked access
        // throws if the cause is missing, instead of reading past the end.
        EXPECT_EQ(loaded.error().chain().at(1), reason) << id;
    }
}

TEST_F(LoadFromDb, MalformedDocumentFailsToParse) {
    // The file is readable, valid UTF-8 and within the limit, so the load gets past all read
    // checks and fails in parsing. That message carries no path, unlike the read failures.
    write_document("broken", "{\"content\": \"unterminated");
    const auto loaded = load("broken");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().message(), "Failed to parse context source JSON");
}

}  // namespace
}  // namespace quillfen::testing
