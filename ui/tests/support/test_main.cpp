// Entry of every UI test executable: GoogleTest inside a running Qt
// application, so that queued deliveries, timers and coroutines work. The
// analytics are the local recorder and the secure key store is the one in
// memory: no test reaches the user's keyring.

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/analytics/local_analytics_recorder.hpp"
#include "core/platform/platform_registry.hpp"
#include "fake_secure_key_store.hpp"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    addLocalAnalytics(PlatformRegistry::instance());
    PlatformRegistry::instance().add<SecureKeyStore>(std::make_shared<FakeSecureKeyStore>());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
