#include "app/startup/embedding_model.hpp"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

#include "app/startup/asset_root.hpp"
#include "bridge/native_core_api.hpp"
#include "core/errors/plain_exception.hpp"
#include "core/platform/platform_services.hpp"
#include "core/platform/private_directory.hpp"
#include "core/state/async_value_notifier.hpp"

namespace {

const QString engineName = QStringLiteral("quillfen-onnx");
const QString tokenizerAsset = QStringLiteral("assets/models/tokenizer.json");
const QString modelAsset = QStringLiteral("assets/models/model.onnx");

[[noreturn]] void fail(const QString& message) {
    throw PlainException(message);
}

}  // namespace

EmbeddingModelV2::EmbeddingModelV2(QString assetRoot, std::function<QString()> temporaryDirectory)
    : assetRoot_(std::move(assetRoot)), temporaryDirectory_(std::move(temporaryDirectory)) {}

EmbeddingModelV2& EmbeddingModelV2::instance() {
    static EmbeddingModelV2 model(modelAssetRoot(AssetLayout::ofThisProgram()), [] {
        return PlatformRegistry::instance().get<StandardDirectories>()->temporaryDirectory();
    });
    return model;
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
        const QString directory = ensurePrivateDirectory(temporaryDirectory_());
        const QString tokenizer = copyAsset(tokenizerAsset, directory + QStringLiteral("/tokenizer.json"));
        const QString model = copyAsset(modelAsset, directory + QStringLiteral("/model.onnx"));
        qInfo().noquote() << initEmbeddingEngine({.modelPath = model, .tokenizerPath = tokenizer});
    } catch (...) {
        qInfo().noquote() << QStringLiteral("❌ Failed to initialize ") + engineName +
                                 QStringLiteral(" embedding engine: ") + asyncErrorText(std::current_exception());
        throw;
    }
    initialized_ = true;
}
