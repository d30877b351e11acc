/*
 * Chooses the wording of an error answer by its body first and its status second. An unreadable
 * body is shown as the status with an excerpt, so a 404 page from something other than the model
 * server does not claim that a model is missing.
 */
#include "features/models/data/ollama_error.hpp"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/errors/error_text.hpp"

ProviderException ollamaError(int statusCode, const ErrorBody& body, const QString& model) {
    const bool retryable = statusCode >= 500;
    // A body cut short is no JSON document, whatever its start says.
    QJsonParseError parseError{};
    const QJsonDocument document = body.complete() ? QJsonDocument::fromJson(body.head, &parseError) : QJsonDocument();
    const QJsonValue error = document.isObject() ? document.object().value(QStringLiteral("error")) : QJsonValue();
    // An incomplete body leaves parseError at NoError, but its empty document fails the isObject
    // test. A missing or null "error" still counts as readable; a number or an object there does
    // not.
    const bool readable = parseError.error == QJsonParseError::NoError && document.isObject() &&
                          (error.isString() || error.isUndefined() || error.isNull());
    if (!readable) {
        return ProviderException::apiError(
            QStringLiteral("HTTP ") + QString::number(statusCode) + QStringLiteral(": ") + errorBodyText(body),
            retryable);
    }
    if (statusCode == 404) {
        return ProviderException(QStringLiteral("Model \"") + model + QStringLiteral("\" not found"),
                                 QStringLiteral("You need to download this model first.\n\nIn a terminal, run:\n"
                                                "  ollama pull ") +
                                     model +
                                     QStringLiteral("\n\nOr try a different model like \"llama3.2\" or "
                                                    "\"qwen2.5-coder:7b\"."),
                                 QStringLiteral("Ollama"), false);
    }
    if (statusCode == 500 || statusCode == 502 || statusCode == 503) {
        return ProviderException::serverError();
    }
    // What is left keeps the server's own text: a 400 with an "error" text shows an excerpt of it
    // and is not retryable, a 504 likewise but retryable. A body of {} gives the fixed text.
    return ProviderException::apiError(error.isString() ? errorExcerpt(error.toString()) : QStringLiteral("Unknown error occurred"),
                                       retryable);
}
