#include "context_router/source_data.hpp"

#include <nlohmann/json.hpp>

namespace quillfen::context_router {

namespace {

std::optional<std::string> string_at(const nlohmann::json& document, const char* key) {
    const auto found = document.find(key);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

Result<SourceData> parse_source_data(std::string_view text) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return Error(error.what()).context("Failed to parse context source JSON");
    }
    SourceData data;
    if (!document.is_object()) return data;
    data.content = string_at(document, "content").value_or("");
    data.summary_detailed = string_at(document, "summaryDetailed");
    data.summary_brief = string_at(document, "summaryBrief");
    data.summary_headline = string_at(document, "summaryHeadline");
    return data;
}

}  // namespace quillfen::context_router
