#pragma once
// What the send pipeline reads of the context panel's state (mode, sources,
// the mixer) and what it reports back (weights, overflowed sources).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "features/context_panel/domain/context_source.hpp"

// One source's place in the mixer.
struct SourceMix {
    bool included = false;
    std::optional<double> lockedRelevance;
    bool muted = false;
    bool soloed = false;
};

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

    // The weight each source got, in the order found.
    virtual void updateWeights(const QList<QPair<QString, double>>& weights) = 0;
    virtual void updateOverflowed(const QStringList& sourceIds) = 0;
};
