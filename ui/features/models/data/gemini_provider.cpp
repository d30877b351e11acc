#include "features/models/data/gemini_provider.hpp"

#include <QJsonArray>

#include "features/models/data/server_sent_events.hpp"

namespace {

OrderedJson textParts(const QString& text) { return OrderedJson::array({{{"text", jsonText(text)}}}); }

OrderedJson formatMessages(const QList<Message>& history, const QString& prompt) {
    OrderedJson contents = OrderedJson::array();
    for (const Message& message : history) {
        contents.push_back(
            {{"role", message.role == MessageRole::user ? "user" : "model"}, {"parts", textParts(message.content)}});
    }
    contents.push_back({{"role", "user"}, {"parts", textParts(prompt)}});
    return contents;
}

QString firstPartText(const QJsonObject& payload) {
    const QJsonArray candidates = payload.value(QStringLiteral("candidates")).toArray();
    if (candidates.isEmpty()) {
        return {};
    }
    const QJsonArray parts =
        candidates.first().toObject().value(QStringLiteral("content")).toObject().value(QStringLiteral("parts")).toArray();
    return parts.isEmpty() ? QString() : parts.first().toObject().value(QStringLiteral("text")).toString();
}

// A refused prompt comes as an answer with no candidates and a block reason;
// a refused answer as a candidate whose finish reason is a safety or policy
// one.
ServiceStop geminiStop(const QJsonObject& payload) {
    const QString promptBlock =
        payload.value(QStringLiteral("promptFeedback")).toObject().value(QStringLiteral("blockReason")).toString();
    if (!promptBlock.isEmpty()) {
        return {false, blockedText(QStringLiteral("Gemini"), QStringLiteral("prompt"), promptBlock)};
    }
    const QString reason = payload.value(QStringLiteral("candidates")).toArray().at(0).toObject()
                               .value(QStringLiteral("finishReason")).toString();
    if (reason.isEmpty() || reason == QLatin1String("STOP") || reason == QLatin1String("FINISH_REASON_UNSPECIFIED")) {
        return {};
    }
    if (reason == QLatin1String("MAX_TOKENS")) {
        return {true, {}};
    }
    return {false, blockedText(QStringLiteral("Gemini"), QStringLiteral("answer"), reason)};
}

EventFormat geminiEvents() {
    return EventFormat{
        QStringLiteral("Gemini API error: "),
        false,
        &firstPartText,
        [](const QJsonObject& payload) { return payload.value(QStringLiteral("error")).isObject(); },
        &geminiStop,
    };
}

}  // namespace

GeminiProvider::GeminiProvider(ProviderConfig config)
    : HostedProvider(std::move(config), ProviderType::gemini, "GeminiProvider") {}

QNetworkRequest GeminiProvider::modelRequest(const QString& method) const {
    return request(QStringLiteral("/v1beta/models/") + config().model() + method,
                   {{"content-type", "application/json"}, {"x-goog-api-key", config().apiKey().toUtf8()}});
}

void GeminiProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    // Only a model switch sends system text, in front of the prompt.
    const bool isModelSwitch = detectModelSwitch(history);
    const std::optional<QString> previous = getPreviousModelName(history);
    const QString sentPrompt = isModelSwitch && previous
                                   ? getSystemPrompt(true, previous) + QStringLiteral("\n\n") + prompt
                                   : prompt;
    OrderedJson body = {
        {"contents", formatMessages(history, sentPrompt)},
        {"generationConfig",
         {{"temperature", jsonOrNull(config().temperature())}, {"maxOutputTokens", jsonOrNull(config().maxTokens())}}},
        {"tools", OrderedJson::array({{{"googleSearch", OrderedJson::object()}}})},
    };
    streamAnswer(stream, modelRequest(QStringLiteral(":streamGenerateContent?alt=sse")), body,
                 eventReader(geminiEvents()));
}

QCoro::Task<bool> GeminiProvider::healthCheck() {
    OrderedJson body = {{"contents", OrderedJson::array({{{"parts", textParts(QStringLiteral("test"))}}})}};
    return checkKey(ProviderType::gemini, modelRequest(QStringLiteral(":generateContent")), std::move(body));
}
