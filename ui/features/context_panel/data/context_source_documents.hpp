#pragma once
// The context-source document: one per source in collection
// "context_sources", named by the source id. The native core reads these
// files too ("content" and the three summaries), so their layout is shared.

#include <QDateTime>
#include <QString>

#include "core/store/json.hpp"
#include "features/context_panel/domain/context_source.hpp"

namespace context_source_documents {

inline const QString collection = QStringLiteral("context_sources");

// Every key, an absent value as null; "updatedAt" is the save time in local
// time without offset.
Json toJson(const ContextSource& source, const QDateTime& savedAt);

// Lenient: an unknown, missing or non-text "type" reads as a snippet, and
// the summaries' token counts are not read.
ContextSource fromJsonLenient(const Json& document);

// Strict: "type" must name a type; every count is read.
ContextSource fromJsonStrict(const Json& document);

}  // namespace context_source_documents
