#pragma once
// The messages a send adds to its conversation: the question, the answer
// (labelled with the model that wrote it) and the error that took the
// answer's place, each with a new id and the time of now.

#include <QString>
#include <optional>

#include "features/models/domain/message.hpp"

Message questionMessage(const QString& question, const QString& conversationId);
// No conversation: shown, never stored (the answer so far of a stopped send).
Message answerMessage(const QString& content, std::optional<QString> conversationId, std::optional<QString> modelName);
// "❌ **Error**: " and the details.
Message errorMessage(const QString& details, const QString& conversationId);
