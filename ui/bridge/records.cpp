/*
 * Derives the text form and the hash of the mirrored records from their field lists, so a field
 * added to `fields()` enters both without a change here. Helpers choose the treatment by the
 * field's type at compile time, and text for lists and optionals goes back through the same helper
 * for their elements.
 */
#include "bridge/records.hpp"

#include <QHashFunctions>

#include "core/utils/optional_text.hpp"
#include "core/utils/real_text.hpp"

namespace {

template <class T>
QString valueText(const T& value) {
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_same_v<T, double>) {
        return realToText(value);
    } else if constexpr (quillfen::is_optional<T>) {
        return optionalText(value, valueText<typename T::value_type>);
    } else if constexpr (isList<T>) {
        QStringList parts;
        for (const auto& item : value) {
            // Texts are not quoted: the items a and b give [a, b], just as the single item "a, b"
            // does.
            parts << valueText(item);
        }
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else if constexpr (quillfen::WireEnum<T>) {
        return toString(value);
    } else {
        // Nested records land here and print themselves through their own toString.
        return value.toString();
    }
}

// The length is passed along because a string_view need not end in a null character.
QString latin1(std::string_view text) { return QLatin1String(text.data(), static_cast<qsizetype>(text.size())); }

template <quillfen::WireRecord R>
QString recordText(const R& record) {
    // A result with text x, no entries, hasContext true and no overflowed sources prints as
    // ContextAssemblyResult(formattedContext: x, weightedEntries: [], hasContext: true,
    // overflowedSources: []).
    QStringList fields;
    quillfen::for_each_field<R>([&](const auto& field) {
        fields << latin1(field.name) + QStringLiteral(": ") + valueText(record.*field.member);
    });
    return latin1(R::name) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <class T>
size_t hashValue(const T& value, size_t seed) {
    if constexpr (quillfen::is_optional<T>) {
        // The presence flag is hashed along with the value, so an empty optional and one holding 0
        // are fed in differently.
        return value ? qHashMulti(seed, true, *value) : qHash(false, seed);
    } else if constexpr (isList<T>) {
        // qHashRange depends on order, matching list equality, where order counts too.
        return qHashRange(value.begin(), value.end(), seed);
    } else if constexpr (quillfen::WireEnum<T>) {
        return qHash(static_cast<int>(value), seed);
    } else {
        return qHashMulti(seed, value);
    }
}

// Seeded with the record's name, which tells the record types apart.
template <quillfen::WireRecord R>
size_t recordHash(const R& record, size_t seed) {
    seed = qHash(QLatin1String(R::name.data(), static_cast<qsizetype>(R::name.size())), seed);
    // One field's hash seeds the next, so a value's position matters: muted but not soloed is
    // hashed differently from soloed but not muted.
    quillfen::for_each_field<R>([&](const auto& field) { seed = hashValue(record.*field.member, seed); });
    return seed;
}

}  // namespace

QString toString(ContextTierFFI tier) {
    for (const quillfen::Enumerator<ContextTierFFI>& e : enumerators(std::type_identity<ContextTierFFI>{})) {
        if (e.value == tier) {
            return QStringLiteral("ContextTierFFI.") + latin1(e.name);
        }
    }
    // Reached for a number outside the enumerators: 7 gives ContextTierFFI.7, while brief gives
    // ContextTierFFI.brief.
    return QStringLiteral("ContextTierFFI.") + QString::number(static_cast<int>(tier));
}

QString SourceLock::toString() const { return recordText(*this); }
QString WeightedContextEntryFFI::toString() const { return recordText(*this); }
QString ContextAssemblyResult::toString() const { return recordText(*this); }

// Equality and these hashes cover the same fields, so equal records hash equally under the same
// seed, as QHash requires of its keys.
size_t qHash(const SourceLock& lock, size_t seed) { return recordHash(lock, seed); }
size_t qHash(const WeightedContextEntryFFI& entry, size_t seed) { return recordHash(entry, seed); }
size_t qHash(const ContextAssemblyResult& result, size_t seed) { return recordHash(result, seed); }
