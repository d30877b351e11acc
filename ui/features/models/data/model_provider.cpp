/*
 * Carries what the service clients share: it wraps a request in a stream, counts tokens, picks the
 * system prompt and cancels a running answer. generateResponse sends nothing itself; the stream's
 * first listen() runs the start function, which calls the derived class's startResponse. The
 * service given at construction decides how tokens are counted and which prompt texts apply, and
 * the configured model is what a history is compared with to detect a switch.
 */
#include "features/models/data/model_provider.hpp"

#include <QDebug>

#include "core/errors/plain_exception.hpp"
#include "features/models/data/service_client.hpp"
#include "features/models/domain/context_budget_calculator.hpp"
#include "features/models/domain/model_switch.hpp"
#include "features/models/domain/system_prompts.hpp"
#include "features/models/domain/token_counts.hpp"

ModelProvider::ModelProvider(ProviderConfig config, ModelService service, const char* className)
    : config_(std::move(config)), service_(service), className_(className), client_(makeServiceClient()) {}

ModelProvider::~ModelProvider() = default;

std::unique_ptr<ResponseStream> ModelProvider::generateResponse(const QList<Message>& history,
                                                                const QString& prompt) {
    // The function holds its own copies of history and prompt, because listening may begin after
    // the caller's have gone. The stream also shares the HTTP client, so an answer under way
    // survives this object.
    auto stream = std::make_unique<ResponseStream>(
        client_,
        [this, alive = std::weak_ptr<const bool>(alive_), history, prompt](ResponseStream& started) {
            // alive_ ends with this object, so it must be checked before this is used. The
            // exception is caught in ResponseStream::listen and reaches the consumer as failed().
            if (alive.expired()) {
                throw PlainException(QStringLiteral("The model client was closed before its request was sent"));
            }
            startResponse(started, history, prompt);
        },
        failureTranslation());
    return stream;
}

int ModelProvider::countTokens(const QString& text) const {
    return service_ == ModelService::ollama ? wordTokenCount(text) : characterTokenCount(text);
}

// Must count with the same function as countTokens, or a text and a history would be measured in
// different units.
int ModelProvider::countMessagesTokens(const QList<Message>& history) const {
    return historyTokenCount(history, service_ == ModelService::ollama ? &wordTokenCount : &characterTokenCount,
                             modelService(service_).messageOverhead);
}

void ModelProvider::cancelGeneration(ResponseStream& response) const {
    if (!response.isActive()) {
        return;
    }
    qInfo().noquote() << QStringLiteral("🛑 %1: Cancelling active HTTP request").arg(QLatin1String(className_));
    try {
        response.abortQuietly();
    } catch (const std::exception& error) {
        // A failed cancellation is only logged, so the caller can go on to drop the stream.
        qWarning().noquote() << QStringLiteral("⚠️ %1: Error during cancellation: %2")
                                    .arg(QLatin1String(className_), QString::fromUtf8(error.what()));
    }
}

QString ModelProvider::getSystemPrompt(bool isModelSwitch, const std::optional<QString>& previousModelName) const {
    return SystemPrompts::forService(service_, config_.model(), isModelSwitch, previousModelName);
}

bool ModelProvider::detectModelSwitch(const QList<Message>& history) const {
    return ModelSwitch::detectModelSwitch(history, config_.model());
}

std::optional<QString> ModelProvider::getPreviousModelName(const QList<Message>& history) const {
    return ModelSwitch::getPreviousModelName(history);
}

std::optional<int> ModelProvider::calculateContextBudget(const QList<Message>& history) const {
    return ContextBudgetCalculator::calculateContextBudget(config_.contextWindow(), countMessagesTokens(history));
}

QString ModelProvider::systemPromptFor(const QList<Message>& history) const {
    return getSystemPrompt(detectModelSwitch(history), getPreviousModelName(history));
}
