// Entry of the screen tests: Qt Quick Test with the application's module and
// the test fakes, set up as the application sets up its engine; API keys are
// kept in memory.

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "app/qml_engine_setup.hpp"
#include "test_platform_services.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)
Q_IMPORT_QML_PLUGIN(BrevantisTestingPlugin)

class QuickTestSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        useApplicationStyle();
        registerTestPlatformServices();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { prepareQmlEngine(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(brevantis, QuickTestSetup)

#include "quick_test_main.moc"
