/*
 * Lends the application's settings object to QML, which never deletes it.
 */
#include "app/qml_types/settings_types.hpp"

#include "app/qml_types/kept_for_qml.hpp"
#include "app/wiring/application_objects.hpp"

Settings* SettingsForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(applicationObjects().settings());
}
