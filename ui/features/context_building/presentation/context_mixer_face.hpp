#pragma once
// The mixer bar's face of the context session: its gestures as the session
// does them.

#include <QtQml/qqmlregistration.h>

#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "features/context_building/context_session.hpp"

class ContextMixerFace : public StateFace {
    Q_OBJECT
    QML_NAMED_ELEMENT(ContextMixer)
    QML_SINGLETON

public:
    explicit ContextMixerFace(ProviderContainer& container = ProviderContainer::root());

    Q_INVOKABLE void tapBar(const QString& id, double shownWeight);
    Q_INVOKABLE void doubleTapBar(const QString& id);
    Q_INVOKABLE double dragStartValue(const QString& id, double shownWeight) const;
    Q_INVOKABLE void endDrag(const QString& id, double value);
    Q_INVOKABLE void toggleMute(const QString& id);
    Q_INVOKABLE void toggleSolo(const QString& id);

private:
    FollowedHolder<ContextSession> session_;
};
