// The buffers a thread keeps for its next calls: large ones come back to the
// next reservation that fits them, small ones and those past the bound are
// freed as usual. Each case runs on a thread of its own, whose shelf starts
// empty.

#include "common/spare_buffers.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace quillfen::spare_buffers {
namespace {

using Ids = std::vector<uint32_t>;

template <typename Body>
void on_fresh_thread(Body body) {
    std::thread(body).join();
}

Ids with_capacity(std::size_t bytes) {
    Ids ids;
    ids.reserve(bytes / sizeof(uint32_t));
    return ids;
}

struct Keeping {
    const char* name;
    std::vector<std::size_t> given;  // capacities in bytes, given in order
    std::size_t reserved;            // bytes then reserved
    std::size_t expected;            // index in `given` of the buffer reserved, or -1 for a new one
    std::size_t kept_after;          // bytes the thread keeps after the reservation
};

void PrintTo(const Keeping& c, std::ostream* out) { *out << c.name; }

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr auto kNew = static_cast<std::size_t>(-1);

const Keeping kKeepings[] = {
    {"a large buffer comes back", {4 * kMiB}, 3 * kMiB, 0, 0},
    {"a small buffer is freed", {kSmallestKept / 2}, kSmallestKept / 4, kNew, 0},
    {"a buffer too small for the reservation stays kept", {kMiB}, 2 * kMiB, kNew, kMiB},
    {"the smallest that fits is taken", {8 * kMiB, 2 * kMiB, 4 * kMiB}, 3 * kMiB, 2, 10 * kMiB},
    {"bytes past the bound are freed", {20 * kMiB, 16 * kMiB, 8 * kMiB}, 12 * kMiB, 0, 8 * kMiB},
    {"buffers past the count are freed",
     std::vector<std::size_t>(kMostKeptBuffers + 1, kMiB), kMiB, 0, (kMostKeptBuffers - 1) * kMiB},
};

class KeepingCases : public ::testing::TestWithParam<Keeping> {};

TEST_P(KeepingCases, ReservesFromWhatWasKept) {
    const Keeping& c = GetParam();
    on_fresh_thread([&c] {
        std::vector<const uint32_t*> addresses;
        for (std::size_t bytes : c.given) {
            Ids ids = with_capacity(bytes);
            addresses.push_back(ids.data());
            give(std::move(ids));
        }
        Ids reserved;
        reserve(reserved, c.reserved / sizeof(uint32_t));
        EXPECT_GE(reserved.capacity() * sizeof(uint32_t), c.reserved);
        if (c.expected == kNew) {
            for (const uint32_t* address : addresses) EXPECT_NE(reserved.data(), address);
        } else {
            EXPECT_EQ(reserved.data(), addresses[c.expected]);
        }
        EXPECT_EQ(kept_bytes(), c.kept_after);
    });
}

INSTANTIATE_TEST_SUITE_P(SpareBuffers, KeepingCases, ::testing::ValuesIn(kKeepings));

TEST(SpareBuffers, ReservingKeepsTheElements) {
    on_fresh_thread([] {
        give(with_capacity(kMiB));
        Ids ids = {1, 2, 3};
        reserve(ids, kMiB / sizeof(uint32_t));
        EXPECT_EQ(ids, (Ids{1, 2, 3}));
        EXPECT_GE(ids.capacity(), kMiB / sizeof(uint32_t));

        std::string text = "abc";
        give(std::string(kMiB, 'x'));
        reserve(text, kMiB / 2);
        EXPECT_EQ(text, "abc");
    });
}

TEST(SpareBuffers, EachThreadKeepsItsOwn) {
    on_fresh_thread([] {
        give(with_capacity(kMiB));
        on_fresh_thread([] { EXPECT_EQ(kept_bytes(), 0u); });
        EXPECT_EQ(kept_bytes(), kMiB);
    });
}

}  // namespace
}  // namespace quillfen::spare_buffers
