#pragma once
// The handle a streaming API function gets for its stream's port. Each add
// posts one item (kind 0 and a text); when the last copy is dropped, the
// stream-closed message (kind 2) goes to the same port.

#include <cstdint>
#include <memory>
#include <string_view>

namespace quillfen {

class StreamSink {
public:
    explicit StreamSink(int64_t port);

    // Posts one item; false when the UI did not take it.
    bool add(std::string_view item) const;
    int64_t port() const;

private:
    struct Closer;
    std::shared_ptr<Closer> closer_;
};

}  // namespace quillfen
