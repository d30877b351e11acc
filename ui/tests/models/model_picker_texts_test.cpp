/*
 * Checks three small text functions against expected results: the short name shown for a model,
 * the conversion between a service and its id, and the link picked out of a message. The tests
 * share no state and need neither a server nor the event loop. The table loops print the input
 * with a mismatch and carry on, so one run shows all the rows that fail.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/presentation/external_links.hpp"
#include "features/models/domain/model_service.hpp"
#include "features/models/domain/short_model_name.hpp"

namespace {

TEST(ShortModelName, FirstContainedRuleWinsInOrder) {
    // Specific rules have to come before general ones: "gpt-5-nano" also contains "gpt-5", and
    // would be shown as GPT-5 if that rule were tried first. A name that no rule matches stays
    // whole up to 15 characters; a 16-letter one is cut to its first 12 plus three dots, which
    // makes 15 again.
    const std::vector<std::pair<QString, QString>> table{
        {"claude-sonnet-4-5-20250929", "Sonnet 4.5"},
        {"claude-haiku-4-5-20251001", "Haiku 4.5"},
        {"claude-opus-4-1-20250805", "Opus 4.1"},
        {"claude-sonnet-4-20250514", "Sonnet"},
        {"claude-opus-3", "Opus"},
        {"claude-haiku-3", "Haiku"},
        {"gemini-2.5-pro", "Gemini 2.5 Pro"},
        {"gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite"},
        {"gemini-2.5-flash", "Gemini 2.5 Flash"},
        {"gemini-2.0-flash", "Gemini 2.0"},
        {"gemini-1.5-pro", "Gemini 1.5"},
        {"gpt-5.1", "GPT-5.1"},
        {"gpt-5-nano", "GPT-5 nano"},
        {"gpt-5-mini-2025-08-07", "GPT-5 mini"},
        {"gpt-5", "GPT-5"},
        {"gpt-4o", "GPT-4"},
        {"gpt-3.5-turbo", "GPT-3.5"},
        {"llama3.2", "LLAMA3"},
        {"llama3.2:1b", "LLAMA3"},
        {"codellama", "CODELLAMA"},
        {"mistral", "mistral"},
        {"qwen2.5-coder:7b", "qwen2.5-code..."},
        {"abcdefghijklmno", "abcdefghijklmno"},
        {"abcdefghijklmnop", "abcdefghijkl..."},
        {"deepseek-r1-distill:14b", "deepseek-r1-..."},
        {"", ""},
    };
    for (const auto& [model, shown] : table) {
        EXPECT_EQ(shortModelName(model), shown) << model.toStdString();
    }
}

TEST(ProviderName, NamesAndParsesEachServiceOnly) {
    for (ModelService type : {ModelService::gpt, ModelService::claude, ModelService::gemini, ModelService::ollama}) {
        EXPECT_EQ(serviceNamed(serviceId(type)), type);
    }
    EXPECT_EQ(serviceId(ModelService::gpt), "gpt");
    // Only the bare id in lower case parses; a type prefix or capitals give nullopt.
    EXPECT_EQ(serviceNamed("ModelService.gpt"), std::nullopt);
    EXPECT_EQ(serviceNamed("GPT"), std::nullopt);
}

TEST(FirstHttpsLink, TakesTheFirstHttpsRunUpToWhiteSpace) {
    const ExternalLinks links(ExternalPages{});
    // The first row has a line break right after the link, so the run must stop there and leave
    // out "Then add it in Settings."
    const std::vector<std::pair<QString, QString>> table{
        {"Claude API key not configured.\n\nGet your API key from:\nhttps://console.anthropic.com/settings/keys\n\nThen "
         "add it in Settings.",
         "https://console.anthropic.com/settings/keys"},
        {"see https://a.example/x and https://b.example/y", "https://a.example/x"},
        {"plain http://a.example/x only", ""},
        {"no address at all", ""},
        {"https:// followed by a space", ""},
        {"at the end https://a.example/k", "https://a.example/k"},
        {"HTTPS://a.example/upper", ""},
    };
    for (const auto& [message, link] : table) {
        EXPECT_EQ(links.firstHttpsLink(message), link) << message.toStdString();
    }
}

}  // namespace
