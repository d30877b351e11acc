#pragma once
// The model service and model the user has chosen. Every selection is a new
// state; there is no value equality.

#include <QString>
#include <optional>

#include "features/models/domain/provider_config.hpp"
#include "features/models/domain/model_service.hpp"

struct ServiceSelection {
    ModelService service;
    QString model;
    std::optional<QString> apiKey;  // none for Ollama
    QString baseUrl;

    // Never shows the key.
    QString toString() const;
};

// A selection as a send took it: with how many times its service's key had
// changed when the key was read, so that a key changed since is read anew.
struct TakenSelection {
    ServiceSelection selection;
    quint64 keyChanges = 0;
};

// The configuration the client of a selection gets.
ProviderConfig configForSelection(const ServiceSelection& selection);
