#pragma once
// Builders of result messages: one kind byte, then the payload.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bridge/wire_writer.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

inline std::vector<uint8_t> kind_only(quillfen_result_kind kind) { return {static_cast<uint8_t>(kind)}; }

// The bytes `write` writes, in one buffer of their exact size: it is called
// twice, with a byte counter and then with the writer, so that a large result
// is not copied on the way as its buffer grows.
template <typename F>
std::vector<uint8_t> written_at_size(F&& write) {
    wire::ByteCounter size;
    write(size);
    wire::Writer w;
    w.reserve(size.size());
    write(w);
    return w.take();
}

inline std::vector<uint8_t> with_text(quillfen_result_kind kind, std::string_view text) {
    return written_at_size([&](auto& w) {
        w.u8(static_cast<uint8_t>(kind));
        w.text(text);
    });
}

// A success message: kind 0, then whatever `write_value` encodes (with either
// writer).
template <typename F>
std::vector<uint8_t> success(F&& write_value) {
    return written_at_size([&](auto& w) {
        w.u8(QUILLFEN_RESULT_SUCCESS);
        write_value(w);
    });
}

}  // namespace quillfen::bridge
