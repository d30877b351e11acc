#include "app/qml_types/context_types.hpp"

#include "app/providers/context_providers.hpp"
#include "app/qml_types/kept_for_qml.hpp"

ContextSession* ContextSessionForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(contextSessionHolder); }
