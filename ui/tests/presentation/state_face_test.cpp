// A face follows its holder through changes and rebuilds and turns every
// failure into its error text; nothing throws out of it.

#include <QCoroTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/errors/plain_exception.hpp"
#include "core/presentation/followed_holder.hpp"
#include "core/presentation/state_face.hpp"
#include "event_wait.hpp"
#include "qt_gtest_printers.hpp"

namespace {

class CounterNotifier : public StateNotifier<int> {
public:
    explicit CounterNotifier(int start) : StateNotifier<int>(start) {}
    void increment() { setState(state() + 1); }
};

// Both are read by the provider's build function at each build, so a test sets them before it
// makes a face or invalidates the provider. They outlive a single test, which is why SetUp puts
// them back.
int nextStart = 0;
bool failBuild = false;

const Provider<CounterNotifier> counterProvider{"counterProvider", ProviderLifetime::kept, [](Ref&) {
                                                    if (failBuild) {
                                                        throw PlainException(QStringLiteral("stored key is blank"));
                                                    }
                                                    return std::make_shared<CounterNotifier>(nextStart);
                                                }};

// Fails on a later turn of the event loop, as a request would.
QCoro::Task<> failAfterATurn() {
    // Even a zero sleep suspends the coroutine until the event loop runs, so runTask receives a
    // task that is still pending and the test can see busy() true before the failure comes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw PlainException(QStringLiteral("no answer"));
}

class CounterFace : public StateFace {
public:
    explicit CounterFace(ProviderContainer& container) : holder_(*this, counterProvider, container) {}

    // Gives -1 when no notifier could be built. The counters here start at 0 or 10 and only go up,
    // so it can't be mistaken for a count.
    int value() const { return holder_.get() != nullptr ? holder_.get()->state() : -1; }
    void increment() {
        run([this] { holder_.get()->increment(); });
    }
    void failNow() {
        // A standard exception shows its bare text, while a PlainException gains the prefix
        // "Exception: ", as the tests below expect.
        run([] { throw std::runtime_error("disk full"); });
    }
    void failLater() {
        runTask(failAfterATurn());
    }

private:
    FollowedHolder<CounterNotifier> holder_;
};

class StateFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        nextStart = 0;
        failBuild = false;
    }
    ProviderContainer container;
};

}  // namespace

TEST_F(StateFaceTest, RelaysChangesAndFollowsRebuilds) {
    CounterFace face(container);
    QSignalSpy changed(&face, &StateFace::stateChanged);
    face.increment();
    EXPECT_EQ(face.value(), 1);
    EXPECT_EQ(changed.count(), 1);

    nextStart = 10;
    // The new start value takes effect only when the provider builds again. The replacement itself
    // counts as one change, which takes the signal count from 1 to 2.
    container.invalidate(counterProvider);
    ASSERT_TRUE(processEventsUntil([&] { return face.value() == 10; }));
    EXPECT_EQ(changed.count(), 2);
    // Shows that the face listens to the new notifier and not to the one it replaced: 10 becomes
    // 11 and a third signal arrives.
    face.increment();
    EXPECT_EQ(face.value(), 11);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(StateFaceTest, FailuresBecomeErrorText) {
    CounterFace face(container);
    QSignalSpy failed(&face, &StateFace::failed);
    QSignalSpy busy(&face, &StateFace::busyChanged);

    face.failNow();
    EXPECT_EQ(face.errorText(), QStringLiteral("disk full"));
    ASSERT_EQ(failed.count(), 1);

    face.failLater();
    EXPECT_TRUE(face.busy());
    ASSERT_TRUE(processEventsUntil([&] { return !face.busy(); }));
    EXPECT_EQ(face.errorText(), QStringLiteral("Exception: no answer"));
    EXPECT_EQ(failed.count(), 2);
    // One signal when the task starts and one when it ends; the synchronous failNow adds none.
    EXPECT_EQ(busy.count(), 2);

    face.clearError();
    EXPECT_TRUE(face.errorText().isEmpty());
}

TEST_F(StateFaceTest, FailedBuildBecomesErrorTextInsteadOfThrowing) {
    failBuild = true;
    CounterFace face(container);
    EXPECT_EQ(face.value(), -1);
    EXPECT_EQ(face.errorText(), QStringLiteral("Exception: stored key is blank"));
}
