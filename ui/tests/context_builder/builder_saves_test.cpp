// The builder's saves when the user acts while one still waits for its
// summaries, over the application's own builder, saver and store. The chat's
// model is scripted and holds every request until the test answers it, as a
// local model that takes seconds per summary does.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "app/wiring/app_objects.hpp"
#include "event_wait.hpp"
#include "scripted_model_provider.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

using Decoding = ContextSourceRepository::Decoding;

class BuilderSaves : public ::testing::Test {
public:
    BuilderSaves() {
        QObject::connect(builder.get(), &ContextBuilder::closeRequested, [this] { closed = true; });
    }

    // One turn whose answer restates the document as document.
    void turn(const QString& document) {
        const qsizetype request = model->requests.size();
        ASSERT_TRUE(builder->send(QStringLiteral("Add more")));
        ASSERT_TRUE(processEventsUntil([&] { return model->requests.size() == request + 1; }));
        model->sendChunk(static_cast<int>(request), QStringLiteral("Done.\n---\n") + document);
        model->finish(static_cast<int>(request));
        ASSERT_TRUE(processEventsUntil([&] { return !builder->processing(); }));
    }

    // The summary requests of the saves asked so far, each answered; a save
    // waiting behind them asks for its own afterwards.
    void answerSummaries() {
        for (int request = 0; request < model->requests.size(); ++request) {
            if (!model->isClosed(request)) {
                model->sendChunk(request, QStringLiteral("summary"));
                model->finish(request);
            }
        }
    }

    bool summariesAsked(int saves) const {
        return processEventsUntil([&] { return openRequests() == 3 * saves; });
    }

    int openRequests() const {
        int open = 0;
        for (int request = 0; request < model->requests.size(); ++request) {
            open += model->isClosed(request) ? 0 : 1;
        }
        return open;
    }

    // Answers every summary request until the saves are over (no request
    // open or newly asked for several turns of the event loop), then gives
    // the stored documents.
    QStringList storedAfterAllSaves() {
        int quietTurns = 0;
        while (quietTurns < 20) {
            const qsizetype asked = model->requests.size();
            answerSummaries();
            QCoreApplication::processEvents();
            quietTurns = model->requests.size() == asked && openRequests() == 0 ? quietTurns + 1 : 0;
        }
        QStringList contents;
        for (const ContextSource& source : waitForTask(repository->getAll(Decoding::lenient))) {
            contents.append(source.content.value_or(QString()));
        }
        return contents;
    }

    void storeSource(const QString& id, const QString& content) {
        ContextSource source{id, ContextSourceType::snippet, QStringLiteral("Plan")};
        source.content = content;
        waitForTask(repository->save(source));
    }

    TempStoreRoot root;
    std::shared_ptr<ScriptedModelProvider> model = std::make_shared<ScriptedModelProvider>();
    AppObjects objects{{.store = storeOn(root),
                        .makeClient = ModelSelection::MakeClient([this](const ServiceSelection&) {
                            return std::static_pointer_cast<ModelProvider>(model);
                        })}};
    std::shared_ptr<ContextSourceRepository> repository = objects.contextSourceRepository();
    std::shared_ptr<ContextBuilder> builder = objects.contextBuilder();
    bool closed = false;
};

TEST_F(BuilderSaves, ADeleteWhileTheSaveOfAnOpenedSourceWaitsLeavesNoSource) {
    storeSource(QStringLiteral("s1"), QStringLiteral("# Plan"));
    builder->open(QStringLiteral("s1"));
    builder->start();
    ASSERT_TRUE(processEventsUntil([&] { return builder->documentText() == "# Plan"; }));
    turn(QStringLiteral("# Plan\n- ship"));
    ASSERT_TRUE(summariesAsked(1));

    builder->removeDocument();
    ASSERT_TRUE(processEventsUntil([&] { return closed; }));
    EXPECT_EQ(storedAfterAllSaves(), QStringList());
}

TEST_F(BuilderSaves, ADeleteWinsOverEverySaveOfTheOpening) {
    builder->open(QString());
    builder->start();
    turn(QStringLiteral("# Plan"));
    ASSERT_TRUE(summariesAsked(1));
    answerSummaries();
    ASSERT_TRUE(processEventsUntil([&] { return !builder->currentSourceId().isEmpty(); }));

    turn(QStringLiteral("# Plan\n- one"));
    ASSERT_TRUE(summariesAsked(1));
    turn(QStringLiteral("# Plan\n- one\n- two"));  // its save waits for the one before
    builder->removeDocument();
    ASSERT_TRUE(processEventsUntil([&] { return closed; }));
    EXPECT_EQ(storedAfterAllSaves(), QStringList());
}

// Table: an opened source deleted by a path other than the builder's own
// delete while a save of it still waits for its summaries; none is left.
struct OtherDelete {
    const char* name;
    std::function<void(BuilderSaves&)> deleteIt;
};

void PrintTo(const OtherDelete& other, std::ostream* out) { *out << other.name; }

class DeletedElsewhere : public BuilderSaves, public ::testing::WithParamInterface<OtherDelete> {};

TEST_P(DeletedElsewhere, LeavesNoSource) {
    storeSource(QStringLiteral("s1"), QStringLiteral("# Plan"));
    builder->open(QStringLiteral("s1"));
    builder->start();
    turn(QStringLiteral("# Plan\n- ship"));
    ASSERT_TRUE(summariesAsked(1));
    GetParam().deleteIt(*this);
    EXPECT_EQ(storedAfterAllSaves(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeletedElsewhere,
    ::testing::Values(OtherDelete{"TheStoredSourceDeleted",
                                  [](BuilderSaves& saves) {
                                      EXPECT_TRUE(waitForTask(saves.repository->remove(QStringLiteral("s1"))));
                                  }},
                      OtherDelete{"DeleteAllData",
                                  [](BuilderSaves& saves) { waitForTask(saves.objects.localDataDeletion()->run()); }}),
    [](const ::testing::TestParamInfo<OtherDelete>& info) { return std::string(info.param.name); });

// Table: the sources' collection refuses the save; the builder says so in an
// alert with what to do, and keeps the document, also when the page is
// opened again for a new document.
class RefusedSave : public BuilderSaves, public ::testing::WithParamInterface<StoreFaults::Fault> {};

TEST_P(RefusedSave, IsShownAndKeepsTheDocumentOpen) {
    StoreFaults faults;
    faults.set("context_sources", GetParam());
    objects.store()->store().setFaults(faults);
    const int visit = builder->open(QString());
    builder->start();
    turn(QStringLiteral("# Plan\n- ship"));

    ASSERT_TRUE(processEventsUntil([&] { return !builder->saveError().isEmpty(); }));
    EXPECT_TRUE(builder->saveError().startsWith("Could not save the document: "));
    EXPECT_TRUE(builder->saveError().endsWith("It stays open here: check that the data folder can be written to and "
                                              "has free space, then send another message to save it again."));
    builder->leave(visit);
    builder->open(QString());
    builder->start();
    EXPECT_EQ(builder->documentText(), "# Plan\n- ship");

    objects.store()->store().setFaults({});
    turn(QStringLiteral("# Plan\n- ship\n- test"));
    EXPECT_EQ(storedAfterAllSaves(), QStringList{"# Plan\n- ship\n- test"});
    EXPECT_TRUE(builder->saveError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedSave, ::testing::Values(StoreFaults::Fault::readOnly, StoreFaults::Fault::full));

// The second save of a new document has no id yet while it waits behind the
// first one: "Delete All Data" meanwhile wins over both all the same.
TEST_F(BuilderSaves, DeleteAllDataWinsOverASaveWaitingBehindOneWritingSummaries) {
    builder->open(QString());
    builder->start();
    turn(QStringLiteral("# Plan"));
    ASSERT_TRUE(summariesAsked(1));
    turn(QStringLiteral("# Plan\n- one"));  // its save waits for the one before

    waitForTask(objects.localDataDeletion()->run());
    EXPECT_EQ(storedAfterAllSaves(), QStringList());
}

// Table: what the user does while the first save of a new document still
// waits for its summaries, and the one source that is left.
struct Overlap {
    const char* name;
    std::function<void(BuilderSaves&)> meanwhile;
    QStringList stored;
};

void PrintTo(const Overlap& overlap, std::ostream* out) { *out << overlap.name; }

class SavesOfANewDocument : public BuilderSaves, public ::testing::WithParamInterface<Overlap> {};

TEST_P(SavesOfANewDocument, LeaveOneSourceWithTheLatestDocument) {
    builder->open(QString());
    builder->start();
    turn(QStringLiteral("# Plan"));
    ASSERT_TRUE(summariesAsked(1));
    GetParam().meanwhile(*this);
    EXPECT_EQ(storedAfterAllSaves(), GetParam().stored);
    EXPECT_FALSE(builder->currentSourceId().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, SavesOfANewDocument,
    ::testing::Values(Overlap{"NothingElse", [](BuilderSaves&) {}, {"# Plan"}},
                      Overlap{"ASecondTurnEnds",
                              [](BuilderSaves& saves) { saves.turn(QStringLiteral("# Plan\n- one")); },
                              {"# Plan\n- one"}},
                      Overlap{"TwoMoreTurnsEnd",
                              [](BuilderSaves& saves) {
                                  saves.turn(QStringLiteral("# Plan\n- one"));
                                  saves.turn(QStringLiteral("# Plan\n- one\n- two"));
                              },
                              {"# Plan\n- one\n- two"}}),
    [](const ::testing::TestParamInfo<Overlap>& info) { return std::string(info.param.name); });

}  // namespace
