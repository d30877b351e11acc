/*
 * Checks what the user is shown about models and how a service is told from a model's name. Fixed
 * lists cover the cloud services, while Ollama's list is empty here and its models are read from
 * the JSON body it answers with. The tests call plain functions with fixed input, so they need
 * neither a server nor an order among themselves.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "features/models/data/model_repository_impl.hpp"
#include "features/models/domain/available_models.hpp"
#include "features/models/domain/model_provider_utils.hpp"

namespace {

using ModelProviderUtils::detectServiceFromModelName;
using ModelProviderUtils::formatModelName;

// The order matters where one name contains another: "gemini-2.5-flash-lite" also holds
// "gemini-2.5-flash", and "claude-sonnet-4-5-..." also holds "claude-sonnet-4". A name no rule
// knows is kept up to 20 characters; a longer one is cut to 17 and three dots, 20 again.
TEST(FormatModelName, FirstMatchingRuleWins) {
    const std::vector<std::pair<std::optional<QString>, QString>> table{
        {std::nullopt, "Assistant"},
        {"claude-sonnet-4-5-20250929", "Sonnet 4.5"},
        {"claude-haiku-4-5-20251001", "Haiku 4.5"},
        {"claude-opus-4-1-20250805", "Opus 4.1"},
        {"claude-sonnet-4-20250514", "Sonnet 4"},
        {"claude-3-5-sonnet", "claude-3-5-sonnet"},
        {"claude-sonnet-3", "Sonnet"},
        {"claude-opus-3", "Opus"},
        {"claude-haiku-3", "Haiku"},
        {"gpt-4o", "GPT-4"},
        {"gpt-3.5-turbo", "GPT-3.5"},
        {"gemini-2.5-pro", "Gemini 2.5 Pro"},
        {"gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite"},
        {"gemini-2.5-flash", "Gemini 2.5 Flash"},
        {"gemini-2.0-flash", "Gemini 2.0"},
        {"gemini-1.5-pro", "Gemini 1.5"},
        {"llama3.2", "LLAMA3"},
        {"codellama", "CODELLAMA"},
        {"gpt-5-mini", "gpt-5-mini"},
        {"a-very-long-model-name-indeed", "a-very-long-model..."},
        {"exactly-twenty-chars", "exactly-twenty-chars"},
    };
    for (const auto& [name, label] : table) {
        EXPECT_EQ(formatModelName(name), label) << name.value_or("(none)").toStdString();
    }
}

// Case is ignored, and a match may sit anywhere in the name, so an unrelated name like "pro1" goes
// to GPT. A name with no known part gives no service rather than a default one.
TEST(DetectProviderFromModelName, TestsSubstringsInOrder) {
    const std::vector<std::pair<std::optional<QString>, std::optional<ModelService>>> table{
        {std::nullopt, std::nullopt},
        {"Claude-3", ModelService::claude},
        {"my-haiku", ModelService::claude},
        {"gpt-5-mini", ModelService::gpt},
        {"pro1", ModelService::gpt},  // "o1" anywhere
        {"text-davinci", ModelService::gpt},
        {"gemini-2.5-pro", ModelService::gemini},
        {"llama3.2", ModelService::ollama},
        {"qwen2.5-coder:7b", ModelService::ollama},
        {"phi3", ModelService::ollama},
        {"deepseek-r1", std::nullopt},
    };
    for (const auto& [name, service] : table) {
        EXPECT_EQ(detectServiceFromModelName(name), service) << name.value_or("(none)").toStdString();
    }
}

// No service is a valid input with an icon and colour of its own.
TEST(ProviderIconsAndColours, PerService) {
    EXPECT_EQ(ModelProviderUtils::getServiceIcon(ModelService::claude), "auto_awesome");
    EXPECT_EQ(ModelProviderUtils::getServiceIcon(ModelService::ollama), "memory");
    EXPECT_EQ(ModelProviderUtils::getServiceIcon(std::nullopt), "smart_toy");
    EXPECT_EQ(ModelProviderUtils::getServiceColor(ModelService::gpt), 0xFF10B981u);
    EXPECT_EQ(ModelProviderUtils::getServiceColor(std::nullopt), 0xFF9C27B0u);
}

TEST(AvailableModels, ListsInOrderAndGivesWindows) {
    const ModelCatalogue claude = AvailableModels::forService(ModelService::claude);
    // The entries are read by index below, so a shorter list has to end the test here.
    ASSERT_EQ(claude.size(), 3u);
    EXPECT_EQ(claude[0].first, "claude-sonnet-4-5-20250929");
    EXPECT_EQ(claude[1].first, "claude-haiku-4-5-20251001");
    EXPECT_EQ(claude[1].second.displayName, "Claude Haiku 4.5");
    EXPECT_EQ(claude[1].second.description, "Anthropic's fastest model with near-frontier intelligence\n$1/$5 per MTok");
    const ModelCatalogue gpt = AvailableModels::forService(ModelService::gpt);
    ASSERT_EQ(gpt.size(), 3u);
    EXPECT_EQ(gpt[2].second.description, "Fastest, most cost-efficient version of GPT-5.\n$0.05/$0.40 per MTok");
    EXPECT_EQ(AvailableModels::forService(ModelService::gemini)[2].second.displayName, "Gemini 2.5 Flash-Lite");
    EXPECT_TRUE(AvailableModels::forService(ModelService::ollama).empty());

    EXPECT_EQ(AvailableModels::getContextWindow("gpt-5.1", ModelService::gpt), 128000);
    // A name missing from the list gets a window by its service: 128000 for GPT, but 200000 for
    // Claude.
    EXPECT_EQ(AvailableModels::getContextWindow("unknown", ModelService::gpt), 128000);
    EXPECT_EQ(AvailableModels::getContextWindow("unknown", ModelService::claude), 200000);
    EXPECT_EQ(AvailableModels::getContextWindow("gemini-2.5-pro", ModelService::gemini), 1000000);
    EXPECT_EQ(AvailableModels::getContextWindow("llama3.2", ModelService::ollama), 8192);
}

// The ":latest" tag is dropped, so the first and last entries share the name "llama3.2" and the
// later one wins: 1073741824 bytes is 1.0 GB, in units of 1024 * 1024 * 1024. Other tags stay, and
// a model without a size shows its name alone. Entries that have no name or are no object are
// passed over without losing the rest.
TEST(InstalledModelsIn, NamesWithoutLatestAndSizesInGigabytes) {
    const InstalledModels models = ModelRepositoryImpl::installedModelsIn(
        R"({"models":[{"name":"llama3.2:latest","size":2019393189},{"name":"phi3:mini"},)"
        R"({"size":5},"not an object",{"name":"llama3.2","size":1073741824}]})");
    const InstalledModels expected{{"llama3.2", "llama3.2 (1.0 GB)"}, {"phi3:mini", "phi3:mini"}};
    EXPECT_EQ(models, expected);
    // 2019393189 / 1073741824 is about 1.88, shown with one decimal as 1.9.
    EXPECT_EQ(
        ModelRepositoryImpl::installedModelsIn(R"({"models":[{"name":"a:latest","size":2019393189}]})").front().second,
        "a (1.9 GB)");
}

// The fetch shows no models then, as it does for no answer at all.
TEST(InstalledModelsIn, ABodyItCannotReadGivesNone) {
    // A size that is not a whole number spoils the whole body, unlike the entries passed over in
    // the test above.
    for (const QByteArray& body : {QByteArray(R"({"other":1})"), QByteArray(R"({"models":[{"name":"a","size":1.5}]})"),
                                  QByteArray("not json")}) {
        EXPECT_TRUE(ModelRepositoryImpl::installedModelsIn(body).empty()) << body.toStdString();
    }
}

}  // namespace
