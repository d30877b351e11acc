/*
 * Holds the fixed catalogue of the hosted services and looks up context windows in it. The list is
 * built anew by each forService call, and getContextWindow goes through such a list before it
 * falls back on the default in the service table. A model added here is therefore both listed and
 * sized by its own entry.
 */
#include "features/models/domain/available_models.hpp"

namespace AvailableModels {
namespace {

// The texts are decoded as UTF-8, and the entry always has a description and a window, although
// ModelInfo lets both be absent.
std::pair<QString, ModelInfo> entry(const char* name, const char* displayName, const char* description, int window) {
    return {QString::fromUtf8(name), ModelInfo{QString::fromUtf8(displayName), QString::fromUtf8(description), window}};
}

}  // namespace

ModelCatalogue forService(ModelService service) {
    switch (service) {
        case ModelService::gpt:
            return {
                entry("gpt-5.1", "GPT-5.1",
                      "Previous intelligent reasoning model for coding and agentic tasks with configurable reasoning "
                      "effort.\n$1.25/$10 per MTok",
                      128000),
                entry("gpt-5-mini", "GPT-5 mini",
                      "A faster, cost-efficient version of GPT-5 for well-defined tasks.\n$0.25/$2 per MTok", 128000),
                entry("gpt-5-nano", "GPT-5 nano",
                      "Fastest, most cost-efficient version of GPT-5.\n$0.05/$0.40 per MTok", 128000),
            };
        case ModelService::claude:
            return {
                entry("claude-sonnet-4-5-20250929", "Claude Sonnet 4.5",
                      "Anthropic's smartest model for complex agents and coding\n$3/$15 per MTok", 200000),
                entry("claude-haiku-4-5-20251001", "Claude Haiku 4.5",
                      "Anthropic's fastest model with near-frontier intelligence\n$1/$5 per MTok", 200000),
                entry("claude-opus-4-1-20250805", "Claude Opus 4.1",
                      "Exceptional model for specialized reasoning tasks\n$15/$75 per MTok", 200000),
            };
        case ModelService::gemini:
            return {
                entry("gemini-2.5-pro", "Gemini 2.5 Pro",
                      "Google's state-of-the-art thinking model, capable of reasoning over complex problems.\n"
                      "$1.25/$10 per MTok (free tier available)",
                      1000000),
                entry("gemini-2.5-flash", "Gemini 2.5 Flash",
                      "Hybrid reasoning model with 1M token context window and thinking budgets.\n$0.15/$1.25 per MTok",
                      1000000),
                entry("gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite",
                      "Smallest and most cost-effective model, built for at-scale usage.\n$0.05/$0.20 per MTok",
                      1000000),
            };
        case ModelService::ollama: return {};
    }
    // Reached only with a value that is none of the enumerators, since every case above returns.
    return {};
}

// The name must match an entry exactly, case included. For claude, a name outside the list gives
// 200000 from the service table; for ollama the list is empty, so any model gives 8192.
int getContextWindow(const QString& model, ModelService service) {
    for (const auto& [name, info] : forService(service)) {
        if (name == model && info.contextWindow) {
            return *info.contextWindow;
        }
    }
    return modelService(service).contextWindow;
}

}  // namespace AvailableModels
