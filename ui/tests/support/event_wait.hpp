#pragma once
// Runs the Qt event loop until a condition holds, with a generous guard time
// so that a broken test fails instead of hanging.

#include <functional>

// True when done() became true before the guard time ran out.
bool processEventsUntil(const std::function<bool()>& done, int guardMs = 10000);
