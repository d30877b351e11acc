#pragma once
// The stored presets and which one is active. The presets are read as a
// separate task after the list is made, and again (once per event-loop turn)
// after every change of the stored presets (that read keeps the error text);
// create, update and delete also change the list in memory at once. Those
// three wait for the first read to end, so that its list never drops a
// change made meanwhile. A preset whose document is deleted, by whoever, is
// no longer active. Failures never escape: they are logged and become the
// error text.

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "core/state/once_latch.hpp"
#include "features/context_panel/domain/context_preset_repository.hpp"
#include "features/context_panel/store_following.hpp"

class ContextPresetList : public QObject {
    Q_OBJECT

public:
    explicit ContextPresetList(std::shared_ptr<ContextPresetRepository> repository);

    // Newest first.
    const QList<ContextPreset>& presets() const { return presets_; }
    // In memory only: every run starts without an active preset.
    const std::optional<QString>& activePresetId() const { return activePresetId_; }
    // The preset of the list with the active id, none when there is none.
    std::optional<ContextPreset> activePreset() const;
    bool isLoading() const { return loading_; }
    const std::optional<QString>& error() const { return error_; }

    // Reads every preset again; clears the error text.
    QCoro::Task<> loadPresets();
    // None when the name is taken (letter case aside) or the write failed.
    QCoro::Task<std::optional<ContextPreset>> createPreset(QString name, QList<QString> sourceIds);
    QCoro::Task<bool> updatePreset(ContextPreset preset);
    QCoro::Task<bool> deletePreset(QString id);
    // The id is not looked up; none clears the active preset.
    void activatePreset(std::optional<QString> id);

signals:
    void presetsChanged();
    void activePresetChanged();
    void loadingChanged();
    void errorChanged();

private:
    QCoro::Task<> loadFirstTime();
    void fail(const QString& what);

    void storeChanged(const QString& id, bool deleted);
    // Reads the stored presets into the list; the error stays.
    QCoro::Task<> readPresets();
    // Reads the stored presets into into until no change landed during the read.
    QCoro::Task<> readSettled(std::shared_ptr<QList<ContextPreset>> into) const;
    void setPresets(QList<ContextPreset> presets);
    void setActivePresetId(std::optional<QString> id);
    void setLoading(bool loading);
    void setError(std::optional<QString> error);

    std::shared_ptr<ContextPresetRepository> repository_;
    QList<ContextPreset> presets_;
    std::optional<QString> activePresetId_;
    bool loading_ = false;
    std::optional<QString> error_;
    OnceLatch loaded_;
    StoreFollowing following_{this, [this] { readPresets(); }};
};
