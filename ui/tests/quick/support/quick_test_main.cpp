// Entry of the screen tests: Qt Quick Test with the application's module and
// the test fakes, set up as the application sets up its engine; API keys are
// kept in memory.

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "app/analytics/local_analytics_recorder.hpp"
#include "app/qml_engine_setup.hpp"
#include "core/platform/platform_registry.hpp"
#include "fake_secure_key_store.hpp"

Q_IMPORT_QML_PLUGIN(BrevantisPlugin)
Q_IMPORT_QML_PLUGIN(BrevantisTestingPlugin)

class QuickTestSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        useApplicationStyle();
        addLocalAnalytics(PlatformRegistry::instance());
        PlatformRegistry::instance().add<SecureKeyStore>(std::make_shared<FakeSecureKeyStore>());
    }
    void qmlEngineAvailable(QQmlEngine* engine) { prepareQmlEngine(*engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(brevantis, QuickTestSetup)

#include "quick_test_main.moc"
