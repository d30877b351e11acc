// The wizard's state: a status check at once and on every "check again",
// loading meanwhile, and only the latest check's answer shown.

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QSignalSpy>
#include <stdexcept>

#include "event_wait.hpp"
#include "fake_secure_key_store.hpp"
#include "features/models/ollama_setup.hpp"
#include "qt_gtest_printers.hpp"

namespace {

// Each check waits until the test answers it with a status; answered()
// counts the checks that have given theirs.
class ScriptedChecks {
public:
    // The returned function points back at this object, which must therefore outlive the
    // OllamaSetup using it, as it does in the tests by being declared first.
    OllamaSetup::StatusCheck check() {
        return [this] { return next(); };
    }
    void answer(int check, OllamaStatus status) {
        // Stored before the signal goes out, since the resumed check looks its answer up by
        // number. The number must belong to a check already started, as gates_ is indexed without
        // a bounds test.
        answers_[check] = std::move(status);
        emit gates_[check]->released();
    }
    int started() const { return static_cast<int>(gates_.size()); }
    int answered() const { return answered_; }

private:
    QCoro::Task<OllamaStatus> next() {
        // Taken before the gate is added, so the first check is number 0 and its gate has the same
        // index.
        const int check = started();
        gates_.push_back(std::make_unique<HeldReads>());
        co_await qCoro(gates_[check].get(), &HeldReads::released);
        ++answered_;
        co_return answers_.at(check);
    }

    // Held by pointer so that the gate a check waits on keeps its address when a later check makes
    // the vector grow.
    std::vector<std::unique_ptr<HeldReads>> gates_;
    std::map<int, OllamaStatus> answers_;
    int answered_ = 0;
};

const OllamaStatus stopped{true, false, {}};
const OllamaStatus ready{true, true, {"llama3.2"}};

TEST(OllamaSetup, ChecksAtOnceAndShowsLoadingUntilTheAnswer) {
    ScriptedChecks checks;
    OllamaSetup setup(checks.check());
    EXPECT_EQ(checks.started(), 1);
    EXPECT_EQ(setup.view().panel, "loading");
    checks.answer(0, stopped);
    ASSERT_TRUE(processEventsUntil([&] { return setup.view().panel == "setup"; }));
    EXPECT_EQ(setup.view().message, "Ollama is installed but not running.");
}

TEST(OllamaSetup, OnlyTheLatestCheckIsShown) {
    ScriptedChecks checks;
    OllamaSetup setup(checks.check());
    setup.checkAgain();
    QSignalSpy changes(&setup, &OllamaSetup::viewChanged);
    checks.answer(1, ready);
    ASSERT_TRUE(processEventsUntil([&] { return setup.view().panel == "ready"; }));
    checks.answer(0, stopped);
    // Waits until the older check has resumed with its status; looking at the panel sooner would
    // prove nothing about a late answer.
    ASSERT_TRUE(processEventsUntil([&] { return checks.answered() == 2; }));
    EXPECT_EQ(setup.view().panel, "ready") << "the older answer came late";
    // The spy was attached after checkAgain(), so the one change is the switch to ready and the
    // late answer adds none.
    EXPECT_EQ(changes.size(), 1);

    setup.checkAgain();
    EXPECT_EQ(setup.view().panel, "loading");
    checks.answer(2, stopped);
    EXPECT_TRUE(processEventsUntil([&] { return setup.view().panel == "setup"; }));
}

TEST(OllamaSetup, AFailedCheckShowsItsText) {
    OllamaSetup setup([]() -> QCoro::Task<OllamaStatus> {
        throw std::runtime_error("the status could not be read");
        // Never reached, but it makes the lambda a coroutine: the exception is kept in the task
        // and thrown to whoever awaits it, not out of the call itself.
        co_return OllamaStatus{};
    });
    EXPECT_TRUE(processEventsUntil([&] { return setup.view().panel == "error"; }));
    EXPECT_EQ(setup.view().errorText, "the status could not be read");
}

}  // namespace
