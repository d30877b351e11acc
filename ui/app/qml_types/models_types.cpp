/*
 * Gives every QML engine the application's own model objects, so all see the same selection, keys,
 * set-up and connectivity; start-up begins those objects before it loads any QML.
 */
#include "app/qml_types/models_types.hpp"

#include "app/qml_types/kept_for_qml.hpp"
#include "app/wiring/application_objects.hpp"

ModelSelection* ModelSelectionForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(applicationObjects().modelSelection());
}

ApiKeys* ApiKeysForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(applicationObjects().apiKeys());
}

OllamaSetup* OllamaSetupForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(applicationObjects().ollamaSetup());
}

Connectivity* ConnectivityForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(applicationObjects().connectivity());
}
