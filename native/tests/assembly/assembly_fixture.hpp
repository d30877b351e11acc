#pragma once
// Shared set-up of the assembly tests: a directory of context-source documents,
// a fresh router over it, a fake embedding engine and console capture.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/records.hpp"
#include "common/runtime.hpp"
#include "context_router/router.hpp"
#include "embedding/engine_slot.hpp"

namespace quillfen::testing {

// Embeds each known text as its configured vector; any other text fails with
// "unknown text: {text}".
class FakeEngine : public embedding::EmbeddingEngine {
public:
    explicit FakeEngine(std::map<std::string, std::vector<float>, std::less<>> vectors);
    Result<std::vector<float>> embed(std::string_view text) const override;

private:
    std::map<std::string, std::vector<float>, std::less<>> vectors_;
};

// A FakeEngine that stops inside the embedding of one text until released, so
// that a test can act while an assembly holds its locks.
class GatedEngine : public FakeEngine {
public:
    GatedEngine(std::map<std::string, std::vector<float>, std::less<>> vectors, std::string gated_text);
    Result<std::vector<float>> embed(std::string_view text) const override;

    std::future<void> entered() { return entered_.get_future(); }
    void release() { release_.set_value(); }

private:
    std::string gated_text_;
    mutable std::promise<void> entered_;
    std::promise<void> release_;
    std::shared_future<void> released_;
};

void install_engine(std::unique_ptr<embedding::EmbeddingEngine> engine);

// What a call printed, with its result.
template <typename T>
struct Printed {
    T result;
    std::string out;
    std::string err;
};

class AssemblyTest : public ::testing::Test {
protected:
    // A fresh router of 5 entries and no engine.
    void SetUp() override;
    void TearDown() override;

    // Writes a document file into the sources directory.
    void write_document(const std::string& source_id, const std::string& json);
    // Writes {"content": content} plus the given summaries.
    void write_source(const std::string& source_id, const std::string& content,
                      std::optional<std::string> detailed = std::nullopt,
                      std::optional<std::string> brief = std::nullopt,
                      std::optional<std::string> headline = std::nullopt);
    void register_source(const std::string& source_id, std::optional<std::string> label);
    // Writes and registers a source; with a similarity, the fake engine embeds its
    // content as {similarity} and the query "q" as {1}, so that their similarity
    // is exactly that value. Without one, the engine cannot embed the content.
    void add(const std::string& source_id, std::optional<std::string> label, const std::string& content,
             std::optional<float> similarity);
    // Installs a FakeEngine with the vectors gathered so far.
    void use_engine();

    Printed<ContextAssemblyResult> with_locks(std::optional<std::string> query, std::optional<int32_t> max_tokens,
                                              std::vector<SourceLock> locks = {});
    Printed<ContextAssemblyResult> from_router(std::optional<std::string> query, std::optional<int32_t> max_tokens);

    // The live registry's entry list, to watch for waiting writers.
    static std::shared_ptr<context_router::EntryList> current_hot_state();

    std::filesystem::path dir_;
    std::map<std::string, std::vector<float>, std::less<>> vectors_ = {{"q", {1.0f}}};
};

// Runs a call with standard output and error captured.
template <typename F>
auto printed(F call) -> Printed<decltype(call())> {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto result = call();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    return {std::move(result), std::move(out), std::move(err)};
}

}  // namespace quillfen::testing
