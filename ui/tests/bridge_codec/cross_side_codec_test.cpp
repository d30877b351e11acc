// The UI's records against the core's own field codec: what one side writes,
// the other reads back as the same values, for every record both sides know.

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "bridge/native_core_lib.hpp"
#include "bridge/wire_reader.hpp"
#include "bridge/wire_writer.hpp"
#include "fake_native_core.hpp"
#include "quillfen_native.h"
#include "wait_for_task.hpp"

namespace {

class CrossSideCodecTest : public ::testing::Test {
protected:
    void SetUp() override { lib.init(FakeNativeCore::search()); }

    // The core's reader over the argument bytes of the one call made.
    QByteArray onlyCallBytes() const {
        // EXPECT does not stop the function, so the empty case is handled below and front() is not
        // called on an empty list; a test then goes on with no bytes.
        const auto calls = fake.calls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? QByteArray() : calls.front().bytes;
    }
    // The reader is given a pointer into the array's buffer, which is why the tests keep the bytes
    // in a named local for as long as they read.
    static quillfen::wire::Reader readerOf(const QByteArray& bytes) {
        return quillfen::wire::Reader(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size()));
    }

    // Declared before the library object, so the fake is constructed first and destroyed last.
    FakeNativeCore fake;
    NativeCoreLib lib;
};

TEST_F(CrossSideCodecTest, SourceLocksTheUiWritesAreTheCoresValues) {
    // Each row spells one lock twice, in the UI's type with a double relevance and in the core's
    // with a float. The relevances used, 0.25, 0 and 1.5, are exact in both widths, so plain
    // equality is enough.
    struct Case {
        const char* name;
        SourceLock ui;
        quillfen::SourceLock core;
    };
    const Case cases[] = {
        {"muted, no relevance", {"a", std::nullopt, true, false}, {"a", std::nullopt, true, false}},
        {"soloed with a relevance", {"b ✓", 0.25, false, true}, {"b ✓", 0.25f, false, true}},
        {"empty id, relevance zero, both flags", {"", 0.0, true, true}, {"", 0.0f, true, true}},
        {"relevance above one", {"c", 1.5, false, false}, {"c", 1.5f, false, false}},
    };
    QList<SourceLock> locks;
    std::vector<quillfen::SourceLock> expected;
    for (const Case& c : cases) {
        locks.append(c.ui);
        expected.push_back(c.core);
    }
    // A result has to be scripted before the call so that the task can complete; the answer itself
    // is dropped, as this test looks only at the arguments.
    fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, QByteArray(14, '\0'));
    waitForTask(lib.api().assembleContextWithLocks("q", locks, 7));

    const QByteArray bytes = onlyCallBytes();
    quillfen::wire::Reader core = readerOf(bytes);
    // The reads must follow the order on the wire: the query, then the limit, then the locks. That
    // differs from the wrapper's parameters, where the locks come before the limit. The query is
    // read as an optional string although the wrapper was given a plain one.
    EXPECT_EQ(core.value<std::optional<std::string>>(), "q");
    EXPECT_EQ(core.value<std::optional<int32_t>>(), 7);
    const auto read = core.value<std::vector<quillfen::SourceLock>>();
    // Called after the last argument, so that bytes the reads did not account for are noticed as
    // well as wrong values.
    EXPECT_NO_THROW(core.finish());
    // A fatal check, because the loop indexes expected and cases with the same i.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i], expected[i]) << cases[i].name;
    }
}

TEST_F(CrossSideCodecTest, EmbeddingModelFilesKeepTheirRolesAcrossTheBridge) {
    fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, QByteArray::fromHex("0000000000"));
    // The two paths differ, so fields written in the wrong order would come back swapped and fail
    // the comparisons below. The call is synchronous, and its bytes are recorded by the time it
    // returns.
    lib.api().initEmbeddingEngine({.tokenizerPath = "/models/tokenizer.json", .modelPath = "/models/model.onnx"});

    const QByteArray bytes = onlyCallBytes();
    quillfen::wire::Reader core = readerOf(bytes);
    const auto files = core.record<quillfen::api::EmbeddingModelFiles>();
    EXPECT_NO_THROW(core.finish());
    EXPECT_EQ(files.tokenizer_path, "/models/tokenizer.json");
    EXPECT_EQ(files.model_path, "/models/model.onnx");
}

TEST_F(CrossSideCodecTest, AssemblyResultsTheCoreWritesAreTheUisValues) {
    using CoreTier = quillfen::ContextTierFFI;
    struct Case {
        const char* name;
        quillfen::ContextAssemblyResult core;
        ContextAssemblyResult ui;
    };
    // The weights are floats in the core and doubles in the UI. 0.75 and 0.5 widen exactly, but
    // 0.1f becomes about 0.1000000015, so the expected value is the widened float and not the
    // literal 0.1. The second row also keeps an empty label apart from an absent one.
    const Case cases[] = {
        {"empty", {}, {}},
        {"every tier, with and without a label",
         {"block ✓",
          {{"full text", "Notes", 0.75f, CoreTier::full},
           {"details", std::nullopt, 0.5f, CoreTier::detailed},
           {"", "", 0.0f, CoreTier::brief},
           {"head", "H", -1.5f, CoreTier::headline}},
          true,
          {}},
         {"block ✓",
          {{"full text", QString("Notes"), 0.75, ContextTierFFI::full},
           {"details", std::nullopt, 0.5, ContextTierFFI::detailed},
           {"", QString(""), 0.0, ContextTierFFI::brief},
           {"head", QString("H"), -1.5, ContextTierFFI::headline}},
          true,
          {}}},
        {"weight that a float rounds, overflowed sources",
         {"", {{"x", std::nullopt, 0.1f, CoreTier::full}}, false, {"id-1", "id ✓"}},
         {"", {{"x", std::nullopt, static_cast<double>(0.1f), ContextTierFFI::full}}, false, {"id-1", "id ✓"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The core's own writer builds the answer: a success code in one byte, then the record.
        // The UI's decoder therefore meets bytes that no UI code had a part in.
        quillfen::wire::Writer core;
        core.u8(QUILLFEN_RESULT_SUCCESS);
        core.record(c.core);
        const std::vector<std::uint8_t> message = core.take();
        // Both casts change only the pointer and size types; QByteArray copies the bytes, and the
        // result is scripted anew for each case before its call.
        fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks,
                          QByteArray(reinterpret_cast<const char*>(message.data()),
                                     static_cast<qsizetype>(message.size())));
        EXPECT_EQ(waitForTask(lib.api().assembleContextWithLocks("q", {})), c.ui);
    }
}

}  // namespace
