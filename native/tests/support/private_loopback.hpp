#pragma once
// Moves the calling process into a network namespace of its own with only the
// loopback interface up, so that a test can own a fixed local port (the model
// server's) without clashing with a real server or another test process. Call
// it while the process is still single-threaded.

#include <string>

namespace quillfen::testing {

// An empty text on success, otherwise why the namespace could not be made.
std::string enter_private_loopback();

}  // namespace quillfen::testing
