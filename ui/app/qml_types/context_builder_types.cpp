#include "app/qml_types/context_builder_types.hpp"

#include "app/providers/context_builder_holders.hpp"
#include "app/qml_types/kept_for_qml.hpp"

ContextBuilder* ContextBuilderForeign::create(QQmlEngine*, QJSEngine*) { return keptForQml(contextBuilderHolder); }
