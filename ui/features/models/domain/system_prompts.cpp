/*
 * Assembles the system prompt from shared text fragments and the model names. forService picks
 * between plain, which only introduces the model, and switched, which also names the previous
 * model and gives an example opening for the first answer. Claude and ChatGPT get the long wording
 * of the context paragraph, Gemini and Ollama the short one, in both variants. Several fragments
 * begin or end in the middle of a sentence, so a change to one must be checked against the places
 * that join it.
 */
#include "features/models/domain/system_prompts.hpp"

namespace SystemPrompts {
namespace {

const QString kLongAwareness = QStringLiteral(
    "CONTEXT AWARENESS: The user can add, remove, or modify context sources at any time during our conversation. "
    "When you receive a notification that context has changed, use the list_sources tool to discover what's "
    "currently available.\n\nWhen the user asks questions that relate to their context library, search for "
    "relevant information using the available tools. Only retrieve and cite context when it's directly relevant "
    "to answering their question.");

const QString kShortAwareness = QStringLiteral(
    "CONTEXT AWARENESS: The user can add, remove, or modify context sources at any time. When notified of context "
    "changes, use list_sources to see what's currently available.\n\nWhen questions relate to the user's context "
    "library, use search tools to find relevant information. Only cite context when it directly helps answer "
    "their question.");

// Opens with the parenthesis that closes the model name, as in "You are Claude (" + model +
// kAnthropic. The same holds for kOpenAi.
const QString kAnthropic = QStringLiteral("), an AI assistant by Anthropic.\n\n");
const QString kOpenAi = QStringLiteral("), an AI assistant by OpenAI.\n\n");
const QString kTakenOverImportant = QStringLiteral("IMPORTANT: You have just taken over this conversation from ");
// Starts by ending the sentence before it, so the text ahead must not carry its own full stop;
// kTakenOverImportant instead follows a fragment that already ends in a blank line.
const QString kTakenOver = QStringLiteral(".\n\nYou have just taken over this conversation from ");
const QString kAcknowledgeLong = QStringLiteral(
    ". \nIn your first response, briefly acknowledge this model switch and identify yourself. \nBe concise (1-2 "
    "sentences) before addressing the user's query.\n\nExample: \"I'm ");
const QString kAcknowledgeShort = QStringLiteral(
    ".\nIn your first response, briefly acknowledge this model switch and identify yourself (1-2 "
    "sentences).\nExample: \"I'm ");
// Built from kLongAwareness during static initialisation, which works because such constants in
// one source file are initialised from top to bottom; moved above it, this would read a string not
// yet constructed. kContinue depends on kShortAwareness likewise.
const QString kLeftOff = QStringLiteral(
    " left off. [Then answer the user's question]\"\n\nAfter your first response, continue naturally without "
    "mentioning the model switch again.\n\n") + kLongAwareness;
const QString kContinue = QStringLiteral(
    ". [Then answer the user's question]\"\n\nAfter your first response, continue naturally without mentioning the "
    "model switch.\n\n") + kShortAwareness;
const QString kLocally = QStringLiteral(" running locally via Ollama");

QString plain(ModelService service, const QString& model) {
    switch (service) {
        case ModelService::claude: return QStringLiteral("You are Claude (") + model + kAnthropic + kLongAwareness;
        case ModelService::gpt: return QStringLiteral("You are ChatGPT (") + model + kOpenAi + kLongAwareness;
        case ModelService::gemini:
            return QStringLiteral("[SYSTEM] You are Google Gemini (") + model + QStringLiteral(").\n\n") +
                   kShortAwareness;
        case ModelService::ollama:
            return QStringLiteral("[SYSTEM] You are ") + model + kLocally + QStringLiteral(".\n\n") + kShortAwareness;
    }
    return {};
}

QString switched(ModelService service, const QString& model, const QString& previous) {
    switch (service) {
        case ModelService::claude:
            return QStringLiteral("You are Claude (") + model + kAnthropic + kTakenOverImportant + previous +
                   kAcknowledgeLong + QStringLiteral("Claude (Sonnet 4), continuing from where ") + previous +
                   kLeftOff;
        case ModelService::gpt:
            return QStringLiteral("You are ChatGPT (") + model + kOpenAi + kTakenOverImportant + previous +
                   kAcknowledgeLong + QStringLiteral("ChatGPT (") + model +
                   QStringLiteral("), continuing from where ") + previous + kLeftOff;
        case ModelService::gemini:
            // The parenthesis is closed separately here because kTakenOver starts with the full
            // stop.
            return QStringLiteral("[SYSTEM INSTRUCTION] You are Google Gemini (") + model + QLatin1Char(')') + kTakenOver + previous +
                   kAcknowledgeShort + QStringLiteral("Gemini, taking over from ") + previous + kContinue;
        case ModelService::ollama:
            return QStringLiteral("[SYSTEM] You are ") + model + kLocally + kTakenOver + previous +
                   kAcknowledgeShort + model + QStringLiteral(" (Ollama), continuing from ") + previous + kContinue;
    }
    return {};
}

}  // namespace

QString forService(ModelService service, const QString& model, bool isModelSwitch,
                   const std::optional<QString>& previousModel) {
    // A switch flagged without a previous model falls back to the plain prompt; a previous model
    // that is present but empty still gives the switch variant.
    return isModelSwitch && previousModel ? switched(service, model, *previousModel) : plain(service, model);
}

}  // namespace SystemPrompts
