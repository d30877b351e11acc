#pragma once
// The pages the screens may open for the model services: the hosted
// services' key pages and where Ollama is downloaded.

#include "core/presentation/external_links.hpp"

ExternalPages serviceExternalPages();
