#pragma once
// Ownership of an answer stream by its consumer. Consumers often let go from
// inside one of the stream's own signals, so the stream is told nothing more
// and deleted later rather than at once.

#include <memory>

#include "features/models/data/response_stream.hpp"

struct SilenceAndDeleteLater {
    void operator()(ResponseStream* stream) const {
        stream->disconnect();
        stream->cancel();
        stream->deleteLater();
    }
};

using StreamHandle = std::unique_ptr<ResponseStream, SilenceAndDeleteLater>;

inline StreamHandle takeStream(std::unique_ptr<ResponseStream> stream) { return StreamHandle(stream.release()); }
