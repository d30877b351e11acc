/*
 * Talks to OpenAI: it builds the requests and says how the chunks of a streamed answer are to be
 * read. The system prompt, the history and the new prompt become one list of messages, which the
 * base class posts. Of each chunk the first choice counts: its delta holds the text and its finish
 * reason the end. The key check goes to the same address with the same headers.
 */
#include "features/models/data/gpt_provider.hpp"

#include <QDebug>
#include <QJsonArray>

#include "core/logging/user_text_log.hpp"
#include "features/models/data/server_sent_events.hpp"

namespace {

// Every chunk has a "finish_reason"; it is null until the last one.
ServiceStop gptStop(const QJsonObject& payload) {
    // A null reason and a chunk without choices both read as an empty string, which stops nothing.
    const QString reason = payload.value(QStringLiteral("choices")).toArray().at(0).toObject()
                               .value(QStringLiteral("finish_reason")).toString();
    // Must come before the general case, which would close a filtered answer like a finished one.
    if (reason == QLatin1String("content_filter")) {
        return {.failure = blockedText(QStringLiteral("OpenAI"), QStringLiteral("answer"), reason)};
    }
    // "stop" gives closes alone; "length" gives closes and cutAtLimit.
    return {.closes = !reason.isEmpty(), .cutAtLimit = reason == QLatin1String("length")};
}

EventFormat gptEvents() {
    return EventFormat{
        QStringLiteral("OpenAI"),
        QStringLiteral("OpenAI API error: "),
        true,
        [](const QJsonObject& payload) {
            const QJsonArray choices = payload.value(QStringLiteral("choices")).toArray();
            if (choices.isEmpty()) {
                return QString();
            }
            // A delta without content, such as one that only names the role, gives an empty
            // string.
            return choices.first().toObject().value(QStringLiteral("delta")).toObject()
                .value(QStringLiteral("content")).toString();
        },
        [](const QJsonObject& payload) { return payload.value(QStringLiteral("error")).isObject(); },
        &gptStop,
    };
}

}  // namespace

GPTProvider::GPTProvider(ProviderConfig config) : HostedProvider(std::move(config), ModelService::gpt, "GPTProvider") {}

QNetworkRequest GPTProvider::completionsRequest() const {
    return request(QStringLiteral("/v1/chat/completions"),
                   {{"Authorization", "Bearer " + config().apiKey().toUtf8()}, {"Content-Type", "application/json"}});
}

void GPTProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    qInfo().noquote() << QStringLiteral("🔍 GPT Provider: Received prompt (%1 chars)").arg(prompt.size());
    // The user's words go to a log category of their own, so they can be switched apart from the
    // length above. A prompt of up to 200 characters is logged whole.
    qCInfo(userTextLog).noquote() << QStringLiteral("   First 200 chars: ") + prompt.left(200);
    OrderedJson messages = chatMessages(history, prompt);
    const QString systemPrompt = systemPromptFor(history);
    // OpenAI takes the system prompt as the first message, ahead of the history; an empty one is
    // left out.
    if (!systemPrompt.isEmpty()) {
        messages.insert(messages.begin(), OrderedJson{{"role", "system"}, {"content", jsonText(systemPrompt)}});
    }
    OrderedJson body = {
        {"model", jsonText(config().model())},
        {"max_completion_tokens", jsonOrNull(config().maxTokens())},
        {"messages", std::move(messages)},
        {"stream", true},
    };
    // The newer models take only their default temperature, so one is sent only when it is exactly 1.
    if (config().temperature() == 1.0) {
        // Added afterwards because the key has to be absent otherwise, not null: 0.7 and an unset
        // temperature both leave it out.
        body["temperature"] = 1;
    }
    streamAnswer(stream, completionsRequest(), body, eventReader(gptEvents()));
}

QCoro::Task<bool> GPTProvider::healthCheck() {
    // If a model refuses so low a limit with status 400, the key still counts as working.
    OrderedJson body = {
        {"model", jsonText(config().model())},
        {"max_completion_tokens", 1},
        {"messages", OrderedJson::array({{{"role", "user"}, {"content", "test"}}})},
    };
    return checkKey(ModelService::gpt, completionsRequest(), std::move(body));
}
