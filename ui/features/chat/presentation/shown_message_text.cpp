#include "features/chat/presentation/shown_message_text.hpp"

#include <QLocale>

namespace {

// The start of a text longer than the limit, and the note, whose %1 and %2
// become the numbers of characters shown and in all. The start ends one
// character early where the limit would part a surrogate pair.
ShownText shownStart(QStringView text, const QString& note) {
    const qsizetype shown = text[displayLimitChars - 1].isHighSurrogate() ? displayLimitChars - 1 : displayLimitChars;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return {text.first(shown).toString(), note.arg(english.toString(shown), english.toString(text.size()))};
}

}  // namespace

ShownText shownMessage(const QString& content) {
    if (content.size() <= displayLimitChars) {
        return {content, {}};
    }
    return shownStart(content,
                      QStringLiteral("Only the first %1 of this message's %2 characters are shown. Copy copies the whole message."));
}

ShownText shownAnswerSoFar(QStringView answer) {
    if (answer.size() <= displayLimitChars) {
        return {answer.toString(), {}};
    }
    return shownStart(answer, QStringLiteral("Only the first %1 of this answer's %2 characters so far are shown."));
}
