#pragma once
// Result messages that carry one text (a text answer, an error or a panic),
// as the tests build and read them.

#include <cstdint>
#include <string>
#include <string_view>

#include "native_library.hpp"

namespace quillfen::testing {

// One kind byte, then the text in the field codec.
Bytes text_result(uint8_t kind, std::string_view text);

// The text of a message of the given kind; fails the test and answers ""
// when the message is empty or of another kind.
std::string result_text(const Bytes& message, uint8_t kind);

}  // namespace quillfen::testing
