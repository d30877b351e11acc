// A stand-in for the native core, built as a library with the same bridge
// entry points. Tests script it through the fake_* functions: it records
// every call with its argument bytes, answers with prepared result messages
// posted from another thread, and can hold answers back to release them in
// any order.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "quillfen_api_hash.h"
#include "quillfen_native.h"

// Exports the function under its plain C name with default visibility, so that dlsym finds it even
// in a library built with hidden visibility.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One recorded call. The bytes are a copy, because the buffer they came from is freed as soon as
// the call is recorded; port is -1 for a synchronous call.
struct Call {
    int32_t function;
    int64_t port;
    std::vector<uint8_t> bytes;
    int32_t capacity;
    int32_t length;
};

struct Pending {
    int64_t port;
    std::vector<uint8_t> result;
};

// Not recursive: code that holds it must not call countEntry, finalize or postResult, each of
// which locks it again.
std::mutex mutex;
int32_t apiHash = QUILLFEN_API_HASH;
int64_t runtimeAnswer = 0;
quillfen_post_fn post = nullptr;
// Taken from the runtime's function table; once set, it is used in place of post.
quillfen_post_fn tablePost = nullptr;
bool holdAnswers = false;
std::vector<Call> calls;
std::vector<std::pair<int32_t, int32_t>> resizes;
std::map<int32_t, std::deque<std::vector<uint8_t>>> scripts;
std::vector<Pending> pending;
int entryCalls = 0;
int liveBlocks = 0;
int shutdowns = 0;

// Takes the next scripted result for the function, first in, first out, or a single zero byte when
// none is left. The caller holds the mutex. A scripted empty result differs from no script: it
// comes back with no bytes at all.
std::vector<uint8_t> nextResult(int32_t function) {
    auto& queue = scripts[function];
    if (queue.empty()) {
        return {0};
    }
    auto result = std::move(queue.front());
    queue.pop_front();
    return result;
}

// The caller holds the mutex, which guards liveBlocks. An empty result still allocates one byte,
// since malloc(0) may return null.
uint8_t* newBlock(const std::vector<uint8_t>& bytes) {
    auto* block = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty()) {
        std::memcpy(block, bytes.data(), bytes.size());
    }
    ++liveBlocks;
    return block;
}

// Frees the block together with its peer, so it must run exactly once per message: through the
// receiver after acceptance, or from postResult after a refusal.
void finalize(void*, void* peer) {
    auto* owned = static_cast<quillfen_peer*>(peer);
    std::free(owned->address);
    delete owned;
    std::lock_guard lock(mutex);
    --liveBlocks;
}

// Posts like the core does: an external byte array, freed here when refused.
bool postResult(int64_t port, const std::vector<uint8_t>& result) {
    quillfen_peer* peer;
    quillfen_post_fn poster;
    {
        std::lock_guard lock(mutex);
        uint8_t* block = newBlock(result);
        peer = new quillfen_peer{static_cast<int32_t>(result.size()), block, static_cast<int32_t>(result.size())};
        poster = tablePost != nullptr ? tablePost : post;
    }
    // The mutex is released before the poster runs, because a receiver that finalizes the message
    // at once would lock it again on the same thread.
    quillfen_message message{static_cast<int64_t>(result.size()), peer->address, peer, &finalize};
    const bool accepted = poster != nullptr && poster(port, &message);
    if (!accepted) {
        finalize(nullptr, peer);
    }
    return accepted;
}

// Joins the thread, so the post has been made when this returns, though not on the caller's
// thread. Calling it with the mutex held would deadlock: the caller would wait for a thread that
// waits for the mutex.
void postFromAnotherThread(Pending answer) {
    std::thread([answer = std::move(answer)] { postResult(answer.port, answer.result); }).join();
}

void countEntry() {
    std::lock_guard lock(mutex);
    ++entryCalls;
}

void shutdown() {
    std::lock_guard lock(mutex);
    ++shutdowns;
}

}  // namespace

// ---- The bridge entry points --------------------------------------------

FAKE_EXPORT int32_t bridge_api_hash(void) {
    countEntry();
    return apiHash;
}

FAKE_EXPORT uint8_t* bridge_buffer_new(int32_t length) {
    countEntry();
    // The spare byte gives a length of 0 a real block too. These buffers are not counted in
    // liveBlocks.
    return static_cast<uint8_t*>(std::calloc(static_cast<size_t>(length) + 1, 1));
}

FAKE_EXPORT uint8_t* bridge_buffer_resize(uint8_t* address, int32_t oldLength, int32_t newLength) {
    countEntry();
    std::lock_guard lock(mutex);
    resizes.emplace_back(oldLength, newLength);
    auto* grown = static_cast<uint8_t*>(std::realloc(address, static_cast<size_t>(newLength) + 1));
    // Only growth needs clearing, as realloc leaves the added bytes undefined: from 4 to 10, bytes
    // 4 to 9 become zero.
    if (newLength > oldLength) {
        std::memset(grown + oldLength, 0, static_cast<size_t>(newLength - oldLength));
    }
    return grown;
}

FAKE_EXPORT void bridge_call_async(int32_t function, int64_t port, uint8_t* buffer, int32_t capacity,
                                   int32_t length) {
    countEntry();
    Pending answer;
    bool hold;
    {
        std::lock_guard lock(mutex);
        calls.push_back(Call{function, port, std::vector<uint8_t>(buffer, buffer + length), capacity, length});
        std::free(buffer);
        // The script is consumed at call time, so results follow the order of the calls even if
        // the answers are released in another order.
        answer = Pending{port, nextResult(function)};
        hold = holdAnswers;
        if (hold) {
            pending.push_back(answer);
        }
    }
    if (!hold) {
        postFromAnotherThread(std::move(answer));
    }
}

// Answers directly, so holdAnswers has no effect here. The caller hands over buffer and returns
// the block it gets through bridge_free_sync_result.
FAKE_EXPORT quillfen_sync_result bridge_call_sync(int32_t function, uint8_t* buffer, int32_t capacity,
                                                  int32_t length) {
    countEntry();
    std::lock_guard lock(mutex);
    calls.push_back(Call{function, -1, std::vector<uint8_t>(buffer, buffer + length), capacity, length});
    std::free(buffer);
    const auto result = nextResult(function);
    if (result.empty()) {
        return quillfen_sync_result{nullptr, 0};  // trimmed to nothing, as the core does
    }
    return quillfen_sync_result{newBlock(result), static_cast<int32_t>(result.size())};
}

FAKE_EXPORT void bridge_free_sync_result(uint8_t* address, int32_t length) {
    countEntry();
    // A length of 0 goes with the null address of an empty result, which was never counted, so
    // liveBlocks must stay as it is.
    if (length == 0) {
        return;
    }
    std::free(address);
    std::lock_guard lock(mutex);
    --liveBlocks;
}

FAKE_EXPORT void bridge_set_post_function(quillfen_post_fn function) {
    countEntry();
    std::lock_guard lock(mutex);
    post = function;
}

FAKE_EXPORT int64_t bridge_init_runtime_api(const quillfen_runtime_api* api) {
    countEntry();
    std::lock_guard lock(mutex);
    // On a major version mismatch the table is not read and tablePost keeps its value.
    if (api->major != QUILLFEN_RUNTIME_API_MAJOR) {
        return -1;
    }
    for (const quillfen_runtime_function* entry = api->functions; entry->name != nullptr; ++entry) {
        if (std::strcmp(entry->name, QUILLFEN_RUNTIME_POST_MESSAGE) == 0) {
            tablePost = reinterpret_cast<quillfen_post_fn>(entry->function);
        }
    }
    return runtimeAnswer;
}

FAKE_EXPORT quillfen_shutdown_fn bridge_shutdown_callback(void) {
    countEntry();
    return &shutdown;
}

// ---- Scripting and inspection ---------------------------------------------

FAKE_EXPORT void fake_reset(void) {
    std::lock_guard lock(mutex);
    apiHash = QUILLFEN_API_HASH;
    runtimeAnswer = 0;
    holdAnswers = false;
    calls.clear();
    resizes.clear();
    scripts.clear();
    pending.clear();
    // The post functions, liveBlocks and shutdowns are left as they are, so those two counts run
    // on across resets and show what a test did only as a difference from an earlier reading.
    entryCalls = 0;
}

FAKE_EXPORT void fake_set_api_hash(int32_t hash) { apiHash = hash; }
FAKE_EXPORT void fake_set_runtime_answer(int64_t answer) { runtimeAnswer = answer; }
FAKE_EXPORT void fake_hold_answers(bool hold) { holdAnswers = hold; }

FAKE_EXPORT void fake_script_result(int32_t function, const uint8_t* bytes, int32_t length) {
    std::lock_guard lock(mutex);
    scripts[function].emplace_back(bytes, bytes + length);
}

// Posts the held answer of the index-th held call from another thread.
FAKE_EXPORT void fake_release(int32_t index) {
    Pending answer;
    {
        std::lock_guard lock(mutex);
        // The entry stays in pending, so the indexes of the other held answers do not shift;
        // releasing an index twice posts its answer twice.
        answer = pending.at(static_cast<size_t>(index));
    }
    postFromAnotherThread(std::move(answer));
}

// Posts on the calling thread, without a recorded call, and returns whether the receiver accepted.
FAKE_EXPORT bool fake_post(int64_t port, const uint8_t* bytes, int32_t length) {
    return postResult(port, std::vector<uint8_t>(bytes, bytes + length));
}

FAKE_EXPORT int fake_entry_calls(void) {
    std::lock_guard lock(mutex);
    return entryCalls;
}

FAKE_EXPORT int fake_live_blocks(void) {
    std::lock_guard lock(mutex);
    return liveBlocks;
}

FAKE_EXPORT int fake_shutdowns(void) {
    std::lock_guard lock(mutex);
    return shutdowns;
}

FAKE_EXPORT int fake_call_count(void) {
    std::lock_guard lock(mutex);
    return static_cast<int>(calls.size());
}

// Copies the index-th call's record; returns its argument byte count.
FAKE_EXPORT int32_t fake_call(int32_t index, int32_t* function, int64_t* port, int32_t* capacity, uint8_t* bytes,
                              int32_t maxBytes) {
    std::lock_guard lock(mutex);
    const Call& call = calls.at(static_cast<size_t>(index));
    *function = call.function;
    *port = call.port;
    *capacity = call.capacity;
    if (!call.bytes.empty()) {
        std::memcpy(bytes, call.bytes.data(), std::min<size_t>(call.bytes.size(), static_cast<size_t>(maxBytes)));
    }
    return call.length;
}

FAKE_EXPORT int fake_resize_count(void) {
    std::lock_guard lock(mutex);
    return static_cast<int>(resizes.size());
}

FAKE_EXPORT void fake_resize(int32_t index, int32_t* oldLength, int32_t* newLength) {
    std::lock_guard lock(mutex);
    std::tie(*oldLength, *newLength) = resizes.at(static_cast<size_t>(index));
}
