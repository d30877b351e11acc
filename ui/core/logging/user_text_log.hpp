#pragma once
// Console lines that carry the user's own text (an assembled context block,
// the head of a prompt) go to this category, which is off unless the user
// turns it on (QT_LOGGING_RULES="brevantis.usertext.info=true"): a desktop
// program's output ends up in the system journal, and the user's documents
// do not belong there.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(userTextLog)
