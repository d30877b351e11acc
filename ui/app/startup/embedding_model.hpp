#pragma once
// Prepares the native core's embedding engine once per process: copies the
// shipped tokenizer definition and model into the platform's temporary
// directory and loads them (a synchronous native call that blocks the event
// loop while the core reads both files).
//
// The copies live in a directory of this user's own (created 0700, refused
// when another user owns it or others may write to it), so another user
// cannot plant a model there; each copy is written to a temporary file and
// renamed, so a torn copy is never used. An existing copy is kept as it is,
// even when the shipped assets changed.

#include <QString>
#include <functional>

class EmbeddingModelV2 {
public:
    // assetRoot holds assets/models/...; temporaryDirectory, asked at each
    // initialisation, names the directory that receives the copies.
    EmbeddingModelV2(QString assetRoot, std::function<QString()> temporaryDirectory);

    // The process's model: the assets of this program (modelAssetRoot), the
    // temporary directory of the registered standard directories.
    static EmbeddingModelV2& instance();

    // Throws (after printing the failure line) when a copy or the engine
    // set-up fails; the model then stays uninitialised.
    void initialize();
    bool isInitialized() const { return initialized_; }

    // Copies one asset to target unless target exists; gives target.
    QString copyAsset(const QString& assetPath, const QString& target) const;

private:
    QString assetRoot_;
    std::function<QString()> temporaryDirectory_;
    bool initialized_ = false;
};
