/*
 * Talks to Claude: it builds the requests and says how the events of a streamed answer are to be
 * read. The answer and the key check share one address and one set of headers and differ only in
 * the body. The events go through claudeEvents, which picks out the text, the errors and, by
 * claudeStop, the end.
 */
#include "features/models/data/claude_provider.hpp"

#include "features/models/data/server_sent_events.hpp"

namespace {

// The reason arrives in the "message_delta" event before "message_stop",
// which closes every answer.
ServiceStop claudeStop(const QJsonObject& payload) {
    const QString type = payload.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("message_stop")) {
        // This event both closes and ends the answer, while a stop reason below only closes it.
        return {.closes = true, .ends = true};
    }
    if (type != QLatin1String("message_delta")) {
        return {};
    }
    // A delta without a stop reason, or with a null one, reads as an empty string, so it closes
    // nothing.
    const QString reason = payload.value(QStringLiteral("delta")).toObject().value(QStringLiteral("stop_reason")).toString();
    // Tested before the general case, which would take a refusal for a normal finish.
    if (reason == QLatin1String("refusal")) {
        return {.failure = blockedText(QStringLiteral("Claude"), QStringLiteral("answer"), reason)};
    }
    // "end_turn" gives closes alone; "max_tokens" gives closes and cutAtLimit.
    return {.closes = !reason.isEmpty(),
            .cutAtLimit = reason == QLatin1String("max_tokens") ||
                          reason == QLatin1String("model_context_window_exceeded")};
}

EventFormat claudeEvents() {
    return EventFormat{
        QStringLiteral("Claude"),
        QStringLiteral("Claude API error: "),
        true,
        [](const QJsonObject& payload) {
            // Of the content events only the deltas carry new text; one without a "text" field,
            // such as a piece of tool input, gives an empty string.
            if (payload.value(QStringLiteral("type")).toString() != QLatin1String("content_block_delta")) {
                return QString();
            }
            return payload.value(QStringLiteral("delta")).toObject().value(QStringLiteral("text")).toString();
        },
        [](const QJsonObject& payload) {
            return payload.value(QStringLiteral("type")).toString() == QLatin1String("error");
        },
        &claudeStop,
    };
}

}  // namespace

ClaudeProvider::ClaudeProvider(ProviderConfig config)
    : HostedProvider(std::move(config), ModelService::claude, "ClaudeProvider") {}

QNetworkRequest ClaudeProvider::messagesRequest() const {
    return request(QStringLiteral("/v1/messages"), {{"x-api-key", config().apiKey().toUtf8()},
                                                    {"anthropic-version", "2023-06-01"},
                                                    {"content-type", "application/json"}});
}

void ClaudeProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    OrderedJson body = {
        {"model", jsonText(config().model())},
        {"max_tokens", jsonOrNull(config().maxTokens())},
        {"temperature", jsonOrNull(config().temperature())},
        {"messages", chatMessages(history, prompt)},
        {"system", jsonText(systemPromptFor(history))},
        {"stream", true},
    };
    streamAnswer(stream, messagesRequest(), body, eventReader(claudeEvents()));
}

QCoro::Task<bool> ClaudeProvider::healthCheck() {
    // One token is enough, because the check judges the status and the error object and never
    // reads the answer's text.
    OrderedJson body = {
        {"model", jsonText(config().model())},
        {"max_tokens", 1},
        {"messages", OrderedJson::array({{{"role", "user"}, {"content", "test"}}})},
    };
    return checkKey(ModelService::claude, messagesRequest(), std::move(body));
}
