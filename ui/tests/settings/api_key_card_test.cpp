#include <gtest/gtest.h>

#include "event_wait.hpp"
#include "features/settings/api_key_card.hpp"
#include "keys_in_memory.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

class ApiKeyCardTest : public ::testing::Test {
protected:
    ApiKeyCard& loadedCard(const QString& service) {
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
    ApiKeyCard& claude = loadedCard("claude");
    EXPECT_FALSE(claude.keyStored());
    waitForTask(keys->store(ModelService::gemini, "AIza-other"));
    waitForTask(keys->store(ModelService::claude, "sk-ant-1"));
    ASSERT_TRUE(processEventsUntil([&claude] { return claude.keyStored(); }));
    EXPECT_EQ(claude.text(), "sk-ant-1");
    EXPECT_EQ(claude.status(), ApiKeyCard::Configured);

    waitForTask(keys->remove(ModelService::claude));
    ASSERT_TRUE(processEventsUntil([&claude] { return !claude.keyStored(); }));
    EXPECT_EQ(claude.status(), ApiKeyCard::NoStatus);
}

TEST_F(ApiKeyCardTest, AFailedReadIsTheCardsLoadError) {
    store->failReads = true;
    ApiKeyCard& gpt = loadedCard("gpt");
    EXPECT_EQ(gpt.loadError(), "Exception: the keyring is not available");
    EXPECT_FALSE(gpt.keyStored());
}

// A card is a hosted service's: the local service's id or an unknown one
// leaves it as it was.
TEST_F(ApiKeyCardTest, TakesOnlyAHostedServicesId) {
    const struct {
        const char* id;
        const char* service;
        const char* title;
        QColor colour;
    } cases[] = {
        {"gemini", "gemini", "Gemini API Key", QColor(0x42, 0x85, 0xF4)},
        {"ollama", "gemini", "Gemini API Key", QColor(0x42, 0x85, 0xF4)},
        {"bard", "gemini", "Gemini API Key", QColor(0x42, 0x85, 0xF4)},
        {"gpt", "gpt", "OpenAI API Key", QColor(0x10, 0xA3, 0x7F)},
        {"claude", "claude", "Claude API Key", QColor(0xD4, 0xA3, 0x73)},
    };
    for (const auto& step : cases) {
        card.setService(step.id);
        EXPECT_EQ(card.service(), step.service) << step.id;
        EXPECT_EQ(card.title(), step.title) << step.id;
        EXPECT_EQ(card.color(), step.colour) << step.id;
    }
}

}  // namespace
