#pragma once
// Prepares the native core's embedding engine once per process: copies the
// shipped tokenizer definition and model into the user's private model
// directory and loads them (a synchronous native call that blocks the event
// loop while the core reads both files).
//
// The copies live in a directory of this user's own (created 0700, refused
// when another user owns it or others may write to it), not in the shared
// temporary directory, so another user cannot plant a model there; each copy
// is written to a temporary file and renamed, so a torn copy is never used.
// An existing copy is kept as it is, even when the shipped assets changed.

#include <QString>

class EmbeddingModelV2 {
public:
    // assetRoot holds assets/models/...; modelDirectory receives the copies.
    EmbeddingModelV2(QString assetRoot, QString modelDirectory);

    static EmbeddingModelV2& instance();
    // Where this build finds its assets, and the user's model directory.
    static QString defaultAssetRoot();
    static QString defaultModelDirectory();

    // Throws (after printing the failure line) when a copy or the engine
    // set-up fails; the model then stays uninitialised.
    void initialize();
    bool isInitialized() const { return initialized_; }

    // Copies one asset to target unless target exists; gives target.
    QString copyAsset(const QString& assetPath, const QString& target) const;

private:
    void ensurePrivateDirectory() const;

    QString assetRoot_;
    QString modelDirectory_;
    bool initialized_ = false;
};
