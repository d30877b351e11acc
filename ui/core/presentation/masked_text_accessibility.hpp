#pragma once

#include <QAccessibleEvent>
#include <memory>

// Screen readers and other assistive technology read a text field through
// its accessible interface and its text-change notifications. For a Qt Quick
// text input these carry the text itself, even while the field shows a
// password mask; an API key typed into such a field would go to any program
// on the accessibility bus. Once installed, a field that masks its text
// reads as what it shows (its mask characters) and its notifications carry
// mask characters too; a field that shows its text is read as before.
//
// Install after the first Qt Quick window exists: Qt Quick installs its own
// interfaces then, and the later installation is asked first. The
// notifications are masked on their way to the update handler installed
// before this one, or to Qt's delivery to the platform when there is none.
void maskHiddenTextForAssistiveTechnology();

// A change notification as it may go out: a copy carrying mask characters
// when it carries the text of a field that hides its text (Qt Quick's text
// input announces every change with the text itself), else nothing, and the
// notification goes out as it is.
std::unique_ptr<QAccessibleEvent> maskedForAssistiveTechnology(QAccessibleEvent* event);
