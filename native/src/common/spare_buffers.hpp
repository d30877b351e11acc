#pragma once
// Large buffers a thread has finished with, kept for its next calls. A long
// text's token lists take tens of megabytes; handed back to the C heap after
// each call, they go back to the system and the next call faults every page
// in again, which under load costs as much as encoding the text. What one
// thread keeps is bounded (a few large buffers, 32 MiB together), so that a
// huge call does not leave its memory held: buffers past the bound are freed
// as usual.

#include <cstddef>
#include <utility>
#include <vector>

namespace quillfen::spare_buffers {

// Smaller buffers are left to the heap, which keeps them without help.
inline constexpr std::size_t kSmallestKept = std::size_t{256} << 10;
inline constexpr std::size_t kMostKeptBytes = std::size_t{32} << 20;
inline constexpr std::size_t kMostKeptBuffers = 8;

namespace detail {

// The bytes this thread keeps, over every kind of buffer.
inline thread_local std::size_t kept_bytes = 0;

template <typename Buffer>
std::size_t bytes_of(const Buffer& buffer) {
    return buffer.capacity() * sizeof(typename Buffer::value_type);
}

template <typename Buffer>
class Shelf {
public:
    Shelf() = default;
    Shelf(const Shelf&) = delete;
    Shelf& operator=(const Shelf&) = delete;
    ~Shelf() {
        for (const Buffer& buffer : buffers_) kept_bytes -= bytes_of(buffer);
    }

    void put(Buffer&& buffer) {
        const std::size_t bytes = bytes_of(buffer);
        if (buffers_.size() == kMostKeptBuffers || kept_bytes + bytes > kMostKeptBytes) return;
        buffer.clear();
        kept_bytes += bytes;
        buffers_.push_back(std::move(buffer));
    }

    // The smallest kept buffer with room for `count` elements, or an empty one.
    Buffer take(std::size_t count) {
        auto best = buffers_.end();
        for (auto it = buffers_.begin(); it != buffers_.end(); ++it)
            if (it->capacity() >= count && (best == buffers_.end() || it->capacity() < best->capacity())) best = it;
        if (best == buffers_.end()) return Buffer();
        Buffer buffer = std::move(*best);
        buffers_.erase(best);
        kept_bytes -= bytes_of(buffer);
        return buffer;
    }

private:
    std::vector<Buffer> buffers_;
};

template <typename Buffer>
Shelf<Buffer>& shelf() {
    static thread_local Shelf<Buffer> buffers;
    return buffers;
}

}  // namespace detail

// Keeps a buffer the caller has finished with, when it is large and the
// thread's bound allows; otherwise it is freed when the caller's copy goes.
template <typename Buffer>
void give(Buffer&& buffer) {
    // A small buffer does not reach the shelf, which a list destroyed after
    // the thread's own objects (a static one, at exit) must not touch.
    if (detail::bytes_of(buffer) < kSmallestKept) return;
    detail::shelf<Buffer>().put(std::move(buffer));
}

// Gives `buffer` room for `count` elements, in a kept buffer when one is
// large enough, and keeps its elements.
template <typename Buffer>
void reserve(Buffer& buffer, std::size_t count) {
    if (buffer.capacity() >= count) return;
    Buffer spare = detail::shelf<Buffer>().take(count);
    if (spare.capacity() < count) {
        buffer.reserve(count);
        return;
    }
    spare.insert(spare.end(), buffer.begin(), buffer.end());
    buffer.swap(spare);
}

// The bytes the calling thread keeps.
inline std::size_t kept_bytes() { return detail::kept_bytes; }

}  // namespace quillfen::spare_buffers
