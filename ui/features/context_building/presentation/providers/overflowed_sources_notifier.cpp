/*
 * Replaces the set of overflowed sources with the latest ids; an empty list clears it without a
 * warning, and duplicate ids collapse into one.
 */
#include "features/context_building/presentation/providers/overflowed_sources_notifier.hpp"

#include <QDebug>

void OverflowedSourcesNotifier::updateOverflowed(const QList<QString>& ids) {
    if (ids.isEmpty()) {
        setState({});
        return;
    }
    qWarning().noquote() << QStringLiteral("⚠️ Overflowed sources (locked but couldn't fit): [") +
                                ids.join(QStringLiteral(", ")) + QLatin1Char(']');
    setState(QSet<QString>(ids.begin(), ids.end()));
}
