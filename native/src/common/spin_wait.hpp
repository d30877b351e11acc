#pragma once
// Waiting for other threads by spinning: a thread that expects work within
// microseconds checks for it in a loop instead of sleeping, because waking a
// sleeping thread costs tens of microseconds on virtual machines.

#include <thread>

namespace quillfen {

// One short wait inside a spinning loop, telling the processor so.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace quillfen
