#pragma once
// The context panel's state as the send pipeline sees it, set by the test;
// the weights and overflowed sources it is told are recorded.

#include <QHash>

#include "features/chat/domain/chat_context.hpp"

class FakeChatContext : public ChatContext {
public:
    QString modeText() const override { return anonymous ? "ContextMode.anonymous" : "ContextMode.none"; }
    bool isAnonymous() const override { return anonymous; }
    QList<ContextSource> sources() const override { return sourceList; }
    SourceMix mixOf(const QString& sourceId) const override { return mix.value(sourceId); }
    void updateWeights(const QList<QPair<QString, double>>& weights) override { reportedWeights.append(weights); }
    void updateOverflowed(const QStringList& sourceIds) override { reportedOverflow.append(sourceIds); }

    // Adds a snippet source, included unless said otherwise.
    void addSource(const QString& id, const QString& name, SourceMix sourceMix = SourceMix{.included = true}) {
        ContextSource source;
        source.id = id;
        source.path = name;
        sourceList.append(source);
        mix.insert(id, sourceMix);
    }

    bool anonymous = false;
    QList<ContextSource> sourceList;
    QHash<QString, SourceMix> mix;
    QList<QList<QPair<QString, double>>> reportedWeights;
    QList<QStringList> reportedOverflow;
};
