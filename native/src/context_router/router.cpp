/*
 * Keeps the bounded list of registered sources and the process-wide slot that holds the router.
 * Registering checks the id, then the file on the blocking pool, and only then appends an entry,
 * so the list receives no source whose file was not found at that time. The same id may be
 * registered repeatedly and then takes several places.
 */
#include "context_router/router.hpp"

#include <filesystem>
#include <system_error>

#include "common/console.hpp"
#include "common/runtime.hpp"

namespace quillfen::context_router {

namespace {

// Checks on the blocking pool. Not a coroutine: it hands back run_blocking's
// awaitable as it is.
asio::awaitable<bool> file_exists(std::string path) {
    return runtime::run_blocking([path = std::move(path)] {
        std::error_code error;
        return std::filesystem::exists(path, error) && !error;
    });
}

}  // namespace

ContextRouter::ContextRouter(size_t capacity)
    : hot_state(std::make_shared<EntryList>()), max_entries(capacity < 1 ? 1 : capacity) {}

std::optional<std::string> invalid_source_id_reason(const std::string& source_id) {
    if (source_id.empty()) return "the id is empty";
    if (source_id == "." || source_id == "..") return "the id \"" + source_id + "\" names a directory";
    // The explicit length 3 brings the NUL into the set; without it the string would end before
    // it.
    if (source_id.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
        return "the id must be a single path component without \"/\", \"\\\" or NUL";
    }
    return std::nullopt;
}

asio::awaitable<Status> ContextRouter::push_source_id(std::string source_id, std::optional<std::string> label,
                                                       std::string sources_dir) const {
    if (auto reason = invalid_source_id_reason(source_id)) {
        co_return Error("Invalid context source id: " + *reason);
    }
    // Held across the file check, so registrations run one after another and readers of the list
    // wait meanwhile.
    auto entries = co_await hot_state->write();
    const std::string path = sources_dir + "/" + source_id;
    bool found = false;
    try {
        found = co_await file_exists(path);
    } catch (...) {
        found = false;
    }
    if (!found) co_return Error("Context source not found: " + path);

    // Must come before the push, which moves the label and the id away.
    console::line("📌", "push_source_id: Registered source '" + label.value_or("unlabeled") + "' (ID: " + source_id +
                           ")");
    entries->push_back({std::move(source_id), std::move(sources_dir), std::move(label),
                        std::chrono::system_clock::now()});
    // One push adds one entry, so dropping the oldest restores the limit: with a limit of 3, the
    // fourth push removes the first. As the limit is at least 1, the new entry itself stays.
    if (entries->size() > max_entries) entries->erase(entries->begin());
    co_return ok_status();
}

asio::awaitable<size_t> ContextRouter::context_size() const {
    auto entries = co_await hot_state->read();
    co_return entries->size();
}

RouterSlot& router_slot() {
    static RouterSlot* slot = new RouterSlot();  // lives until the process ends
    return *slot;
}

}  // namespace quillfen::context_router
