/*
 * Fetches the application's context builder when QML first uses the singleton.
 */
#include "app/qml_types/context_builder_types.hpp"

#include "app/qml_types/kept_for_qml.hpp"
#include "app/wiring/application_objects.hpp"

ContextBuilder* ContextBuilderForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(applicationObjects().contextBuilder()); }
