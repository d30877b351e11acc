// The secure key store on a real Secret Service. Run through
// run_with_keyring.sh, which starts a private session bus with an unlocked
// keyring; run alone, the tests are skipped.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

#include <QUuid>

#include "core/services/secure_storage_keychain.hpp"
#include "features/models/data/secure_storage_service.hpp"

namespace {

class KeyringStore : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BREVANTIS_TEST_KEYRING")) {
            GTEST_SKIP() << "needs the private keyring that run_with_keyring.sh starts";
        }
    }

    std::shared_ptr<KeychainSecureKeyStore> store = std::make_shared<KeychainSecureKeyStore>();
    // A key of its own per run, so that runs never see each other's items.
    QString key = QStringLiteral("brevantis_test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(KeyringStore, WritesReadsReplacesAndDeletes) {
    EXPECT_EQ(waitForTask(store->read(key)), std::nullopt);
    waitForTask(store->write(key, QStringLiteral("first")));
    waitForTask(store->write(key, QStringLiteral("sk-second \xC3\xA9")));
    EXPECT_EQ(waitForTask(store->read(key)), std::optional<QString>(QStringLiteral("sk-second \xC3\xA9")));
    waitForTask(store->remove(key));
    EXPECT_EQ(waitForTask(store->read(key)), std::nullopt);
    EXPECT_NO_THROW(waitForTask(store->remove(key)));
}

TEST_F(KeyringStore, AnotherInstanceSeesTheSameItems) {
    waitForTask(store->write(key, QStringLiteral("shared")));
    KeychainSecureKeyStore other;
    EXPECT_EQ(waitForTask(other.read(key)), std::optional<QString>(QStringLiteral("shared")));
    waitForTask(store->remove(key));
}

TEST_F(KeyringStore, EmptyTextReadsBackEmptyAndCountsAsNoKey) {
    SecureStorageService service(store);
    const std::optional<QString> before = waitForTask(service.getClaudeApiKey());
    waitForTask(service.setClaudeApiKey(QString()));
    EXPECT_EQ(waitForTask(service.getClaudeApiKey()), std::optional<QString>(QString()));
    EXPECT_FALSE(waitForTask(service.hasClaudeApiKey()));
    waitForTask(service.setClaudeApiKey(QStringLiteral("sk-live")));
    EXPECT_TRUE(waitForTask(service.hasClaudeApiKey()));
    waitForTask(service.deleteClaudeApiKey());
    EXPECT_FALSE(waitForTask(service.hasClaudeApiKey()));
    if (before) {
        waitForTask(service.setClaudeApiKey(*before));
    }
}

}  // namespace
