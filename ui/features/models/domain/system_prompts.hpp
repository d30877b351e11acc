#pragma once
// The system prompt each client sends: a plain introduction, or, when another
// model answered last, a variant that asks the model to acknowledge the switch.

#include <QString>
#include <optional>

#include "features/models/domain/model_service.hpp"

namespace SystemPrompts {

// The switch variant when isModelSwitch and previousModel is present, else the plain one.
QString forService(ModelService service, const QString& model, bool isModelSwitch,
                   const std::optional<QString>& previousModel);

}  // namespace SystemPrompts
