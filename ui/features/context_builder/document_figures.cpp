/*
 * Computes the panel's counts and, from a tab's index, its label and the text it copies. Both of
 * the latter go through summaryTab, whose row points at the matching members of DocumentSummaries,
 * so a label and its text cannot come from different summaries. No row means the document itself.
 */
#include "features/context_builder/document_figures.hpp"

#include <QRegularExpression>

qsizetype documentCharacterCount(const QString& document) { return document.size(); }

qsizetype documentWordCount(const QString& document) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // Empty pieces are kept: " a b " splits into "", "a", "b" and "", which counts as 4.
    return document.split(whiteSpace).size();
}

namespace {

struct SummaryTab {
    const char* label;
    const char* kind;
    qint64 targetTokens;
    QString DocumentSummaries::*text;
    qint64 DocumentSummaries::*tokens;
};

std::optional<SummaryTab> summaryTab(int tab) {
    // An index outside the enum, such as 7 or -1, matches no case and ends as nullopt, just like
    // the full tab.
    switch (static_cast<DocumentTab>(tab)) {
        case DocumentTab::detailed:
            return SummaryTab{"Detailed", "detailed", 375, &DocumentSummaries::detailed,
                              &DocumentSummaries::detailedTokens};
        case DocumentTab::brief:
            return SummaryTab{"Brief", "brief", 125, &DocumentSummaries::brief, &DocumentSummaries::briefTokens};
        case DocumentTab::headline:
            return SummaryTab{"Headline", "headline", 25, &DocumentSummaries::headline,
                              &DocumentSummaries::headlineTokens};
        case DocumentTab::full: break;
    }
    return std::nullopt;
}

}  // namespace

QString documentTabLabel(int tab, const std::optional<DocumentSummaries>& summaries) {
    const std::optional<SummaryTab> summary = summaryTab(tab);
    if (!summary) {
        return QStringLiteral("Full Content");
    }
    // Without summaries the detailed tab reads "Detailed (~375 tokens)"; with detailedTokens at
    // 410 it reads "Detailed (~410 tokens)".
    const qint64 tokens = summaries ? (*summaries).*(summary->tokens) : summary->targetTokens;
    return QStringLiteral("%1 (~%2 tokens)").arg(QLatin1String(summary->label)).arg(tokens);
}

QString documentTabCopyText(int tab, const QString& document, const std::optional<DocumentSummaries>& summaries) {
    const std::optional<SummaryTab> summary = summaryTab(tab);
    if (!summary) {
        return document;
    }
    if (!summaries) {
        return QStringLiteral("No %1 summary generated yet").arg(QLatin1String(summary->kind));
    }
    return (*summaries).*(summary->text);
}
