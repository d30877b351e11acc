/*
 * Estimates tokens per text, and sums them over a history with the counting function the caller
 * passes.
 */
#include "features/models/domain/token_counts.hpp"

#include "core/utils/token_estimate.hpp"

namespace {
bool isBlank(QStringView text) { return text.trimmed().isEmpty(); }
}  // namespace

int characterTokenCount(QStringView text) {
    if (isBlank(text)) {
        return 0;
    }
    // Adding 3 makes the division round up: 5 units give 8 / 4 = 2.
    return static_cast<int>((text.size() + 3) / 4);
}

int wordTokenCount(QStringView text) { return isBlank(text) ? 0 : static_cast<int>(estimateTokens(text.toString())); }

int historyTokenCount(const QList<Message>& history, int (*count)(QStringView), int perMessage) {
    int total = 0;
    for (const Message& message : history) {
        // A blank message still adds perMessage.
        total += count(message.content) + perMessage;
    }
    return total;
}
