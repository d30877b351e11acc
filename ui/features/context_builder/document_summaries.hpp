#pragma once
// The three summaries of a document with their word-based token estimates.

#include <QString>

struct DocumentSummaries {
    QString brief;
    qint64 briefTokens = 0;
    QString detailed;
    qint64 detailedTokens = 0;
    QString headline;
    qint64 headlineTokens = 0;

    bool operator==(const DocumentSummaries&) const = default;
};
