#include "app/qml_types/models_types.hpp"

#include "app/providers/api_key_holders.hpp"
#include "app/providers/model_holders.hpp"
#include "app/qml_types/kept_for_qml.hpp"

ModelSelection* ModelSelectionForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(modelSelectionHolder);
}

ApiKeys* ApiKeysForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(apiKeysHolder);
}

OllamaSetup* OllamaSetupForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(ollamaSetupHolder);
}

Connectivity* ConnectivityForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(connectivityHolder);
}
