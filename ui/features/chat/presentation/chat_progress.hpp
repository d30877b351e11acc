#pragma once
// What the message list needs to know of the chat's send: nothing going on,
// a message being prepared (the typing indicator), an answer arriving (the
// streaming bubble with the text so far) or a failure (shown by the page).

#include "core/utils/growing_text.hpp"

struct ChatProgress {
    enum class Kind { idle, sending, streaming, error };
    Kind kind = Kind::idle;
    // The answer so far while streaming (shared with the chat's state, so
    // that a chunk copies nothing); the error's text on failure.
    GrowingText text;

    bool busy() const { return kind == Kind::sending || kind == Kind::streaming; }
};
