#include "features/chat/presentation/chat_list_rows.hpp"

#include <QColor>

#include "core/utils/clock_time_text.hpp"
#include "features/chat/presentation/shown_message_text.hpp"
#include "features/models/domain/model_provider_utils.hpp"

namespace {

const QString messageKind = QStringLiteral("message");

QString writerName(const Message& message) {
    if (message.role == MessageRole::user) {
        return QStringLiteral("You");
    }
    return message.modelName.value_or(QStringLiteral("Assistant"));
}

KeyedRow messageRow(const Message& message, bool last) {
    const bool isUser = message.role == MessageRole::user;
    const QString time = clockTimeText(message.timestamp.toLocalTime());
    const auto service = ModelProviderUtils::detectServiceFromModelName(message.modelName);
    const ShownText shown = shownMessage(message.content);
    return {QStringLiteral("message_") + message.id,
            {messageKind, isUser, shown.text, shown.note, message.content, time,
             isUser ? QStringLiteral("You") : ModelProviderUtils::formatModelName(message.modelName),
             isUser ? QStringLiteral("person") : ModelProviderUtils::getServiceIcon(service),
             isUser ? QString() : QColor::fromRgba(ModelProviderUtils::getServiceColor(service)).name(QColor::HexArgb),
             isUser || !message.tokenCount ? qint64(-1) : *message.tokenCount,
             last && message.role == MessageRole::assistant,
             writerName(message) + QStringLiteral(" message at ") + time + QStringLiteral(": ") + shown.text}};
}

KeyedRow extraRow(const QString& id, const QString& kind, const ShownText& shown, const QString& label) {
    return {id, {kind, false, shown.text, shown.note, QString(), QString(), QString(), QString(), QString(), qint64(-1),
                 false, label}};
}

}  // namespace

const QByteArrayList& chatListRoleNames() {
    static const QByteArrayList names{"kind",        "isUser",     "content",    "cutNote",
                                      "copyText",    "timeText",   "authorLabel", "avatarIcon",
                                      "avatarColor", "tokenCount", "canRegenerate", "accessibleLabel"};
    return names;
}

KeyedRow streamingRow(QStringView answerSoFar) {
    return extraRow(QStringLiteral("streaming_message"), QStringLiteral("streaming"), shownAnswerSoFar(answerSoFar),
                    QStringLiteral("Streaming assistant message"));
}

std::vector<KeyedRow> chatListRows(const QList<Message>& messages, const ChatProgress& progress) {
    std::vector<KeyedRow> rows;
    rows.reserve(messages.size() + 1);
    for (qsizetype i = 0; i < messages.size(); ++i) {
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
