/*
 * Rebuilds the panel's merged list whenever one of six state holders changes, and turns taps and
 * gestures into actions on those holders. Control runs in a circle: a gesture starts an action
 * through perform, the action changes a holder's state, and the holder's signal brings showList to
 * refresh the rows. The gesture methods therefore do not touch the list themselves. perform also
 * keeps the busy count and the error text, which overlapping actions share.
 */
#include "features/context_building/context_session.hpp"

#include <QPointer>
#include <algorithm>

#include "core/state/async_value_notifier.hpp"
#include "features/context_building/presentation/context_panel_rows.hpp"
#include "features/context_building/presentation/context_panel_rules.hpp"
#include "features/context_building/presentation/providers/context_source_list.hpp"

ContextSession::ContextSession(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), presetEntries_(presetEntryRoleNames()) {
    // Every part must be set, since showList reads all six states, already once in this
    // constructor.
    for (StateNotifierBase* part : std::initializer_list<StateNotifierBase*>{
             parts_.selection.get(), parts_.sources.get(), parts_.mode.get(), parts_.presets.get(),
             parts_.weights.get(), parts_.overflowed.get()}) {
        connect(part, &StateNotifierBase::stateChanged, this, &ContextSession::showList);
    }
    // Connected after showList, and Qt calls direct connections in the order they were made, so a
    // listener of modeChanged finds the list already rebuilt.
    connect(parts_.mode.get(), &StateNotifierBase::stateChanged, this, &ContextSession::modeChanged);
    showList();
}

void ContextSession::showList() {
    list_ = contextSourceList(parts_.sources->state(), parts_.mode->state(), parts_.selection->state(),
                              parts_.presets->state(), parts_.weights->state());
    presetEntries_.setRows(presetEntryRows(list_));
    // Overflow goes to the source rows alone and is not part of list_. Both row models are filled
    // before listChanged is emitted, so listeners see rows and totals that match.
    sources_.show(list_, parts_.overflowed->state());
    emit listChanged();
}

QString ContextSession::includedTokensText() const { return formatTokenCount(list_.totalIncludedTokens()); }

QString ContextSession::totalTokensText() const { return formatTokenCount(list_.totalTokens()); }

bool ContextSession::hasIncluded() const { return !list_.selection.includedSourceIds().isEmpty(); }

// Leaves out the entries of the presets section: with two of those and three sources in the list
// the result is 3.
int ContextSession::sourceCount() const {
    return static_cast<int>(std::count_if(list_.sources.begin(), list_.sources.end(),
                                          [](const ContextSource& entry) { return !isPresetSectionEntry(entry); }));
}

QString ContextSession::modeName() const { return name(parts_.mode->state()); }

void ContextSession::toggleSource(const QString& id) { perform(parts_.sources->toggleSource(id)); }

void ContextSession::loadSources() { perform(parts_.sources->loadSources()); }

void ContextSession::tapBar(const QString& id, double shownWeight) {
    const ContextSourceSelectionState& selection = parts_.selection->state();
    // An existing lock is kept, so a second tap cannot replace a lock of 0.8 with the weight shown
    // at that moment.
    if (selection.isMuted(id) || selection.lockedRelevance.contains(id)) {
        return;
    }
    perform(parts_.selection->setLockedRelevance(id, shownWeight));
}

void ContextSession::doubleTapBar(const QString& id) {
    const ContextSourceSelectionState& selection = parts_.selection->state();
    if (selection.isMuted(id) || !selection.lockedRelevance.contains(id)) {
        return;
    }
    perform(parts_.selection->unlockRelevance(id));
}

double ContextSession::dragStartValue(const QString& id, double shownWeight) const {
    const ContextSourceSelectionState& selection = parts_.selection->state();
    if (selection.isMuted(id)) {
        return -1;
    }
    // find gives null when there is no lock, so a lock of 0 still counts as one and the drag
    // starts at 0, not at the shown weight.
    const double* locked = selection.lockedRelevance.find(id);
    return locked != nullptr ? *locked : shownWeight;
}

// Makes no mute test of its own; the caller is expected to drop the drag when dragStartValue gave
// -1.
void ContextSession::endDrag(const QString& id, double value) {
    perform(parts_.selection->setLockedRelevance(id, value));
}

void ContextSession::toggleMute(const QString& id) { perform(parts_.selection->toggleMute(id)); }

void ContextSession::toggleSolo(const QString& id) { perform(parts_.selection->toggleSolo(id)); }

// Callers discard the returned task, so no one would receive an exception from it; the failure is
// caught here and reported through signals.
QCoro::Task<> ContextSession::perform(QCoro::Task<> action) {
    QPointer<ContextSession> self(this);
    // Busy is signalled only when the count leaves or reaches zero. Two overlapping actions take
    // it through 1, 2, 1, 0 and emit busyChanged twice.
    if (++pendingActions_ == 1) {
        emit busyChanged();
    }
    std::exception_ptr error;
    try {
        co_await std::move(action);
    } catch (...) {
        error = std::current_exception();
    }
    // The session may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) {
        co_return;
    }
    if (error) {
        // Stays until another failure replaces it; a later success does not clear it.
        errorText_ = asyncErrorText(error);
        emit errorTextChanged();
        emit failed(errorText_);
    }
    if (--pendingActions_ == 0) {
        emit busyChanged();
    }
}
