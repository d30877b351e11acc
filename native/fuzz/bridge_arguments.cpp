// Feeds arbitrary argument data to the decoder of every API function. The
// first byte picks the function; nothing is run, only decoded.

#include <cstddef>
#include <cstdint>

#include "bridge/dispatcher.hpp"
#include "bridge/post.hpp"
#include "quillfen_native.h"

namespace {

// Stream sinks of decoded calls post their closing message when dropped.
bool release(int64_t, quillfen_message* message) {
    message->finalizer(nullptr, message->peer);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (quillfen::bridge::set_post_function(&release), true);
    (void)installed;
    if (size == 0) return 0;
    const int32_t function = 1 + data[0] % QUILLFEN_FUNCTION_COUNT;
    quillfen::wire::Reader reader(data + 1, size - 1);
    try {
        if (quillfen::bridge::is_async_function(function)) {
            auto call = quillfen::bridge::decode_async_call(function, reader);
            (void)call;  // dropped unstarted: the arguments are released
        } else {
            auto call = quillfen::bridge::decode_sync_call(function, reader);
            (void)call;
        }
    } catch (const quillfen::wire::DecodeError&) {
    }
    return 0;
}
