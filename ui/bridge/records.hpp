#pragma once
// The UI's mirrors of the records that cross the bridge, with the same names
// and fields as the core's. Values: equal when every field is equal, hashed
// over every field, and printed as "Name(field: value, ...)".

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class ContextTierFFI { full, detailed, brief, headline };

QString toString(ContextTierFFI tier);

struct SourceLock {
    QString sourceId;
    std::optional<double> lockedRelevance;  // crosses as a 32-bit float
    bool isMuted = false;
    bool isSoloed = false;

    bool operator==(const SourceLock&) const = default;
    QString toString() const;
};

struct WeightedContextEntryFFI {
    QString content;
    std::optional<QString> label;
    double weight = 0;  // read from a 32-bit float
    ContextTierFFI tier = ContextTierFFI::full;

    bool operator==(const WeightedContextEntryFFI&) const = default;
    QString toString() const;
};

class ContextAssemblyResult {
public:
    ContextAssemblyResult() = default;
    ContextAssemblyResult(QString formattedContext, QList<WeightedContextEntryFFI> weightedEntries, bool hasContext,
                          QStringList overflowedSources)
        : formattedContext_(std::move(formattedContext)),
          weightedEntries_(std::move(weightedEntries)),
          hasContext_(hasContext),
          overflowedSources_(std::move(overflowedSources)) {}

    const QString& formattedContext() const { return formattedContext_; }
    const QList<WeightedContextEntryFFI>& weightedEntries() const { return weightedEntries_; }
    bool hasContext() const { return hasContext_; }
    const QStringList& overflowedSources() const { return overflowedSources_; }

    bool operator==(const ContextAssemblyResult&) const = default;
    QString toString() const;

private:
    QString formattedContext_;
    QList<WeightedContextEntryFFI> weightedEntries_;
    bool hasContext_ = false;
    QStringList overflowedSources_;
};

size_t qHash(const SourceLock& lock, size_t seed = 0);
size_t qHash(const WeightedContextEntryFFI& entry, size_t seed = 0);
size_t qHash(const ContextAssemblyResult& result, size_t seed = 0);
