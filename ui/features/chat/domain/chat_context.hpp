#pragma once
// What the chat reads of the context panel's state (mode, sources, the
// mixer) at the key press, and what a send reports back (weights,
// overflowed sources).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/chat/domain/send_context.hpp"
#include "features/chat/domain/source_mix.hpp"
#include "features/context_panel/domain/context_source.hpp"

class ChatContext {
public:
    virtual ~ChatContext() = default;

    // The mode's text form, for the console.
    virtual QString modeText() const = 0;
    // Anonymous mode: no context reaches the model.
    virtual bool isAnonymous() const = 0;
    // The source list, in its order.
    virtual QList<ContextSource> sources() const = 0;
    virtual SourceMix mixOf(const QString& sourceId) const = 0;

    // The whole panel as it is now, for a send to carry.
    SendContext snapshot() const;

    // The weight each source got, in the order found.
    virtual void updateWeights(const QList<QPair<QString, double>>& weights) = 0;
    virtual void updateOverflowed(const QStringList& sourceIds) = 0;
};
