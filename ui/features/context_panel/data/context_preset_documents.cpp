/*
 * Translates a preset to its stored JSON document and back. Both directions spell out the same
 * seven keys, so a key renamed in one must be renamed in the other. Reading is all or nothing: the
 * first member that fails ends it with an exception.
 */
#include "features/context_panel/data/context_preset_documents.hpp"

#include "core/store/json_fields.hpp"
#include "core/utils/date_time_text.hpp"

using namespace json_fields;

namespace context_preset_documents {
namespace {

// Text that is present but does not parse as a date fails the whole document, just as a missing
// member does.
QDateTime requiredDateTime(const Json& document, const char* key) {
    auto value = localDateTimeFromIso(requiredText(document, key));
    if (!value) {
        fail(key, "an ISO-8601 date-time");
    }
    return *value;
}

}  // namespace

Json toJson(const ContextPreset& preset) {
    Json ids = Json::array();
    for (const QString& id : preset.sourceIds) {
        ids.push_back(toStd(id));
    }
    Json document = Json::object();
    document["id"] = toStd(preset.id);
    document["name"] = toStd(preset.name);
    document["sourceIds"] = std::move(ids);
    document["description"] = nullable(preset.description);
    document["icon"] = nullable(preset.icon);
    document["createdAt"] = toStd(localIsoText(preset.createdAt));
    document["updatedAt"] = toStd(localIsoText(preset.updatedAt));
    return document;
}

ContextPreset fromJson(const Json& document) {
    // Values are matched to fields by position and read left to right, so the first bad member in
    // this order is the one reported.
    return ContextPreset{requiredText(document, "id"),
                         requiredText(document, "name"),
                         requiredTextList(document, "sourceIds"),
                         optionalText(document, "description"),
                         optionalText(document, "icon"),
                         requiredDateTime(document, "createdAt"),
                         requiredDateTime(document, "updatedAt")};
}

}  // namespace context_preset_documents
