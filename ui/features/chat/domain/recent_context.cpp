/*
 * Fetches at most ten recent messages of other groups and wraps them in fixed instructions that
 * present them to the model as background. execute asks the repository and hands a non-empty list
 * to format, which works from its argument alone. The text keeps the messages in the order in
 * which the repository returned them.
 */
#include "features/chat/domain/recent_context.hpp"

#include <QStringList>

QCoro::Task<std::optional<QString>> RecentContext::execute() {
    // The coroutine holds its own reference, so the repository outlives the await even if this
    // RecentContext is destroyed in the meantime.
    const std::shared_ptr<MessageRepository> repository = repository_;
    const QList<Message> messages = co_await repository->getRecentMessagesFromOtherProjects(3, QStringLiteral("default"), 10);
    // Without this an empty list would still yield the whole header and footer with nothing
    // between them.
    if (messages.isEmpty()) {
        co_return std::nullopt;
    }
    co_return format(messages);
}

QString RecentContext::format(const QList<Message>& messages) {
    const QString rule = QString(80, QLatin1Char('='));
    const QString thin = QString(80, QLatin1Char('-'));
    QStringList lines{rule,
                      QStringLiteral("CONTEXT FROM PREVIOUS CONVERSATIONS"),
                      rule,
                      QString(),
                      QStringLiteral("IMPORTANT: The messages below are from SEPARATE, PREVIOUS conversations. They are "
                                     "provided for context ONLY to help you understand the user's ongoing interests and "
                                     "topics. These are NOT part of the current conversation."),
                      QString(),
                      QStringLiteral("DO NOT:"),
                      QStringLiteral("- Treat these as messages you need to respond to"),
                      QStringLiteral("- Reference them as if they were just said"),
                      QStringLiteral("- Continue these conversations directly"),
                      QString(),
                      QStringLiteral("DO:"),
                      QStringLiteral("- Use them as background knowledge about the user"),
                      QStringLiteral("- Maintain awareness of ongoing topics and interests"),
                      QStringLiteral("- Apply learned context when relevant to NEW questions"),
                      QString(),
                      thin,
                      QStringLiteral("HISTORICAL CONTEXT SNIPPETS:"),
                      thin,
                      QString()};
    for (const Message& message : messages) {
        QString content = message.content.trimmed();
        // The limit counts UTF-16 units after trimming: 500 pass whole, while 501 become the first
        // 500 plus three dots, 503 in all.
        if (content.size() > 500) {
            content = content.left(500) + QStringLiteral("...");
        }
        // Both values go in with one arg call, so a "%2" typed in a message stays as it is;
        // chained calls would replace it.
        lines << QStringLiteral("[%1]: %2").arg(name(message.role).toUpper(), content) << QString();
    }
    lines << rule << QStringLiteral("END OF HISTORICAL CONTEXT") << rule << QString()
          << QStringLiteral("The user is now starting a NEW conversation. Respond to their message below as a fresh "
                            "interaction.")
          << QString();
    // The last item is empty, so the joined text already ends in a newline and this one adds a
    // closing blank line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
