#pragma once
// The stored presets and which one is active. The presets are read as a
// separate task after the list is made, and again (once per event-loop turn)
// after every change of the stored presets (that read keeps the error text);
// create, update and delete also change the list in memory at once. Those
// three wait for the first read to end, so that its list never drops a
// change made meanwhile. A preset whose document is deleted, by whoever, is
// no longer active. Failures never escape: they are logged and become the
// state's error text.

#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>

#include "core/state/once_latch.hpp"
#include "core/state/state_notifier.hpp"
#include "core/utils/once_per_turn.hpp"
#include "features/context_building/domain/context_preset_repository.hpp"
#include "features/context_building/preset_list_contents.hpp"

class ContextPresetList : public StateNotifier<PresetListContents> {
public:
    explicit ContextPresetList(std::shared_ptr<ContextPresetRepository> repository);

    // Reads every preset again; clears the error text.
    QCoro::Task<> loadPresets();
    // None when the name is taken (letter case aside) or the write failed.
    QCoro::Task<std::optional<ContextPreset>> createPreset(QString name, QList<QString> sourceIds);
    QCoro::Task<bool> updatePreset(ContextPreset preset);
    QCoro::Task<bool> deletePreset(QString id);
    // The id is not looked up; none clears the active preset.
    void activatePreset(std::optional<QString> id);

private:
    QCoro::Task<> loadFirstTime();
    void fail(const QString& what);

    void storeChanged(const QString& id, bool deleted);
    // Reads the stored presets into the list; the error stays.
    QCoro::Task<> readPresets();

    std::shared_ptr<ContextPresetRepository> repository_;
    OnceLatch loaded_;
    std::uint64_t storeChanges_ = 0;
    OncePerTurn reloadAfterStoreChange_{this, [this] { readPresets(); }};
};
