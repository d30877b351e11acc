/*
 * Ties a stream's life to one shared PortTarget: items are posted through it, and its destructor
 * posts the closing message.
 */
#include "bridge/port_stream_sink.hpp"

#include <memory>

#include "bridge/post.hpp"
#include "bridge/result_message.hpp"

namespace quillfen::bridge {

namespace {

class PortTarget final : public StreamTarget {
public:
    explicit PortTarget(int64_t port) : port_(port) {}
    // A copy would post a second closing message when destroyed.
    PortTarget(const PortTarget&) = delete;
    PortTarget& operator=(const PortTarget&) = delete;
    ~PortTarget() override { post_message(port_, kind_only(QUILLFEN_RESULT_STREAM_CLOSED)); }

    bool add(std::string_view item) override { return post_message(port_, with_text(QUILLFEN_RESULT_SUCCESS, item)); }

private:
    int64_t port_;
};

}  // namespace

StreamSink port_stream_sink(int64_t port) { return StreamSink(std::make_shared<PortTarget>(port)); }

}  // namespace quillfen::bridge
