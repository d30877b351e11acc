/*
 * Starts three requests on the same content, waits until each has ended, then either rethrows a
 * failure or builds the summaries with their token estimates. Slot 0, 1 or 2 ties a prompt to its
 * text and its error throughout, so the order of arrival has no effect.
 */
#include "features/context_builder/summary_requests.hpp"

#include <QDebug>
#include <exception>

#include "core/errors/argument_error.hpp"
#include "core/utils/token_estimate.hpp"

namespace {

// One request's outcome, kept until all three have ended.
QCoro::Task<> settle(QCoro::Task<QString> request, QString& text, std::exception_ptr& error) {
    try {
        text = co_await std::move(request);
    } catch (...) {
        // Stored, not thrown: settle writes through references into generateSummaries' frame,
        // which must outlive all three requests. An early exit on the first failure would end that
        // frame while others still run.
        error = std::current_exception();
    }
}

QString resultLine(const char* label, const QString& text, qint64 tokens) {
    return QStringLiteral("   %1: %2 chars (~%3 tokens)").arg(QLatin1String(label)).arg(text.size()).arg(tokens);
}

}  // namespace

QCoro::Task<DocumentSummaries> generateSummaries(QString content, QString emptyMessage, SummaryPrompts prompts,
                                                 TextGeneration generate) {
    // Trimming serves this test alone; the content is sent with its white space as given.
    if (content.trimmed().isEmpty()) {
        throw ArgumentError(emptyMessage.toStdString());
    }
    qInfo().noquote() << QStringLiteral("🔄 Generating summaries for %1 char document...").arg(content.size());
    QString texts[3];
    std::exception_ptr errors[3];
    const SummaryPrompt* roles[3] = {&prompts.detailed, &prompts.brief, &prompts.headline};
    // All three are under way before the first is awaited.
    QCoro::Task<> requests[3] = {
        settle(generate(roles[0]->head + content + roles[0]->tail), texts[0], errors[0]),
        settle(generate(roles[1]->head + content + roles[1]->tail), texts[1], errors[1]),
        settle(generate(roles[2]->head + content + roles[2]->tail), texts[2], errors[2]),
    };
    // QCoro tasks start when they are created, so this loop collects requests already running and
    // does not queue them.
    for (QCoro::Task<>& request : requests) {
        co_await std::move(request);
    }
    // The first error in role order wins, not the earliest in time: if headline fails and then
    // brief, the caller gets brief's error.
    for (const std::exception_ptr& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    DocumentSummaries summaries;
    summaries.detailed = texts[0];
    summaries.detailedTokens = estimateTokens(texts[0]);
    summaries.brief = texts[1];
    summaries.briefTokens = estimateTokens(texts[1]);
    summaries.headline = texts[2];
    summaries.headlineTokens = estimateTokens(texts[2]);
    qInfo().noquote() << "✅ Generated summaries:";
    qInfo().noquote() << resultLine("Detailed", summaries.detailed, summaries.detailedTokens);
    qInfo().noquote() << resultLine("Brief", summaries.brief, summaries.briefTokens);
    qInfo().noquote() << resultLine("Headline", summaries.headline, summaries.headlineTokens);
    co_return summaries;
}
