// The exported C entry points: the only door into the native core.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include "bridge/dispatcher.hpp"
#include "bridge/post.hpp"
#include "bridge/result_message.hpp"
#include "common/runtime.hpp"
#include "quillfen_api_hash.h"
#include "quillfen_native.h"

using quillfen::bridge::Message;

namespace {

constexpr const char* kFailureWithoutMessage = "the call failed with an internal fault that carried no message";

// Ends the process, for caller errors and exhausted memory. Flushes first because abort need not
// write out buffered streams.
[[noreturn]] void fatal(const std::string& what) {
    std::fprintf(stderr, "quillfen_native: fatal: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The panic kind keeps faults apart from the error kind that message_for gives a failed Result.
Message panic(const std::string& text) { return quillfen::bridge::with_text(QUILLFEN_RESULT_PANIC, text); }

// Owns the argument buffer for the duration of decoding and frees it on any exit.
class ArgumentBuffer {
public:
    explicit ArgumentBuffer(uint8_t* data) : data_(data) {}
    ~ArgumentBuffer() { std::free(data_); }
    ArgumentBuffer(const ArgumentBuffer&) = delete;
    ArgumentBuffer& operator=(const ArgumentBuffer&) = delete;

    // Throws DecodeError when the lengths do not describe the buffer.
    quillfen::wire::Reader reader(int32_t capacity, int32_t length) const {
        // A null buffer passes only with length 0 and reads as empty. Length 20 in a capacity of
        // 16 throws, before a reader could run past the block.
        if (capacity < 0 || length < 0 || length > capacity || (!data_ && length > 0)) {
            throw quillfen::wire::DecodeError("argument data length " + std::to_string(length) +
                                              " does not fit its buffer of " + std::to_string(capacity) + " bytes");
        }
        return {data_, static_cast<size_t>(length)};
    }

private:
    uint8_t* data_;
};

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // An exception whose what() is empty still gets a text.
        return *e.what() ? e.what() : kFailureWithoutMessage;
    } catch (...) {
        return kFailureWithoutMessage;
    }
}

std::string malformed(int32_t function, const std::exception_ptr& failure) {
    return std::string("Malformed arguments for ") + quillfen::bridge::function_name(function) + ": " +
           describe(failure);
}

// Takes the call by value, so the function object and its captures live in this frame until the
// awaited coroutine ends. It is started detached, where an exception would go unseen, so a throw
// must become a panic message here or the port would get no answer.
asio::awaitable<void> run_and_post(quillfen::bridge::AsyncCall call, int64_t port) {
    Message message;
    try {
        message = co_await call();
    } catch (...) {
        message = panic(describe(std::current_exception()));
    }
    quillfen::bridge::post_message(port, std::move(message));
}

}  // namespace

extern "C" {

int32_t bridge_api_hash(void) { return QUILLFEN_API_HASH; }

uint8_t* bridge_buffer_new(int32_t length) {
    if (length < 0) fatal("bridge_buffer_new with a negative length");
    // A length of 0 still asks for one byte, so null can only mean that memory ran out.
    auto* block = static_cast<uint8_t*>(std::calloc(length == 0 ? 1 : static_cast<size_t>(length), 1));
    if (!block) fatal("out of memory");
    return block;
}

uint8_t* bridge_buffer_resize(uint8_t* address, int32_t old_length, int32_t new_length) {
    if (old_length < 0 || new_length < 0) fatal("bridge_buffer_resize with a negative length");
    // realloc with size 0 may free the block and return null, which would look like exhausted
    // memory.
    auto* block = static_cast<uint8_t*>(std::realloc(address, new_length == 0 ? 1 : static_cast<size_t>(new_length)));
    if (!block) fatal("out of memory");
    // realloc leaves added bytes unset; growing from 8 to 12 clears bytes 8 to 11, in keeping with
    // the zeroed block of bridge_buffer_new.
    if (new_length > old_length) std::memset(block + old_length, 0, static_cast<size_t>(new_length - old_length));
    return block;
}

void bridge_call_async(int32_t function, int64_t port, uint8_t* buffer, int32_t capacity, int32_t length) {
    auto executor = quillfen::runtime::executor();
    if (!quillfen::bridge::is_async_function(function)) {
        std::free(buffer);
        fatal("function " + std::to_string(function) + " is not served by bridge_call_async");
    }
    quillfen::bridge::AsyncCall call;
    std::exception_ptr failure;
    try {
        // Frees the buffer at the end of this block, before the call runs on a worker, so the
        // decoded call must own its arguments and not point into the buffer.
        ArgumentBuffer arguments(buffer);
        auto reader = arguments.reader(capacity, length);
        call = quillfen::bridge::decode_async_call(function, reader);
    } catch (...) {
        failure = std::current_exception();
    }
    // A throw above leaves call empty. The failure goes to the port, since this function returns
    // nothing to its caller.
    if (!call) {
        quillfen::bridge::post_message(port, panic(malformed(function, failure)));
        return;
    }
    // One task carries the decoded call; its coroutine is made and started on
    // the worker, so the UI thread only queues and the coroutine's frames stay
    // on one thread.
    asio::post(executor, [executor, call = std::move(call), port]() mutable {
        asio::co_spawn(executor, run_and_post(std::move(call), port), asio::detached);
    });
}

quillfen_sync_result bridge_call_sync(int32_t function, uint8_t* buffer, int32_t capacity, int32_t length) {
    // Called only for its effect: the first use starts the runtime, before the function runs.
    quillfen::runtime::executor();
    if (!quillfen::bridge::is_sync_function(function)) {
        std::free(buffer);
        fatal("function " + std::to_string(function) + " is not served by bridge_call_sync");
    }
    Message message;
    try {
        std::function<Message()> call;
        try {
            ArgumentBuffer arguments(buffer);
            auto reader = arguments.reader(capacity, length);
            call = quillfen::bridge::decode_sync_call(function, reader);
        } catch (...) {
            // Leaves call empty, so the step below is skipped and this message is the result. The
            // outer catch handles faults of the call itself, without blaming the arguments.
            message = panic(malformed(function, std::current_exception()));
        }
        if (call) message = call();
    } catch (...) {
        message = panic(describe(std::current_exception()));
    }
    const auto size = static_cast<int32_t>(message.size());
    return {message.release(), size};
}

void bridge_free_sync_result(uint8_t* address, int32_t length) {
    if (length > 0) std::free(address);
}

void bridge_set_post_function(quillfen_post_fn post) { quillfen::bridge::set_post_function(post); }

int64_t bridge_init_runtime_api(const quillfen_runtime_api* api) { return quillfen::bridge::init_runtime_api(api); }

// Call once per UI runtime instance: each run of the callback takes one off the count, and the
// last switches posting to discarding.
quillfen_shutdown_fn bridge_shutdown_callback(void) { return quillfen::bridge::register_runtime_instance(); }

}  // extern "C"
