/*
 * Translates gestures on a source's mixer bar into calls on the selection notifier. Each method
 * fetches the notifier afresh and does nothing without one; changes are handed to runTask() as
 * coroutines. A drag takes its starting value from dragStartValue() and stores its result through
 * endDrag().
 */
#include "features/context_building/presentation/context_mixer_face.hpp"

#include "app/providers/context_providers.hpp"

ContextMixerFace::ContextMixerFace(ProviderContainer& container)
    : selection_(*this, contextSourceSelectionProvider, container) {}

void ContextMixerFace::tapBar(const QString& id, double shownWeight) {
    ContextSourceSelectionNotifier* selection = selection_.get();
    // An existing lock wins over the tap: with 0.3 locked, a tap at a shown weight of 0.5 leaves
    // 0.3.
    if (selection == nullptr || selection->state().isMuted(id) || selection->state().lockedRelevance.contains(id)) {
        return;
    }
    runTask(selection->setLockedRelevance(id, shownWeight));
}

void ContextMixerFace::doubleTapBar(const QString& id) {
    ContextSourceSelectionNotifier* selection = selection_.get();
    if (selection == nullptr || selection->state().isMuted(id) || !selection->state().lockedRelevance.contains(id)) {
        return;
    }
    runTask(selection->unlockRelevance(id));
}

double ContextMixerFace::dragStartValue(const QString& id, double shownWeight) const {
    ContextSourceSelectionNotifier* selection = selection_.get();
    if (selection == nullptr || selection->state().isMuted(id)) {
        // Callers must test for this negative value before using the result as a weight.
        return -1;
    }
    const double* locked = selection->state().lockedRelevance.find(id);
    // The pointer is tested, not the number, so a lock at 0 still counts as a lock.
    return locked != nullptr ? *locked : shownWeight;
}

// Unlike tapBar(), this replaces an existing lock with the new value.
void ContextMixerFace::endDrag(const QString& id, double value) {
    if (ContextSourceSelectionNotifier* selection = selection_.get()) {
        runTask(selection->setLockedRelevance(id, value));
    }
}

void ContextMixerFace::toggleMute(const QString& id) {
    if (ContextSourceSelectionNotifier* selection = selection_.get()) {
        runTask(selection->toggleMute(id));
    }
}

void ContextMixerFace::toggleSolo(const QString& id) {
    if (ContextSourceSelectionNotifier* selection = selection_.get()) {
        runTask(selection->toggleSolo(id));
    }
}
