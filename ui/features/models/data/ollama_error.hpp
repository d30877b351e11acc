#pragma once
// Turns an error answer of the local Ollama server into a ProviderException
// worded for the user. What the server said goes into the text shortened
// (see error_text.hpp).

#include <QString>

#include "core/errors/error_body.hpp"
#include "core/errors/provider_exception.hpp"

ProviderException ollamaError(int statusCode, const ErrorBody& body, const QString& model);
