#pragma once
// The mixer bar's face of the selection holder: what a tap, a double tap, a
// drag and the M and S buttons of a source's bar do. Each gesture first reads
// the current selection: a muted source ignores the bar's gestures (its lock,
// solo and weight stay), while M and S always work.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/presentation/providers/context_source_selection_notifier.hpp"

class ContextMixerFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(ContextMixer)
    QML_SINGLETON

public:
    explicit ContextMixerFace(ProviderContainer& container = ProviderContainer::root());

    // A single tap locks the shown weight, only when the source is unlocked.
    Q_INVOKABLE void tapBar(const QString& id, double shownWeight);
    // A double tap only unlocks.
    Q_INVOKABLE void doubleTapBar(const QString& id);
    // Where a drag starts: the locked relevance, else the shown weight; -1
    // when the source is muted and the drag does nothing.
    Q_INVOKABLE double dragStartValue(const QString& id, double shownWeight) const;
    // The end of a drag stores its value as the lock.
    Q_INVOKABLE void endDrag(const QString& id, double value);
    Q_INVOKABLE void toggleMute(const QString& id);
    Q_INVOKABLE void toggleSolo(const QString& id);

private:
    FollowedHolder<ContextSourceSelectionNotifier> selection_;
};
