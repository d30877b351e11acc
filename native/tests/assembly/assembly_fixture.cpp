/*
 * Gives an assembly test its own document directory, a fresh router and a replaceable engine, and
 * runs the API calls with their console output captured. Tests write and register sources,
 * gathering vectors for their contents on the way, then install an engine with a copy of those
 * vectors, and then assemble. The router and engine slots outlive a single test, so the set-up
 * resets both. The gated engine adds a two-way handshake that lets a test act while an embedding
 * is in progress.
 */
#include "assembly_fixture.hpp"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "api/api.hpp"
#include "common/runtime.hpp"

namespace quillfen::testing {

FakeEngine::FakeEngine(std::map<std::string, std::vector<float>, std::less<>> vectors)
    : vectors_(std::move(vectors)) {}

Result<std::vector<float>> FakeEngine::embed(std::string_view text) const {
    const auto found = vectors_.find(text);
    if (found == vectors_.end()) return Error("unknown text: " + std::string(text)).context("Tokenization failed");
    return found->second;
}

// released_ takes its future from release_, so release_ has to be declared before it: members are
// initialised in declaration order.
GatedEngine::GatedEngine(std::map<std::string, std::vector<float>, std::less<>> vectors, std::string gated_text)
    : FakeEngine(std::move(vectors)), gated_text_(std::move(gated_text)), released_(release_.get_future()) {}

Result<std::vector<float>> GatedEngine::embed(std::string_view text) const {
    if (text == gated_text_) {
        // A promise can be set only once, so a second embedding of the gated text by the same
        // engine would throw std::future_error here.
        entered_.set_value();
        released_.wait();
    }
    return FakeEngine::embed(text);
}

// Passing null leaves the tests without an engine. A failed assertion returns from this function
// only; the caller goes on.
void install_engine(std::unique_ptr<embedding::EmbeddingEngine> engine) {
    auto held = embedding::embedding_engine_slot().lock();
    ASSERT_TRUE(held.ok()) << "engine lock is broken";
    held->replace(std::move(engine));
}

void AssemblyTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "assembly-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
    // buffer, which then holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    printed([] { return runtime::block_on(api::init_context_router(5)); });
    install_engine(nullptr);
}

void AssemblyTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void AssemblyTest::write_document(const std::string& source_id, const std::string& json) {
    std::ofstream file(dir_ / source_id, std::ios::binary);
    file << json;
    ASSERT_TRUE(file.good());
}

void AssemblyTest::write_source(const std::string& source_id, const std::string& content,
                                std::optional<std::string> detailed, std::optional<std::string> brief,
                                std::optional<std::string> headline) {
    nlohmann::json document = {{"id", source_id}, {"content", content}};
    if (detailed) document["summaryDetailed"] = *detailed;
    if (brief) document["summaryBrief"] = *brief;
    if (headline) document["summaryHeadline"] = *headline;
    write_document(source_id, document.dump());
}

void AssemblyTest::register_source(const std::string& source_id, std::optional<std::string> label) {
    const auto pushed = printed(
        [&] { return runtime::block_on(api::push_context_update(source_id, std::move(label), dir_.string())); });
    ASSERT_TRUE(pushed.result.ok()) << pushed.result.error().to_text();
}

void AssemblyTest::add(const std::string& source_id, std::optional<std::string> label, const std::string& content,
                       std::optional<float> similarity) {
    write_source(source_id, content);
    register_source(source_id, std::move(label));
    // Keyed by content, so sources with equal text share one vector and the latest similarity
    // wins.
    if (similarity) vectors_[content] = {*similarity};
}

// The engine gets a copy, so sources added afterwards stay unknown to it until this is called
// again.
void AssemblyTest::use_engine() { install_engine(std::make_unique<FakeEngine>(vectors_)); }

Printed<ContextAssemblyResult> AssemblyTest::with_locks(std::optional<std::string> query,
                                                        std::optional<int32_t> max_tokens,
                                                        std::vector<SourceLock> locks) {
    return printed([&] {
        return runtime::block_on(api::assemble_context_with_locks(std::move(query), max_tokens, std::move(locks)));
    });
}

Printed<ContextAssemblyResult> AssemblyTest::from_router(std::optional<std::string> query,
                                                         std::optional<int32_t> max_tokens) {
    return printed(
        [&] { return runtime::block_on(api::assemble_context_from_router(std::move(query), max_tokens)); });
}

std::shared_ptr<context_router::EntryList> AssemblyTest::current_hot_state() {
    return runtime::block_on([]() -> asio::awaitable<std::shared_ptr<context_router::EntryList>> {
        // This read lock ends with the coroutine, while the shared pointer keeps the list alive
        // for the caller. The router must already be initialised, as SetUp does.
        const auto slot = co_await context_router::router_slot().read();
        co_return (*slot)->hot_state;
    }());
}

}  // namespace quillfen::testing
