// Feeds a streamed generation body to the model-server answer reader once
// whole and once in pieces whose sizes the first two bytes choose; both must
// give the same answer pieces and end the same way.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ollama/answer_stream.hpp"

namespace {

struct Reading {
    std::vector<std::string> pieces;
    std::string failure;

    bool operator==(const Reading&) const = default;
};

// The receiver goes away after `accepted` pieces, as a closed chat would.
Reading read(std::string_view body, uint32_t seed, bool whole, size_t accepted) {
    Reading reading;
    quillfen::ollama::AnswerStream stream([&reading, accepted](std::string_view piece) {
        if (reading.pieces.size() >= accepted) return false;
        reading.pieces.emplace_back(piece);
        return true;
    });
    bool going = true;
    if (whole) {
        going = stream.feed(body);
    } else {
        uint32_t state = seed | 1;
        for (size_t at = 0; going && at < body.size();) {
            state = state * 1664525u + 1013904223u;
            const size_t size = std::min<size_t>(1 + (state >> 24) % 64, body.size() - at);
            going = stream.feed(body.substr(at, size));
            at += size;
        }
    }
    if (going) stream.finish();
    if (stream.failure()) reading.failure = stream.failure()->to_text();
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const uint32_t seed = static_cast<uint32_t>(data[0]) << 8 | data[1];
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t accepted = data[0] & 1 ? data[1] % 8 : SIZE_MAX;
    if (read(body, seed, true, accepted) != read(body, seed, false, accepted)) std::abort();
    return 0;
}
