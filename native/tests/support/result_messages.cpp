/*
 * Builds and reads one-text messages with the core's own wire writer and reader, so both
 * directions follow its field codec.
 */
#include "result_messages.hpp"

#include <gtest/gtest.h>

#include "bridge/wire_reader.hpp"
#include "bridge/wire_writer.hpp"

namespace quillfen::testing {

Bytes text_result(uint8_t kind, std::string_view text) {
    wire::Writer w;
    w.u8(kind);
    w.text(text);
    return w.take();
}

std::string result_text(const Bytes& message, uint8_t kind) {
    // The empty check comes first, so the kind byte is read only when there is one.
    if (message.empty() || message[0] != kind) {
        ADD_FAILURE() << "expected a result of kind " << int{kind} << ", got "
                      << (message.empty() ? std::string("nothing") : "kind " + std::to_string(message[0]));
        return "";
    }
    wire::Reader reader(message.data() + 1, message.size() - 1);
    return reader.text();
}

}  // namespace quillfen::testing
