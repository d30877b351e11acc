#pragma once
// The locked sources that did not fit the latest budgeted assembly, for the
// context panel. Starts empty every run; never stored.

#include <QList>
#include <QSet>
#include <QString>

#include "core/state/state_notifier.hpp"

class OverflowedSourcesNotifier : public StateNotifier<QSet<QString>> {
public:
    OverflowedSourcesNotifier() : StateNotifier<QSet<QString>>(QSet<QString>{}) {}

    void updateOverflowed(const QList<QString>& ids);
};
