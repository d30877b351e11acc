/*
 * Talks to Gemini: it writes the conversation in the service's own form and says how the streamed
 * events are to be read. The model's name is part of the address, so the answer and the key check
 * both go through modelRequest with a different method. Each event is searched for text, an error
 * and a reason to stop; a reason that is neither a finish nor the length limit becomes a failure
 * with a text for the user.
 */
#include "features/models/data/gemini_provider.hpp"

#include <QJsonArray>
#include <QStringList>

#include "features/models/data/server_sent_events.hpp"

namespace {

// The text "Hi" becomes [{"text": "Hi"}], the list of parts that Gemini takes as the content of a
// turn.
OrderedJson textParts(const QString& text) { return OrderedJson::array({{{"text", jsonText(text)}}}); }

OrderedJson formatMessages(const QList<Message>& history, const QString& prompt) {
    OrderedJson contents = OrderedJson::array();
    for (const Message& message : history) {
        // Gemini calls the answering side "model", so any message that is not the user's gets that
        // role.
        contents.push_back(
            {{"role", message.role == MessageRole::user ? "user" : "model"}, {"parts", textParts(message.content)}});
    }
    // The prompt is always added as the last turn, so the history must not contain it already.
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
    // Missing fields on the way read as empty objects and arrays, so an event that brings only a
    // finish reason gives no text instead of failing.
    return parts.isEmpty() ? QString() : parts.first().toObject().value(QStringLiteral("text")).toString();
}

// The finish reasons by which the service refuses to answer; the rest of
// those that are neither a finish nor the length limit give the answer up
// for another cause (a failed tool call, an unknown one).
bool isBlockReason(const QString& reason) {
    // The comparison is exact. A reason missing from this list still fails the answer, but with
    // the text of abandonedText.
    static const QStringList blocks{
        QStringLiteral("SAFETY"),        QStringLiteral("RECITATION"),         QStringLiteral("BLOCKLIST"),
        QStringLiteral("PROHIBITED_CONTENT"), QStringLiteral("SPII"),          QStringLiteral("LANGUAGE"),
        QStringLiteral("IMAGE_SAFETY"),  QStringLiteral("IMAGE_PROHIBITED_CONTENT"), QStringLiteral("IMAGE_RECITATION"),
    };
    return blocks.contains(reason);
}

QString abandonedText(const QString& reason) {
    return QStringLiteral("Gemini stopped before finishing the answer (reason: %1). Send your message again; if it "
                          "keeps happening, choose another Gemini model.")
        .arg(reason);
}

// A refused prompt comes as an answer with no candidates and a block reason;
// the last event of every answer carries the first candidate's finish reason.
ServiceStop geminiStop(const QJsonObject& payload) {
    // Looked at first: a refused prompt has no candidates, so the finish reason below would be
    // empty and the refusal would pass for an unfinished answer.
    const QString promptBlock =
        payload.value(QStringLiteral("promptFeedback")).toObject().value(QStringLiteral("blockReason")).toString();
    if (!promptBlock.isEmpty()) {
        return {.failure = blockedText(QStringLiteral("Gemini"), QStringLiteral("prompt"), promptBlock)};
    }
    // Reading position 0 of an empty array gives an undefined value, which ends as an empty string
    // here, so the array needs no check of its own.
    const QString reason = payload.value(QStringLiteral("candidates")).toArray().at(0).toObject()
                               .value(QStringLiteral("finishReason")).toString();
    if (reason.isEmpty()) {
        return {};
    }
    // An unspecified reason counts as a normal finish.
    if (reason == QLatin1String("STOP") || reason == QLatin1String("FINISH_REASON_UNSPECIFIED")) {
        return {.closes = true};
    }
    // Closes the answer as "STOP" does, but marks it as cut.
    if (reason == QLatin1String("MAX_TOKENS")) {
        return {.closes = true, .cutAtLimit = true};
    }
    if (isBlockReason(reason)) {
        return {.failure = blockedText(QStringLiteral("Gemini"), QStringLiteral("answer"), reason)};
    }
    // Reached by reasons such as "MALFORMED_FUNCTION_CALL", so one that this code does not know
    // never passes for a whole answer.
    return {.failure = abandonedText(reason)};
}

EventFormat geminiEvents() {
    return EventFormat{
        QStringLiteral("Gemini"),
        QStringLiteral("Gemini API error: "),
        false,
        &firstPartText,
        [](const QJsonObject& payload) { return payload.value(QStringLiteral("error")).isObject(); },
        &geminiStop,
    };
}

}  // namespace

GeminiProvider::GeminiProvider(ProviderConfig config)
    : HostedProvider(std::move(config), ModelService::gemini, "GeminiProvider") {}

// The method brings its own colon and may bring a query: model "m" with
// ":streamGenerateContent?alt=sse" gives "/v1beta/models/m:streamGenerateContent?alt=sse".
QNetworkRequest GeminiProvider::modelRequest(const QString& method) const {
    return request(QStringLiteral("/v1beta/models/") + config().model() + method,
                   {{"content-type", "application/json"}, {"x-goog-api-key", config().apiKey().toUtf8()}});
}

void GeminiProvider::startResponse(ResponseStream& stream, const QList<Message>& history, const QString& prompt) {
    // Only a model switch sends system text, in front of the prompt.
    const bool isModelSwitch = detectModelSwitch(history);
    const std::optional<QString> previous = getPreviousModelName(history);
    // Both conditions are needed, because the system text names the previous model; without a
    // known one the prompt goes out as it is. The system text "S" and the prompt "Hi" give "S", an
    // empty line and "Hi".
    const QString sentPrompt = isModelSwitch && previous
                                   ? getSystemPrompt(true, previous) + QStringLiteral("\n\n") + prompt
                                   : prompt;
    // An unset temperature or limit is sent as null. The empty googleSearch object offers the
    // model Google's search with its default settings.
    OrderedJson body = {
        {"contents", formatMessages(history, sentPrompt)},
        {"generationConfig",
         {{"temperature", jsonOrNull(config().temperature())}, {"maxOutputTokens", jsonOrNull(config().maxTokens())}}},
        {"tools", OrderedJson::array({{{"googleSearch", OrderedJson::object()}}})},
    };
    // With "alt=sse" Gemini sends server-sent events, which the event reader needs, rather than
    // one long JSON array.
    streamAnswer(stream, modelRequest(QStringLiteral(":streamGenerateContent?alt=sse")), body,
                 eventReader(geminiEvents()));
}

QCoro::Task<bool> GeminiProvider::healthCheck() {
    // Sent to the method that does not stream, so that an error comes back as one JSON document
    // for the key check to read.
    OrderedJson body = {{"contents", OrderedJson::array({{{"parts", textParts(QStringLiteral("test"))}}})}};
    return checkKey(ModelService::gemini, modelRequest(QStringLiteral(":generateContent")), std::move(body));
}
