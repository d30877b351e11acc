/*
 * Gives every QML engine the same context session, which the application holds.
 */
#include "app/qml_types/context_types.hpp"

#include "app/qml_types/kept_for_qml.hpp"
#include "app/wiring/application_objects.hpp"

ContextSession* ContextSessionForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(applicationObjects().contextSession()); }
