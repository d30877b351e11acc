// The HTTP client's TLS library keeps a little state per thread that uses it.
// The runtime's threads live until the process ends, so under LeakSanitizer
// (which is told not to scan thread-local storage) that state looks leaked.

extern "C" const char* __lsan_default_suppressions() { return "leak:libcrypto.so\n"; }
