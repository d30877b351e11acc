#pragma once
// How many tokens of context fit beside a history: the model's window less the
// history and two fixed reserves (the system prompt and the answer), never
// below 0; no budget when the window is unknown.

#include <optional>

namespace ContextBudgetCalculator {

inline constexpr int systemPromptReserve = 300;
inline constexpr int answerReserve = 1024;

std::optional<int> calculateContextBudget(std::optional<int> contextWindow, int historyTokens);

}  // namespace ContextBudgetCalculator
