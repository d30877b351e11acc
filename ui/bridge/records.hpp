/*
 * Defines the values exchanged when context is assembled. SourceLock travels to the core as an
 * argument; ContextAssemblyResult comes back with a list of WeightedContextEntryFFI, whose entries
 * carry a ContextTierFFI. Generic code reaches the members through the static field lists, and
 * static assertions compare those lists with the public header, so a field or tier changed here
 * must change there too.
 */
#pragma once
// The UI's mirrors of the records that cross the bridge, with the same names
// and fields as the core's. Each lists its fields in wire order in `fields()`,
// which the argument writer, the result reader, the text form and the hash
// walk. Values: equal when every field is equal, hashed over every field, and
// printed as "Name(field: value, ...)".

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <tuple>

#include "bridge/record_fields.hpp"

// The values run from 0 for full to 3 for headline; the hash uses these numbers.
enum class ContextTierFFI { full, detailed, brief, headline };

// The argument carries no data and only selects this overload by type. A new tier needs an entry
// here and a larger array size, or toString falls back to printing its number.
constexpr std::array<quillfen::Enumerator<ContextTierFFI>, 4> enumerators(std::type_identity<ContextTierFFI>) {
    return {{{"full", ContextTierFFI::full},
             {"detailed", ContextTierFFI::detailed},
             {"brief", ContextTierFFI::brief},
             {"headline", ContextTierFFI::headline}}};
}

QString toString(ContextTierFFI tier);

struct SourceLock {
    QString sourceId;
    // Empty is not the same as 0: the two compare unequal.
    std::optional<double> lockedRelevance;  // crosses as a 32-bit float
    bool isMuted = false;
    bool isSoloed = false;

    // A new member joins this comparison by itself, but reaches the wire, the text and the hash
    // only once it is listed in `fields()`.
    bool operator==(const SourceLock&) const = default;
    QString toString() const;

    static constexpr std::string_view name = "SourceLock";
    static constexpr auto fields() {
        // The quoted names are the ones toString prints and the header check compares, so renaming
        // a member alone does not change them.
        return std::tuple(quillfen::field("sourceId", &SourceLock::sourceId),
                          quillfen::field("lockedRelevance", &SourceLock::lockedRelevance),
                          quillfen::field("isMuted", &SourceLock::isMuted),
                          quillfen::field("isSoloed", &SourceLock::isSoloed));
    }
};

struct WeightedContextEntryFFI {
    QString content;
    std::optional<QString> label;
    // Widening does not restore lost digits: a 32-bit 0.1 becomes about 0.1000000015 here, so an
    // exact comparison with 0.1 fails.
    double weight = 0;  // read from a 32-bit float
    ContextTierFFI tier = ContextTierFFI::full;

    bool operator==(const WeightedContextEntryFFI&) const = default;
    QString toString() const;

    static constexpr std::string_view name = "WeightedContextEntryFFI";
    static constexpr auto fields() {
        return std::tuple(quillfen::field("content", &WeightedContextEntryFFI::content),
                          quillfen::field("label", &WeightedContextEntryFFI::label),
                          quillfen::field("weight", &WeightedContextEntryFFI::weight),
                          quillfen::field("tier", &WeightedContextEntryFFI::tier));
    }
};

// Unlike the other two records, this one keeps its members private and offers no setters; a filled
// result comes from the constructor or from code that walks `fields()`.
class ContextAssemblyResult {
public:
    ContextAssemblyResult() = default;
    ContextAssemblyResult(QString formattedContext, QList<WeightedContextEntryFFI> weightedEntries, bool hasContext,
                          QStringList overflowedSources)
        : formattedContext_(std::move(formattedContext)),
          weightedEntries_(std::move(weightedEntries)),
          hasContext_(hasContext),
          overflowedSources_(std::move(overflowedSources)) {}

    // The accessors for text and lists return references into this object, so copy whatever must
    // outlive it.
    const QString& formattedContext() const { return formattedContext_; }
    const QList<WeightedContextEntryFFI>& weightedEntries() const { return weightedEntries_; }
    // A stored flag, not worked out from the text or the entries.
    bool hasContext() const { return hasContext_; }
    const QStringList& overflowedSources() const { return overflowedSources_; }

    // Lists compare in order, so the same entries in another sequence make a different result.
    bool operator==(const ContextAssemblyResult&) const = default;
    QString toString() const;

    static constexpr std::string_view name = "ContextAssemblyResult";
    // Being a member, this function may name the private fields; the pointers it returns let
    // generic code read and write them from outside.
    static constexpr auto fields() {
        return std::tuple(quillfen::field("formattedContext", &ContextAssemblyResult::formattedContext_),
                          quillfen::field("weightedEntries", &ContextAssemblyResult::weightedEntries_),
                          quillfen::field("hasContext", &ContextAssemblyResult::hasContext_),
                          quillfen::field("overflowedSources", &ContextAssemblyResult::overflowedSources_));
    }

private:
    QString formattedContext_;
    QList<WeightedContextEntryFFI> weightedEntries_;
    bool hasContext_ = false;
    QStringList overflowedSources_;
};

// The default seeds are given only here; the definitions must not repeat them.
size_t qHash(const SourceLock& lock, size_t seed = 0);
size_t qHash(const WeightedContextEntryFFI& entry, size_t seed = 0);
size_t qHash(const ContextAssemblyResult& result, size_t seed = 0);
