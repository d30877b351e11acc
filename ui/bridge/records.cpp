#include "bridge/records.hpp"

#include <QHashFunctions>

#include "core/utils/optional_text.hpp"
#include "core/utils/real_text.hpp"

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

template <class T>
QString listText(const QList<T>& items) {
    QStringList parts;
    for (const auto& item : items) {
        if constexpr (std::is_same_v<T, QString>) {
            parts << item;
        } else {
            parts << item.toString();
        }
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed) {
    return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
}

// Distinguishes the record types in their hashes.
enum class RecordTag : int { sourceLock = 1, weightedEntry, assemblyResult };

}  // namespace

QString toString(ContextTierFFI tier) {
    static const char* const names[] = {"full", "detailed", "brief", "headline"};
    return QStringLiteral("ContextTierFFI.") + QLatin1String(names[static_cast<int>(tier)]);
}

QString SourceLock::toString() const {
    return QStringLiteral("SourceLock(sourceId: ") + sourceId + QStringLiteral(", lockedRelevance: ") +
           optionalText(lockedRelevance, realToText) + QStringLiteral(", isMuted: ") + boolText(isMuted) +
           QStringLiteral(", isSoloed: ") + boolText(isSoloed) + QLatin1Char(')');
}

QString WeightedContextEntryFFI::toString() const {
    return QStringLiteral("WeightedContextEntryFFI(content: ") + content + QStringLiteral(", label: ") +
           optionalText(label) + QStringLiteral(", weight: ") +
           realToText(weight) + QStringLiteral(", tier: ") + ::toString(tier) + QLatin1Char(')');
}

QString ContextAssemblyResult::toString() const {
    return QStringLiteral("ContextAssemblyResult(formattedContext: ") + formattedContext_ +
           QStringLiteral(", weightedEntries: ") + listText(weightedEntries_) + QStringLiteral(", hasContext: ") +
           boolText(hasContext_) + QStringLiteral(", overflowedSources: ") + listText(overflowedSources_) +
           QLatin1Char(')');
}

size_t qHash(const SourceLock& lock, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(RecordTag::sourceLock), lock.sourceId);
    return qHashMulti(hashOptional(lock.lockedRelevance, seed), lock.isMuted, lock.isSoloed);
}

size_t qHash(const WeightedContextEntryFFI& entry, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(RecordTag::weightedEntry), entry.content);
    return qHashMulti(hashOptional(entry.label, seed), entry.weight, static_cast<int>(entry.tier));
}

size_t qHash(const ContextAssemblyResult& result, size_t seed) {
    seed = qHashMulti(seed, static_cast<int>(RecordTag::assemblyResult), result.formattedContext());
    seed = qHashRange(result.weightedEntries().begin(), result.weightedEntries().end(), seed);
    seed = qHashMulti(seed, result.hasContext());
    return qHashRange(result.overflowedSources().begin(), result.overflowedSources().end(), seed);
}
