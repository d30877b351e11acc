#pragma once
// The recency assembly over an entry list whose read lock the caller already
// holds, so that the similarity assembly can fall back to it without asking for
// the lock a second time.

#include <optional>
#include <vector>

#include <asio/awaitable.hpp>

#include "context_router/router.hpp"

namespace quillfen::context_router {

asio::awaitable<std::optional<AssembledContext>> assemble_by_recency(const std::vector<ContextEntry>& entries);

}  // namespace quillfen::context_router
