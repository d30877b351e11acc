#include <gtest/gtest.h>

#include "event_wait.hpp"
#include "features/settings/api_key_card.hpp"
#include "keys_in_memory.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

class ApiKeyCardTest : public ::testing::Test {
protected:
    ApiKeyCard& loadedCard(ApiKeyCard::Service service) {
        card.setService(service);
        card.setKeys(keys.get());
        EXPECT_TRUE(processEventsUntil([this] { return !card.loading(); }));
        return card;
    }

    std::shared_ptr<FakeSecureKeyStore> store = std::make_shared<FakeSecureKeyStore>();
    std::shared_ptr<ApiKeys> keys = apiKeysOver(store);
    ApiKeyCard card;
};

// A key stored elsewhere (the picker's key dialog) shows on the card at once.
TEST_F(ApiKeyCardTest, ShowsAKeyStoredElsewhereAndForgetsOneRemoved) {
    ApiKeyCard& claude = loadedCard(ApiKeyCard::Claude);
    EXPECT_FALSE(claude.keyStored());
    waitForTask(keys->store(ProviderType::gemini, "AIza-other"));
    waitForTask(keys->store(ProviderType::claude, "sk-ant-1"));
    ASSERT_TRUE(processEventsUntil([&claude] { return claude.keyStored(); }));
    EXPECT_EQ(claude.text(), "sk-ant-1");
    EXPECT_EQ(claude.status(), ApiKeyCard::Configured);

    waitForTask(keys->remove(ProviderType::claude));
    ASSERT_TRUE(processEventsUntil([&claude] { return !claude.keyStored(); }));
    EXPECT_EQ(claude.status(), ApiKeyCard::NoStatus);
}

TEST_F(ApiKeyCardTest, AFailedReadIsTheCardsLoadError) {
    store->failReads = true;
    ApiKeyCard& gpt = loadedCard(ApiKeyCard::GPT);
    EXPECT_EQ(gpt.loadError(), "Exception: the keyring is not available");
    EXPECT_FALSE(gpt.keyStored());
}

}  // namespace
