/*
 * Turns the conversation and the send's progress into finished rows. chatListRows makes one row
 * for each message through messageRow, then adds at most one row through extraRow for the typing
 * or streaming state. streamingRow serves both the full build and single chunk updates, so the two
 * produce the same key and layout.
 */
#include "features/chat/presentation/chat_list_rows.hpp"

#include <QColor>

#include "core/utils/clock_time_text.hpp"
#include "features/chat/presentation/shown_message_text.hpp"
#include "features/models/domain/model_provider_utils.hpp"

namespace {

const QString messageKind = QStringLiteral("message");

// Names the writer for the accessible label with the model name as stored, while the visible
// author label goes through formatModelName. value_or replaces only a missing name; one that is
// present but empty stays empty.
QString writerName(const Message& message) {
    if (message.role == MessageRole::user) {
        return QStringLiteral("You");
    }
    return message.modelName.value_or(QStringLiteral("Assistant"));
}

ChatListRow messageRow(const Message& message, bool last) {
    const bool isUser = message.role == MessageRole::user;
    const QString time = clockTimeText(message.timestamp.toLocalTime());
    const auto service = ModelProviderUtils::detectServiceFromModelName(message.modelName);
    // Cut once and used for both the bubble and the accessible label, so a screen reader gets the
    // same shortened text; copyText below still takes the whole message.
    const ShownText shown = shownMessage(message.content);
    // Designated initialisers must keep the order in which ChatListRow declares its fields.
    // Everything that is not the user's, a system message included, gets the model's label, icon
    // and colour, but only an assistant message can be regenerated. A stored token count of 0
    // stays 0, since -1 stands for a missing one.
    return {.id = QStringLiteral("message_") + message.id,
            .kind = messageKind,
            .isUser = isUser,
            .content = shown.text,
            .cutNote = shown.note,
            .copyText = message.content,
            .timeText = time,
            .authorLabel = isUser ? QStringLiteral("You") : ModelProviderUtils::formatModelName(message.modelName),
            .avatarIcon = isUser ? QStringLiteral("person") : ModelProviderUtils::getServiceIcon(service),
            .avatarColor = isUser ? QString()
                                  : QColor::fromRgba(ModelProviderUtils::getServiceColor(service))
                                        .name(QColor::HexArgb),
            .tokenCount = isUser || !message.tokenCount ? qint64(-1) : *message.tokenCount,
            .canRegenerate = last && message.role == MessageRole::assistant,
            .accessibleLabel =
                writerName(message) + QStringLiteral(" message at ") + time + QStringLiteral(": ") + shown.text};
}

// Fields not named here keep their defaults, so these rows count as not the user's, have no copy
// text, show no token count (-1) and cannot be regenerated.
ChatListRow extraRow(const QString& id, const QString& kind, const ShownText& shown, const QString& label) {
    return {.id = id, .kind = kind, .content = shown.text, .cutNote = shown.note, .accessibleLabel = label};
}

}  // namespace

QVariant ChatListRow::data(Role role) const {
    switch (role) {
    case Role::key:
        return id;
    case Role::kind:
        return kind;
    case Role::isUser:
        return isUser;
    case Role::content:
        return content;
    case Role::cutNote:
        return cutNote;
    case Role::copyText:
        return copyText;
    case Role::timeText:
        return timeText;
    case Role::authorLabel:
        return authorLabel;
    case Role::avatarIcon:
        return avatarIcon;
    case Role::avatarColor:
        return avatarColor;
    case Role::tokenCount:
        return tokenCount;
    case Role::canRegenerate:
        return canRegenerate;
    case Role::accessibleLabel:
        return accessibleLabel;
    }
    // Reached only for a value outside the enum, which yields an invalid QVariant.
    return {};
}

ChatListRow streamingRow(QStringView answerSoFar) {
    return extraRow(QStringLiteral("streaming_message"), QStringLiteral("streaming"), shownAnswerSoFar(answerSoFar),
                    QStringLiteral("Streaming assistant message"));
}

std::vector<ChatListRow> chatListRows(const QList<Message>& messages, const ChatProgress& progress) {
    std::vector<ChatListRow> rows;
    // One place more than the messages need, for the typing or streaming row, so the vector never
    // reallocates while it is filled.
    rows.reserve(messages.size() + 1);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        // With three messages only i == 2 counts as last. The progress row added below does not
        // change which message that is.
        rows.push_back(messageRow(messages[i], i == messages.size() - 1));
    }
    if (progress.kind == ChatProgress::Kind::sending) {
        rows.push_back(extraRow(QStringLiteral("typing_indicator"), QStringLiteral("typing"), {},
                                QStringLiteral("Assistant is typing")));
    } else if (progress.kind == ChatProgress::Kind::streaming) {
        rows.push_back(streamingRow(progress.text.view()));
    }
    return rows;
}
