#pragma once
// What differs between the key cards of the three hosted services: their
// texts, colour and icon, and where their keys live.

#include <QString>

#include "features/models/data/secure_storage_service.hpp"
#include "features/models/domain/provider_type.hpp"

struct ApiKeyService {
    ProviderType type;
    QString title;            // also the field's accessible name
    QString keyPageLine;      // "Get your API key from ..."
    bool keyPageLineBelow;    // on its own line below the icon and title
    QString hint;             // the prefix the service's keys begin with, and "..."
    QString iconName;         // Material icon
    QString color;            // #RRGGBB
    QString successText;
    QString invalidKeyText;   // followed by the key-management page
    QString savedText;
    bool logsSaveFailure;     // console lines on a failed save
    QString deleteTitle;
    QString deleteText;
    QString deletedText;
};

// The card of a hosted service: claude, gemini or gpt.
const ApiKeyService& apiKeyService(ProviderType service);
