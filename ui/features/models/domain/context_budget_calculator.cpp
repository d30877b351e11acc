/*
 * Works out the context tokens that remain beside a history.
 */
#include "features/models/domain/context_budget_calculator.hpp"

namespace ContextBudgetCalculator {

std::optional<int> calculateContextBudget(std::optional<int> contextWindow, int historyTokens) {
    if (!contextWindow) {
        return std::nullopt;
    }
    // Widened first, so the subtractions cannot overflow int: 8192 - 2000 - 300 - 1024 leaves
    // 4868.
    const long long left =
        static_cast<long long>(*contextWindow) - historyTokens - systemPromptReserve - answerReserve;
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace ContextBudgetCalculator
