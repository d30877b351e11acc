#pragma once
// The rows of the message list: one per message, keyed "message_" + its id,
// then, while a message is being prepared, the typing indicator
// ("typing_indicator") or, while an answer arrives, the streaming bubble
// ("streaming_message"). Each row carries what its bubble shows, worked out
// here so that the bubbles only lay it out.

#include <QByteArrayList>
#include <QList>
#include <QStringView>
#include <vector>

#include "core/presentation/keyed_list_model.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_progress.hpp"

// The role names of every row, in the order of KeyedRow::values:
//   kind            "message", "typing" or "streaming"
//   isUser          the user's message (shown at the right)
//   content         the markdown the bubble lays out: the message or the
//                   answer so far, cut to its start when it is too long to
//                   lay out (shown_message_text.hpp)
//   cutNote         the note under a cut text; empty for a whole one
//   copyText        what Copy copies: the whole message; empty but for messages
//   timeText        "3:07 PM"
//   authorLabel     "You", or the model's short name ("Assistant" without one)
//   avatarIcon      the Material icon of the writer
//   avatarColor     the service's colour (#AARRGGBB); empty for the user
//   tokenCount      the answer's token count, -1 when none or for the user
//   canRegenerate   only the last message, when it is an assistant's
//   accessibleLabel what assistive technology reads for the bubble
const QByteArrayList& chatListRoleNames();

std::vector<KeyedRow> chatListRows(const QList<Message>& messages, const ChatProgress& progress);

// The streaming bubble's row alone, for chunk updates.
KeyedRow streamingRow(QStringView answerSoFar);
