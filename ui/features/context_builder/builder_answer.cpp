/*
 * Takes a model's answer apart and derives a title and a history, all from the arguments alone.
 */
#include "features/context_builder/builder_answer.hpp"

#include <QStringList>

namespace {
const QString separator = QStringLiteral("\n---\n");
constexpr qsizetype historyLength = 10;
}  // namespace

BuilderAnswer splitBuilderAnswer(const QString& answer) {
    QStringList parts = answer.split(separator);
    if (parts.size() < 2) {
        return {answer, std::nullopt};
    }
    const QString reply = parts.takeFirst().trimmed();
    // Rules inside the document survive: "Hi\n---\nA\n---\nB" gives the reply "Hi" and the
    // document "A\n---\nB".
    return {reply, parts.join(separator).trimmed()};
}

QString builtDocumentTitle(const QString& document) {
    const QString firstLine = document.section(QLatin1Char('\n'), 0, 0);
    // "# Plan \nText" gives "Plan", while "## Plan" does not match and gets the fallback.
    if (firstLine.startsWith(QLatin1String("# "))) {
        return firstLine.mid(2).trimmed();
    }
    return QStringLiteral("Context Document");
}

QList<Message> builderTurnHistory(const QList<Message>& messages) { return messages.first(std::min(messages.size(), historyLength)); }
