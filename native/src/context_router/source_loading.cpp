// Reading a registered source's document anew for each assembly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "common/console.hpp"
#include "common/runtime.hpp"
#include "common/utf8.hpp"
#include "context_router/router.hpp"
#include "context_router/source_loading.hpp"

namespace quillfen::context_router {

namespace {

// What the blocking pool hands back: the text, or why it could not be read.
struct FileText {
    std::string text;
    std::optional<std::string> failure;
};

// Documents hold a source's texts; anything larger is not one, and reading it
// would hold a pool thread and its memory for nothing.
constexpr size_t kMaxDocumentBytes = size_t{64} << 20;

std::string too_large() { return "the document is larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB"; }

FileText read_utf8_file(const std::string& path) {
    FileText result;
    // Non-blocking, so that a FIFO or device put in the document's place cannot
    // hold a pool thread in open(); only regular files are read at all.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.failure = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.failure = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.failure = "not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > kMaxDocumentBytes) {
        result.failure = too_large();
    }
    if (result.failure) {
        ::close(fd);
        return result;
    }
    // Read straight into the text, sized up front; one byte more shows a file
    // that grew meanwhile, which is read on up to the cap.
    size_t length = 0;
    result.text.resize(static_cast<size_t>(info.st_size) + 1);
    for (;;) {
        if (length == result.text.size()) {
            if (length > kMaxDocumentBytes) {
                result.failure = too_large();
                break;
            }
            result.text.resize(std::min(2 * length, kMaxDocumentBytes + 1));
        }
        const size_t wanted = result.text.size() - length;
        const ssize_t got = ::read(fd, result.text.data() + length, wanted);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            result.failure = std::strerror(errno);
            break;
        }
        length += static_cast<size_t>(got);
        // A regular file reads short only at its end: no further call to hear
        // that (system calls are dear on virtual machines).
        if (static_cast<size_t>(got) < wanted) break;
    }
    result.text.resize(length);
    ::close(fd);
    if (!result.failure && !is_valid_utf8(result.text)) {
        result.failure = "stream did not contain valid UTF-8";
    }
    return result;
}

std::string path_of(const ContextEntry& entry) { return entry.sources_dir + "/" + entry.source_id; }

}  // namespace

Result<SourceData> read_source(const std::string& path) {
    FileText file;
    try {
        file = read_utf8_file(path);
    } catch (const std::exception& error) {
        file = FileText{{}, error.what()};
    }
    if (file.failure) return Error(*file.failure).context("Failed to read context source: " + path);
    return parse_source_data(std::move(file.text));
}

namespace {

// Reads on the blocking pool. Not coroutines: they hand back run_blocking's
// awaitable as it is.
asio::awaitable<std::vector<Result<SourceData>>> read_sources(std::vector<std::string> paths) {
    return runtime::run_blocking([paths = std::move(paths)] {
        std::vector<Result<SourceData>> read;
        read.reserve(paths.size());
        for (const std::string& path : paths) read.push_back(read_source(path));
        return read;
    });
}

}  // namespace

asio::awaitable<Result<SourceData>> ContextEntry::load_from_db() const {
    return runtime::run_blocking([path = path_of(*this)] { return read_source(path); });
}

asio::awaitable<std::vector<LoadedSource>> load_sources(std::vector<const ContextEntry*> entries) {
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (const ContextEntry* entry : entries) paths.push_back(path_of(*entry));
    std::vector<Result<SourceData>> read = co_await read_sources(std::move(paths));
    std::vector<LoadedSource> loaded;
    loaded.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ContextEntry& entry = *entries[i];
        if (read[i]) {
            loaded.push_back({entry.source_id, entry.label, std::move(read[i]).value(), i});
        } else {
            console::warning_to_stderr("Failed to load source " + entry.source_id + ": " + read[i].error().message());
        }
    }
    co_return loaded;
}

asio::awaitable<std::vector<LoadedSource>> load_sources(const std::vector<ContextEntry>& entries) {
    std::vector<const ContextEntry*> all;
    all.reserve(entries.size());
    for (const ContextEntry& entry : entries) all.push_back(&entry);
    auto loading = load_sources(std::move(all));
    co_return co_await std::move(loading);
}

}  // namespace quillfen::context_router
