#pragma once
// Loading the registered sources of an assembly: a failure is reported on
// standard error and the entry drops out of that assembly only.

#include <optional>
#include <vector>

#include <asio/awaitable.hpp>

#include "context_router/router.hpp"
#include "context_router/source_data.hpp"

namespace quillfen::context_router {

// The entries' documents, read one after another in registration order
// within a single task of the blocking pool (one hand-off for the whole
// assembly, not one per source). A failed entry's place stays empty; the
// failures are reported in entry order.
asio::awaitable<std::vector<std::optional<SourceData>>> load_all_or_report(std::vector<const ContextEntry*> entries);
asio::awaitable<std::vector<std::optional<SourceData>>> load_all_or_report(const std::vector<ContextEntry>& entries);

}  // namespace quillfen::context_router
