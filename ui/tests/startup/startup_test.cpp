// Start-up in its order against the fake native library, up to the window
// on the home route; a failed router creation still shows it.

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include "app/navigation/navigator.hpp"
#include "app/startup/startup.hpp"
#include "fake_native_core.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "quillfen_native.h"
#include "store_on_temp_root.hpp"
#include "recorded_analytics.hpp"
#include "wait_for_task.hpp"
#include "wire_bytes.hpp"

// The QML module is linked in statically, so its plugin has to be named here; otherwise the linker
// may drop it, and the engine would not find the module's types.
Q_IMPORT_QML_PLUGIN(BrevantisPlugin)

namespace {

// The home page asks whether the computer is online; the test answers.
class OnlineProbe : public ConnectivityProbe {
public:
    QCoro::Task<bool> isOnline() override { co_return true; }
};

// A native reply as the fake returns it: a leading byte 0 marks success and the text follows.
// errorText differs only in its leading 1, which start-up takes as a failure.
QByteArray successText(const QString& text) {
    return WireBytes().byte(0).text(text);
}
QByteArray errorText(const QString& text) {
    return WireBytes().byte(1).text(text);
}

// A failed ASSERT_TRUE leaves only this function, so the test is marked failed but its caller runs
// on. The file is flushed and closed when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lines of the capture that contain any of the markers, in order.
QStringList linesWith(const QStringList& lines, const QStringList& markers) {
    QStringList picked;
    for (const QString& line : lines) {
        for (const QString& marker : markers) {
            if (line.contains(marker)) {
                picked.append(line);
                // One marker is enough: without the break, a line holding two of them would be
                // picked twice and upset an exact comparison.
                break;
            }
        }
    }
    return picked;
}

// The order of the members matters: startup is declared last and so destroyed first, while the
// model it points to, the fake library and the temporary directories still exist.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QFile makes no directories, so the path must exist before the two files are written. The
        // model object already exists by now, but run() is called only in the test body, after
        // these files are in place.
        QDir(assets.path()).mkpath(QStringLiteral("assets/models"));
        writeFile(assets.filePath(QStringLiteral("assets/models/tokenizer.json")), "{}");
        writeFile(assets.filePath(QStringLiteral("assets/models/model.onnx")), "onnx");
    }

    void TearDown() override {
        // Must come before shutDown(), so that waiting coroutines resume while the objects they
        // use are still there.
        settle();
        startup.shutDown();
    }

    // Lets the work that start-up set going (documents read on the thread
    // pool, and the coroutines that wait for them) end while its owners
    // still exist: resumed later, in the next test, they would find them gone.
    static void settle() {
        // Handling an event can start new work on the pool, and finished work can post new events,
        // so both are drained in turn until a round finds no event to process. The limit counts
        // rounds, not time: a pool job that never ends would still block in waitForDone().
        for (int round = 0; round < 1000; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
                return;
            }
        }
        ADD_FAILURE() << "the work start-up set going did not end";
    }

    TempStoreRoot storeRoot;
    QTemporaryDir assets;
    QTemporaryDir home;
    FakeNativeCore fake;
    // The lambda holds a copy of the path, worked out once here. filePath() only forms the name;
    // the fixture does not make the models directory.
    EmbeddingModelV2 model{assets.path(), [models = home.filePath(QStringLiteral("models"))] { return models; }};
    // The home page's objects keep their documents in the store root.
    Startup startup{{FakeNativeCore::search(), &model,
                     {.store = storeOn(storeRoot), .reachabilityProbe = std::make_shared<OnlineProbe>()}}};
};

}  // namespace

TEST_F(StartupTest, RunsItsStepsInOrderAndShowsTheHomeRoute) {
    // Both replies are scripted before run(), which calls the native library while it works.
    fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, successText(QStringLiteral("engine ready")));
    fake.scriptResult(QUILLFEN_FUNCTION_init_context_router, successText(QStringLiteral("router of 5")));
    MessageCapture capture;
    waitForTask(startup.run());

    const QStringList steps = linesWith(capture.lines(), {"Loading", "📝 Copied", "engine ready", "🧠", "🧭"});
    const QString models = home.filePath(QStringLiteral("models"));
    // The whole list is compared, so a step that is missing, repeated or out of order fails. Other
    // console lines may come between, since only those with a marker were picked.
    EXPECT_EQ(steps, (QStringList{
                         QStringLiteral("🔄 Loading the quillfen-onnx embedding engine..."),
                         "📝 Copied assets/models/tokenizer.json → " + models + "/tokenizer.json",
                         "📝 Copied assets/models/model.onnx → " + models + "/model.onnx",
                         QStringLiteral("engine ready"),
                         QStringLiteral("🧠 Context Router: router of 5"),
                         QStringLiteral("🧭 ROUTE PUSH: null → /homescreen"),
                     }));
    ASSERT_NE(startup.window(), nullptr);
    EXPECT_EQ(startup.window()->title(), QStringLiteral("Quillfen"));
    EXPECT_TRUE(model.isInitialized());

    const auto& events = recordedAnalyticsEvents();
    // An ASSERT, because first() and last() must not be called on an empty list. Only the two ends
    // are fixed; other events may lie between them.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first().name, QStringLiteral("screen_view"));
    EXPECT_EQ(events.last().name, QStringLiteral("app_open"));
}

TEST_F(StartupTest, FailedRouterCreationStillShowsTheHomeRoute) {
    fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, successText(QStringLiteral("engine ready")));
    fake.scriptResult(QUILLFEN_FUNCTION_init_context_router, errorText(QStringLiteral("no runtime")));
    MessageCapture capture;
    waitForTask(startup.run());

    // The prefix and the native library's text are looked for separately, so the wording between
    // them is left open.
    EXPECT_TRUE(capture.anyContains(QStringLiteral("⚠️ Context Router init failed: ")));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("no runtime")));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("🧭 ROUTE PUSH: null → /homescreen")));
    EXPECT_NE(startup.window(), nullptr);
}

TEST_F(StartupTest, FailedEngineSetUpEndsStartUpWithoutTheRootView) {
    fake.scriptResult(QUILLFEN_FUNCTION_init_embedding_engine, errorText(QStringLiteral("model unreadable")));
    MessageCapture capture;
    // The engine's failure leaves run() as an exception, unlike the router's, which is only
    // reported. No router reply is scripted because start-up ends before that step, as the missing
    // 🧠 line confirms.
    EXPECT_ANY_THROW(waitForTask(startup.run()));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("❌ Failed to initialize quillfen-onnx embedding engine: ")));
    EXPECT_FALSE(capture.anyContains(QStringLiteral("🧠")));
    EXPECT_EQ(startup.window(), nullptr);
    EXPECT_FALSE(model.isInitialized());
}
