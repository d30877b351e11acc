/*
 * Builds the context text in two passes, one to size the buffer and one to fill it.
 */
#include "context_router/context_block.hpp"

#include <string_view>

namespace quillfen::context_router {

namespace {

constexpr std::string_view kSeparator = "\n\n---\n\n";
constexpr std::string_view kHeading = "### ";

}  // namespace

std::string format_context_block(const std::vector<WeightedContextEntry>& entries) {
    size_t size = 0;
    for (const auto& entry : entries) {
        // Counts a separator for the first entry too, so the reservation is seven bytes more than
        // needed.
        size += kSeparator.size() + entry.content.size();
        if (entry.label) size += kHeading.size() + entry.label->size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (const auto& entry : entries) {
        // Compares addresses, not contents, so a repeated entry still gets its separator.
        if (&entry != &entries.front()) text.append(kSeparator);
        if (entry.label) text.append(kHeading).append(*entry.label).push_back('\n');
        text.append(entry.content);
    }
    return text;
}

}  // namespace quillfen::context_router
