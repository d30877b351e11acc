// Presets: the stored document, names, order, the active preset, failures
// and changes made while the stored presets are still being read.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "context_fixture.hpp"
#include "features/context_panel/data/context_preset_documents.hpp"
#include "message_capture.hpp"
#include "qt_gtest_printers.hpp"
#include "wait_for_task.hpp"

namespace {

// Builds a stored preset as JSON text. The parameters take updatedAt before createdAt, since most
// callers vary only the former, while the text has them the other way round. The arguments are
// filled in together, so a percent sign inside one value is not replaced by another.
QByteArray presetDocument(const QString& id, const QString& name, const QString& updatedAt,
                          const QString& createdAt = "2024-01-01T08:00:00.000") {
    return QStringLiteral(R"({"id":"%1","name":"%2","sourceIds":["s1"],"description":null,"icon":null,)"
                          R"("createdAt":"%3","updatedAt":"%4"})")
        .arg(id, name, createdAt, updatedAt)
        .toUtf8();
}

// Keeps the order of the list, so that comparing the names also checks the sorting.
QStringList namesOf(const QList<ContextPreset>& presets) {
    QStringList names;
    for (const ContextPreset& preset : presets) {
        names.append(preset.name);
    }
    return names;
}

// Waits until the list holds the given number of presets. A count of 0 is met at once by a list
// that has not loaded yet, so it does not prove that loading has ended. The check is not a fatal
// one because those cannot be used in a function that returns a value; after a failure the caller
// goes on with a shorter list.
std::shared_ptr<ContextPresetList> loadedPresets(ContextFixture& fixture, qsizetype count) {
    auto presets = fixture.session()->presetList();
    EXPECT_TRUE(processEventsUntil([&] { return presets->presets().size() == count; }));
    return presets;
}

// The dates come with milliseconds, with microseconds and with a zone suffix. They must be
// compared as points in time: 1 March, 15 February, 1 February. The ids run in another order, so
// the file order cannot pass for the right result.
TEST(PresetsTest, StoredPresetsLoadNewestFirstWhateverTheirDateForm) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "Old", "2024-02-01T10:00:00.000"));
    fixture.storeDocument("context_presets/p2", presetDocument("p2", "Newest", "2024-03-01T10:00:00.000123"));
    fixture.storeDocument("context_presets/p3", presetDocument("p3", "Middle", "2024-02-15T10:00:00Z"));
    // Capturing starts before the preset list is asked for, so that the line about loading is not
    // missed.
    MessageCapture lines;
    auto presets = loadedPresets(fixture, 3);
    EXPECT_EQ(namesOf(presets->presets()), QStringList({"Newest", "Middle", "Old"}));
    EXPECT_TRUE(lines.anyContains("✅ Loaded 3 presets"));
    EXPECT_FALSE(presets->isLoading());
}

// One damaged, unreadable or misnamed document is skipped with a warning and
// the others load; the files stay as they are.
TEST(PresetsTest, ADocumentThatIsNotAPresetOfItsOwnNameIsSkippedAndTheOthersLoad) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "Fine", "2024-02-01T10:00:00.000"));
    // Gives the start of the warning for content that cannot be read as JSON. It names the full
    // file path, while the warnings for damaged presets name the path inside the store.
    const auto unreadable = [&fixture](const QString& id) {
        return "⚠️ Skipping unreadable document " + fixture.root.filePath("context_presets/" + id) + ": ";
    };
    // Each entry holds an id, the file content and the warning expected for it. The first two
    // parse as JSON but have a field that does not fit, the third is a good preset under a foreign
    // file name, and the rest are not complete JSON. The binary content is given with its length,
    // since it ends in zero bytes that a plain string would lose.
    const std::vector<std::tuple<QString, QByteArray, QString>> skipped{
        {"bad-date", presetDocument("bad-date", "Broken", "2024-02-01T10:00:00.000", "soon"),
         "⚠️ Skipping damaged document /context_presets/bad-date: "},
        {"wrong-type", R"({"id":"wrong-type","name":5,"sourceIds":[],"createdAt":"2024-01-01T08:00:00.000",)"
                       R"("updatedAt":"2024-01-01T08:00:00.000"})",
         "⚠️ Skipping damaged document /context_presets/wrong-type: "},
        {"p1 (copy)", presetDocument("p1", "Fine", "2024-02-01T10:00:00.000"),
         "⚠️ Skipping preset /context_presets/p1 (copy) whose id p1 does not name its file"},
        {"cut-short", R"({"id":"cut-short","name":"Cu)", unreadable("cut-short")},
        {"empty", "", unreadable("empty")},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), unreadable("binary")},
    };
    for (const auto& [id, content, warning] : skipped) {
        fixture.storeDocument("context_presets/" + id, content);
    }
    MessageCapture lines;
    auto presets = fixture.session()->presetList();
    // Waits for the closing line and not for the list size, because the warnings of all skipped
    // files must be in by the time they are checked.
    ASSERT_TRUE(processEventsUntil([&] { return lines.anyContains("✅ Loaded 1 presets"); }));
    EXPECT_EQ(namesOf(presets->presets()), QStringList{"Fine"});
    // Skipping single documents does not count as a failure of the whole load.
    EXPECT_FALSE(lines.anyContains("❌ Failed to load presets: "));
    for (const auto& [id, content, warning] : skipped) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_TRUE(lines.anyContains(warning)) << lines.lines().join('\n').toStdString();
        // Skipping must not repair, rewrite or delete the file.
        EXPECT_EQ(fixture.root.read("context_presets/" + id), content);
    }
}

TEST(PresetsTest, CreatingStoresTheDocumentAndRefusesANameTakenInAnotherLetterCase) {
    ContextFixture fixture;
    auto presets = loadedPresets(fixture, 0);
    const auto created = waitForTask(presets->createPreset("Work", {"s2", "s1"}));
    ASSERT_TRUE(created.has_value());
    // The id has the form of a random (version 4) UUID in lower case and without braces.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(created->id)
                    .hasMatch());
    const Json stored = fixture.storedDocument("context_presets/" + created->id);
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    // Compares the order of the keys too, so the JSON type has to keep them as they were written
    // and not sort them.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "sourceIds", "description", "icon", "createdAt",
                                              "updatedAt"}));
    // The sources are stored in the order given and not sorted.
    EXPECT_EQ(stored["sourceIds"].dump(), R"(["s2","s1"])");
    EXPECT_TRUE(stored["description"].is_null());
    // Three digits of a second's fraction and no zone suffix.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)")
                    .match(fromStd(stored["createdAt"].get<std::string>()))
                    .hasMatch());
    // Reading the stored document back gives an equal preset, so nothing is lost or rounded on the
    // way to the file.
    EXPECT_EQ(context_preset_documents::fromJson(stored), *created);

    EXPECT_FALSE(waitForTask(presets->createPreset("wORK", {"s3"})).has_value());
    EXPECT_EQ(presets->error(), QString("A preset with this name already exists"));
    EXPECT_EQ(presets->presets().size(), 1);
    // Counts the files as well, since a refused name must leave no document behind.
    EXPECT_EQ(QDir(fixture.root.filePath("context_presets")).entryList(QDir::Files).size(), 1);

    // An empty source list is accepted at this level. The refusal of an empty selection belongs to
    // the save flow of the panel.
    ASSERT_TRUE(waitForTask(presets->createPreset("Home", {})).has_value());
    EXPECT_FALSE(presets->error().has_value()) << "every new state clears the error";
    EXPECT_EQ(namesOf(presets->presets()), QStringList({"Home", "Work"}));
}

TEST(PresetsTest, AnUpdatedPresetMovesToTheFront) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "First", "2024-02-01T10:00:00.000"));
    fixture.storeDocument("context_presets/p2", presetDocument("p2", "Second", "2024-01-01T10:00:00.000"));
    auto presets = loadedPresets(fixture, 2);
    // A copy, so that it still holds the old date when the new one is compared with it below.
    ContextPreset second = presets->presets().at(1);
    // Passes the old updatedAt back in on purpose: the update must set a newer date itself, and
    // that date is what moves the preset to the front.
    EXPECT_TRUE(waitForTask(presets->updatePreset(second.copyWith(second.updatedAt, QList<QString>{"s9"}))));
    EXPECT_EQ(namesOf(presets->presets()), QStringList({"Second", "First"}));
    EXPECT_EQ(presets->presets().front().sourceIds, QList<QString>({"s9"}));
    EXPECT_GT(presets->presets().front().updatedAt, second.updatedAt);
    EXPECT_EQ(fixture.storedDocument("context_presets/p2")["sourceIds"].dump(), R"(["s9"])");
}

TEST(PresetsTest, TheActivePresetIsClearedOnlyWhenItIsTheOneDeleted) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "One", "2024-02-01T10:00:00.000"));
    fixture.storeDocument("context_presets/p2", presetDocument("p2", "Two", "2024-01-01T10:00:00.000"));
    auto presets = loadedPresets(fixture, 2);

    // Activating does not check that the preset exists. The id is kept as given, and only looking
    // up the preset itself comes back empty.
    presets->activatePreset("missing");
    EXPECT_EQ(presets->activePresetId(), QString("missing"));
    EXPECT_FALSE(presets->activePreset().has_value());

    presets->activatePreset("p1");
    // Deleting p2 leaves the active p1 alone. Deleting p1 itself then clears the active id.
    EXPECT_TRUE(waitForTask(presets->deletePreset("p2")));
    EXPECT_EQ(presets->activePresetId(), QString("p1"));
    EXPECT_TRUE(waitForTask(presets->deletePreset("p1")));
    EXPECT_FALSE(presets->activePresetId().has_value());
    // A null result, as opposed to an empty one, means that the file is gone.
    EXPECT_TRUE(fixture.root.read("context_presets/p1").isNull());
}

TEST(PresetsTest, AFailedWriteBecomesTheErrorAndChangesNothing) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "One", "2024-02-01T10:00:00.000"));
    auto presets = loadedPresets(fixture, 1);
    // A directory where the document should be: the write cannot replace it.
    ContextPreset bad = presets->presets().front();
    bad.id = "p-dir";
    // The nested directory keeps p-dir from being empty, so it cannot simply give way to a file of
    // that name.
    QDir(fixture.root.path()).mkpath("context_presets/p-dir/inside");
    EXPECT_FALSE(waitForTask(presets->updatePreset(bad)));
    ASSERT_TRUE(presets->error().has_value());
    EXPECT_TRUE(presets->error()->startsWith("Failed to update preset: ")) << presets->error()->toStdString();
    // The list is unchanged: the preset that could not be written does not appear in it.
    EXPECT_EQ(namesOf(presets->presets()), QStringList({"One"}));
}

TEST(PresetsTest, ChangesMadeWhileTheStoredPresetsAreReadAreKept) {
    ContextFixture fixture;
    fixture.storeDocument("context_presets/p1", presetDocument("p1", "Stored", "2024-02-01T10:00:00.000"));
    auto presets = fixture.session()->presetList();
    // Both creations start before the stored presets have been read, and neither is waited for
    // yet.
    auto created = presets->createPreset("Early", {"s1"});
    // Clashes with the stored name Stored, which is known only after the load. The check must
    // therefore wait for the load and not run against a list that is still empty.
    auto refused = presets->createPreset("stored", {"s1"});
    const auto early = waitForTask(std::move(created));
    ASSERT_TRUE(early.has_value());
    EXPECT_FALSE(waitForTask(std::move(refused)).has_value()) << "the stored name is known by then";
    // The created preset is dated now and the stored one 2024, so newest first puts Early in
    // front. The load has merged with it and not replaced it.
    EXPECT_EQ(namesOf(presets->presets()), QStringList({"Early", "Stored"}));
}

}  // namespace
