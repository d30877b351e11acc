#pragma once
// Where the model services are reached. The hosted services' addresses are
// built-in defaults that an environment variable can replace (for tests and
// for users behind a gateway): BREVANTIS_ANTHROPIC_BASE_URL,
// BREVANTIS_OPENAI_BASE_URL, BREVANTIS_GEMINI_BASE_URL.

#include <QString>

#include "features/models/domain/model_service.hpp"

namespace ServiceEndpoints {

// The local Ollama server: plain HTTP on the loopback address, port 11434.
QString ollamaBaseUrl();

// The public API endpoint of a hosted service (an origin without a path).
QString hostedBaseUrl(ModelService service);

// The page on which the user gets a key for a hosted service.
QString apiKeyPage(ModelService service);

// Where Ollama can be downloaded.
QString ollamaDownloadPage();

}  // namespace ServiceEndpoints
