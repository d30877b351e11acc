/*
 * Compares the system prompt of each of four services, plain and after a model switch, with a text
 * written out in full. The expected texts are joined from shared pieces around a model name and
 * the previous model's name. A parameterised test creates the client through ProviderRegistry and
 * asks it for the prompt, so a change of one space or line break in the wording fails. A separate
 * test covers a switch for which no previous name is known.
 */
#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "features/models/data/provider_registry.hpp"

namespace {

// The texts as the services must receive them, written out whole.
const QString P1 = QStringLiteral("), an AI assistant by Anthropic.\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time during our conversation. When you receive a notification that context has changed, use the list_sources tool to discover what's currently available.\n\nWhen the user asks questions that relate to their context library, search for relevant information using the available tools. Only retrieve and cite context when it's directly relevant to answering their question.");
// Differs from P1 only in the company named; both begin with the bracket that closes the model
// name.
const QString P2 = QStringLiteral("), an AI assistant by OpenAI.\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time during our conversation. When you receive a notification that context has changed, use the list_sources tool to discover what's currently available.\n\nWhen the user asks questions that relate to their context library, search for relevant information using the available tools. Only retrieve and cite context when it's directly relevant to answering their question.");
// Gemini's shorter wording, which names no maker and, like P1, closes the bracket around the model
// name.
const QString P3 = QStringLiteral(").\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time. When notified of context changes, use list_sources to see what's currently available.\n\nWhen questions relate to the user's context library, use search tools to find relevant information. Only cite context when it directly helps answer their question.");
// Begins with a space and no bracket, since the Ollama prompt gives the model name bare: "You are
// model-m running locally via Ollama."
const QString P4 = QStringLiteral(" running locally via Ollama.\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time. When notified of context changes, use list_sources to see what's currently available.\n\nWhen questions relate to the user's context library, use search tools to find relevant information. Only cite context when it directly helps answer their question.");
const QString S1 = QStringLiteral("), an AI assistant by Anthropic.\n\nIMPORTANT: You have just taken over this conversation from ");
// The space before each line break is part of the text. The example names Claude (Sonnet 4) as
// fixed words, so the model name appears just once in this prompt.
const QString S2 = QStringLiteral(". \nIn your first response, briefly acknowledge this model switch and identify yourself. \nBe concise (1-2 sentences) before addressing the user's query.\n\nExample: \"I'm Claude (Sonnet 4), continuing from where ");
const QString S3 = QStringLiteral("), an AI assistant by OpenAI.\n\nIMPORTANT: You have just taken over this conversation from ");
// Ends in an open bracket, so the model name goes in a second time, followed by "), continuing
// from where ".
const QString S4 = QStringLiteral(". \nIn your first response, briefly acknowledge this model switch and identify yourself. \nBe concise (1-2 sentences) before addressing the user's query.\n\nExample: \"I'm ChatGPT (");
// Here the line breaks follow the full stop directly, unlike in S2 and S4. The example says just
// "Gemini", without the model name.
const QString S5 = QStringLiteral(".\nIn your first response, briefly acknowledge this model switch and identify yourself (1-2 sentences).\nExample: \"I'm Gemini, taking over from ");
const QString S6 = QStringLiteral(".\nIn your first response, briefly acknowledge this model switch and identify yourself (1-2 sentences).\nExample: \"I'm ");
// Shared by the Claude and ChatGPT switch texts. It starts in mid-sentence, right after the
// previous name: "prev-p left off."
const QString T1 = QStringLiteral(" left off. [Then answer the user's question]\"\n\nAfter your first response, continue naturally without mentioning the model switch again.\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time during our conversation. When you receive a notification that context has changed, use the list_sources tool to discover what's currently available.\n\nWhen the user asks questions that relate to their context library, search for relevant information using the available tools. Only retrieve and cite context when it's directly relevant to answering their question.");
// Shared by the Gemini and Ollama switch texts; it starts with the full stop that ends the example
// sentence after the previous name.
const QString T2 = QStringLiteral(". [Then answer the user's question]\"\n\nAfter your first response, continue naturally without mentioning the model switch.\n\nCONTEXT AWARENESS: The user can add, remove, or modify context sources at any time. When notified of context changes, use list_sources to see what's currently available.\n\nWhen questions relate to the user's context library, use search tools to find relevant information. Only cite context when it directly helps answer their question.");

// One row of the test: name becomes the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct PromptCase {
    const char* name;
    ModelService type;
    bool isSwitch;
    QString expected;
};

const QString M = QStringLiteral("model-m");
const QString V = QStringLiteral("prev-p");

class SystemPromptTexts : public ::testing::TestWithParam<PromptCase> {};

TEST_P(SystemPromptTexts, AreExact) {
    const PromptCase& c = GetParam();
    auto client = ProviderRegistry::createProvider(ProviderConfig("k", "http://127.0.0.1:1", M), c.type);
    // The previous name is passed in the plain cases too, so those also prove that it stays out of
    // the prompt when isSwitch is false.
    EXPECT_EQ(client->getSystemPrompt(c.isSwitch, V), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EightTexts, SystemPromptTexts,
    ::testing::Values(
        PromptCase{"claudePlain", ModelService::claude, false, "You are Claude (" + M + P1},
        PromptCase{"claudeSwitch", ModelService::claude, true,
                   "You are Claude (" + M + S1 + V + S2 + V + T1},
        PromptCase{"gptPlain", ModelService::gpt, false, "You are ChatGPT (" + M + P2},
        PromptCase{"gptSwitch", ModelService::gpt, true,
                   "You are ChatGPT (" + M + S3 + V + S4 + M + "), continuing from where " + V + T1},
        PromptCase{"geminiPlain", ModelService::gemini, false, "[SYSTEM] You are Google Gemini (" + M + P3},
        PromptCase{"geminiSwitch", ModelService::gemini, true,
                   "[SYSTEM INSTRUCTION] You are Google Gemini (" + M +
                       ").\n\nYou have just taken over this conversation from " + V + S5 + V + T2},
        PromptCase{"ollamaPlain", ModelService::ollama, false, "[SYSTEM] You are " + M + P4},
        PromptCase{"ollamaSwitch", ModelService::ollama, true,
                   "[SYSTEM] You are " + M +
                       " running locally via Ollama.\n\nYou have just taken over this conversation from " + V + S6 +
                       M + " (Ollama), continuing from " + V + T2}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterised tests run under the prefix EightTexts/, so this plain TEST can use the same
// suite name.
TEST(SystemPromptTexts, SwitchWithoutPreviousNameIsPlain) {
    auto client = ProviderRegistry::createProvider(ProviderConfig("k", "http://127.0.0.1:1", M),
                                                   ModelService::claude);
    // The flag alone is not enough: with no previous name to fill in, the result must equal the
    // claudePlain text.
    EXPECT_EQ(client->getSystemPrompt(true, std::nullopt), "You are Claude (" + M + P1);
}

}  // namespace
