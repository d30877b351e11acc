#pragma once
// Loading the registered sources of an assembly: a failure is reported on
// standard error and the entry drops out of that assembly only.

#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "context_router/loaded_source.hpp"
#include "context_router/router.hpp"

namespace quillfen::context_router {

// Reads and parses the document at `path`, blocking the calling thread: what a
// load runs on the blocking pool.
Result<SourceData> read_source(const std::string& path);

// The sources whose documents loaded, in entry order, each with weight 0.0.
// The documents are read one after another within a single task of the
// blocking pool (one hand-off for the whole assembly, not one per source); the
// failures are reported in entry order.
asio::awaitable<std::vector<LoadedSource>> load_sources(std::vector<const ContextEntry*> entries);
asio::awaitable<std::vector<LoadedSource>> load_sources(const std::vector<ContextEntry>& entries);

}  // namespace quillfen::context_router
