// The three API functions over the process-wide slot, from an empty slot to a
// broken lock. The slot lives for the whole process, so this is one test that
// walks through the states in order.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "api/api.hpp"
#include "embedding/engine_slot.hpp"
#include "shipped_model.hpp"

namespace quillfen::api {
namespace {

using test::shipped_model_path;
using test::shipped_tokenizer_path;

// An error text puts its causes on later lines, so this keeps just the outermost message. Without
// a newline, find gives npos and the whole text is returned.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(EmbeddingApi, FromEmptySlotThroughSetUpToBrokenLock) {
    // Holds only while nothing else in this process has filled the slot.
    EXPECT_FALSE(is_embedding_engine_initialized());
    auto before = embed_text_native("hello");
    ASSERT_FALSE(before.ok());
    EXPECT_EQ(before.error().to_text(), "Embedding engine not initialized. Call init_embedding_engine() first.");

    auto wrong_paths = init_embedding_engine({.tokenizer_path = "/nonexistent/tokenizer.json", .model_path = "/nonexistent/model.onnx"});
    ASSERT_FALSE(wrong_paths.ok());
    EXPECT_EQ(first_line(wrong_paths.error().to_text()), "Failed to initialize embedding engine");
    // Entry 1 of the chain is the cause below the outer message. Only its beginning is compared,
    // since the rest describes the particular failure.
    EXPECT_EQ(wrong_paths.error().chain().at(1).rfind("Failed to load tokenizer: ", 0), 0u);
    EXPECT_FALSE(is_embedding_engine_initialized());

    // The tokenizer file stands in for the model. It loads as a tokenizer, so the failure has to
    // come from the model step.
    auto wrong_model = init_embedding_engine({.tokenizer_path = shipped_tokenizer_path(), .model_path = shipped_tokenizer_path()});
    ASSERT_FALSE(wrong_model.ok());
    EXPECT_EQ(wrong_model.error().chain().at(1), "Failed to load ONNX model with quillfen-onnx");

    auto status = init_embedding_engine({.tokenizer_path = shipped_tokenizer_path(), .model_path = shipped_model_path()});
    ASSERT_TRUE(status.ok()) << status.error().to_text();
    EXPECT_EQ(*status, "✅ Embedding engine initialized with the quillfen-onnx tensor library (CPU), dimension 384");
    EXPECT_TRUE(is_embedding_engine_initialized());

    // A failed set-up must not empty the slot: the engine from the successful call keeps
    // answering.
    auto failed_again = init_embedding_engine({.tokenizer_path = "/nonexistent/tokenizer.json", .model_path = shipped_model_path()});
    ASSERT_FALSE(failed_again.ok());
    EXPECT_TRUE(is_embedding_engine_initialized());
    auto vector = embed_text_native("the engine is still there");
    ASSERT_TRUE(vector.ok()) << vector.error().to_text();
    EXPECT_EQ(vector->size(), 384u);

    // A fault while the lock is held breaks it for good.
    try {
        // The exception leaves the block while the lock is held, so the lock is released by
        // unwinding, and that is what marks it as poisoned.
        auto lock = embedding::embedding_engine_slot().lock();
        ASSERT_TRUE(lock.ok());
        throw std::runtime_error("fault inside");
    } catch (const std::runtime_error&) {
    }
    const std::string poisoned = "Failed to lock embedding engine: poisoned lock: another task failed inside";
    // The check has no way to report an error, so a poisoned lock reads as "not initialized"
    // although an engine was set up before.
    EXPECT_FALSE(is_embedding_engine_initialized());
    auto embed_after = embed_text_native("hello");
    ASSERT_FALSE(embed_after.ok());
    EXPECT_EQ(embed_after.error().to_text(), poisoned);
    // Valid files do not help: set-up needs the same lock, so it cannot repair the slot.
    auto init_after = init_embedding_engine({.tokenizer_path = shipped_tokenizer_path(), .model_path = shipped_model_path()});
    ASSERT_FALSE(init_after.ok());
    EXPECT_EQ(init_after.error().to_text(), poisoned);
}

}  // namespace
}  // namespace quillfen::api
