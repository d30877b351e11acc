/*
 * Searches a history from its end for the model that answered last, and falls back on the first
 * message when no assistant message fits.
 */
#include "features/models/domain/model_switch.hpp"

#include <algorithm>

namespace ModelSwitch {

bool detectModelSwitch(const QList<Message>& history, const QString& currentModel) {
    if (history.isEmpty()) {
        return false;
    }
    const auto lastAssistant = std::find_if(history.crbegin(), history.crend(),
                                            [](const Message& m) { return m.role == MessageRole::assistant; });
    // A last assistant message without a model name counts as no switch; older ones are not asked.
    const Message& reference = lastAssistant != history.crend() ? *lastAssistant : history.first();
    return reference.modelName.has_value() && *reference.modelName != currentModel;
}

std::optional<QString> getPreviousModelName(const QList<Message>& history) {
    if (history.isEmpty()) {
        return std::nullopt;
    }
    // Here unnamed assistant messages are passed over, so an older name can be found.
    const auto named = std::find_if(history.crbegin(), history.crend(), [](const Message& m) {
        return m.role == MessageRole::assistant && m.modelName.has_value();
    });
    return named != history.crend() ? named->modelName : history.first().modelName;
}

}  // namespace ModelSwitch
