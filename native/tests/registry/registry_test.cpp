/*
 * Exercises the registration side of the context router through the api functions: capacity,
 * eviction, duplicates, id checks, trace lines and locking. The fixture supplies a directory of
 * small JSON documents, and block_on turns each asynchronous call into a plain one. The router is
 * reached through router_slot(), not through the fixture, so tests that register first call
 * init_context_router, which starts an empty list. The locking tests hold a read guard on that
 * list, spawn api calls on the runtime and watch them queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>


#include "api/api.hpp"
#include "common/runtime.hpp"
#include "context_router/router.hpp"

namespace quillfen {
namespace {

namespace fs = std::filesystem;
using runtime::block_on;

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's directories.
        dir_ = fs::temp_directory_path() /
               ("quillfen-registry-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string add_document(const std::string& id) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a push looks for it. The id goes into the JSON unescaped.
        std::ofstream(dir_ / id) << R"({"id":")" << id << R"(","content":"text"})";
        return id;
    }
    Status push(const std::string& id, std::optional<std::string> label = std::nullopt) {
        return block_on(api::push_context_update(id, std::move(label), dir_.string()));
    }
    int32_t size() { return block_on(api::get_context_size()); }
    // Copies the ids in list order, oldest first, with both the slot and the list locked for
    // reading. It needs an initialised router, since the slot is dereferenced unchecked.
    std::vector<std::string> registered_ids() {
        return block_on([]() -> asio::awaitable<std::vector<std::string>> {
            auto slot = co_await context_router::router_slot().read();
            auto entries = co_await (*slot)->hot_state->read();
            std::vector<std::string> ids;
            for (const auto& e : *entries) ids.push_back(e.source_id);
            co_return ids;
        }());
    }

    fs::path dir_;
};

// Needs a process in which no router has been set up yet, because TearDown removes only the
// directory. The document exists, so the push can fail only for want of a router.
TEST_F(Registry, WithoutARouterEachFunctionAnswersItsOwnWay) {
    const Status pushed = push(add_document("a"));
    ASSERT_FALSE(pushed.ok());
    EXPECT_EQ(pushed.error().to_text(), "Context Router not initialized - call initContextRouter() first");
    const auto cleared = block_on(api::clear_context());
    ASSERT_FALSE(cleared.ok());
    EXPECT_EQ(cleared.error().to_text(), "Context Router not initialized");
    EXPECT_EQ(size(), 0);
}

TEST_F(Registry, CapacityIsAtLeastOneAndTheAnswerNamesTheRequest) {
    // Each request ends up with room for one entry, so "b" pushes out "a". The message still
    // repeats the number as given, for example "max -3 entries".
    for (int32_t requested : {1, 0, -3}) {
        EXPECT_EQ(block_on(api::init_context_router(requested)),
                  "Context Router initialized (max " + std::to_string(requested) + " entries)");
        ASSERT_TRUE(push(add_document("a")).ok());
        ASSERT_TRUE(push(add_document("b")).ok());
        EXPECT_EQ(registered_ids(), std::vector<std::string>{"b"}) << requested;
    }
}

TEST_F(Registry, OldestEntryLeavesWhenTheListIsFull) {
    block_on(api::init_context_router(5));
    // The sixth push exceeds the capacity of five, so "1" leaves and the rest keep their order.
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) ASSERT_TRUE(push(add_document(id)).ok());
    EXPECT_EQ(size(), 5);
    EXPECT_EQ(registered_ids(), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
}

TEST_F(Registry, DuplicatesStandTwice) {
    block_on(api::init_context_router(5));
    add_document("same");
    ASSERT_TRUE(push("same").ok());
    ASSERT_TRUE(push("same").ok());
    EXPECT_EQ(size(), 2);
}

TEST_F(Registry, MissingDocumentFailsWithTheJoinedPath) {
    block_on(api::init_context_router(5));
    const Status pushed = push("missing");
    ASSERT_FALSE(pushed.ok());
    EXPECT_EQ(pushed.error().to_text(), "Context source not found: " + dir_.string() + "/missing");
    EXPECT_EQ(size(), 0);
    // A trailing separator gives two; the file system still finds the file.
    add_document("here");
    EXPECT_TRUE(block_on(api::push_context_update("here", std::nullopt, dir_.string() + "/")).ok());
}

TEST_F(Registry, IdsThatAreNotOnePathComponentRegisterNothing) {
    block_on(api::init_context_router(5));
    // sub/inner really exists, so its refusal comes from the form of the id and not from a missing
    // file.
    fs::create_directories(dir_ / "sub");
    add_document("sub/inner");
    // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
    // end after "a". The last id leads out of the directory and back to it, a path that exists.
    for (const std::string& id : std::vector<std::string>{"sub/inner", "..", ".", "", "a\\b", std::string("a\0b", 3), "../" + dir_.filename().string()}) {
        const Status pushed = push(id);
        ASSERT_FALSE(pushed.ok()) << id;
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(pushed.error().message().rfind("Invalid context source id", 0), 0u) << id;
    }
    EXPECT_EQ(size(), 0);
}

TEST_F(Registry, TraceLinesShowTheLabelOrUnlabeled) {
    block_on(api::init_context_router(5));
    add_document("x");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(push("x", "Notes").ok());
    ASSERT_TRUE(push("x").ok());
    ASSERT_TRUE(block_on(api::clear_context()).ok());
    // Clearing an empty list also succeeds, and reports 0 entries.
    ASSERT_TRUE(block_on(api::clear_context()).ok());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" [CORE] push_source_id: Registered source 'Notes' (ID: x)\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" [CORE] push_source_id: Registered source 'unlabeled' (ID: x)\n"), std::string::npos);
    EXPECT_NE(out.find(" [CORE] clear_context: Cleared 2 context entries\n"), std::string::npos);
    EXPECT_NE(out.find(" [CORE] clear_context: Cleared 0 context entries\n"), std::string::npos);
}

TEST_F(Registry, ClearingAnswersAndReinitDiscardsEntries) {
    block_on(api::init_context_router(5));
    ASSERT_TRUE(push(add_document("a")).ok());
    EXPECT_EQ(*block_on(api::clear_context()), "Context cleared");
    EXPECT_EQ(size(), 0);
    // The document written above is still on disk, so the id alone is enough.
    ASSERT_TRUE(push("a").ok());
    // A second init both empties the list and sets the new bound: three pushes then leave two
    // entries.
    block_on(api::init_context_router(2));
    EXPECT_EQ(size(), 0);
    for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(push(add_document(id)).ok());
    EXPECT_EQ(size(), 2);
}

// Holds the list's read lock the way an assembly does, until released.
struct HeldReader {
    // Declared before the guard so that it is destroyed after it: the lock is released while the
    // list still exists.
    std::shared_ptr<context_router::EntryList> list;
    std::optional<context_router::EntryList::ReadGuard> guard;
    HeldReader() {
        // Only the list pointer leaves the coroutine. The slot's read guard ends with it, so later
        // api calls can still reach the router and block on the list alone.
        list = block_on([]() -> asio::awaitable<std::shared_ptr<context_router::EntryList>> {
            auto slot = co_await context_router::router_slot().read();
            co_return (*slot)->hot_state;
        }());
        guard.emplace(block_on(list->read()));
    }
    // Spins without a time limit until at least n requests are queued on the list.
    void wait_for_waiters(size_t n) const {
        while (list->waiting() < n) std::this_thread::yield();
    }
};

TEST_F(Registry, RegistrationWaitsForAReaderOfTheList) {
    block_on(api::init_context_router(5));
    add_document("a");
    HeldReader reader;
    auto pushed = runtime::spawn(api::push_context_update("a", std::nullopt, dir_.string()));
    // Without this wait the timeout below could pass merely because the push had not started yet.
    reader.wait_for_waiters(1);
    EXPECT_EQ(pushed.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    // Must come before get(), which would otherwise wait for a push that is itself waiting for
    // this guard.
    reader.guard.reset();
    EXPECT_TRUE(pushed.get().ok());
    EXPECT_EQ(size(), 1);
}

TEST_F(Registry, QueuedWriterHoldsBackALaterReader) {
    block_on(api::init_context_router(5));
    add_document("a");
    HeldReader reader;
    auto pushed = runtime::spawn(api::push_context_update("a", std::nullopt, dir_.string()));
    // The push has to be in the queue before the size query is spawned, or the order of the two
    // would be left to chance.
    reader.wait_for_waiters(1);
    auto counted = runtime::spawn(api::get_context_size());
    reader.wait_for_waiters(2);
    EXPECT_EQ(counted.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    reader.guard.reset();
    EXPECT_TRUE(pushed.get().ok());
    // The size query asked after the registration, so it sees it.
    EXPECT_EQ(counted.get(), 1);
}

TEST_F(Registry, ConcurrentRegistrationsAllLand) {
    // Room for 64 means that none of the 32 entries is evicted, so a smaller count can only come
    // from a lost registration.
    block_on(api::init_context_router(64));
    std::vector<std::future<Status>> pushes;
    for (int i = 0; i < 32; ++i) {
        const std::string id = add_document("doc" + std::to_string(i));
        pushes.push_back(runtime::spawn(api::push_context_update(id, std::nullopt, dir_.string())));
    }
    for (auto& p : pushes) EXPECT_TRUE(p.get().ok());
    EXPECT_EQ(size(), 32);
}

}  // namespace
}  // namespace quillfen
