#pragma once
// The context panel as it stood when the user pressed Enter: the mode, every
// listed source in its order and each source's place in the mixer. A send
// carries it whole, so that whatever the user ticks, mutes or switches to
// afterwards, its question goes out with the context it was asked with.

#include <QList>
#include <QString>

#include "features/chat/domain/source_mix.hpp"
#include "features/context_panel/domain/context_source.hpp"

struct SendContext {
    struct Entry {
        ContextSource source;
        SourceMix mix;
    };

    // The mode's text form, for the console.
    QString modeText;
    bool anonymous = true;
    QList<Entry> entries;

    // The included sources, in list order; none in anonymous mode.
    QList<ContextSource> included() const;
    // Context reaches the model: the mode is not anonymous and a source is included.
    bool carriesContext() const { return !included().isEmpty(); }
};
