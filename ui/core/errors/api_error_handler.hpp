#pragma once
// Turns an error answer of the local Ollama server into a ProviderException
// worded for the user.

#include <QByteArray>
#include <QString>

#include "core/errors/provider_exception.hpp"

namespace ApiErrorHandler {
ProviderException parseOllamaError(int statusCode, const QByteArray& body, const QString& model);
}
