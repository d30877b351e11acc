#pragma once
// Posting result messages to the UI runtime's ports, and the process-wide post
// function slot.

#include <cstdint>

#include "bridge/message.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

// Hands the message to the UI as an external byte array; when no post function
// is stored or the UI refuses it, frees it and prints a warning line.
bool post_message(int64_t port, Message message);

void set_post_function(quillfen_post_fn post);

// Counts one UI runtime instance; returns the callback that counts it off.
quillfen_shutdown_fn register_runtime_instance();

// Binds the UI runtime's functions by name; 0, or -1 when the major version is not 2.
int64_t init_runtime_api(const quillfen_runtime_api* api);

}  // namespace quillfen::bridge
