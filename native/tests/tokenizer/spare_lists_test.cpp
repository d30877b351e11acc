// A long text's lists go back to the thread when its encoding goes, and the
// next long text of the thread is encoded into them rather than into memory
// the system must fault in again.

#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "common/spare_buffers.hpp"
#include "tokenizer_fixtures.hpp"

namespace quillfen::tokenizer::testing {
namespace {

TEST(SpareLists, TheNextLongTextIsEncodedIntoTheListsOfTheLast) {
    const Tokenizer tokenizer = load_fixture("bert_uncased.json");
    std::string text;
    while (text.size() < (1u << 20)) text += "The cache keeps build artifacts between stages, unaffable. ";
    std::thread([&] {
        std::set<const void*> lists;
        std::vector<std::string> first_tokens;
        {
            auto first = tokenizer.encode(text, false);
            ASSERT_TRUE(first.ok());
            lists = {first->ids.data(), first->type_ids.data(), first->attention_mask.data(), first->tokens[0].data()};
            first_tokens = as_strings(first->tokens);
        }
        EXPECT_GT(spare_buffers::kept_bytes(), 0u);
        auto second = tokenizer.encode(text, false);
        ASSERT_TRUE(second.ok());
        EXPECT_TRUE(lists.count(second->ids.data()));
        EXPECT_TRUE(lists.count(second->type_ids.data()));
        EXPECT_TRUE(lists.count(second->attention_mask.data()));
        EXPECT_TRUE(lists.count(second->tokens[0].data()));
        EXPECT_EQ(as_strings(second->tokens), first_tokens);
    }).join();
}

}  // namespace
}  // namespace quillfen::tokenizer::testing
