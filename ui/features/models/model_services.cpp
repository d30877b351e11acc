/*
 * Turns the model service table into lists of ids, in table order, and into one map of display
 * facts per service.
 */
#include "features/models/model_services.hpp"

#include <QColor>

#include "features/models/domain/model_service.hpp"

QStringList ModelServices::ids() {
    QStringList ids;
    for (const ModelServiceFacts& facts : modelServiceTable) {
        ids.append(factText(facts.id));
    }
    return ids;
}

QStringList ModelServices::hosted() {
    QStringList ids;
    for (const ModelServiceFacts& facts : modelServiceTable) {
        if (isHosted(facts.service)) {
            ids.append(factText(facts.id));
        }
    }
    return ids;
}

QVariantMap ModelServices::look(const QString& id) const {
    // An id that names no service gets the facts of the first entry of allModelServices, so the
    // map has all its keys for any text.
    const ModelServiceFacts& facts = modelService(serviceNamed(id).value_or(allModelServices.front()));
    // QColor::fromRgb ignores the alpha part of the number, so both colours come out opaque.
    return {{QStringLiteral("name"), factText(facts.name)},
            {QStringLiteral("menuName"), factText(facts.menuName)},
            {QStringLiteral("tagLine"), factText(facts.tagLine)},
            {QStringLiteral("hosted"), isHosted(facts.service)},
            {QStringLiteral("icon"), factText(facts.icon)},
            {QStringLiteral("colour"), QColor::fromRgb(facts.colour)},
            {QStringLiteral("markIcon"), factText(facts.markIcon)},
            {QStringLiteral("markColour"), QColor::fromRgb(facts.markColour)}};
}
