/*
 * Adds the cut-off note to an answer's text when the end is cutAtLimit.
 */
#include "features/models/domain/answer_notes.hpp"

const QString cutAnswerFailure = QStringLiteral("The answer was cut off at the length limit");

const QString cutAnswerNote =
    QStringLiteral("\n\n⚠️ *This answer was cut off at the length limit, so it is incomplete.*");

QString answerText(const QString& text, AnswerEnd end) {
    if (end != AnswerEnd::cutAtLimit) {
        return text;
    }
    // Trimming drops the two line breaks that separate the note from text.
    return text.isEmpty() ? cutAnswerNote.trimmed() : text + cutAnswerNote;
}
