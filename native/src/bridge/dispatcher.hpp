#pragma once
// Selects an API function by number, decodes its arguments and prepares the
// call. Decoding throws wire::DecodeError on malformed data.

#include <cstdint>
#include <functional>

#include <asio/awaitable.hpp>

#include "bridge/message.hpp"
#include "bridge/wire_reader.hpp"

namespace quillfen::bridge {

using SyncCall = std::function<Message()>;
// Makes the call's coroutine. It is made on the worker that runs it, so that
// its frames are allocated and freed by one thread.
using AsyncCall = std::function<asio::awaitable<Message>()>;

bool is_async_function(int32_t function);
bool is_sync_function(int32_t function);
const char* function_name(int32_t function);

// Both check that the argument data was consumed exactly.
AsyncCall decode_async_call(int32_t function, wire::Reader& args);
SyncCall decode_sync_call(int32_t function, wire::Reader& args);

}  // namespace quillfen::bridge
