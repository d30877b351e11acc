#pragma once
// Loading one registered source inside an assembly: a failure is reported on
// standard error and the entry drops out of that assembly only.

#include <optional>

#include <asio/awaitable.hpp>

#include "context_router/router.hpp"
#include "context_router/source_data.hpp"

namespace quillfen::context_router {

asio::awaitable<std::optional<SourceData>> load_or_report(const ContextEntry& entry);

}  // namespace quillfen::context_router
