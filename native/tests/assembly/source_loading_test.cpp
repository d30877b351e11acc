// Reading and parsing context-source documents.

#include <gtest/gtest.h>

#include "assembly_fixture.hpp"
#include "bridge/runtime.hpp"
#include "context_router/source_data.hpp"

namespace quillfen::testing {
namespace {

using context_router::ContextEntry;
using context_router::SourceData;
using std::nullopt;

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
    for (const char* json : {"", "{\"content\":", "{content: 1}", "{} trailing"}) {
        const auto parsed = context_router::parse_source_data(json);
        ASSERT_FALSE(parsed.ok()) << json;
        EXPECT_EQ(parsed.error().message(), "Failed to parse context source JSON") << json;
        EXPECT_EQ(parsed.error().chain().size(), 2u) << json;
    }
}

class LoadFromDb : public AssemblyTest {
protected:
    Result<SourceData> load(const std::string& source_id) {
        const ContextEntry entry{source_id, dir_.string(), "label", {}};
        return run(entry.load_from_db());
    }
};

TEST_F(LoadFromDb, ReadsTheDocumentNamedByDirectoryAndId) {
    write_source("s1", "full text", "detailed", nullopt, "headline");
    const auto loaded = load("s1");
    ASSERT_TRUE(loaded.ok()) << loaded.error().to_text();
    EXPECT_EQ(*loaded, (SourceData{"full text", "detailed", nullopt, "headline"}));
}

TEST_F(LoadFromDb, UnreadableDocumentsFailWithThePath) {
    write_document("latin1", std::string("{\"content\":\"caf\xe9\"}"));
    std::filesystem::create_directory(dir_ / "a-directory");
    for (const char* id : {"missing", "latin1", "a-directory"}) {
        const auto loaded = load(id);
        ASSERT_FALSE(loaded.ok()) << id;
        EXPECT_EQ(loaded.error().message(), "Failed to read context source: " + (dir_ / id).string()) << id;
        EXPECT_EQ(loaded.error().chain().size(), 2u) << id;
    }
}

TEST_F(LoadFromDb, MalformedDocumentFailsToParse) {
    write_document("broken", "{\"content\": \"unterminated");
    const auto loaded = load("broken");
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().message(), "Failed to parse context source JSON");
}

}  // namespace
}  // namespace quillfen::testing
