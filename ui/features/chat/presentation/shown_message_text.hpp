#pragma once
// What a bubble lays out of a message. Laying text out costs memory and time
// in proportion to its length (an answer of 15 MB on one line once took
// gigabytes and held the window for tens of seconds), so a bubble lays out
// at most displayLimitChars: a longer text shows its start and a plain note
// that the rest is not shown. The message itself stays whole; Copy copies
// all of it.
//   shownMessage(u"Hello").text == "Hello", .note empty
//   shownMessage(fifteenMegabytes).text is its first displayLimitChars

#include <QString>
#include <QStringView>

// Laid out, text costs about 200 bytes a character (bench_ui_chat_bench: a
// megabyte-long line took 100 to 200 MB); at this many an answer of 15 MB
// keeps the window near 250 MB (its huge-answer section).
constexpr qsizetype displayLimitChars = 500000;

struct ShownText {
    QString text;  // what the bubble lays out
    QString note;  // why it is not all of the message; empty when it is
};

// A stored message, whose bubble offers Copy.
ShownText shownMessage(const QString& content);

// The answer so far, while it arrives.
ShownText shownAnswerSoFar(QStringView answer);
