/*
 * Drives the native core's client against a fake core: a test scripts the bytes a function answers
 * with, calls a wrapper, then checks the recorded argument bytes or the decoded result. The
 * fixture's tests begin with a started library; the others build their own, to control when and
 * how it starts. The fake's records are shared between FakeNativeCore objects, so constructing
 * another one clears what the first one reports. Asynchronous wrappers are waited for with
 * waitForTask, while initEmbeddingEngine gives its result or throws within the call.
 */
#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "bridge/native_core_api.hpp"
#include "bridge/native_core_exceptions.hpp"
#include "bridge/reply_ports.hpp"
#include "fake_native_core.hpp"
#include "quillfen_api_hash.h"
#include "quillfen_native.h"
#include "wait_for_task.hpp"
#include "wire_bytes.hpp"

namespace {

// A successful answer is the kind byte 0 followed by the length-prefixed text.
QByteArray successText(const QString& text) { return WireBytes().byte(0).text(text); }

class NativeCoreClientTest : public ::testing::Test {
protected:
    void SetUp() override { lib.init(FakeNativeCore::search()); }

    // Expects exactly one recorded call. An ASSERT cannot be used in a function that returns a
    // value, so with no call an empty Call is returned instead of reading the front of an empty
    // vector.
    FakeNativeCore::Call onlyCall() const {
        const auto calls = fake.calls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? FakeNativeCore::Call{} : calls.front();
    }

    // Declared before lib, so it is constructed first and still exists while lib is destroyed.
    FakeNativeCore fake;
    NativeCoreLib lib;
};

TEST_F(NativeCoreClientTest, EachWrapperSendsItsFunctionNumberAndExactArgumentBytes) {
    struct Case {
        const char* name;
        std::function<void(NativeCoreLibApiImpl&)> call;
        std::int32_t function;
        QByteArray bytes;
    };
    const SourceLock mutedA{"a", std::nullopt, true, false};
    // 0.5 is exact as a 4-byte float, so narrowing the relevance for the wire loses nothing.
    const SourceLock lockedB{"b", 0.5, false, true};
    // An optional argument is a presence byte, 1 with the value after it or a lone 0. An empty
    // label is therefore byte 1 and length 0, not byte 0. The assembly without a budget is the
    // query behind its presence byte, a 0 for the budget, and a lock count of 0.
    const std::vector<Case> cases = {
        {"clear context sends nothing", [](auto& api) { waitForTask(api.clearContext()); }, QUILLFEN_FUNCTION_clear_context, {}},
        {"router of 5 entries", [](auto& api) { waitForTask(api.initContextRouter(5)); }, QUILLFEN_FUNCTION_init_context_router,
         WireBytes().int32(5)},
        {"push with label", [](auto& api) { waitForTask(api.pushContextUpdate("s1", "Notes", "/tmp/cs")); },
         QUILLFEN_FUNCTION_push_context_update, WireBytes().text("s1").byte(1).text("Notes").text("/tmp/cs")},
        {"push with empty label is still present",
         [](auto& api) { waitForTask(api.pushContextUpdate("s1", "", "d")); }, QUILLFEN_FUNCTION_push_context_update,
         WireBytes().text("s1").byte(1).text("").text("d")},
        {"assembly without budget", [](auto& api) { waitForTask(api.assembleContextWithLocks("q", {})); },
         QUILLFEN_FUNCTION_assemble_context_with_locks, WireBytes().byte(1).text("q").byte(0).int32(0)},
        {"assembly with budget 100 and two locks",
         [&](auto& api) { waitForTask(api.assembleContextWithLocks("é", {mutedA, lockedB}, 100)); },
         QUILLFEN_FUNCTION_assemble_context_with_locks,
         WireBytes()
             .byte(1)
             .text("é")
             .byte(1)
             .int32(100)
             .int32(2)
             .raw(QByteArray::fromHex("01000000610001" "00"))
             .text("b")
             .byte(1)
             .float32(0.5f)
             .byte(0)
             .byte(1)},
        {"engine takes the tokenizer first, then the model",
         [](auto& api) { api.initEmbeddingEngine({.tokenizerPath = "/tmp/tokenizer.json", .modelPath = "/tmp/model.onnx"}); }, QUILLFEN_FUNCTION_init_embedding_engine,
         WireBytes().text("/tmp/tokenizer.json").text("/tmp/model.onnx")},
    };
    // The shortest successful assembly: 1 kind byte, 4 for the text length, 4 for the entry count,
    // 1 flag byte and 4 for the count of overflowed sources make 14, all zero.
    const QByteArray emptyAssembly(14, '\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.holdAnswers(false);
        FakeNativeCore fresh;  // resets the records
        // Scripted after the reset, for whichever function the case calls. push_context_update is
        // not scripted, so its cases rely on the fake's own answer.
        fake.scriptResult(QUILLFEN_FUNCTION_clear_context, successText("cleared"));
        fake.scriptResult(QUILLFEN_FUNCTION_init_context_router, successText("ready"));
        fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, successText("loaded"));
        fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, emptyAssembly);
        c.call(lib.api());
        const auto call = onlyCall();
        EXPECT_EQ(call.function, c.function);
        // Spaced hex lets a failed comparison show which byte differs.
        EXPECT_EQ(call.bytes.toHex(' '), c.bytes.toHex(' '));
    }
    // Checks the hex written by hand in the case above against the builder: 01000000 is the length
    // 1, low byte first, and 61 is the letter a.
    EXPECT_EQ(QByteArray::fromHex("01000000610001" "00"), WireBytes().text("a").byte(0).byte(1).byte(0).bytes())
        << "a lock with no relevance is its id, presence 00, muted, not soloed";
}

TEST_F(NativeCoreClientTest, ArgumentBlockStartsAtEightBytesAndGrowsByTheDoublingRule) {
    fake.scriptResult(QUILLFEN_FUNCTION_clear_context, successText(""));
    waitForTask(lib.api().clearContext());
    // A call without arguments writes nothing, so the block keeps its first size.
    EXPECT_EQ(onlyCall().capacity, 8);
    EXPECT_TRUE(fake.resizes().empty());

    FakeNativeCore fresh;
    // 4 length bytes fill positions 0-3; "abcd" then reaches the capacity
    // exactly (4 + 4 = 8), which grows the block to 16; the length of the
    // third text passes 16 (13 + 4), which grows it to 32.
    waitForTask(lib.api().pushContextUpdate("abcd", "", ""));
    EXPECT_EQ(fake.resizes(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 16}, {16, 32}}));
    EXPECT_EQ(onlyCall().capacity, 32);
    // 4 + 4 for "abcd", 1 presence byte, then 4 length bytes for each of the two empty texts: 17
    // bytes used of the 32.
    EXPECT_EQ(onlyCall().bytes.size(), 17);

    FakeNativeCore third;
    const QString longId(100, QLatin1Char('x'));
    waitForTask(lib.api().pushContextUpdate(longId, "L", "d"));
    // Doubling 8 gives only 16, but 4 length bytes and 100 letters need 104, so the needed size
    // wins. Only the first resize is checked, because the label and the directory are still to be
    // appended.
    EXPECT_EQ(fake.resizes().front(), (std::pair<std::int32_t, std::int32_t>{8, 104}))
        << "a large append grows straight to the needed size";
}

TEST_F(NativeCoreClientTest, DecodesEveryResultKindAndReleasesEveryBlock) {
    // After the kind byte come the formatted text and the entry count; each entry is an id, an
    // optional label, a weight and a tier index. The flag byte and a counted list of overflowed
    // ids close the message.
    const QByteArray fullResult = WireBytes()
                                      .byte(0)
                                      .text("block")
                                      .int32(2)
                                      .text("one")
                                      .byte(1)
                                      .text("Notes")
                                      .float32(0.75f)
                                      .int32(3)
                                      .text("two")
                                      .byte(0)
                                      .float32(0.1f)
                                      .int32(0)
                                      .byte(2)
                                      .int32(1)
                                      .text("s9");
    // Scripted once for each of the two calls, so that the same bytes are decoded into two
    // separate results.
    fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, fullResult);
    fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, fullResult);
    const auto first = waitForTask(lib.api().assembleContextWithLocks("q", {}));
    const auto second = waitForTask(lib.api().assembleContextWithLocks("q", {}));
    EXPECT_EQ(first.formattedContext(), "block");
    ASSERT_EQ(first.weightedEntries().size(), 2);
    // Tier index 3 is headline, and 0.75 survives the trip through a float unchanged, so it can be
    // compared with the plain literal.
    EXPECT_EQ(first.weightedEntries()[0],
              (WeightedContextEntryFFI{"one", QString("Notes"), 0.75, ContextTierFFI::headline}));
    EXPECT_EQ(first.weightedEntries()[1].label, std::nullopt);
    // 0.1 has no exact float, so the decoded weight is the widened float and differs from the
    // double 0.1.
    EXPECT_EQ(first.weightedEntries()[1].weight, static_cast<double>(0.1f));
    EXPECT_TRUE(first.hasContext()) << "any non-zero flag byte is true";
    EXPECT_EQ(first.overflowedSources(), QStringList{"s9"});
    EXPECT_EQ(first, second);
    // Equal results must hash alike, or a QHash or QSet would not find one by the other.
    EXPECT_EQ(qHash(first), qHash(second));

    fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, QByteArray(14, '\0'));
    // The 14 zero bytes must decode to the same value as a default-constructed result.
    EXPECT_EQ(waitForTask(lib.api().assembleContextWithLocks("q", {})), ContextAssemblyResult());

    // One bad answer and the test its exception must pass. The checks cast pointers, so an
    // exception of the wrong type gives null and a failed expectation rather than a std::bad_cast.
    struct Failure {
        const char* name;
        QByteArray result;
        std::function<bool(const std::exception&)> expected;
    };
    // Kind 1 is an error, 2 a closed stream, 3 a panic, and 7 stands for a kind the decoder does
    // not know. The malformed texts follow a valid kind 0: a length of 10 with 3 bytes behind it,
    // C3 followed by 28, which is no continuation byte, and E9, which opens a three-byte sequence,
    // as the last byte. The empty message lacks even the kind.
    const std::vector<Failure> failures = {
        {"error", WireBytes().byte(1).text("Context Router not initialized"),
         [](const std::exception& e) {
             auto* native = dynamic_cast<const NativeCoreException*>(&e);
             return native != nullptr && native->toString() == "NativeCoreException(Context Router not initialized)";
         }},
        {"stream closed", WireBytes().byte(2),
         [](const std::exception& e) { return dynamic_cast<const NativeDecodeError*>(&e) != nullptr; }},
        {"panic", WireBytes().byte(3).text("boom"),
         [](const std::exception& e) {
             auto* panic = dynamic_cast<const NativeCorePanicException*>(&e);
             return panic != nullptr && panic->text() == "boom";
         }},
        {"unknown kind", WireBytes().byte(7),
         [](const std::exception& e) { return std::string(e.what()) == "Unsupported message (action=7)"; }},
        {"truncated text", WireBytes().byte(0).int32(10).raw("abc"),
         [](const std::exception& e) { return dynamic_cast<const NativeDecodeError*>(&e) != nullptr; }},
        {"not UTF-8", WireBytes().byte(0).int32(2).raw("\xC3\x28"),
         [](const std::exception& e) { return dynamic_cast<const NativeDecodeError*>(&e) != nullptr; }},
        {"cut UTF-8 sequence", WireBytes().byte(0).int32(2).raw("a\xE9"),
         [](const std::exception& e) { return dynamic_cast<const NativeDecodeError*>(&e) != nullptr; }},
        {"negative text length", WireBytes().byte(0).int32(-1).raw("abc"),
         [](const std::exception& e) { return dynamic_cast<const NativeDecodeError*>(&e) != nullptr; }},
        {"empty message", QByteArray(),
         [](const std::exception& e) { return dynamic_cast<const std::runtime_error*>(&e) != nullptr; }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Both functions get the same bad answer, since the loop below calls each of them once.
        fake.scriptResult(QUILLFEN_FUNCTION_clear_context, failure.result);
        fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, failure.result);
        // Round 0 takes the asynchronous path, where the exception comes out of waitForTask; round
        // 1 takes the synchronous one, where the call itself throws. Both must report a bad answer
        // in the same way.
        for (int sync = 0; sync < 2; ++sync) {
            try {
                if (sync) {
                    lib.api().initEmbeddingEngine({.tokenizerPath = "t", .modelPath = "m"});
                } else {
                    waitForTask(lib.api().clearContext());
                }
                ADD_FAILURE() << "no exception";
            } catch (const std::exception& e) {
                EXPECT_TRUE(failure.expected(e)) << e.what();
            }
        }
    }
    fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, WireBytes().byte(0).text("").int32(1).text("c").byte(0).float32(1).int32(4));
    EXPECT_THROW(waitForTask(lib.api().assembleContextWithLocks("q", {})), NativeDecodeError)
        << "tier index 4 names no tier";
    // The first message has an entry count of -1, the second an overflowed count of -2. Their
    // other fields are well formed, so the count alone must be what is refused.
    for (const QByteArray& negativeCount : {WireBytes().byte(0).text("").int32(-1).byte(0).int32(0).bytes(),
                                            WireBytes().byte(0).text("").int32(0).byte(0).int32(-2).bytes()}) {
        fake.scriptResult(QUILLFEN_FUNCTION_assemble_context_with_locks, negativeCount);
        EXPECT_THROW(waitForTask(lib.api().assembleContextWithLocks("q", {})), NativeDecodeError);
    }
    // Runs what is still queued on the event loop, so that a block whose release waits there is
    // not counted as live.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.liveBlocks(), 0) << "every result block went back to the core";
}

TEST_F(NativeCoreClientTest, OutOfOrderResultsReachTheirOwnCallers) {
    // Set before the calls are made, so that neither is answered until the test releases it.
    fake.holdAnswers(true);
    fake.scriptResult(QUILLFEN_FUNCTION_clear_context, successText("cleared"));
    fake.scriptResult(QUILLFEN_FUNCTION_init_context_router, successText("router"));
    std::vector<QString> completed;
    // The continuations record the order of completion, and the text shows which answer each
    // caller got.
    auto clear = lib.api().clearContext().then([&](const QString& text) { completed.push_back(text); });
    auto init = lib.api().initContextRouter(5).then([&](const QString& text) { completed.push_back(text); });
    EXPECT_TRUE(completed.empty());

    // The number is the call's place in the order of sending: 1 is the router call, made second.
    // Waiting for it before releasing call 0 fixes the order of completion.
    fake.release(1);
    waitForTask(std::move(init));
    fake.release(0);
    waitForTask(std::move(clear));
    EXPECT_EQ(completed, (std::vector<QString>{"router", "cleared"}));
}

// No library is started here, so every wrapper must refuse.
TEST(NativeCoreClientStartTest, WrappersBeforeStartUpFailAtOnceAndTouchNothing) {
    FakeNativeCore fake;
    NativeCoreLib lib;
    EXPECT_FALSE(lib.isStarted());
    EXPECT_THROW(lib.api(), NativeBridgeStateError);
    // The tasks are never awaited: the exception has to leave the call itself, not wait inside a
    // returned task. These free functions are given no library object, yet must fail with the same
    // error as api().
    EXPECT_THROW(clearContext(), NativeBridgeStateError);
    EXPECT_THROW(initEmbeddingEngine({.tokenizerPath = "t", .modelPath = "m"}), NativeBridgeStateError);
    EXPECT_THROW(assembleContextWithLocks("q", {}), NativeBridgeStateError);
    EXPECT_EQ(fake.entryCalls(), 0);
}

TEST(NativeCoreClientStartTest, StartUpStopsOnAHashMismatchOrARefusedRuntimeTable) {
    FakeNativeCore fake;
    // Flipping the lowest bit guarantees a hash that differs from the expected one.
    fake.setApiHash(QUILLFEN_API_HASH ^ 1);
    NativeCoreLib mismatched;
    try {
        mismatched.init(FakeNativeCore::search());
        ADD_FAILURE() << "started despite the mismatch";
    } catch (const NativeBridgeStateError& error) {
        // The message must name both hashes, the one expected and the one found.
        EXPECT_NE(std::string(error.what()).find(std::to_string(QUILLFEN_API_HASH)), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(std::to_string(QUILLFEN_API_HASH ^ 1)), std::string::npos);
    }
    EXPECT_FALSE(mismatched.isStarted());

    // The hash matches again, so the refused runtime table is the only reason left for the start
    // to fail.
    fake.setApiHash(QUILLFEN_API_HASH);
    fake.setRuntimeAnswer(-1);
    NativeCoreLib refused;
    EXPECT_THROW(refused.init(FakeNativeCore::search()), NativeBridgeStateError);
    EXPECT_FALSE(refused.isStarted());

    fake.setRuntimeAnswer(0);
    NativeCoreLib started;
    started.init(FakeNativeCore::search());
    // A second init throws but leaves the library started by the first one in use.
    EXPECT_THROW(started.init(FakeNativeCore::search()), NativeBridgeStateError);
    EXPECT_TRUE(started.isStarted());
}

TEST(NativeCoreClientStartTest, LibrarySearchPrefersTheDevelopmentFileThenTheInstalledOne) {
    FakeNativeCore fake;
    NativeCoreLib fromApplicationDirectory;
    // The development directory does not exist, so the search must go on to the application
    // directory, which holds the fake.
    fromApplicationDirectory.init(LibrarySearch{"/nonexistent/dev", QStringLiteral(FAKE_NATIVE_DIR)});
    EXPECT_TRUE(fromApplicationDirectory.isStarted());

    NativeCoreLib nowhere;
    try {
        nowhere.init(LibrarySearch{"/nonexistent/dev", "/nonexistent/app"});
        ADD_FAILURE() << "opened a library from nowhere";
    } catch (const NativeLibraryError& error) {
        // The error has to list each path that was tried, not just the last.
        EXPECT_NE(std::string(error.what()).find("/nonexistent/dev/libquillfen_native.so"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("/nonexistent/app/libquillfen_native.so"), std::string::npos);
    }

    // The file has the right name but is no library. The second directory holds a working one, so
    // the throw shows that the search does not move on once a development file exists.
    QTemporaryDir broken;
    QFile notALibrary(broken.filePath("libquillfen_native.so"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    NativeCoreLib brokenDevelopmentFile;
    EXPECT_THROW(brokenDevelopmentFile.init(LibrarySearch{broken.path(), QStringLiteral(FAKE_NATIVE_DIR)}),
                 NativeLibraryError)
        << "an existing development file that fails to open is final";
}

TEST(ReplyPortsTest, APortTakesOneMessageOnTheEventLoopAndRefusesTheRest) {
    FakeNativeCore fake;
    NativeCoreLib lib;
    lib.init(FakeNativeCore::search());
    QCoreApplication::processEvents();  // lets earlier tests' deliveries finish
    // A baseline, because the count may include blocks that this test did not create.
    const int blocksBefore = fake.liveBlocks();

    QEventLoop loop;
    QByteArray received;
    QThread* deliveredOn = nullptr;
    const std::int64_t port = ReplyPorts::open([&](std::shared_ptr<NativeMessage> message) {
        // Copies the bytes out, since the message's memory need not outlive this callback.
        received = QByteArray(reinterpret_cast<const char*>(message->data()), message->length());
        deliveredOn = QThread::currentThread();
        loop.quit();
    });
    // The length is explicit because the leading zero byte would end a C string. The callback must
    // not run inside post: it would call quit() before exec() starts, which has no effect, and the
    // loop would then wait forever.
    EXPECT_TRUE(fake.post(port, QByteArray("\x00\x01", 2)));
    // Refused although the callback has not run yet: the port closes when it accepts a message,
    // not when the message is delivered.
    EXPECT_FALSE(fake.post(port, "again")) << "one-shot: closed after its first message";
    EXPECT_FALSE(fake.post(port + 1000000, "x")) << "unknown port";
    loop.exec();
    EXPECT_EQ(received, QByteArray("\x00\x01", 2));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(fake.liveBlocks(), blocksBefore) << "refused messages were freed by the core, the delivered one by us";

    // A port closed by hand before its first message refuses that message too.
    const std::int64_t closed = ReplyPorts::open([](std::shared_ptr<NativeMessage>) {});
    ReplyPorts::close(closed);
    EXPECT_FALSE(fake.post(closed, "x"));
}

TEST(ReplyPortsTest, EndingTheRuntimeInstanceRunsTheShutdownCallbackAndClosesPorts) {
    FakeNativeCore fake;
    NativeCoreLib lib;
    lib.init(FakeNativeCore::search());
    const int before = fake.shutdowns();
    // Left open on purpose, so that only the end of the runtime instance can close it.
    const std::int64_t port = ReplyPorts::open([](std::shared_ptr<NativeMessage>) {});

    // The watcher is a child of the application object, which would delete it on its own
    // destruction. Deleting it here brings about the same shutdown while the test can still look
    // at the result.
    auto* watcher = QCoreApplication::instance()->findChild<QObject*>(ReplyPorts::shutdownWatcherName);
    ASSERT_NE(watcher, nullptr);
    delete watcher;
    // Compared with the count taken after init, so exactly one shutdown must come from the
    // deletion.
    EXPECT_EQ(fake.shutdowns(), before + 1);
    EXPECT_FALSE(fake.post(port, "x"));
}

}  // namespace
