#pragma once
// The registry of context sources that the next assembly draws on: a short
// list of (id, directory, label) entries naming each source's document file.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "api/error.hpp"
#include "bridge/async_rw_lock.hpp"

namespace quillfen::context_router {

struct ContextEntry {
    std::string source_id;
    std::string sources_dir;
    std::optional<std::string> label;
    std::chrono::system_clock::time_point registered_at;
};

using EntryList = AsyncRwLock<std::vector<ContextEntry>>;

class ContextRouter {
public:
    explicit ContextRouter(size_t capacity);

    // Registers one source whose document exists at "{sources_dir}/{source_id}".
    asio::awaitable<Status> push_source_id(std::string source_id, std::optional<std::string> label,
                                           std::string sources_dir) const;
    asio::awaitable<size_t> context_size() const;

    std::shared_ptr<EntryList> hot_state;
    size_t max_entries;
};

using RouterSlot = AsyncRwLock<std::optional<ContextRouter>>;

// The process-wide registry slot, empty until init_context_router.
RouterSlot& ROUTER();

// A source id is joined into a file path, so it must be one plain path component.
std::optional<std::string> invalid_source_id_reason(const std::string& source_id);

}  // namespace quillfen::context_router
