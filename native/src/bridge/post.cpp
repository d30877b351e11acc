#include "bridge/post.hpp"

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>

#include "common/console.hpp"

namespace quillfen::bridge {

namespace {

std::atomic<quillfen_post_fn> post_slot{nullptr};
std::atomic<int64_t> runtime_instances{0};

// A posted result: the peer the UI runtime holds, first, and the message whose
// bytes it points at, handed over as they are rather than copied.
struct PostedBlock {
    quillfen_peer peer;
    Message message;
};
static_assert(std::is_standard_layout_v<PostedBlock>, "the peer must be the block's address");

// Called by the UI runtime once it no longer needs the bytes of a posted result.
void release_block(void*, void* peer) {
    delete reinterpret_cast<PostedBlock*>(static_cast<quillfen_peer*>(peer));
}

// After the last UI runtime instance has gone: accept everything, deliver
// nothing, and release the block so that late results do not leak.
bool discard_message(int64_t, quillfen_message* message) {
    message->finalizer(nullptr, message->peer);
    return true;
}

void count_off_runtime_instance() {
    if (runtime_instances.fetch_sub(1) == 1) post_slot.store(&discard_message);
}

}  // namespace

bool post_message(int64_t port, Message message) {
    const int32_t length = static_cast<int32_t>(message.size());
    auto* posted = new PostedBlock{{length, nullptr, length}, std::move(message)};
    posted->peer.address = posted->message.data();
    quillfen_message object{length, posted->peer.address, &posted->peer, &release_block};
    quillfen_post_fn post = post_slot.load();
    if (post && post(port, &object)) return true;
    release_block(nullptr, &posted->peer);
    console::warning("Could not post a result to port " + std::to_string(port) +
                     (post ? ": the port refused it" : ": no post function is set"));
    return false;
}

void set_post_function(quillfen_post_fn post) { post_slot.store(post); }

quillfen_shutdown_fn register_runtime_instance() {
    runtime_instances.fetch_add(1);
    return &count_off_runtime_instance;
}

int64_t init_runtime_api(const quillfen_runtime_api* api) {
    if (!api || api->major != QUILLFEN_RUNTIME_API_MAJOR) return -1;
    for (const quillfen_runtime_function* f = api->functions; f && f->name; ++f) {
        if (std::strcmp(f->name, QUILLFEN_RUNTIME_POST_MESSAGE) == 0 && f->function) {
            post_slot.store(reinterpret_cast<quillfen_post_fn>(f->function));
        }
    }
    return 0;
}

}  // namespace quillfen::bridge
