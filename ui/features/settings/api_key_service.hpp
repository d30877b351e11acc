#pragma once
// What differs between the key cards of the three hosted services beyond the
// model service table (their colour, key page and keyring entry): their texts
// and icon.

#include <QString>

#include "features/models/data/secure_storage_service.hpp"
#include "features/models/domain/model_service.hpp"

struct ApiKeyService {
    ModelService service;
    QString title;            // also the field's accessible name
    QString keyPageLine;      // "Get your API key from ..."
    bool keyPageLineBelow;    // on its own line below the icon and title
    QString hint;             // the prefix the service's keys begin with, and "..."
    QString iconName;         // Material icon
    QString successText;
    QString invalidKeyText;   // followed by the key-management page
    QString savedText;
    bool logsSaveFailure;     // console lines on a failed save
    QString deleteTitle;
    QString deleteText;
    QString deletedText;
};

// The card of a hosted service; the first card's for any other.
const ApiKeyService& apiKeyService(ModelService service);
