#pragma once
// Small helpers with which message bubbles label an answer's model.

#include <QString>
#include <optional>

#include "features/models/domain/model_service.hpp"

namespace ModelProviderUtils {

// The short label of a model name ("Haiku 4.5", "GPT-4", ...).
QString formatModelName(const std::optional<QString>& modelName);

// The service a model name most likely belongs to.
std::optional<ModelService> detectServiceFromModelName(const std::optional<QString>& modelName);

// The material icon name (rounded style) of a service.
QString getServiceIcon(std::optional<ModelService> service);

// The colour of a service as 0xAARRGGBB.
unsigned int getServiceColor(std::optional<ModelService> service);

}  // namespace ModelProviderUtils
