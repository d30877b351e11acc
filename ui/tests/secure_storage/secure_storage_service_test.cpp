#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

#include <QSignalSpy>

#include "keys_in_memory.hpp"

namespace {

class SecureStorage : public ::testing::Test {
protected:
    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    SecureStorageService service{store};
};

TEST_F(SecureStorage, EachServiceHasItsOwnItem) {
    waitForTask(service.setClaudeApiKey("c"));
    waitForTask(service.setOpenAIApiKey("o"));
    waitForTask(service.setGoogleApiKey("g"));
    EXPECT_EQ(store->items, (QHash<QString, QString>{{"claude_api_key", "c"}, {"openai_api_key", "o"}, {"google_api_key", "g"}}));
    waitForTask(service.deleteClaudeApiKey());
    EXPECT_EQ(waitForTask(service.getClaudeApiKey()), std::nullopt);
    EXPECT_EQ(waitForTask(service.getOpenAIApiKey()), std::optional<QString>("o"));
    EXPECT_EQ(waitForTask(service.getGoogleApiKey()), std::optional<QString>("g"));
}

TEST_F(SecureStorage, StoresUnchangedAndKeepsTheLastWrite) {
    waitForTask(service.setOpenAIApiKey(" first "));
    EXPECT_EQ(waitForTask(service.getOpenAIApiKey()), std::optional<QString>(" first "));
    waitForTask(service.setOpenAIApiKey("second"));
    EXPECT_EQ(waitForTask(service.getOpenAIApiKey()), std::optional<QString>("second"));
}

TEST_F(SecureStorage, EmptyTextIsStoredButIsNoKey) {
    waitForTask(service.setGoogleApiKey(""));
    EXPECT_EQ(waitForTask(service.getGoogleApiKey()), std::optional<QString>(""));
    EXPECT_FALSE(waitForTask(service.hasGoogleApiKey()));
    EXPECT_FALSE(waitForTask(service.hasClaudeApiKey()));
    waitForTask(service.setGoogleApiKey("k"));
    EXPECT_TRUE(waitForTask(service.hasGoogleApiKey()));
}

TEST_F(SecureStorage, FailedWriteIsRaisedAgainWithoutTheKey) {
    store->failWrites = true;
    try {
        waitForTask(service.setClaudeApiKey("sk-very-secret"));
        FAIL() << "the write did not fail";
    } catch (const SecureStorageException& error) {
        EXPECT_EQ(error.message(), "the keyring is locked");
        EXPECT_FALSE(error.toString().contains("sk-very-secret"));
    }
}

class ApiKeysTest : public ::testing::Test {
protected:
    // The services whose change was announced, in order.
    std::vector<ModelService> announced() {
        std::vector<ModelService> services;
        for (const QList<QVariant>& call : changes) {
            services.push_back(call.at(0).value<ModelService>());
        }
        return services;
    }

    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<ApiKeys> keys = apiKeysOver(store);
    QSignalSpy changes{keys.get(), &ApiKeys::keyChanged};
};

TEST_F(ApiKeysTest, StoreAndRemoveAnnounceTheirServiceOnly) {
    store->items.insert("claude_api_key", "old");
    EXPECT_EQ(waitForTask(keys->read(ModelService::claude)), std::optional<QString>("old"));
    EXPECT_TRUE(announced().empty());

    waitForTask(keys->store(ModelService::claude, "new"));
    EXPECT_EQ(waitForTask(keys->read(ModelService::claude)), std::optional<QString>("new"));
    waitForTask(keys->store(ModelService::gemini, "g"));
    waitForTask(keys->remove(ModelService::claude));
    EXPECT_EQ(waitForTask(keys->read(ModelService::claude)), std::nullopt);
    EXPECT_EQ(announced(), (std::vector<ModelService>{ModelService::claude, ModelService::gemini, ModelService::claude}));
    EXPECT_EQ(store->items, (QHash<QString, QString>{{"google_api_key", "g"}}));
}

TEST_F(ApiKeysTest, FailedWriteAnnouncesNothing) {
    store->items.insert("google_api_key", "g");
    store->failWrites = true;
    EXPECT_THROW(waitForTask(keys->store(ModelService::gemini, "x")), SecureStorageException);
    EXPECT_TRUE(announced().empty());
    EXPECT_EQ(store->items.value("google_api_key"), "g");
}

TEST_F(ApiKeysTest, FailedReadRaisesAndALaterReadSucceeds) {
    store->failReads = true;
    try {
        waitForTask(keys->read(ModelService::gpt));
        FAIL() << "the read did not fail";
    } catch (const SecureStorageException& error) {
        EXPECT_EQ(error.message(), "the keyring is not available");
    }
    store->failReads = false;
    waitForTask(keys->store(ModelService::gpt, "o"));
    EXPECT_EQ(waitForTask(keys->read(ModelService::gpt)), std::optional<QString>("o"));
}

}  // namespace
