/*
 * Gives source types their names, and sources their label, printed form and hash. One table serves
 * both directions of naming: name() indexes it by the enum's value, and contextSourceTypeNamed()
 * searches it and turns the position found back into the type.
 */
#include "features/context_panel/domain/context_source.hpp"

#include <QHashFunctions>
#include <array>

#include "core/utils/optional_text.hpp"
#include "core/utils/shown_name.hpp"

namespace {

// The order must be that of the enum, because the position is the enum's value: userDetails is 2
// and reads the third entry. Swapped entries would still compile and give wrong names.
constexpr std::array<const char*, 7> typeNames = {"file",          "snippet",       "userDetails", "recentChats",
                                                  "globalContext", "anonymousMode", "customMode"};

}  // namespace

QString name(ContextSourceType type) { return QLatin1String(typeNames[static_cast<std::size_t>(type)]); }

std::optional<ContextSourceType> contextSourceTypeNamed(const QString& wanted) {
    for (std::size_t i = 0; i < typeNames.size(); ++i) {
        if (wanted == QLatin1String(typeNames[i])) {
            return static_cast<ContextSourceType>(i);
        }
    }
    return std::nullopt;
}

QString toString(ContextSourceType type) { return QStringLiteral("ContextSourceType.") + name(type); }

ContextSource ContextSource::copyWith(std::optional<QString> newContent, std::optional<qint64> newTokenCount) const {
    ContextSource copy = *this;
    // Both fields are overwritten even with nullopt, so a caller that wants to keep one passes it
    // again; the summaries carry over unchanged.
    copy.content = std::move(newContent);
    copy.tokenCount = newTokenCount;
    return copy;
}

QString ContextSource::displayName() const {
    switch (type) {
        case ContextSourceType::snippet:
        case ContextSourceType::customMode:
            return shownName(path);
        case ContextSourceType::userDetails:
            return QStringLiteral("User Details");
        case ContextSourceType::recentChats:
            return QStringLiteral("Recent Chats");
        case ContextSourceType::globalContext:
            return QStringLiteral("Global Context (All)");
        case ContextSourceType::anonymousMode:
            return QStringLiteral("Anonymous (No Context)");
        case ContextSourceType::file:
            // Only the part after the last slash is shown: "docs/a/notes.txt" gives "notes.txt",
            // and a path without a slash is kept whole.
            return shownName(path.section(QLatin1Char('/'), -1));
    }
    return shownName(path);
}

QString ContextSource::toString() const {
    // The leading :: is needed, since a plain toString would find this member instead of the
    // function for types.
    return QStringLiteral("ContextSource(id: ") + id + QStringLiteral(", type: ") + ::toString(type) +
           QStringLiteral(", path: ") + path + QStringLiteral(", tokenCount: ") +
           optionalText(tokenCount, [](qint64 count) { return QString::number(count); }) + QLatin1Char(')');
}

size_t qHash(const ContextSource& source, size_t seed) {
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    // An absent count hashes as -1 and an absent text as an empty one, so absent and empty texts
    // share a hash; operator== still tells them apart.
    const auto count = [](const std::optional<qint64>& value) { return value.value_or(-1); };
    return qHashMulti(seed, source.id, static_cast<int>(source.type), source.path, text(source.content),
                      count(source.tokenCount), text(source.summaryDetailed), count(source.summaryDetailedTokenCount),
                      text(source.summaryBrief), count(source.summaryBriefTokenCount), text(source.summaryHeadline),
                      count(source.summaryHeadlineTokenCount));
}
