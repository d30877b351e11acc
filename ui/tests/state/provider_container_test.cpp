/*
 * Checks when the container builds the object behind a provider, how long it holds it, and what
 * makes it build a new one. Builders draw numbers from one shared counter, so an object's
 * generation tells which build it came from and in what order builds ran. The fixture resets that
 * counter and supplies a new container for each test, which the exact numbers expected below
 * depend on. Changes of state come from a small notifier whose value one provider copies into what
 * it builds.
 */
#include <gtest/gtest.h>

#include "core/state/provider_container.hpp"
#include "state_recorder.hpp"

namespace {

struct Counter {
    int value = 0;
    Counter copyWith(int next) const { return Counter{next}; }
};

class CounterNotifier : public StateNotifier<Counter> {
public:
    CounterNotifier() : StateNotifier<Counter>(Counter{}) {}
    // Passes every call on to setState(), even when the value is the same, which the tests of
    // equal states rely on.
    void set(int value) { setState(state().copyWith(value)); }
};

// What the providers build: generation is the build's number, and counterSeen stays 0 unless the
// builder passes the counter's value.
struct Made {
    int generation;
    int counterSeen = 0;
};

// Raised before use, so the first build in a test is number 1.
int builds = 0;

const Provider<Made> keptProvider{"keptProvider", ProviderLifetime::kept,
                                  [](Ref&) { return std::make_shared<Made>(Made{++builds}); }};
const Provider<Made> disposableProvider{"disposableProvider", ProviderLifetime::disposedWhenUnwatched,
                                        [](Ref&) { return std::make_shared<Made>(Made{++builds}); }};
// The dependency is watched first and so takes its number before this builder does. With nothing
// built yet, the base gets 1 and this one 2, giving 1 * 100 + 2 = 102.
const Provider<Made> dependentProvider{"dependentProvider", ProviderLifetime::kept, [](Ref& ref) {
                                           const auto base = ref.watch(keptProvider);
                                           return std::make_shared<Made>(Made{base->generation * 100 + ++builds});
                                       }};
const Provider<Made> watchesDisposableProvider{"watchesDisposableProvider", ProviderLifetime::kept, [](Ref& ref) {
                                                   // The value is not used; the call is there only for
                                                   // the link that keeps the disposable holder alive.
                                                   ref.watch(disposableProvider);
                                                   return std::make_shared<Made>(Made{++builds});
                                               }};
const Provider<CounterNotifier> counterProvider{"counterProvider", ProviderLifetime::kept,
                                                [](Ref&) { return std::make_shared<CounterNotifier>(); }};
const Provider<Made> followsCounterProvider{"followsCounterProvider", ProviderLifetime::kept, [](Ref& ref) {
                                                const auto counter = ref.watchState(counterProvider);
                                                return std::make_shared<Made>(Made{++builds, counter->state().value});
                                            }};
// The return type is spelled out because a lambda that only throws would be deduced to return
// void.
const Provider<Made> failingProvider{"failingProvider", ProviderLifetime::kept,
                                     [](Ref&) -> std::shared_ptr<Made> { throw std::runtime_error("boom"); }};

class ProviderContainerTest : public ::testing::Test {
protected:
    void SetUp() override { builds = 0; }
    ProviderContainer container;
};

TEST_F(ProviderContainerTest, KeptHolderIsMadeLazilyOnceAndInvalidationMakesItAnew) {
    EXPECT_FALSE(container.holds(keptProvider));
    const auto first = container.read(keptProvider);
    EXPECT_EQ(container.read(keptProvider), first);
    EXPECT_EQ(builds, 1);

    container.invalidate(keptProvider);
    // Invalidation only drops the holder; the next read builds the new object. As first still owns
    // the old one, the new object cannot reuse its address, so comparing the pointers is sound.
    EXPECT_FALSE(container.holds(keptProvider));
    const auto second = container.read(keptProvider);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->generation, 2);
}

TEST_F(ProviderContainerTest, DisposableHolderLivesOnlyWhileWatched) {
    {
        auto watch = container.watch(disposableProvider);
        const auto value = watch.get();
        EXPECT_EQ(container.read(disposableProvider), value);
        EXPECT_TRUE(container.holds(disposableProvider));
    }
    EXPECT_FALSE(container.holds(disposableProvider));
    // The watched object was build 1. With the watch gone, this read builds number 2, which is
    // dropped again once the read is over.
    EXPECT_EQ(container.read(disposableProvider)->generation, 2);
    EXPECT_FALSE(container.holds(disposableProvider)) << "a plain read must not keep it";
}

TEST_F(ProviderContainerTest, HolderWatchedByAnotherHolderStaysUntilThatOneGoes) {
    // Nothing in the test watches the disposable provider; the kept holder built here does, and
    // invalidating that holder releases it.
    container.read(watchesDisposableProvider);
    EXPECT_TRUE(container.holds(disposableProvider));
    container.invalidate(watchesDisposableProvider);
    EXPECT_FALSE(container.holds(disposableProvider));
}

TEST_F(ProviderContainerTest, InvalidatingADependencyRebuildsItsWatchersAndTellsSubscribers) {
    auto watch = container.watch(dependentProvider);
    EXPECT_EQ(watch.get()->generation, 102);
    int told = 0;
    // keptProvider was already built for the dependent one, so this watch uses up no number.
    auto baseWatch = container.watch(keptProvider, [&told] { ++told; });

    container.invalidate(keptProvider);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(container.holds(dependentProvider));
    // The rebuild happens here, on get(): the base becomes 3 and the watcher 4, so 3 * 100 + 4 =
    // 304. A watcher built on the old base would show 1 in the hundreds.
    EXPECT_EQ(watch.get()->generation, 304) << "dependency made anew first, then the watcher";
}

TEST_F(ProviderContainerTest, WatchStateRebuildsOnEveryNotifierChange) {
    EXPECT_EQ(container.read(followsCounterProvider)->counterSeen, 0);
    auto counter = container.read(counterProvider);
    counter->set(7);
    EXPECT_EQ(container.read(followsCounterProvider)->counterSeen, 7);
    counter->set(7);
    // The first read was build 1, the one after the first set(7) build 2, and the second set(7)
    // makes it 3.
    EXPECT_EQ(container.read(followsCounterProvider)->generation, 3) << "an equal state is still a change";
}

TEST_F(ProviderContainerTest, NotifierReplacesItsStateWholeAndSignalsEachChange) {
    CounterNotifier notifier;
    StateRecorder recorder(notifier);
    const auto before = notifier.snapshot();
    notifier.set(1);
    notifier.set(1);
    ASSERT_EQ(recorder.states().size(), 2u);
    EXPECT_EQ(before->value, 0) << "an old snapshot keeps its value";
    // These are pointers: two equal states are still two separate objects.
    EXPECT_NE(recorder.states()[0], recorder.states()[1]);
    EXPECT_EQ(recorder.states()[1]->value, 1);
}

TEST_F(ProviderContainerTest, OverrideReplacesTheCreateFunctionAndAFailedBuildIsRetried) {
    // The replacement leaves the build counter alone, so 42 can come only from it.
    container.overrideWith(keptProvider, [](Ref&) { return std::make_shared<Made>(Made{42}); });
    EXPECT_EQ(container.read(keptProvider)->generation, 42);

    EXPECT_THROW(container.read(failingProvider), std::runtime_error);
    EXPECT_FALSE(container.holds(failingProvider));
    EXPECT_THROW(container.read(failingProvider), std::runtime_error);
}

}  // namespace
