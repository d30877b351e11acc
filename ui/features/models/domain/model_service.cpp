/*
 * Finds the service whose id equals the given text exactly, case included, by walking the service
 * table.
 */
#include "features/models/domain/model_service.hpp"

std::optional<ModelService> serviceNamed(const QString& id) {
    for (const ModelServiceFacts& facts : modelServiceTable) {
        if (id == QLatin1String(facts.id.data(), qsizetype(facts.id.size()))) {
            return facts.service;
        }
    }
    return std::nullopt;
}
