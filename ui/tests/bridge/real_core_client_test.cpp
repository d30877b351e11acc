// The same client against the real native core. The core checks that a
// call's argument bytes are consumed exactly and answers a panic otherwise,
// so every answer below that is not a panic shows that the core read what
// the wrappers wrote.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "bridge/native_core_exceptions.hpp"
#include "bridge/native_core_lib.hpp"
#include "real_native_core.hpp"
#include "wait_for_task.hpp"

namespace {

class RealCoreClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library is loaded before anything calls lib.api(), and the core's router must have
        // answered before a test pushes a source. A failed ASSERT in SetUp keeps the test body
        // from running, so a missing core shows up here and not as a confusing failure later.
        lib.init(realNativeCoreSearch());
        ASSERT_TRUE(waitForTask(lib.api().initContextRouter(5)).contains("initialized"));
        QFile document(sources.filePath("s1"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        // The file is named by the source id alone, the same "s1" the tests pass along with
        // sources.path(). Leaving SetUp destroys the QFile, which flushes and closes it, so the
        // content is on disk before a test body runs.
        document.write(R"({"id":"s1","type":"snippet","path":"Notes","content":"Launch in March."})");
    }

    NativeCoreLib lib;
    QTemporaryDir sources;
};

TEST_F(RealCoreClientTest, EveryWrapperIsUnderstoodByTheCore) {
    NativeCoreLibApiImpl& api = lib.api();
    waitForTask(api.pushContextUpdate("s1", "Notes ✓", sources.path()));
    // Between them the two locks cover a present and an absent relevance and both values of each
    // flag.
    const QList<SourceLock> locks = {SourceLock{"s1", 0.5, false, true},
                                     SourceLock{"other", std::nullopt, true, false}};
    EXPECT_NO_THROW(waitForTask(api.assembleContextWithLocks("When?", locks, 100)));
    EXPECT_NO_THROW(waitForTask(api.assembleContextWithLocks("", {})));
    EXPECT_EQ(waitForTask(api.clearContext()), "Context cleared");
    // There is no waitForTask here: this entry answers synchronously, so the exception comes out
    // of the call itself.
    EXPECT_THROW(api.initEmbeddingEngine({.tokenizerPath = "/nonexistent/tokenizer.json", .modelPath = "/nonexistent/model.onnx"}),
                 NativeCoreException)
        << "an error result of the synchronous entry, not a panic";
}

// Four calls are started before the first is waited for. Their answers can be told apart: one
// fails naming "absent" and one is exactly "Context cleared", so an answer delivered to the wrong
// call would fail an expectation.
TEST_F(RealCoreClientTest, OutstandingCallsEachGetTheirOwnAnswer) {
    NativeCoreLibApiImpl& api = lib.api();
    auto found = api.pushContextUpdate("s1", "Notes", sources.path());
    auto missing = api.pushContextUpdate("absent", "Absent", sources.path());
    auto cleared = api.clearContext();
    auto assembled = api.assembleContextWithLocks("q", {});
    waitForTask(std::move(found));
    try {
        waitForTask(std::move(missing));
        ADD_FAILURE() << "registered a source without a document";
    } catch (const NativeCoreException& error) {
        EXPECT_TRUE(error.text().contains("absent")) << error.what();
    }
    EXPECT_EQ(waitForTask(std::move(cleared)), "Context cleared");
    EXPECT_NO_THROW(waitForTask(std::move(assembled)));
}

}  // namespace
