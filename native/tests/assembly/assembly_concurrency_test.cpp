// Assemblies hold the registry's read locks for their whole run: they run side
// by side, registrations wait for them, and the recency fallback never asks for
// the lock it already holds. A gated fake engine stops an assembly inside its
// embeddings so that the test can act while the locks are held.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "api/api.hpp"
#include "assembly_fixture.hpp"

namespace quillfen::testing {
namespace {

using std::nullopt;
using namespace std::chrono_literals;

// Generous: only reached when something is stuck.
constexpr auto kStuck = 20s;

asio::awaitable<bool> register_later(std::string source_id, std::string dir) {
    const auto pushed = co_await api::push_context_update(std::move(source_id), "Later", std::move(dir));
    co_return pushed.ok();
}

void wait_for_waiting_writer(const context_router::EntryList& entries) {
    while (entries.waiting() == 0) std::this_thread::yield();
}

class AssemblyConcurrency : public AssemblyTest {
protected:
    void SetUp() override {
        AssemblyTest::SetUp();
        write_source("a", "alpha");
        write_source("later", "registered later");
        register_source("a", "A");
    }

    GatedEngine& gate_on(const std::string& text) {
        auto engine = std::make_unique<GatedEngine>(
            std::map<std::string, std::vector<float>, std::less<>>{{"q", {1.0f}}, {"alpha", {0.8f}}}, text);
        GatedEngine& gate = *engine;
        install_engine(std::move(engine));
        return gate;
    }
};

TEST_F(AssemblyConcurrency, TwoAssembliesRunAtOnce) {
    auto& gate = gate_on("q");
    auto entered = gate.entered();
    ::testing::internal::CaptureStdout();
    auto first = runtime::spawn(api::assemble_context_with_locks("q", nullopt, {}));
    ASSERT_EQ(entered.wait_for(kStuck), std::future_status::ready);

    // The first still holds both read locks and the engine; a recency assembly
    // needs no engine and must not wait for it.
    auto second = runtime::spawn(api::assemble_context_from_router(nullopt, nullopt));
    const auto second_status = second.wait_for(kStuck);
    const bool first_still_running = first.wait_for(0s) == std::future_status::timeout;
    gate.release();
    ASSERT_EQ(first.wait_for(kStuck), std::future_status::ready);
    ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(second_status, std::future_status::ready);
    EXPECT_TRUE(first_still_running);
    EXPECT_EQ(second.get().weightedEntries.size(), 1u);
    EXPECT_EQ(first.get().weightedEntries.at(0).weight, 0.8f);
}

TEST_F(AssemblyConcurrency, ARegistrationWaitsForARunningAssembly) {
    auto& gate = gate_on("q");
    auto entered = gate.entered();
    const auto entries = current_hot_state();
    ::testing::internal::CaptureStdout();
    auto assembly = runtime::spawn(api::assemble_context_with_locks("q", 1000, {}));
    ASSERT_EQ(entered.wait_for(kStuck), std::future_status::ready);

    auto registration = runtime::spawn(register_later("later", dir_.string()));
    wait_for_waiting_writer(*entries);
    const bool registered_too_early = registration.wait_for(0s) == std::future_status::ready;
    gate.release();
    const auto assembly_status = assembly.wait_for(kStuck);
    const auto registration_status = registration.wait_for(kStuck);
    ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(registered_too_early);
    ASSERT_EQ(assembly_status, std::future_status::ready);
    ASSERT_EQ(registration_status, std::future_status::ready);
    EXPECT_TRUE(registration.get());
    EXPECT_EQ(assembly.get().weightedEntries.size(), 1u);  // the registry as it was when the assembly began
    EXPECT_EQ(runtime::block_on(api::get_context_size()), 2);
}

TEST_F(AssemblyConcurrency, RecencyFallbackDoesNotDeadlockBehindAQueuedWriter) {
    // The gated text is not known to the engine: once released, the query
    // embedding fails and the similarity assembly falls back to recency.
    auto& gate = gate_on("unknown query");
    auto entered = gate.entered();
    const auto entries = current_hot_state();
    ::testing::internal::CaptureStdout();
    auto assembly = runtime::spawn(api::assemble_context_from_router("unknown query", nullopt));
    ASSERT_EQ(entered.wait_for(kStuck), std::future_status::ready);

    auto registration = runtime::spawn(register_later("later", dir_.string()));
    wait_for_waiting_writer(*entries);
    gate.release();
    const auto assembly_status = assembly.wait_for(kStuck);
    const auto registration_status = registration.wait_for(kStuck);
    const std::string out = ::testing::internal::GetCapturedStdout();

    ASSERT_EQ(assembly_status, std::future_status::ready) << "the fallback waited behind the registration";
    ASSERT_EQ(registration_status, std::future_status::ready);
    const auto result = assembly.get();
    ASSERT_EQ(result.weightedEntries.size(), 1u);
    EXPECT_EQ(result.weightedEntries[0].weight, 1.0f);
    EXPECT_NE(out.find("⚠️  Embedding calculation failed, falling back to recency weights\n"), std::string::npos);
}

// An engine that fails inside an embedding by throwing, as a fault would.
class ThrowingEngine : public embedding::EmbeddingEngine {
public:
    Result<std::vector<float>> embed(std::string_view) const override { throw std::runtime_error("engine fault"); }
};

TEST_F(AssemblyConcurrency, ABrokenEngineLockMeansNoSimilarityNeverAFailedAssembly) {
    // Breaking the engine lock lasts for the process, so this runs in a child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            install_engine(std::make_unique<ThrowingEngine>());
            ::testing::internal::CaptureStdout();
            bool faulted = false;
            try {
                runtime::block_on(api::assemble_context_with_locks("q", nullopt, {}));
            } catch (const std::runtime_error&) {
                faulted = true;
            }
            const bool poisoned = embedding::embedding_engine_slot().is_poisoned();
            const auto unbudgeted = runtime::block_on(api::assemble_context_with_locks("q", nullopt, {}));
            const auto locked = runtime::block_on(
                api::assemble_context_with_locks("q", 1000, {{"a", 0.5f, false, false}}));
            const auto similarity = runtime::block_on(api::assemble_context_from_router("q", nullopt));
            const std::string out = ::testing::internal::GetCapturedStdout();
            const bool ok = faulted && poisoned && unbudgeted.hasContext &&
                            unbudgeted.weightedEntries.at(0).weight == 0.0f &&
                            locked.weightedEntries.at(0).weight == 0.5f && !similarity.hasContext &&
                            out.find("Embedding engine is None, returning None") != std::string::npos;
            std::fprintf(stderr, ok ? "assemblies went on\n" : "assemblies failed\n");
            // The child set up a scratch directory of its own; exiting skips the teardown.
            TearDown();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "assemblies went on");
}

}  // namespace
}  // namespace quillfen::testing
