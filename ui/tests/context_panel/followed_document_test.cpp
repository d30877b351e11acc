// The two parts through which the context state follows the store: a read
// that goes on until no change landed during it, and one document whose
// changes by others are heard and read again while its owner's own writes
// are not.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <stdexcept>

#include "core/state/next_event_loop_turn.hpp"
#include "core/state/once_latch.hpp"
#include "core/store/store_error.hpp"
#include "event_wait.hpp"
#include "features/context_panel/followed_document.hpp"
#include "features/context_panel/store_following.hpp"
#include "temp_store_root.hpp"
#include "wait_for_task.hpp"

namespace {

Json parsed(const char* json) { return Json::parse(json); }

// The first and second read each count a change while under way, so each is followed by another.
// The third counts none and ends the task. The change counted before the start causes no extra
// read.
TEST(StoreFollowingTest, AReadGoesOnUntilNoChangeLandedDuringIt) {
    QObject owner;
    StoreFollowing following(&owner, [] {});
    following.countChange();  // already in what the read will give
    int reads = 0;
    waitForTask(following.readUntilSettled([&following, &reads]() -> QCoro::Task<> {
        ++reads;
        // Suspends the read for a turn, so that the change below lands while the read is truly
        // under way.
        co_await nextEventLoopTurn();
        if (reads < 3) {
            following.countChange();
        }
    }));
    EXPECT_EQ(reads, 3);
}

// The first read counts a change and returns, so a second follows. That one counts a change as
// well but throws, and the failure wins: no third read starts.
TEST(StoreFollowingTest, WhatTheReadThrowsTheTaskThrowsAndNoReadFollows) {
    QObject owner;
    StoreFollowing following(&owner, [] {});
    int reads = 0;
    // The lambda refers to locals of this test, which is sound because the task is waited for
    // before they go.
    QCoro::Task<> reading = following.readUntilSettled([&following, &reads]() -> QCoro::Task<> {
        ++reads;
        co_await nextEventLoopTurn();
        following.countChange();
        if (reads == 2) {
            throw std::runtime_error("Disk gone");
        }
    });
    try {
        waitForTask(std::move(reading));
        ADD_FAILURE() << "the read's failure was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Disk gone");
    }
    EXPECT_EQ(reads, 2);
}

// The owner may go while its read waits for the store.
TEST(StoreFollowingTest, AReadUnderWayOutlivesItsOwner) {
    // Held by pointer so that the test can destroy the owner and the following in the middle of a
    // read.
    auto owner = std::make_unique<QObject>();
    auto following = std::make_unique<StoreFollowing>(owner.get(), [] {});
    auto storeAnswers = std::make_shared<OnceLatch>();
    auto reads = std::make_shared<int>(0);
    // The captures of a coroutine lambda live in the lambda object and not in the coroutine's
    // frame. The running task must therefore keep the lambda itself alive once the following is
    // gone.
    QCoro::Task<> reading = following->readUntilSettled([storeAnswers, reads]() -> QCoro::Task<> {
        ++*reads;
        co_await *storeAnswers;
    });
    // Counted while the first read waits at the latch, so that read is already out of date when it
    // ends. The second read finds the latch open and runs through.
    following->countChange();
    following.reset();
    owner.reset();
    storeAnswers->open();
    waitForTask(std::move(reading));
    EXPECT_EQ(*reads, 2) << "the change counted before the owner went is read";
}

TEST(StoreFollowingTest, RereadsAskedForWithinOneTurnRunOnceOnTheNext) {
    auto owner = std::make_unique<QObject>();
    int rereads = 0;
    StoreFollowing following(owner.get(), [&rereads] { ++rereads; });
    following.rereadOnNextTurn();
    following.rereadOnNextTurn();
    EXPECT_EQ(rereads, 0);
    ASSERT_TRUE(processEventsUntil([&rereads] { return rereads > 0; }));
    // One more round of events gives a wrongly queued second reread the chance to run before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(rereads, 1);
}

// The members are built in the order written: the document comes last because it takes the owner,
// the store and callbacks that write to both counters. It is also destroyed first, while these
// still exist.
class FollowedDocumentTest : public ::testing::Test {
protected:
    TempStoreRoot root;
    // Shared with the lambda that gives the store its root, so that flipping the flag in a test
    // takes effect in the store already built.
    std::shared_ptr<bool> unreachable = std::make_shared<bool>(false);
    // A store whose root a test can make unreachable, so that writes fail.
    std::shared_ptr<LocalStore> store = std::make_shared<LocalStore>([path = root.path(), unreachable = unreachable] {
        if (*unreachable) {
            throw StoreError("Store root unreachable");
        }
        return path;
    });
    QObject owner;
    int heard = 0;
    int rereads = 0;
    FollowedDocument document{&owner, store, "context_mode_preference", "mode", [this] { ++heard; },
                              [this] { ++rereads; }};
};

// The first two writes touch the followed collection, one of them another document in it, and both
// are heard. The third uses the same document name in a different collection and is not. The two
// that are heard lead to a single reread on a later turn.
TEST_F(FollowedDocumentTest, ChangesOfOthersInItsCollectionAreHeardAtOnceAndReadAgainOnce) {
    store->store().set("context_mode_preference", "mode", parsed(R"({"value":"global"})"));
    store->store().set("context_mode_preference", "other", parsed(R"({"value":"none"})"));
    store->store().set("context_source_selections", "mode", parsed(R"({})"));
    EXPECT_EQ(heard, 2) << "only the followed collection is heard";
    EXPECT_EQ(rereads, 0);
    ASSERT_TRUE(processEventsUntil([this] { return rereads > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rereads, 1);
    EXPECT_EQ(waitForTask(document.readSettled()), parsed(R"({"value":"global"})"));

    // Removing the whole collection is heard as one change, from 2 to 3, and the document then
    // reads as absent.
    store->store().removeCollection("context_mode_preference");
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(waitForTask(document.readSettled()), std::nullopt);
}

TEST_F(FollowedDocumentTest, ItsOwnWritesAreNotHeardAndAFailedOneLeavesOthersHeard) {
    document.write(parsed(R"({"value":"none"})"));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(waitForTask(document.read()), parsed(R"({"value":"none"})"));

    *unreachable = true;
    // The write throws while the document is set to pass over its own change. Were that state left
    // behind, the removal by another below would go unheard.
    EXPECT_THROW(document.write(parsed(R"({"value":"global"})")), StoreError);
    *unreachable = false;
    store->store().remove("context_mode_preference", "mode");
    EXPECT_EQ(heard, 1);
}

}  // namespace
