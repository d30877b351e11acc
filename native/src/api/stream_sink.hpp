#pragma once
// The handle a streaming API function gets for its stream. Each add hands one
// item to the stream's target; when the last copy is dropped, the target is
// destroyed, which closes the stream. The transport supplies the target, so
// the API does not depend on it.

#include <memory>
#include <string_view>
#include <utility>

namespace quillfen {

class StreamTarget {
public:
    virtual ~StreamTarget() = default;
    // Delivers one item; false when the receiver did not take it.
    virtual bool add(std::string_view item) = 0;
};

class StreamSink {
public:
    explicit StreamSink(std::shared_ptr<StreamTarget> target) : target_(std::move(target)) {}

    // Delivers one item; false when the receiver did not take it.
    bool add(std::string_view item) const { return target_->add(item); }

private:
    std::shared_ptr<StreamTarget> target_;
};

}  // namespace quillfen
