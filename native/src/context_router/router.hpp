#pragma once
// The registry of context sources that the next assembly draws on: a short
// list of (id, directory, label) entries naming each source's document file.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "common/error.hpp"
#include "common/async_rw_lock.hpp"
#include "context_router/assembled_context.hpp"
#include "context_router/lock_map.hpp"
#include "context_router/source_data.hpp"

namespace quillfen::context_router {

struct ContextEntry {
    std::string source_id;
    std::string sources_dir;
    std::optional<std::string> label;
    std::chrono::system_clock::time_point registered_at;

    // Reads and parses "{sources_dir}/{source_id}" anew; the file is read on the
    // blocking pool.
    asio::awaitable<Result<SourceData>> load_from_db() const;
};

using EntryList = AsyncRwLock<std::vector<ContextEntry>>;

class ContextRouter {
public:
    explicit ContextRouter(size_t capacity);

    // Registers one source whose document exists at "{sources_dir}/{source_id}".
    asio::awaitable<Status> push_source_id(std::string source_id, std::optional<std::string> label,
                                           std::string sources_dir) const;
    asio::awaitable<size_t> context_size() const;

    // The assemblies. Each holds the read lock of hot_state for its whole run;
    // the caller holds the read lock of router_slot.
    // Every source in full text, in registration order, weighted by recency.
    asio::awaitable<std::optional<AssembledContext>> assemble_context() const;
    // Every source in full text, ranked by similarity to the query; falls back to
    // recency when the query cannot be embedded.
    asio::awaitable<std::optional<AssembledContext>> assemble_context_with_similarity(std::string query) const;
    // For each source the fullest text its similarity allows within the budget.
    asio::awaitable<std::optional<AssembledContext>> assemble_context_tiered(std::string query,
                                                                             int32_t requested_tokens) const;
    // The tiered selection with mutes, solos and locked relevances applied; every
    // source in full text when no budget is requested. Sources loaded but none
    // fitting still answer, with the overflowed locked sources.
    asio::awaitable<std::optional<AssembledContext>> assemble_context_with_locks(
        std::string query, std::optional<int32_t> requested_tokens, LockMap locks) const;

    std::shared_ptr<EntryList> hot_state;
    size_t max_entries;
};

using RouterSlot = AsyncRwLock<std::optional<ContextRouter>>;

// The process-wide registry slot, empty until init_context_router.
RouterSlot& router_slot();

// A source id is joined into a file path, so it must be one plain path component.
std::optional<std::string> invalid_source_id_reason(const std::string& source_id);

}  // namespace quillfen::context_router
