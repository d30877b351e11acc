#pragma once
// The preset document: collection "context_presets", named by the preset's
// id, keys in the order id, name, sourceIds, description, icon, createdAt,
// updatedAt; dates in local time without a zone designator.

#include <QString>

#include "core/store/json.hpp"
#include "features/context_panel/domain/context_preset.hpp"

namespace context_preset_documents {

inline const QString collection = QStringLiteral("context_presets");

Json toJson(const ContextPreset& preset);
// Raises DocumentDecodeError when a member is missing or of another kind,
// or a date is not an ISO-8601 date-time.
ContextPreset fromJson(const Json& document);

}  // namespace context_preset_documents
