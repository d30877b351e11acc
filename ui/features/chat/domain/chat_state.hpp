#pragma once
// Where the chat's send stands: idle, preparing a message (sending), showing
// an answer as it arrives (streaming), or failed outside the model service's
// own error reporting (error). Screens test the kind.

#include <QString>
#include <variant>

#include "core/utils/growing_text.hpp"

struct ChatStateIdle {};
struct ChatStateSending {};
struct ChatStateStreaming {
    GrowingText partialContent;  // the answer so far, shared with the next states
};
struct ChatStateError {
    QString message;
};

using ChatState = std::variant<ChatStateIdle, ChatStateSending, ChatStateStreaming, ChatStateError>;
