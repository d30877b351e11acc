/*
 * Logs each new weight with two decimals, then replaces the whole map, so an id missing from it
 * loses its earlier weight.
 */
#include "features/context_building/presentation/providers/context_weights_notifier.hpp"

#include <QDebug>

void ContextWeightsNotifier::updateWeights(ContextWeights weights) {
    qInfo().noquote() << QStringLiteral("📊 Updating context weights: %1 entries").arg(weights.size());
    for (const QString& id : weights.keys()) {
        qInfo().noquote() << QStringLiteral("   %1: %2").arg(id).arg(weights.at(id), 0, 'f', 2);
    }
    setState(std::move(weights));
}
