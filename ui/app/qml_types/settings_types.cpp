#include "app/qml_types/settings_types.hpp"

#include "app/providers/settings_holders.hpp"
#include "app/qml_types/kept_for_qml.hpp"

Settings* SettingsForeign::create(QQmlEngine*, QJSEngine*) {
    return keptForQml(settingsHolder);
}
