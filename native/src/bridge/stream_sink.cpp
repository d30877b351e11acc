/*
 * Copies of a sink share one Closer, which holds the port for add and posts the closing message
 * when the last copy goes.
 */
#include "bridge/stream_sink.hpp"

#include "bridge/post.hpp"
#include "bridge/result_message.hpp"

namespace quillfen {

struct StreamSink::Closer {
    explicit Closer(int64_t p) : port(p) {}
    // Copying would close the stream twice, the first time perhaps before its last item.
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;
    int64_t port;
    ~Closer() { bridge::post_message(port, bridge::kind_only(QUILLFEN_RESULT_STREAM_CLOSED)); }
};

StreamSink::StreamSink(int64_t port) : closer_(std::make_shared<Closer>(port)) {}

bool StreamSink::add(std::string_view item) const {
    return bridge::post_message(closer_->port, bridge::with_text(QUILLFEN_RESULT_SUCCESS, item));
}

int64_t StreamSink::port() const { return closer_->port; }

}  // namespace quillfen
