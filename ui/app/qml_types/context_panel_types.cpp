/*
 * Binds each tap interpreter made in QML to the application's scheduler.
 */
#include "app/qml_types/context_panel_types.hpp"

#include "app/wiring/application_objects.hpp"

AppDeferredTap::AppDeferredTap(QObject* parent) : DeferredTap(applicationObjects().scheduler(), parent) {}
