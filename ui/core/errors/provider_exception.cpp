/*
 * Builds provider failures whose factories fix the message, the provider and mostly the retry
 * flag, leaving the variable wording to details.
 */
#include "core/errors/provider_exception.hpp"

namespace {
// Initialised at program start, so the factories must not be called from another file's static
// initialisers.
const QString kOllama = QStringLiteral("Ollama");
}

ProviderException::ProviderException(QString message, std::optional<QString> details, QString provider,
                                     bool isRetryable)
    : QuillfenException(std::move(message), std::move(details)),
      provider_(std::move(provider)),
      isRetryable_(isRetryable) {}

// Only here does the caller decide whether a retry makes sense; the other two factories always set
// the flag.
ProviderException ProviderException::apiError(const QString& details, bool isRetryable) {
    return ProviderException(QStringLiteral("API error"), details, kOllama, isRetryable);
}

ProviderException ProviderException::networkError(const QString& details) {
    return ProviderException(QStringLiteral("Network error"), details, kOllama, true);
}

ProviderException ProviderException::serverError() {
    return ProviderException(
        QStringLiteral("Server error"),
        QStringLiteral("Ollama is experiencing server issues. Please try again in a few moments."), kOllama, true);
}
