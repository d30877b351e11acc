#pragma once
// The UI runtime's side of the bridge: one-shot reply ports, the post
// function the core calls (from any of its threads) to answer on a port, the
// runtime interface table, and the end of the runtime instance.
//
// A port has an id and a callback. The first message posted to it closes the
// port and is delivered to the callback on the Qt event loop of the thread
// that opened it. A post to an unknown or closed port answers false, so the
// core keeps, and frees, its message.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "bridge/native_message.hpp"
#include "quillfen_native.h"

namespace ReplyPorts {

using Callback = std::function<void(std::shared_ptr<NativeMessage>)>;

// Opens a port whose callback runs on the event loop of the calling thread.
std::int64_t open(Callback callback);

// Closes a port without a message; later posts to it answer false.
void close(std::int64_t port);

// The post function handed to the core.
bool post(std::int64_t port, quillfen_message* message);

// The interface table handed to the core; it names the post function.
const quillfen_runtime_api* runtimeApi();

// Runs the core's shutdown callback when the application object goes away
// and closes every open port at that moment.
void runAtShutdown(quillfen_shutdown_fn callback);

// The object whose destruction ends the runtime instance (a child of the
// application object); its name, for tests that end the instance early.
inline constexpr const char* shutdownWatcherName = "quillfen-runtime-shutdown";

}  // namespace ReplyPorts
