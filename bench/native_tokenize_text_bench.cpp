// tokenize_text through the exported entry points, as the UI calls it, on
// prose of 2 KB, 64 KB, 1 MB and 4 MB a text: MB/s of text for each size, and
// each size's time per byte against the 2 KB texts' (target: within 1.5x).
// The definition is the shipped one without its cut at 256 tokens, so that
// every byte of a long text is encoded and returned. Each figure is the best
// of several rounds over about 8 MB of text, in CPU time of the calling thread
// (which runs a synchronous call), so that it holds on a busy machine.

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bridge/wire_writer.hpp"
#include "quillfen_native.h"
#include "sample_prose.hpp"

namespace {

constexpr int32_t kTokenizeText = 19;
constexpr std::size_t kBytesPerRound = 8u << 20;
constexpr int kRounds = 3;

// The shipped definition without truncation, in a file of its own.
std::string uncut_definition() {
    std::ifstream shipped(BREVANTIS_EMBEDDING_MODEL_DIR "/tokenizer.json");
    nlohmann::json definition = nlohmann::json::parse(shipped);
    definition["truncation"] = nullptr;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tokenize-text-bench-" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(path) << definition.dump();
    return path;
}

double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Bridge {
    decltype(&bridge_buffer_new) buffer_new;
    decltype(&bridge_call_sync) call_sync;
    decltype(&bridge_free_sync_result) free_sync;
};

// One call; false when the core answered with an error.
bool tokenize(const Bridge& bridge, const std::string& text, const std::string& definition) {
    quillfen::wire::Writer arguments;
    arguments.text(text);
    arguments.text(definition);
    arguments.flag(false);  // the default max_length
    const std::vector<uint8_t>& bytes = arguments.bytes();
    const auto length = static_cast<int32_t>(bytes.size());
    uint8_t* buffer = bridge.buffer_new(length);
    std::memcpy(buffer, bytes.data(), bytes.size());
    const quillfen_sync_result result = bridge.call_sync(kTokenizeText, buffer, length, length);
    const bool succeeded = result.length > 0 && result.data[0] == QUILLFEN_RESULT_SUCCESS;
    if (!succeeded) std::fprintf(stderr, "tokenize_text failed: %.*s\n", result.length - 5, result.data + 5);
    bridge.free_sync(result.data, result.length);
    return succeeded;
}

// Seconds per byte of the best round.
double seconds_per_byte(const Bridge& bridge, const std::string& definition, std::size_t text_bytes) {
    const std::string text = prose(text_bytes);
    const std::size_t calls = std::max<std::size_t>(1, kBytesPerRound / text_bytes);
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const double start = thread_seconds();
        for (std::size_t call = 0; call < calls; ++call) {
            if (!tokenize(bridge, text, definition)) return 0;
        }
        best = std::min(best, thread_seconds() - start);
    }
    return best / static_cast<double>(calls * text_bytes);
}

}  // namespace

int main() {
    void* library = dlopen(QUILLFEN_NATIVE_LIBRARY, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot open %s\n", QUILLFEN_NATIVE_LIBRARY);
        return 1;
    }
    const Bridge bridge{
        reinterpret_cast<decltype(&bridge_buffer_new)>(dlsym(library, "bridge_buffer_new")),
        reinterpret_cast<decltype(&bridge_call_sync)>(dlsym(library, "bridge_call_sync")),
        reinterpret_cast<decltype(&bridge_free_sync_result)>(dlsym(library, "bridge_free_sync_result")),
    };
    const std::string definition = uncut_definition();
    const struct {
        const char* label;
        std::size_t bytes;
    } sizes[] = {{"2 KB", 2u << 10}, {"64 KB", 64u << 10}, {"1 MB", 1u << 20}, {"4 MB", 4u << 20}};
    double shortest = 0;
    int status = 0;
    for (const auto& size : sizes) {
        const double per_byte = seconds_per_byte(bridge, definition, size.bytes);
        if (per_byte == 0) {
            status = 1;
            break;
        }
        if (shortest == 0) shortest = per_byte;
        std::printf("tokenize_text, texts of %-5s: %6.1f MB/s, %.2fx the time per byte of 2 KB texts (target < 1.5x)\n",
                    size.label, 1e-6 / per_byte, per_byte / shortest);
    }
    std::filesystem::remove(definition);
    return status;
}
