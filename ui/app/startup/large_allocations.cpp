/*
 * Pins the C library's mapping threshold, because setting it stops its automatic growth.
 */
#include "app/startup/large_allocations.hpp"

#include <malloc.h>

void returnLargeAllocationsToTheSystem() {
    constexpr int largeBytes = 4 * 1024 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, largeBytes);
}
