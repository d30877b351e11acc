#pragma once
// Whether a history was last answered by another model than the configured
// one, and that model's name, which the system prompts mention.

#include <QList>
#include <QString>
#include <optional>

#include "features/models/domain/message.hpp"

namespace ModelSwitch {

// The last assistant message (or the first message when there is none) names
// a model other than currentModel.
bool detectModelSwitch(const QList<Message>& history, const QString& currentModel);

// The model of the last assistant message that names one, else that of the
// first message.
std::optional<QString> getPreviousModelName(const QList<Message>& history);

}  // namespace ModelSwitch
