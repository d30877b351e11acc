/*
 * Checks the token arithmetic of the four model clients and what they read from a history about
 * earlier models. Text is first counted alone, then as messages with an overhead each, and those
 * sums are what the context budget takes from the window. The clients are real ones built by the
 * registry, but only their calculations are called, so no service has to run.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/utils/token_estimate.hpp"
#include "features/models/data/provider_registry.hpp"

namespace {

Message message(MessageRole role, QString content, std::optional<QString> model = std::nullopt) {
    Message m;
    m.id = QStringLiteral("id");
    m.content = std::move(content);
    m.role = role;
    m.modelName = std::move(model);
    return m;
}

// The default model name "current" is what the model switch cases below compare the history with.
// Without a window the client has no limit to work a budget from.
std::shared_ptr<ModelProvider> client(ModelService type, std::optional<int> window = std::nullopt,
                                      QString model = QStringLiteral("current")) {
    return ProviderRegistry::createProvider(
        ProviderConfig("k", "http://127.0.0.1:1", std::move(model), {.contextWindow = window}), type);
}

// Each piece counts 1.3 and the sum is rounded: five pieces give 6.5 and so 7, two give 2.6 and so
// 3. Blanks at either end leave empty pieces, which count like words.
TEST(WordBasedEstimate, CountsPiecesBetweenWhiteSpaceRuns) {
    EXPECT_EQ(estimateTokens(QStringLiteral("one two three")), 4);   // 3.9
    EXPECT_EQ(estimateTokens(QStringLiteral("a b c d e")), 7);       // 6.5 rounds away from zero
    EXPECT_EQ(estimateTokens(QStringLiteral("")), 1);                // one empty piece
    EXPECT_EQ(estimateTokens(QStringLiteral("   ")), 3);             // two empty pieces
    EXPECT_EQ(estimateTokens(QStringLiteral("a\t\n b")), 3);         // a run counts once
}

struct CountCase {
    const char* name;
    ModelService type;
    QString text;
    int tokens;
};

class CountTokens : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTokens, PerClient) {
    EXPECT_EQ(client(GetParam().type)->countTokens(GetParam().text), GetParam().tokens);
}

// Claude, GPT and Gemini take a quarter of the length, rounded up: "abcde" is 5 / 4, so 2. Ollama
// uses the word estimate, where "one " is two pieces, 2.6, so 3. Its blank text gives 0 although
// estimateTokens alone gives 3 for the same three spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, CountTokens,
    ::testing::Values(CountCase{"claudeBlank", ModelService::claude, " \n ", 0},
                      CountCase{"claudeRoundsUp", ModelService::claude, "abcde", 2},
                      CountCase{"claudeExact", ModelService::claude, "abcdefgh", 2},
                      CountCase{"gptUtf16Units", ModelService::gpt, QString::fromUtf8("\xF0\x9F\x98\x80"), 1},
                      CountCase{"geminiFive", ModelService::gemini, "hello", 2},
                      CountCase{"ollamaBlank", ModelService::ollama, "   ", 0},
                      CountCase{"ollamaWords", ModelService::ollama, "one two three", 4},
                      CountCase{"ollamaTrailingSpace", ModelService::ollama, "one ", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountMessagesTokens, AddsTheOverheadPerMessage) {
    const QList<Message> oneEmpty{message(MessageRole::user, "")};
    const QList<Message> two{message(MessageRole::user, "abcd"), message(MessageRole::assistant, "one two three")};
    struct Expect {
        ModelService type;
        int empty;
        int twoMessages;
    };
    for (const Expect& e : {Expect{ModelService::claude, 4, (1 + 4) + (4 + 4)},
                            Expect{ModelService::gpt, 4, (1 + 4) + (4 + 4)},
                            Expect{ModelService::gemini, 3, (1 + 3) + (4 + 3)},
                            Expect{ModelService::ollama, 10, (1 + 10) + (4 + 10)}}) {
        auto c = client(e.type);
        EXPECT_EQ(c->countMessagesTokens({}), 0);
        EXPECT_EQ(c->countMessagesTokens(oneEmpty), e.empty);
        EXPECT_EQ(c->countMessagesTokens(two), e.twoMessages);
    }
}

// A history that the Claude client estimates at exactly `tokens` (one message: content/4 + 4).
QList<Message> historyOf(int tokens) {
    // The 4 taken off is the message's overhead, and each remaining token is four characters: 7000
    // gives 6996 * 4 = 27984. The count must be at least 4, which gives an empty message.
    return {message(MessageRole::user, QString((tokens - 4) * 4, QLatin1Char('x')))};
}

// The reserves come to 1324, so a window of 8192 leaves 6868 for the history. A history of 6867
// leaves 1, one of 6868 leaves 0, and one of 7000 would leave -132 but is held at 0. A client with
// no window gives no budget at all, which is different from a budget of 0.
TEST(ContextBudget, IsTheWindowLessHistoryAndReservesNeverNegative) {
    auto claude = client(ModelService::claude, 8192);
    EXPECT_EQ(claude->calculateContextBudget(historyOf(7000)), 0);
    EXPECT_EQ(claude->calculateContextBudget(historyOf(6868)), 0);
    EXPECT_EQ(claude->calculateContextBudget(historyOf(6867)), 1);
    EXPECT_EQ(claude->calculateContextBudget({}), 8192 - 1324);
    EXPECT_EQ(client(ModelService::claude, std::nullopt)->calculateContextBudget({}), std::nullopt);
}

struct SwitchCase {
    const char* name;
    QList<Message> history;
    bool isSwitch;
    std::optional<QString> previous;
};

class ModelSwitchDetection : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ModelSwitchDetection, OverTheHistory) {
    auto c = client(ModelService::gpt);
    EXPECT_EQ(c->detectModelSwitch(GetParam().history), GetParam().isSwitch);
    EXPECT_EQ(c->getPreviousModelName(GetParam().history), GetParam().previous);
}

// The two results can disagree. With an unnamed last answer after one by "old", there is no
// switch, yet "old" is still found as the previous name. The previous name may also be the
// client's own, as in lastAnswerIsOurs, and with no answer in the history a named system message
// is enough for a switch.
INSTANTIATE_TEST_SUITE_P(
    Table, ModelSwitchDetection,
    ::testing::Values(
        SwitchCase{"empty", {}, false, std::nullopt},
        SwitchCase{"onlyUsers", {message(MessageRole::user, "a"), message(MessageRole::user, "b")}, false,
                   std::nullopt},
        SwitchCase{"assistantWithoutModel",
                   {message(MessageRole::user, "a"), message(MessageRole::assistant, "b")}, false, std::nullopt},
        SwitchCase{"otherModel", {message(MessageRole::user, "a"), message(MessageRole::assistant, "b", "old")},
                   true, "old"},
        SwitchCase{"lastAnswerIsOurs",
                   {message(MessageRole::assistant, "a", "old"), message(MessageRole::user, "b"),
                    message(MessageRole::assistant, "c", "current")},
                   false, "current"},
        SwitchCase{"lastAnswerUnnamedEarlierNamed",
                   {message(MessageRole::assistant, "a", "old"), message(MessageRole::assistant, "c")}, false,
                   "old"},
        SwitchCase{"firstMessageNamesModelWithoutAssistant",
                   {message(MessageRole::system, "a", "sys-model"), message(MessageRole::user, "b")}, true,
                   "sys-model"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
