#pragma once
// Builders of result messages: one kind byte, then the payload.

#include <cstdint>
#include <string_view>

#include "bridge/message.hpp"
#include "bridge/wire_writer.hpp"
#include "quillfen_native.h"

namespace quillfen::bridge {

inline Message kind_only(quillfen_result_kind kind) {
    Message message(1);
    message.data()[0] = static_cast<uint8_t>(kind);
    return message;
}

// The bytes `write` writes, in one block of their exact size: it is called
// twice, with a byte counter and then with the writer, so that a large result
// is neither copied nor its buffer grown on the way.
template <typename F>
Message written_at_size(F&& write) {
    wire::ByteCounter size;
    write(size);
    MessageWriter w(size.size());
    write(w);
    return w.take();
}

inline Message with_text(quillfen_result_kind kind, std::string_view text) {
    return written_at_size([&](auto& w) {
        w.u8(static_cast<uint8_t>(kind));
        w.text(text);
    });
}

// A success message: kind 0, then whatever `write_value` encodes (with either
// writer).
template <typename F>
Message success(F&& write_value) {
    return written_at_size([&](auto& w) {
        w.u8(QUILLFEN_RESULT_SUCCESS);
        write_value(w);
    });
}

}  // namespace quillfen::bridge
