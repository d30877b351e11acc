#include "app/startup/embedding_model.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

#include "bridge/native_core_api.hpp"
#include "core/errors/plain_exception.hpp"
#include "core/state/async_value_notifier.hpp"

namespace {

const QString engineName = QStringLiteral("quillfen-onnx");
const QString tokenizerAsset = QStringLiteral("assets/models/tokenizer.json");
const QString modelAsset = QStringLiteral("assets/models/model.onnx");

[[noreturn]] void fail(const QString& message) {
    throw PlainException(message);
}

}  // namespace

EmbeddingModelV2::EmbeddingModelV2(QString assetRoot, QString modelDirectory)
    : assetRoot_(std::move(assetRoot)), modelDirectory_(std::move(modelDirectory)) {}

EmbeddingModelV2& EmbeddingModelV2::instance() {
    static EmbeddingModelV2 model(defaultAssetRoot(), defaultModelDirectory());
    return model;
}

QString EmbeddingModelV2::defaultAssetRoot() {
    return QStringLiteral(BREVANTIS_ASSET_ROOT);
}

QString EmbeddingModelV2::defaultModelDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/models");
}

void EmbeddingModelV2::ensurePrivateDirectory() const {
    if (!QDir().mkpath(modelDirectory_)) {
        fail(QStringLiteral("Cannot create the model directory ") + modelDirectory_);
    }
    const QByteArray path = QFile::encodeName(modelDirectory_);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        fail(QStringLiteral("The model directory is not a directory of this user: ") + modelDirectory_);
    }
    if ((status.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        fail(QStringLiteral("Cannot make the model directory private: ") + modelDirectory_);
    }
}

QString EmbeddingModelV2::copyAsset(const QString& assetPath, const QString& target) const {
    const QFileInfo existing(target);
    if (existing.exists()) {
        if (existing.ownerId() != ::getuid()) {
            fail(QStringLiteral("The model copy is not this user's: ") + target);
        }
        return target;
    }
    QFile asset(assetRoot_ + u'/' + assetPath);
    if (!asset.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Cannot read the asset ") + assetPath + QStringLiteral(": ") + asset.errorString());
    }
    QSaveFile copy(target);  // a temporary file renamed over the target on commit
    if (!copy.open(QIODevice::WriteOnly) || copy.write(asset.readAll()) < 0 || !copy.commit()) {
        fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + copy.errorString());
    }
    qInfo().noquote() << QStringLiteral("📝 Copied ") + assetPath + QStringLiteral(" → ") + target;
    return target;
}

void EmbeddingModelV2::initialize() {
    if (initialized_) {
        return;
    }
    qInfo().noquote() << QStringLiteral("🔄 Loading the ") + engineName + QStringLiteral(" embedding engine...");
    try {
        ensurePrivateDirectory();
        const QString tokenizer = copyAsset(tokenizerAsset, modelDirectory_ + QStringLiteral("/tokenizer.json"));
        const QString model = copyAsset(modelAsset, modelDirectory_ + QStringLiteral("/model.onnx"));
        qInfo().noquote() << initEmbeddingEngine(model, tokenizer);
    } catch (...) {
        qInfo().noquote() << QStringLiteral("❌ Failed to initialize ") + engineName +
                                 QStringLiteral(" embedding engine: ") + asyncErrorText(std::current_exception());
        throw;
    }
    initialized_ = true;
}
