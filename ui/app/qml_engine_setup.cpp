#include "app/qml_engine_setup.hpp"

#include <QQmlEngine>
#include <QQuickStyle>

#include "core/presentation/local_only_network_access.hpp"

void useApplicationStyle() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void prepareQmlEngine(QQmlEngine& engine) {
    static LocalOnlyNetworkAccessFactory localOnly;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setNetworkAccessManagerFactory(&localOnly);
}
