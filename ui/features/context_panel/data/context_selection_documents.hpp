#pragma once
// The stored mixer state: document "selections" of collection
// "context_source_selections", {"selections": {id: flag}, "lockedRelevance":
// {id: real}, "mutedSources": [id], "soloedSources": [id]}. An older form
// is a flat object of id -> flag.

#include <QString>

#include "core/store/json.hpp"
#include "features/context_panel/domain/mixer_settings.hpp"

namespace context_selection_documents {

inline const QString collection = QStringLiteral("context_source_selections");
inline const QString documentId = QStringLiteral("selections");

Json toJson(const MixerSettings& state);

// Whether the document has the older flat form.
bool isOlderForm(const Json& document);

// The four collections of either form (isLoading false). Raises
// DocumentDecodeError on a value of the wrong kind.
MixerSettings fromJson(const Json& document);

}  // namespace context_selection_documents
