/*
 * Shortens a model name by the first table entry it contains, then by a rule for llama names, then
 * by cutting long ones.
 */
#include "features/models/domain/short_model_name.hpp"

#include <array>
#include <utility>

namespace {

// Order matters, as matching is by substring: were "gpt-5" above "gpt-5-mini", the latter would be
// labelled "GPT-5".
constexpr std::array<std::pair<const char*, const char*>, 17> labels{{
    {"claude-sonnet-4-5", "Sonnet 4.5"},
    {"claude-haiku-4-5", "Haiku 4.5"},
    {"claude-opus-4-1", "Opus 4.1"},
    {"claude-sonnet", "Sonnet"},
    {"claude-opus", "Opus"},
    {"claude-haiku", "Haiku"},
    {"gemini-2.5-pro", "Gemini 2.5 Pro"},
    {"gemini-2.5-flash-lite", "Gemini 2.5 Flash-Lite"},
    {"gemini-2.5-flash", "Gemini 2.5 Flash"},
    {"gemini-2", "Gemini 2.0"},
    {"gemini-1.5", "Gemini 1.5"},
    {"gpt-5.1", "GPT-5.1"},
    {"gpt-5-nano", "GPT-5 nano"},
    {"gpt-5-mini", "GPT-5 mini"},
    {"gpt-5", "GPT-5"},
    {"gpt-4", "GPT-4"},
    {"gpt-3.5", "GPT-3.5"},
}};

}  // namespace

QString shortModelName(const QString& model) {
    for (const auto& [part, label] : labels) {
        if (model.contains(QLatin1String(part))) {
            return QString::fromUtf8(label);
        }
    }
    if (model.contains(QLatin1String("llama"))) {
        // Keeps what precedes the first dot: "llama3.2" becomes "LLAMA3", while a name without a
        // dot stays whole.
        return model.section(QLatin1Char('.'), 0, 0).toUpper();
    }
    return model.size() < 16 ? model : model.left(12) + QStringLiteral("...");
}
