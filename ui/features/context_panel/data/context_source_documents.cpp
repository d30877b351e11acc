/*
 * Writes a context source as a JSON document and reads it back in one of two ways. Both readers
 * take the shared fields from one helper and then differ in how they treat the type and the
 * summary counts. A source read leniently carries no summary counts, so writing it out again
 * stores null for them.
 */
#include "features/context_panel/data/context_source_documents.hpp"

#include "core/store/json_fields.hpp"
#include "core/utils/date_time_text.hpp"

using namespace json_fields;

namespace context_source_documents {
namespace {

// The members both readings share; the type and the summary counts differ.
ContextSource commonFields(const Json& document) {
    // The type is not set here, so each caller must assign it before handing the source on.
    ContextSource source;
    // The id and the path are required in the lenient reading too; a document without either
    // raises an error there as well.
    source.id = requiredText(document, "id");
    source.path = requiredText(document, "path");
    source.content = optionalText(document, "content");
    source.tokenCount = optionalInteger(document, "tokenCount");
    source.summaryDetailed = optionalText(document, "summaryDetailed");
    source.summaryBrief = optionalText(document, "summaryBrief");
    source.summaryHeadline = optionalText(document, "summaryHeadline");
    return source;
}

}  // namespace

Json toJson(const ContextSource& source, const QDateTime& savedAt) {
    Json document = Json::object();
    document["id"] = toStd(source.id);
    document["type"] = toStd(name(source.type));
    document["path"] = toStd(source.path);
    document["content"] = nullable(source.content);
    document["tokenCount"] = nullable(source.tokenCount);
    document["summaryDetailed"] = nullable(source.summaryDetailed);
    document["summaryDetailedTokenCount"] = nullable(source.summaryDetailedTokenCount);
    document["summaryBrief"] = nullable(source.summaryBrief);
    document["summaryBriefTokenCount"] = nullable(source.summaryBriefTokenCount);
    document["summaryHeadline"] = nullable(source.summaryHeadline);
    document["summaryHeadlineTokenCount"] = nullable(source.summaryHeadlineTokenCount);
    // The time comes from the caller, and neither reader takes it back into the source.
    document["updatedAt"] = toStd(localIsoText(savedAt));
    return document;
}

ContextSource fromJsonLenient(const Json& document) {
    ContextSource source = commonFields(document);
    const Json* type = member(document, "type");
    // The kind is tested first because get<std::string>() throws on anything but text. So a type
    // of 3 falls to the last branch, while an unknown name is caught by value_or; both end as a
    // snippet.
    source.type = type != nullptr && type->is_string()
                      ? contextSourceTypeNamed(fromStd(type->get<std::string>())).value_or(ContextSourceType::snippet)
                      : ContextSourceType::snippet;
    return source;
}

ContextSource fromJsonStrict(const Json& document) {
    // The type is settled before the other fields, so a document with an unknown type and no id is
    // reported for its type.
    const QString typeName = requiredText(document, "type");
    const auto type = contextSourceTypeNamed(typeName);
    if (!type) {
        throw DocumentDecodeError("Unknown context source type \"" + typeName.toStdString() + "\"");
    }
    ContextSource source = commonFields(document);
    source.type = *type;
    source.summaryDetailedTokenCount = optionalInteger(document, "summaryDetailedTokenCount");
    source.summaryBriefTokenCount = optionalInteger(document, "summaryBriefTokenCount");
    source.summaryHeadlineTokenCount = optionalInteger(document, "summaryHeadlineTokenCount");
    return source;
}

}  // namespace context_source_documents
