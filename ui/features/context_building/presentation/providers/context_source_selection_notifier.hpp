#pragma once
// Changes the mixer state and keeps it in the store. The stored state is
// loaded once, as a separate task after the holder is made; operations that
// arrive before that load has ended wait for it and then apply, in the order
// they came, to what was read, so that none is lost and none overwrites the
// stored document with a half-known state. Every operation but
// initializeSourceIfNeeded writes the whole state and completes when the
// write is done; write failures are logged and swallowed.

#include <QCoro/QCoroTask>
#include <QSet>
#include <functional>
#include <memory>

#include "core/state/once_latch.hpp"
#include "core/state/state_notifier.hpp"
#include "core/store/local_store.hpp"
#include "features/context_building/presentation/providers/context_source_selection_state.hpp"

class ContextSourceSelectionNotifier : public StateNotifier<ContextSourceSelectionState> {
public:
    explicit ContextSourceSelectionNotifier(std::shared_ptr<LocalStore> store);

    QCoro::Task<> toggle(QString id);
    QCoro::Task<> selectAll(QList<QString> ids);
    QCoro::Task<> clearAll(QList<QString> ids);
    // The value is clamped to 0..1.
    QCoro::Task<> setLockedRelevance(QString id, double relevance);
    QCoro::Task<> unlockRelevance(QString id);
    QCoro::Task<> toggleSolo(QString id);
    QCoro::Task<> toggleMute(QString id);
    // Removes ids of the selections that are not valid from all four
    // collections; gives how many were removed (no write when none).
    QCoro::Task<int> cleanupStaleSelections(QSet<QString> validIds);
    // Includes an id that has no selection entry yet; writes nothing.
    QCoro::Task<> initializeSourceIfNeeded(QString id);

private:
    using Change = std::function<void(ContextSourceSelectionState&)>;

    QCoro::Task<> load();
    // After the first load: applies change to a copy of the state, makes it
    // the state and writes it.
    QCoro::Task<> changeAndPersist(Change change);
    void applyAndPersist(const Change& change);
    void persistSelections();

    std::shared_ptr<LocalStore> store_;
    OnceLatch loaded_;
};
