#pragma once
// The texts of one registered source as read from its context-source document.

#include <optional>
#include <string>

#include "common/error.hpp"

namespace quillfen::context_router {

struct SourceData {
    std::string content;
    std::optional<std::string> summary_detailed;
    std::optional<std::string> summary_brief;
    std::optional<std::string> summary_headline;
    bool operator==(const SourceData&) const = default;
};

// Parses a document's text. Keys that are missing or hold anything but a string
// give empty content or absent summaries; only invalid JSON is an error. The
// text's buffer becomes the content, so a document read for parsing is not
// copied.
Result<SourceData> parse_source_data(std::string text);

}  // namespace quillfen::context_router
