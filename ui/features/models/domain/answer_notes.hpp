#pragma once
// The note under an answer that the service cut at its length limit. It is
// part of the answer's text, so it is shown and stored with it and is still
// there after a restart.

#include <QString>

#include "features/models/domain/answer_end.hpp"

// Why a cut answer fails where only a whole one will do (a title, a summary).
extern const QString cutAnswerFailure;

// "\n\n" and the note, to follow the text of a cut answer.
extern const QString cutAnswerNote;

// The text to show and store for an answer that ended so: a cut one gets
// the note (alone, when the service wrote nothing before the cut).
QString answerText(const QString& text, AnswerEnd end);
