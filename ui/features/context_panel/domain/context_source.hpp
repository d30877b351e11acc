#pragma once
// A context source: a piece of text the user keeps for the model to see.
// Its display name labels it everywhere, also in the native router, which is
// how assembled entries are matched back to sources.

#include <QString>
#include <optional>

enum class ContextSourceType { file, snippet, userDetails, recentChats, globalContext, anonymousMode, customMode };

QString name(ContextSourceType type);
std::optional<ContextSourceType> contextSourceTypeNamed(const QString& name);
QString toString(ContextSourceType type);  // "ContextSourceType.snippet"

struct ContextSource {
    QString id;
    ContextSourceType type = ContextSourceType::snippet;
    QString path;  // the name of a snippet or custom mode, the file path of a file
    std::optional<QString> content;
    std::optional<qint64> tokenCount;
    std::optional<QString> summaryDetailed;
    std::optional<qint64> summaryDetailedTokenCount;
    std::optional<QString> summaryBrief;
    std::optional<qint64> summaryBriefTokenCount;
    std::optional<QString> summaryHeadline;
    std::optional<qint64> summaryHeadlineTokenCount;

    ContextSource copyWith(std::optional<QString> newContent, std::optional<qint64> newTokenCount) const;
    // Cut to what a screen shows (shownName): the path comes from a stored file.
    QString displayName() const;

    bool operator==(const ContextSource&) const = default;
    QString toString() const;
};

size_t qHash(const ContextSource& source, size_t seed = 0);
