/*
 * Tests the registered services, the URL opener's address rules and the standard directories on a
 * real file system. Each registry test fills a PlatformRegistry of its own, so no registration
 * carries over to the next. The directory tests share a fixture that points the XDG variables at a
 * temporary home before any path is asked for, and that returns to the starting directory, because
 * the working directory belongs to the whole process.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/analytics/local_analytics_recorder.hpp"
#include "core/platform/platform_services.hpp"
#include "core/services/secure_key_store.hpp"
#include "data_directory.hpp"
#include "platform/register_platform_services.hpp"
#include "platform/system_url_opener.hpp"
#include "platform/xdg_directories.hpp"
#include "qt_gtest_printers.hpp"

namespace {

mode_t permissionsOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    // The mask drops the file type that st_mode also carries, so the result compares directly with
    // a value such as 0700.
    return status.st_mode & 0777;
}

// A fresh home of XDG directories for one test; the working directory is
// restored afterwards.
class FreshXdgHome : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("data"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.filePath(QStringLiteral("cache"))));
    }
    void TearDown() override {
        // TearDown runs before home_ is destroyed, so the process has left the temporary directory
        // by the time it is deleted.
        QDir::setCurrent(startDirectory_);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
    }

    QTemporaryDir home_;
    // Read while the fixture is constructed, before SetUp or a test body can change the directory.
    QString startDirectory_ = QDir::currentPath();
};

TEST(PlatformServices, AreRegisteredUnderTheirNamesInTheirOrder) {
    PlatformRegistry registry;
    registerPlatformServices(registry);

    // List equality compares positions too, so a service registered earlier or later than listed
    // fails here even when every name is present.
    EXPECT_EQ(registry.names(),
              QStringList({"brevantis.file_panels", "brevantis.analytics", "brevantis.analytics_setup",
                           "brevantis.onnx_inference", "brevantis.secure_storage", "brevantis.package_info",
                           "brevantis.directories", "brevantis.url_opener"}));
    EXPECT_NE(registry.get<SecureKeyStore>(), nullptr);
    EXPECT_EQ(registry.get<PackageInfo>()->version(), QStringLiteral(BREVANTIS_TEST_VERSION));
    EXPECT_EQ(registry.get<PackageInfo>()->buildNumber(), QStringLiteral(BREVANTIS_TEST_BUILD_NUMBER));
}

TEST(PlatformServices, AnalyticsAreRecordedLocallyBehindBothNames) {
    PlatformRegistry registry;
    registerPlatformServices(registry);
    AnalyticsOptions options;
    options.projectId = QStringLiteral("brevantis-test");
    // Set-up and logging go through two different interfaces, yet one recorder must show both
    // results below. That holds only if both names lead to the same object.
    registry.get<AnalyticsSetup>()->setUp(options);
    registry.get<UsageAnalytics>()->logEvent(QStringLiteral("new_chat"), {});

    const auto recorder = std::dynamic_pointer_cast<LocalAnalyticsRecorder>(registry.get<UsageAnalytics>());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->options().projectId, QStringLiteral("brevantis-test"));
    // An ASSERT, because first() on the next line needs a list that is not empty.
    ASSERT_EQ(recorder->events().size(), 1);
    EXPECT_EQ(recorder->events().first().name, QStringLiteral("new_chat"));
}

TEST(PlatformServices, ANameIsTakenOnceAndAMissingServiceIsNamed) {
    PlatformRegistry registry;
    registerPlatformServices(registry);
    // The second call meets names that the first one took, and must throw instead of replacing
    // them.
    EXPECT_THROW(registerPlatformServices(registry), PlainException);

    PlatformRegistry empty;
    // EXPECT_THROW would check only the type, so the exception is caught by hand to read its
    // message. FAIL() covers the case where get() returns normally.
    try {
        empty.get<UrlOpener>();
        FAIL() << "a missing service was found";
    } catch (const PlainException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The platform service brevantis.url_opener is not registered"));
    }
}

TEST(PlatformServices, OnDeviceInferenceSaysItIsNotOffered) {
    PlatformRegistry registry;
    registerPlatformServices(registry);
    try {
        registry.get<OnDeviceInference>()->evaluate(QStringLiteral("model.onnx"), {});
        FAIL() << "inference answered";
    } catch (const PlainException& error) {
        // Only a fragment is matched, so the rest of the message can be reworded without breaking
        // the test.
        EXPECT_TRUE(error.message().contains(QStringLiteral("not offered"))) << error.message().toStdString();
    }
}

TEST(UrlOpener, OpensOnlyWebAddresses) {
    const SystemUrlOpener opener;
    const QList<std::pair<const char*, bool>> cases = {
        {"https://ollama.com/download", true},  {"http://127.0.0.1:11434/", true},
        {"HTTPS://example.org", true},          {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},         {"mailto:someone@example.org", false},
        {"ftp://example.org/file", false},      {"https:///no-host", false},
        {"", false},
    };
    for (const auto& [text, openable] : cases) {
        EXPECT_EQ(opener.canOpen(QUrl(QString::fromUtf8(text))), openable) << text;
    }
}

TEST_F(FreshXdgHome, StandardDirectoriesArePrivateDirectoriesOfTheUser) {
    XdgDirectories directories;
    const QString support = directories.applicationSupportDirectory();
    const QString temporary = directories.temporaryDirectory();

    EXPECT_TRUE(support.startsWith(home_.filePath(QStringLiteral("data")))) << support.toStdString();
    EXPECT_TRUE(temporary.startsWith(home_.filePath(QStringLiteral("cache")))) << temporary.toStdString();
    EXPECT_EQ(permissionsOf(support), 0700u);
    EXPECT_EQ(permissionsOf(temporary), 0700u);
}

TEST_F(FreshXdgHome, TheDataDirectoryBecomesThePrivateWorkingDirectory) {
    const QString data = enterDataDirectory();

    // Canonical paths are compared because the system may report the current directory with
    // symbolic links resolved, which would differ as text from the path returned.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(data).canonicalFilePath());
    EXPECT_EQ(data, XdgDirectories().applicationSupportDirectory());
    EXPECT_EQ(permissionsOf(data), 0700u);
}

TEST_F(FreshXdgHome, AnOpenDataDirectoryIsMadePrivateAndAFileInItsPlaceIsRefused) {
    const QString data = XdgDirectories().applicationSupportDirectory();
    // The directory was private when created, so it is opened up first; the 0700 found afterwards
    // can then come only from enterDataDirectory().
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    enterDataDirectory();
    EXPECT_EQ(permissionsOf(data), 0700u);

    // Leaves the data directory before deleting it, and sets the starting point for the last
    // check: a refused call must not move the working directory.
    QDir::setCurrent(startDirectory_);
    ASSERT_TRUE(QDir(data).removeRecursively());
    QFile squatter(data);
    ASSERT_TRUE(squatter.open(QIODevice::WriteOnly));
    squatter.close();
    EXPECT_THROW(enterDataDirectory(), PlainException);
    EXPECT_EQ(QDir::currentPath(), startDirectory_);
}

}  // namespace
