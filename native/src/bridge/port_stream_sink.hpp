#pragma once
// Streams to a UI runtime port: each item is posted as a success message
// (kind 0 and a text); when the last copy of the sink is dropped, the
// stream-closed message (kind 2) goes to the same port.

#include <cstdint>

#include "api/stream_sink.hpp"

namespace quillfen::bridge {

StreamSink port_stream_sink(int64_t port);

}  // namespace quillfen::bridge
