#include "app/startup/embedding_model.hpp"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "app/startup/asset_root.hpp"
#include "bridge/native_core_api.hpp"
#include "core/errors/plain_exception.hpp"
#include "core/platform/platform_services.hpp"
#include "core/platform/private_directory.hpp"
#include "core/errors/failure_text.hpp"

namespace {

const QString engineName = QStringLiteral("quillfen-onnx");
const QString tokenizerAsset = QStringLiteral("assets/models/tokenizer.json");
const QString modelAsset = QStringLiteral("assets/models/model.onnx");

[[noreturn]] void fail(const QString& message) {
    throw PlainException(message);
}

// Copies size bytes from the start of one file to another inside the
// kernel, page cache to page cache: the model is tens of megabytes, which
// start-up would otherwise fault into a buffer of its own before writing
// them out again. False when the kernel cannot (another file system on an
// old kernel, a file system without support) and nothing was copied.
bool copyInKernel(int from, int to, qint64 size) {
    qint64 copied = 0;
    while (copied < size) {
        const ssize_t step = ::copy_file_range(from, nullptr, to, nullptr, size_t(size - copied), 0);
        if (step <= 0) {
            if (copied == 0) {
                return false;
            }
            fail(QStringLiteral("The model copy stopped short: ") + QString::fromLocal8Bit(std::strerror(errno)));
        }
        copied += step;
    }
    return true;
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
    if (!copy.open(QIODevice::WriteOnly) ||
        (!copyInKernel(asset.handle(), copy.handle(), asset.size()) && copy.write(asset.readAll()) < 0) ||
        !copy.commit()) {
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
        qInfo().noquote() << initEmbeddingEngine({.tokenizerPath = tokenizer, .modelPath = model});
    } catch (...) {
        qInfo().noquote() << QStringLiteral("❌ Failed to initialize ") + engineName +
                                 QStringLiteral(" embedding engine: ") + asyncErrorText(std::current_exception());
        throw;
    }
    initialized_ = true;
}
