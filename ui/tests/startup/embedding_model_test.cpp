// The model assets are copied into a private directory of the user, once,
// atomically; existing copies are kept.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/startup/embedding_model.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

class EmbeddingModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(assets.path()).mkpath(QStringLiteral("assets/models"));
        QFile file(assets.filePath(QStringLiteral("assets/models/tokenizer.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shipped");
    }

    QString target() const { return home.filePath(QStringLiteral("models/tokenizer.json")); }

    QTemporaryDir assets;
    QTemporaryDir home;
    EmbeddingModelV2 model{assets.path(), [models = home.filePath(QStringLiteral("models"))] { return models; }};
};

}  // namespace

TEST_F(EmbeddingModelTest, CopiesOnceAndKeepsAnExistingCopy) {
    QDir().mkpath(home.filePath(QStringLiteral("models")));
    MessageCapture capture;
    EXPECT_EQ(model.copyAsset(QStringLiteral("assets/models/tokenizer.json"), target()), target());
    EXPECT_EQ(readFile(target()), "shipped");
    EXPECT_TRUE(capture.anyContains(QStringLiteral("📝 Copied assets/models/tokenizer.json → ") + target()));

    QFile shipped(assets.filePath(QStringLiteral("assets/models/tokenizer.json")));
    ASSERT_TRUE(shipped.open(QIODevice::WriteOnly));
    shipped.write("changed");
    shipped.close();
    MessageCapture second;
    EXPECT_EQ(model.copyAsset(QStringLiteral("assets/models/tokenizer.json"), target()), target());
    EXPECT_EQ(readFile(target()), "shipped");
    EXPECT_FALSE(second.anyContains(QStringLiteral("📝 Copied")));
    // No temporary file is left beside the copy.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("models"))).entryList(QDir::Files), QStringList{"tokenizer.json"});
}

TEST_F(EmbeddingModelTest, MissingAssetFailsAndLeavesNoCopy) {
    QDir().mkpath(home.filePath(QStringLiteral("models")));
    EXPECT_ANY_THROW(model.copyAsset(QStringLiteral("assets/models/model.onnx"),
                                     home.filePath(QStringLiteral("models/model.onnx"))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("models/model.onnx"))));
}

TEST_F(EmbeddingModelTest, ModelDirectoryIsMadePrivate) {
    const QString directory = home.filePath(QStringLiteral("models"));
    QDir().mkpath(directory);
    ::chmod(QFile::encodeName(directory).constData(), 0777);
    // initialize fails later (no asset model, no native core) but first
    // makes the directory private and copies the tokenizer.
    EXPECT_ANY_THROW(model.initialize());
    EXPECT_EQ(modeOf(directory), mode_t(0700));
    EXPECT_EQ(readFile(target()), "shipped");
    EXPECT_FALSE(model.isInitialized());
}
