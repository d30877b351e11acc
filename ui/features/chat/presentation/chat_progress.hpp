#pragma once
// What the message list needs to know of the chat's send: nothing going on,
// a message being prepared (the typing indicator), an answer arriving (the
// streaming bubble with the text so far) or a failure (shown by the page).

#include <QString>

struct ChatProgress {
    enum class Kind { idle, sending, streaming, error };
    Kind kind = Kind::idle;
    QString text;  // the answer so far while streaming; the error's text on failure

    bool busy() const { return kind == Kind::sending || kind == Kind::streaming; }
};
