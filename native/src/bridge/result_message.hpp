#pragma once
// Builders of result messages: one kind byte, then the payload.

#include <cstdint>
#include <string_view>
#include <vector>

#include "bridge/wire_writer.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

inline std::vector<uint8_t> kind_only(quillfen_result_kind kind) { return {static_cast<uint8_t>(kind)}; }

inline std::vector<uint8_t> with_text(quillfen_result_kind kind, std::string_view text) {
    wire::ByteCounter size;
    size.u8(static_cast<uint8_t>(kind));
    size.text(text);
    wire::Writer w;
    w.reserve(size.size());
    w.u8(static_cast<uint8_t>(kind));
    w.text(text);
    return w.take();
}

// A success message: kind 0, then whatever `write_value` encodes. It is called
// twice, with a byte counter and then with the writer, so that a large result
// is written into one buffer of its exact size.
template <typename F>
std::vector<uint8_t> success(F&& write_value) {
    wire::ByteCounter size;
    size.u8(QUILLFEN_RESULT_SUCCESS);
    write_value(size);
    wire::Writer w;
    w.reserve(size.size());
    w.u8(QUILLFEN_RESULT_SUCCESS);
    write_value(w);
    return w.take();
}

}  // namespace quillfen::bridge
