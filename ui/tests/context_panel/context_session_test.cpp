// The context session over a real store: what the mixer bar's gestures do
// in each state of a source, the panel's rows and summary, and the
// new-preset tile's save and update flows with the texts they report.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "context_fixture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

// Holds two stored sources, a with 1500 tokens and b with 250, both included when a test begins.
// The selection member is the same mixer state that the session acts on, so a test can send a
// gesture through the session and read the outcome from the settings.
class ContextSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.storeSource("a", "Notes", 1500);
        fixture.storeSource("b", "Spec", 250);
        // A fatal failure here keeps the test body from running, so no test uses the selection
        // pointer before it is set below.
        ASSERT_TRUE(fixture.startWithSources(2));
        selection = fixture.session()->mixer();
    }

    // Runs the event loop until the condition holds and gives back whether it did. Session calls
    // return before their effect has landed, so tests wait here and must check the result.
    bool settle(const std::function<bool()>& done) { return processEventsUntil(done); }

    ContextFixture fixture;
    std::shared_ptr<ContextMixer> selection;
};

enum class SourceState { unlocked, locked, muted };
enum class Gesture { tap, doubleTap, drag };

TEST_F(ContextSessionTest, BarGesturesLockOnlyWhenUnlockedUnlockOnlyWhenLockedAndDoNothingWhenMuted) {
    ContextSession& mixer = *fixture.session();
    const struct {
        SourceState state;
        Gesture gesture;
        std::optional<double> lockAfter;
    } cases[] = {
        {SourceState::unlocked, Gesture::tap, 0.42},       {SourceState::locked, Gesture::tap, 0.8},
        {SourceState::muted, Gesture::tap, 0.8},            {SourceState::unlocked, Gesture::doubleTap, std::nullopt},
        {SourceState::locked, Gesture::doubleTap, std::nullopt}, {SourceState::muted, Gesture::doubleTap, 0.8},
        {SourceState::unlocked, Gesture::drag, 0.9},        {SourceState::locked, Gesture::drag, 0.9},
        {SourceState::muted, Gesture::drag, 0.8},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so each first takes away the lock and the mute that the
        // case before may have left.
        waitForTask(selection->unlockRelevance("a"));
        if (selection->settings().isMuted("a")) {
            waitForTask(selection->toggleMute("a"));
        }
        // A muted source gets the lock too: 0.8 differs from the tapped 0.42 and the dragged 0.9,
        // so a gesture that slips through the mute shows in the result.
        if (c.state != SourceState::unlocked) {
            waitForTask(selection->setLockedRelevance("a", 0.8));
        }
        // The toggle flips whatever it finds, so this mutes only because the reset above left the
        // source unmuted.
        if (c.state == SourceState::muted) {
            waitForTask(selection->toggleMute("a"));
        }
        switch (c.gesture) {
        case Gesture::tap:
            mixer.tapBar("a", 0.42);
            break;
        case Gesture::doubleTap:
            mixer.doubleTapBar("a");
            break;
        case Gesture::drag:
            // A drag that a muted source refuses never ends in a lock.
            if (mixer.dragStartValue("a", 0.42) >= 0) {
                // Ends at 0.9 and not at the 0.42 the drag was offered, which shows that the lock
                // takes the value of the drag's end.
                mixer.endDrag("a", 0.9);
            }
            break;
        }
        // The gestures hand back no task to wait for, so the end of the work is read from busy().
        ASSERT_TRUE(settle([&] { return !mixer.busy(); }));
        // The lookup gives a null pointer when the source has no lock. It is turned into an
        // optional so that one comparison covers both "no lock" and "lock of this value".
        const double* locked = selection->settings().lockedRelevance.find("a");
        EXPECT_EQ(locked != nullptr ? std::optional<double>(*locked) : std::nullopt, c.lockAfter)
            << "state " << int(c.state) << " gesture " << int(c.gesture);
    }
}

// Without a lock the weight passed in comes back, here 0.3. With a lock of 0.7 the same argument
// is ignored and 0.7 comes back.
TEST_F(ContextSessionTest, ADragStartsAtTheLockElseAtTheShownWeight) {
    ContextSession& mixer = *fixture.session();
    EXPECT_DOUBLE_EQ(mixer.dragStartValue("a", 0.3), 0.3);
    waitForTask(selection->setLockedRelevance("a", 0.7));
    EXPECT_DOUBLE_EQ(mixer.dragStartValue("a", 0.3), 0.7);
}

TEST_F(ContextSessionTest, MuteAndSoloWorkOnAMutedSource) {
    ContextSession& mixer = *fixture.session();
    mixer.toggleMute("a");
    // Waits for the mute to land before the next call, so that the solo really meets a muted
    // source.
    ASSERT_TRUE(settle([&] { return selection->settings().isMuted("a"); }));
    mixer.toggleSolo("a");
    ASSERT_TRUE(settle([&] { return selection->settings().isSoloed("a"); }));
    mixer.toggleMute("a");
    EXPECT_TRUE(settle([&] { return !selection->settings().isMuted("a"); }));
}

// The sources section reads by role; a solo changes rows in place (its own,
// and those of the sources it leaves out, which show as silenced), so every
// tile keeps its delegate.
TEST_F(ContextSessionTest, ASoloChangesRowsInPlaceAndSilencesTheOthers) {
    ContextSession& sources = *fixture.session();
    // A second name for the same session object, so that gestures and list reads can be told apart
    // below.
    ContextSession& mixer = sources;
    ContextSourceListModel& rows = *sources.sources();
    using Role = ContextSourceRow::Role;
    const auto value = [&rows](const QModelIndex& at, Role role) { return rows.data(at, static_cast<int>(role)); };
    // The rows arrive through the event loop. Indexes taken earlier would come from an incomplete
    // list.
    ASSERT_TRUE(settle([&] { return rows.count() == 2; }));
    // A plain QModelIndex is not adjusted when rows move. Reading through a and b again after the
    // solo relies on the rows staying where they are, which is what this test is about.
    const QModelIndex a = rows.index(rows.indexOf("a"));
    const QModelIndex b = rows.index(rows.indexOf("b"));
    EXPECT_EQ(rows.roleNames().value(static_cast<int>(Role::soloed)), "soloed");
    EXPECT_EQ(rows.roleNames().value(static_cast<int>(Role::silenced)), "silenced");
    EXPECT_EQ(value(b, Role::displayName).toString(), "Spec");
    EXPECT_EQ(value(b, Role::tokenCount).toLongLong(), 250);
    EXPECT_TRUE(value(b, Role::included).toBool());
    EXPECT_FALSE(value(b, Role::soloed).toBool());
    EXPECT_FALSE(value(a, Role::silenced).toBool());

    // The spies start after the rows have loaded, so the counts of zero below speak of the solo
    // alone.
    QSignalSpy reset(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    mixer.toggleSolo("b");
    ASSERT_TRUE(settle([&] { return value(b, Role::soloed).toBool(); }));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_FALSE(value(a, Role::soloed).toBool());
    EXPECT_TRUE(value(a, Role::silenced).toBool());
    EXPECT_FALSE(value(b, Role::silenced).toBool());

    // The second toggle ends the solo, and with it a is no longer silenced.
    mixer.toggleSolo("b");
    EXPECT_TRUE(settle([&] { return !value(a, Role::silenced).toBool(); }));
}

TEST_F(ContextSessionTest, TheSessionSplitsTheListAndSumsTheIncludedTokens) {
    ContextSession& sources = *fixture.session();
    ASSERT_TRUE(settle([&] { return sources.sourceCount() == 2; }));
    // No preset has been saved yet, so the mode entries stand alone in this list.
    EXPECT_EQ(sources.presetEntries()->count(), 2) << "the two modes";
    // 1500 and 250 make 1750, shown rounded as 1.8k. Once a is left out, the remaining 250 is
    // shown as a plain number.
    EXPECT_EQ(sources.includedTokensText(), QStringLiteral("1.8k"));
    EXPECT_EQ(sources.totalTokensText(), QStringLiteral("1.8k"));
    EXPECT_TRUE(sources.hasIncluded());

    sources.toggleSource("a");
    ASSERT_TRUE(settle([&] { return sources.includedTokensText() == QStringLiteral("250"); }));
    sources.toggleSource("b");
    ASSERT_TRUE(settle([&] { return !sources.hasIncluded(); }))
        << "no mode, no preset and no source: nothing to build from";

    sources.toggleSource(virtualAnonymousModeId);
    ASSERT_TRUE(settle([&] { return sources.hasIncluded(); })) << "the anonymous entry counts as included";
    // The anonymous entry makes the selection non-empty but adds no tokens.
    EXPECT_EQ(sources.includedTokensText(), QStringLiteral("0"));
}

TEST_F(ContextSessionTest, SaveRefusesABlankNameAndAnEmptySelection) {
    ContextPresets& presets = *fixture.session()->presets();
    QSignalSpy missing(&presets, &ContextPresets::nameMissing);
    QSignalSpy refused(&presets, &ContextPresets::saveRefused);
    // A name of blanks only is reported through nameMissing and not as a refusal: the single
    // refusal counted further down belongs to the empty selection.
    presets.save(QStringLiteral("   "));
    EXPECT_EQ(missing.count(), 1);

    waitForTask(selection->clearAll({"a", "b"}));
    presets.save(QStringLiteral("Work"));
    // Checked without running the event loop, because this refusal is signalled before save
    // returns.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), QStringLiteral("No sources selected. Please select at least one source."));
    EXPECT_EQ(refused[0][1].toInt(), 2000);
    EXPECT_TRUE(fixture.session()->presetList()->presets().isEmpty());
}

TEST_F(ContextSessionTest, SavedPresetBecomesActiveAndADuplicateNameIsRefusedWithTheStatesError) {
    ContextPresets& presets = *fixture.session()->presets();
    QSignalSpy saved(&presets, &ContextPresets::presetSaved);
    QSignalSpy refused(&presets, &ContextPresets::saveRefused);
    auto presetList = fixture.session()->presetList();

    // The blanks around the name are dropped before it is stored, as the message and the active
    // name below show.
    presets.save(QStringLiteral("  Work "));
    ASSERT_TRUE(settle([&] { return saved.count() == 1; }));
    EXPECT_EQ(saved[0][0].toString(), QStringLiteral("Preset \"Work\" saved!"));
    EXPECT_EQ(presets.activePresetName(), QStringLiteral("Work"));
    EXPECT_FALSE(presets.selectionModified());
    EXPECT_FALSE(presets.saving());

    // Names are compared without regard to letter case, so WORK clashes with Work. The answer
    // comes through the event loop, unlike the refusals for a blank name or an empty selection.
    presets.save(QStringLiteral("WORK"));
    ASSERT_TRUE(settle([&] { return refused.count() == 1; }));
    EXPECT_EQ(refused[0][0].toString(), QStringLiteral("A preset with this name already exists"));
    EXPECT_EQ(refused[0][1].toInt(), 3000);
    EXPECT_EQ(presetList->presets().size(), 1);
}

TEST_F(ContextSessionTest, UpdateIsOfferedWhileTheIncludedSetDiffersAndStoresIt) {
    ContextPresets& presets = *fixture.session()->presets();
    QSignalSpy saved(&presets, &ContextPresets::presetSaved);
    QSignalSpy updated(&presets, &ContextPresets::presetUpdated);
    presets.save(QStringLiteral("Work"));
    ASSERT_TRUE(settle([&] { return saved.count() == 1; }));

    // The preset was saved with a and b. Taking b out leaves only a, which differs from the stored
    // set.
    waitForTask(selection->toggle("b"));
    EXPECT_TRUE(presets.selectionModified());
    waitForTask(selection->toggle("b"));
    EXPECT_FALSE(presets.selectionModified()) << "the same set again, in another order";

    // Leaves b alone, which is the set that the update must write into the preset.
    waitForTask(selection->toggle("a"));
    ASSERT_TRUE(presets.selectionModified());
    presets.updateActivePreset();
    ASSERT_TRUE(settle([&] { return updated.count() == 1; }));
    EXPECT_EQ(updated[0][0].toString(), QStringLiteral("Updated \"Work\""));
    EXPECT_FALSE(presets.selectionModified());
    EXPECT_EQ(fixture.session()->presetList()->presets()[0].sourceIds, QList<QString>{"b"});
}

TEST_F(ContextSessionTest, NewPresetClearsTheActivePresetAndTheModeButKeepsTheSelection) {
    ContextPresets& presets = *fixture.session()->presets();
    QSignalSpy saved(&presets, &ContextPresets::presetSaved);
    presets.save(QStringLiteral("Work"));
    ASSERT_TRUE(settle([&] { return saved.count() == 1; }));
    // Set after saving, so that there is both an active preset and a mode for the new preset to
    // clear.
    fixture.session()->contextMode()->setMode(ContextMode::global);

    presets.startNewPreset();
    EXPECT_EQ(presets.activePresetName(), QString());
    EXPECT_EQ(fixture.session()->contextMode()->mode(), ContextMode::none);
    EXPECT_EQ(selection->settings().includedSourceIds(), (QList<QString>{"a", "b"}));
}

TEST_F(ContextSessionTest, DeletingAPresetEntryDeletesThePresetOfItsId) {
    ContextPresets& presets = *fixture.session()->presets();
    QSignalSpy saved(&presets, &ContextPresets::presetSaved);
    presets.save(QStringLiteral("Work"));
    ASSERT_TRUE(settle([&] { return saved.count() == 1; }));
    auto presetList = fixture.session()->presetList();
    const QString id = presetList->presets()[0].id;

    // Entries in the list carry a prefix before the preset's own id. The call takes the entry's
    // id, while the stored preset is known by the bare one.
    presets.deletePreset(presetEntryPrefix + id);
    ASSERT_TRUE(settle([&] { return presetList->presets().isEmpty(); }));
    // Saving had made this preset the active one, so deleting it must also clear the active id.
    EXPECT_FALSE(presetList->activePresetId().has_value());
}

}  // namespace
