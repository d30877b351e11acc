// Reading a registered source's document anew for each assembly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "api/console.hpp"
#include "bridge/runtime.hpp"
#include "api/utf8.hpp"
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.failure = std::strerror(errno);
        return result;
    }
    // Read straight into the text; a regular file's size is known up front.
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    size_t length = 0;
    result.text.resize(sized ? static_cast<size_t>(info.st_size) + 1 : 64 * 1024);
    for (;;) {
        if (length == result.text.size()) result.text.resize(2 * length);
        const ssize_t got = ::read(fd, result.text.data() + length, result.text.size() - length);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            result.failure = std::strerror(errno);
            break;
        }
        length += static_cast<size_t>(got);
    }
    result.text.resize(length);
    ::close(fd);
    if (!result.failure &&
        !is_valid_utf8(result.text)) {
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
    // A named awaitable: g++ 12 destroys temporaries inside a co_await
    // expression twice.
    auto reading = runtime::run_blocking(std::move(read));
    const FileText file = co_await std::move(reading);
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
