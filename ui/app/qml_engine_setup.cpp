/*
 * Readies an engine before it loads any QML.
 */
#include "app/qml_engine_setup.hpp"

#include <QQmlEngine>
#include <QQuickStyle>

#include "app/wiring/objects_for_qml.hpp"
#include "core/presentation/local_only_network_access.hpp"

void useApplicationStyle() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void prepareQmlEngine(QQmlEngine& engine) {
    // Static because the engine does not own its factory; this one serves every engine prepared
    // here.
    static LocalOnlyNetworkAccessFactory localOnly;
    provideObjectsForQml();
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setNetworkAccessManagerFactory(&localOnly);
}
