/*
 * Looks a path up in a small list that all threads share under one mutex, and loads the definition
 * only when the stored version differs from what stat reports now. The version is taken before the
 * load and compared again after it, so an entry is stored only when both agree. Callers share
 * ownership of the tokenizer, so one that drops out of the list lives on while a caller still
 * holds it.
 */
#include "embedding/tokenizer/loaded_definitions.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>

namespace quillfen::tokenizer {

namespace {

constexpr std::size_t kKeptPaths = 4;

// What tells one version of a file from another.
struct FileVersion {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    // The status change time also catches a rewrite whose modification time was set back
    // afterwards.
    timespec changed;

    bool operator==(const FileVersion& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

std::optional<FileVersion> version_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileVersion{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct Kept {
    std::string path;
    FileVersion version;
    std::shared_ptr<const Tokenizer> tokenizer;
};

std::mutex kept_mutex;
std::list<Kept> kept;  // most recently used first

}  // namespace

Result<std::shared_ptr<const Tokenizer>> loaded_definition(const std::string& path) {
    const std::optional<FileVersion> version = version_of(path);
    {
        std::lock_guard lock(kept_mutex);
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
        if (found != kept.end()) {
            if (version && found->version == *version) {
                // splice relinks the node without copying it, so `found` is still valid for the
                // return.
                kept.splice(kept.begin(), kept, found);
                return found->tokenizer;
            }
            // Either the file changed or stat failed, so this entry can no longer be returned.
            kept.erase(found);
        }
    }
    // Loaded outside the lock: other paths need not wait. A file that changes
    // while it is read is read again by the next call.
    auto loaded = Tokenizer::from_file(path);
    if (!loaded) return std::move(loaded).error();
    auto tokenizer = std::make_shared<const Tokenizer>(std::move(*loaded));
    if (version && version == version_of(path)) {
        std::lock_guard lock(kept_mutex);
        // Another thread may have stored the same path while this one was loading, and a path must
        // appear once.
        std::erase_if(kept, [&](const Kept& k) { return k.path == path; });
        kept.push_front({path, *version, tokenizer});
        if (kept.size() > kKeptPaths) kept.pop_back();
    }
    return tokenizer;
}

}  // namespace quillfen::tokenizer
