#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

#include "app/providers/api_key_holders.hpp"
#include "event_wait.hpp"
#include "fake_secure_key_store.hpp"

namespace {

class SecureStorage : public ::testing::Test {
protected:
    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    SecureStorageService service{store};
};

TEST_F(SecureStorage, EachServiceHasItsOwnItem) {
    waitForTask(service.setClaudeApiKey("c"));
    waitForTask(service.setOpenAiApiKey("o"));
    waitForTask(service.setGoogleApiKey("g"));
    EXPECT_EQ(store->items, (QHash<QString, QString>{{"claude_api_key", "c"}, {"openai_api_key", "o"}, {"google_api_key", "g"}}));
    waitForTask(service.deleteClaudeApiKey());
    EXPECT_EQ(waitForTask(service.getClaudeApiKey()), std::nullopt);
    EXPECT_EQ(waitForTask(service.getOpenAiApiKey()), std::optional<QString>("o"));
    EXPECT_EQ(waitForTask(service.getGoogleApiKey()), std::optional<QString>("g"));
}

TEST_F(SecureStorage, StoresUnchangedAndKeepsTheLastWrite) {
    waitForTask(service.setOpenAiApiKey(" first "));
    EXPECT_EQ(waitForTask(service.getOpenAiApiKey()), std::optional<QString>(" first "));
    waitForTask(service.setOpenAiApiKey("second"));
    EXPECT_EQ(waitForTask(service.getOpenAiApiKey()), std::optional<QString>("second"));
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

class ApiKeyHolders : public ::testing::Test {
protected:
    void SetUp() override {
        container.overrideWith(secureStorageServiceHolder,
                               [this](Ref&) { return std::make_shared<SecureStorageService>(store); });
    }

    template <class T>
    AsyncValue<T> settled(const Provider<AsyncValueNotifier<T>>& holder) {
        auto notifier = container.read(holder);
        EXPECT_TRUE(processEventsUntil([&notifier] { return !notifier->state().isLoading(); }));
        return notifier->state();
    }

    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    ProviderContainer container;
};

TEST_F(ApiKeyHolders, ReadOnceAndRefreshOnlyAfterAnAction) {
    store->items.insert("claude_api_key", "old");
    EXPECT_EQ(settled(claudeApiKeyHolder).value, std::optional<std::optional<QString>>(QString("old")));
    EXPECT_EQ(settled(hasClaudeApiKeyHolder).value, std::optional<bool>(true));

    // A write through another service instance leaves the holders as they were.
    waitForTask(SecureStorageService(store).setClaudeApiKey("elsewhere"));
    EXPECT_EQ(settled(claudeApiKeyHolder).value, std::optional<std::optional<QString>>(QString("old")));

    auto actions = container.read(claudeApiKeyActionsHolder);
    waitForTask(actions->setApiKey("new"));
    EXPECT_EQ(settled(claudeApiKeyHolder).value, std::optional<std::optional<QString>>(QString("new")));

    waitForTask(actions->deleteApiKey());
    EXPECT_EQ(settled(claudeApiKeyHolder).value, std::make_optional(std::optional<QString>()));
    EXPECT_EQ(settled(hasClaudeApiKeyHolder).value, std::optional<bool>(false));
}

TEST_F(ApiKeyHolders, ActionsTouchOnlyTheirServicesHolders) {
    store->items.insert("openai_api_key", "o");
    EXPECT_EQ(settled(hasOpenAiApiKeyHolder).value, std::optional<bool>(true));
    store->items.remove("openai_api_key");  // changed behind the holders' back
    waitForTask(container.read(geminiApiKeyActionsHolder)->setApiKey("g"));
    EXPECT_EQ(settled(hasOpenAiApiKeyHolder).value, std::optional<bool>(true));
    EXPECT_EQ(settled(hasGeminiApiKeyHolder).value, std::optional<bool>(true));
}

TEST_F(ApiKeyHolders, FailedWriteInvalidatesNothing) {
    store->items.insert("google_api_key", "g");
    EXPECT_EQ(settled(geminiApiKeyHolder).value, std::optional<std::optional<QString>>(QString("g")));
    const int readsBefore = store->reads;
    store->failWrites = true;
    EXPECT_THROW(waitForTask(container.read(geminiApiKeyActionsHolder)->setApiKey("x")), SecureStorageException);
    EXPECT_EQ(settled(geminiApiKeyHolder).value, std::optional<std::optional<QString>>(QString("g")));
    EXPECT_EQ(store->reads, readsBefore);
}

TEST_F(ApiKeyHolders, FailedReadIsHeldAsTheHoldersError) {
    store->failReads = true;
    const AsyncValue<std::optional<QString>> key = settled(openAiApiKeyHolder);
    EXPECT_EQ(key.status, AsyncValue<std::optional<QString>>::Status::error);
    EXPECT_EQ(key.error, "Exception: the keyring is not available");
    EXPECT_EQ(settled(hasOpenAiApiKeyHolder).status, AsyncValue<bool>::Status::error);
    store->failReads = false;
    // Once invalidated by an action, the holder reads again.
    waitForTask(container.read(openAiApiKeyActionsHolder)->setApiKey("o"));
    EXPECT_EQ(settled(openAiApiKeyHolder).value, std::optional<std::optional<QString>>(QString("o")));
}

}  // namespace
