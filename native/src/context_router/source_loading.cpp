// Reading a registered source's document anew for each assembly.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "api/console.hpp"
#include "bridge/runtime.hpp"
#include "bridge/wire_reader.hpp"
#include "context_router/router.hpp"
#include "context_router/source_loading.hpp"

namespace quillfen::context_router {

namespace {

// What the blocking pool hands back: the text, or why it could not be read.
struct FileText {
    std::string text;
    std::optional<std::string> failure;
};

FileText read_utf8_file(const std::string& path) {
    FileText result;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.failure = std::strerror(errno);
        return result;
    }
    result.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        result.failure = "the read was interrupted";
    } else if (!wire::is_valid_utf8(reinterpret_cast<const uint8_t*>(result.text.data()), result.text.size())) {
        result.failure = "stream did not contain valid UTF-8";
    }
    return result;
}

}  // namespace

asio::awaitable<Result<SourceData>> ContextEntry::load_from_db() const {
    const std::string path = sources_dir + "/" + source_id;
    auto read = [path] {
        try {
            return read_utf8_file(path);
        } catch (const std::exception& error) {
            return FileText{{}, error.what()};
        }
    };
    const FileText file = co_await runtime::run_blocking(std::move(read));
    if (file.failure) co_return Error(*file.failure).context("Failed to read context source: " + path);
    co_return parse_source_data(file.text);
}

asio::awaitable<std::optional<SourceData>> load_or_report(const ContextEntry& entry) {
    auto loaded = co_await entry.load_from_db();
    if (!loaded) {
        console::warning_to_stderr("Failed to load source " + entry.source_id + ": " + loaded.error().message());
        co_return std::nullopt;
    }
    co_return std::move(loaded).value();
}

}  // namespace quillfen::context_router
