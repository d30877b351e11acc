// Console lines gathered in a batch: written together when the batch ends, in
// the same forms as single lines.

#include <gtest/gtest.h>

#include "assembly_fixture.hpp"
#include "common/console.hpp"

namespace quillfen::testing {
namespace {

TEST(ConsoleBatch, WritesItsLinesTogetherWhenItEnds) {
    const auto run = printed([] {
        {
            console::Batch lines;
            lines.line("🧠", "first");
            lines.entry("✅", "second");
            // A line written on its own meanwhile comes out before the batch.
            console::line("📌", "meanwhile");
            lines.warning("third");
        }
        { console::Batch nothing; }
        return 0;
    });
    EXPECT_EQ(run.out,
              "📌 [CORE] meanwhile\n"
              "🧠 [CORE] first\n"
              "  ✅ second\n"
              "⚠️  [CORE] third\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace quillfen::testing
