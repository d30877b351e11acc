#pragma once
// The rows of the message list: one per message, keyed "message_" + its id,
// then, while a message is being prepared, the typing indicator
// ("typing_indicator") or, while an answer arrives, the streaming bubble
// ("streaming_message"). Each row carries what its bubble shows, worked out
// here so that the bubbles only lay it out.

#include <QList>
#include <QStringView>
#include <vector>

#include "core/presentation/keyed_list_model.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_progress.hpp"

struct ChatListRow {
    Q_GADGET

public:
    enum class Role {
        key = Qt::UserRole,
        kind,
        isUser,
        content,
        cutNote,
        copyText,
        timeText,
        authorLabel,
        avatarIcon,
        avatarColor,
        tokenCount,
        canRegenerate,
        accessibleLabel,
    };
    Q_ENUM(Role)

    QString id;    // "id" is QML's own, so QML reads it as key
    QString kind;  // "message", "typing" or "streaming"
    bool isUser = false;  // the user's message (shown at the right)
    // The markdown the bubble lays out: the message or the answer so far,
    // cut to its start when it is too long to lay out (shown_message_text.hpp).
    QString content;
    QString cutNote;      // the note under a cut text; empty for a whole one
    QString copyText;     // what Copy copies: the whole message; empty but for messages
    QString timeText;     // "3:07 PM"
    QString authorLabel;  // "You", or the model's short name ("Assistant" without one)
    QString avatarIcon;   // the Material icon of the writer
    QString avatarColor;  // the service's colour (#AARRGGBB); empty for the user
    qint64 tokenCount = -1;      // the answer's token count, -1 when none or for the user
    bool canRegenerate = false;  // only the last message, when it is an assistant's
    QString accessibleLabel;     // what assistive technology reads for the bubble

    QVariant data(Role role) const;
    bool operator==(const ChatListRow&) const = default;
};

std::vector<ChatListRow> chatListRows(const QList<Message>& messages, const ChatProgress& progress);

// The streaming bubble's row alone, for chunk updates.
ChatListRow streamingRow(QStringView answerSoFar);
