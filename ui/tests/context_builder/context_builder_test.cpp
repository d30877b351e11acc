// The context builder over the real turn stream and a scripted model client:
// what a turn sends and streams, and how turns follow one another.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "event_wait.hpp"
#include "fake_http_server.hpp"
#include "features/context_builder/context_builder.hpp"
#include "features/models/data/provider_registry.hpp"
#include "scripted_model_provider.hpp"
#include "service_streams.hpp"

namespace {

TEST(BuilderTurnStream, StreamsTheWholeAnswerSoFarAndLeavesOutTheEmptyPlaceholder) {
    auto model = std::make_shared<ScriptedModelProvider>();
    model->scriptAnswer({"Sure", "\n---\n", "# Doc"});
    const QList<Message> history{Message{"w", "Welcome", MessageRole::assistant},
                                 Message{"u", "Add goals", MessageRole::user},
                                 Message{"p", "", MessageRole::assistant}};
    std::unique_ptr<BuilderAnswerStream> stream = streamBuilderTurn(model, history, "Add goals", ContextDocument{});
    QStringList answers;
    bool finished = false;
    QObject::connect(stream.get(), &BuilderAnswerStream::answerUpdated,
                     [&](const QString& answer) { answers.append(answer); });
    QObject::connect(stream.get(), &BuilderAnswerStream::finished, [&] { finished = true; });
    stream->start();
    ASSERT_TRUE(processEventsUntil([&] { return finished; }));
    // Each update carries the answer from its beginning, so a receiver replaces its text instead
    // of appending to it.
    EXPECT_EQ(answers, QStringList({"Sure", "Sure\n---\n", "Sure\n---\n# Doc"}));
    ASSERT_EQ(model->requests.size(), 1);
    // Three messages went in; the one with empty content, the slot for the reply to come, is
    // dropped before the request.
    EXPECT_EQ(model->requests[0].history.size(), 2);
}

// The failure reaches the turn as text, not as an exception, and keeps the model's own message
// somewhere within it.
TEST(BuilderTurnStream, AFailedAnswerGivesItsText) {
    auto model = std::make_shared<ScriptedModelProvider>();
    model->scriptFailure(std::make_exception_ptr(std::runtime_error("Claude API error: 401 - bad key")));
    std::unique_ptr<BuilderAnswerStream> stream = streamBuilderTurn(model, {}, "Add goals", ContextDocument{});
    std::optional<QString> failure;
    QObject::connect(stream.get(), &BuilderAnswerStream::failed, [&](const QString& text) { failure = text; });
    stream->start();
    ASSERT_TRUE(processEventsUntil([&] { return failure.has_value(); }));
    EXPECT_TRUE(failure->contains("Claude API error: 401 - bad key")) << failure->toStdString();
}

// Runs one builder on a new document with the real turn stream, while the other services are
// replaced by small coroutines. Tests steer the model's answers by request index and read
// documentsSent and saved to see what each turn started from and what was kept.
class BuilderTurns : public ::testing::Test {
protected:
    BuilderTurns() {
        // Opened before the builder starts, so that nothing it asks for while opening can wait on
        // the summaries.
        summariesWritten.open();
        builder.open(QString());
        builder.start();
    }

    ContextBuilderServices services() {
        // The services are filled in by position, so a new or moved member in
        // ContextBuilderServices has to be matched here and in BuilderMarks below.
        return {[this](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                    // Noted before the stream exists, so the list has one entry per turn begun,
                    // even for a turn that is cut short.
                    documentsSent.append(document.content);
                    // turnClient is looked up through this at each turn, so a test may replace it
                    // after the builder was made.
                    return streamBuilderTurn(turnClient, history, input, document);
                },
                [this](ContextDocument) -> QCoro::Task<DocumentSummaries> {
                    co_await summariesWritten;
                    co_return DocumentSummaries{};
                },
                [this](QString content, std::optional<QString> id, QString, DeletionMark) -> QCoro::Task<QString> {
                    saved.append(content);
                    co_return id.value_or(QStringLiteral("new"));
                },
                [](QString) -> QCoro::Task<> { co_return; },
                [](QString) -> QCoro::Task<std::optional<ContextSource>> { co_return std::nullopt; },
                []() -> QCoro::Task<> { co_return; },
                [] { return DeletionMark{}; }};
    }

    QStringList messageContents() const {
        QStringList contents;
        for (const Message& message : builder.messageList()) {
            contents.append(message.content);
        }
        return contents;
    }

    std::shared_ptr<ScriptedModelProvider> model = std::make_shared<ScriptedModelProvider>();
    // The client the turns ask: the scripted one unless a test sets another.
    std::shared_ptr<ModelProvider> turnClient = model;
    QStringList documentsSent;
    QStringList saved;
    // The summaries come back once it opens; open unless a test closes it.
    OnceLatch summariesWritten;
    // Declared last: its services capture this and use the members above, which are therefore
    // built before it and destroyed after it.
    ContextBuilder builder{services()};
};

TEST_F(BuilderTurns, ChangesAreAnnouncedAsTheyHappen) {
    int messageChanges = 0;
    int documentChanges = 0;
    // Connected after the fixture's start, so the counters leave out the opening message and hold
    // just what the three calls below cause.
    QObject::connect(&builder, &ContextBuilder::messagesChanged, [&] { ++messageChanges; });
    QObject::connect(&builder, &ContextBuilder::documentChanged, [&] { ++documentChanges; });
    builder.addMessage(Message{"m1", "Reply", MessageRole::assistant});
    builder.setRunning(ContextBuilder::Work::updatingDocument, true);
    builder.updateDocument(ContextDocument{"# Doc"});
    EXPECT_EQ(messageContents().last(), "Reply");
    EXPECT_EQ(builder.messages()->count(), 2);
    EXPECT_EQ(builder.documentText(), "# Doc");
    EXPECT_EQ(builder.documentTitle(), "Doc");
    EXPECT_TRUE(builder.processing());
    EXPECT_EQ(builder.operation(), "Updating document...");
    EXPECT_EQ(messageChanges, 1);
    EXPECT_EQ(documentChanges, 2);
}

// A second message while the first answer still streams: the first answer
// stops where it is and the second turn starts from the whole document, so
// that the partial restatement is neither built upon nor saved.
TEST_F(BuilderTurns, AMessageSentMidAnswerEndsThatAnswerAndStartsFromTheWholeDocument) {
    builder.updateDocument(ContextDocument{"# Plan\n- one\n- two"});
    ASSERT_TRUE(builder.send("Add three"));
    ASSERT_TRUE(processEventsUntil([&] { return model->requests.size() == 1; }));
    // The chunk stops inside "- one", so the document shown until the next turn is a broken
    // restatement that has lost its second item.
    model->sendChunk(0, "Adding.\n---\n# Plan\n- on");
    ASSERT_TRUE(processEventsUntil([&] { return builder.documentText() == "# Plan\n- on"; }));

    // Sending is accepted mid-answer. The builder must put back the text from before the first
    // turn before it asks again; otherwise the second turn would build on "- on" and lose "- two".
    ASSERT_TRUE(builder.send("Add four instead"));
    EXPECT_TRUE(processEventsUntil([&] { return model->isClosed(0); })) << "the first answer is no longer asked for";
    EXPECT_EQ(documentsSent, QStringList({"# Plan\n- one\n- two", "# Plan\n- one\n- two"}));
    EXPECT_EQ(builder.documentText(), "# Plan\n- one\n- two");
    EXPECT_TRUE(builder.processing());

    ASSERT_TRUE(processEventsUntil([&] { return model->requests.size() == 2; }));
    model->sendChunk(1, "Done.\n---\n# Plan\n- one\n- two\n- four");
    model->finish(1);
    ASSERT_TRUE(processEventsUntil([&] { return !saved.isEmpty(); }));
    // One entry: the cut turn ended without a save.
    EXPECT_EQ(saved, QStringList({"# Plan\n- one\n- two\n- four"}));
    EXPECT_FALSE(builder.processing());
    // mid(1) skips the opening message. The cut answer keeps the reply part it had, "Adding.",
    // without the separator or the document part.
    EXPECT_EQ(messageContents().mid(1),
              QStringList({"Add three", "Adding.", "Add four instead", "Done."}));
}

// The local server closes its answer half-way without its closing line: the
// cut restatement must not replace the document, nor be saved.
TEST_F(BuilderTurns, AnAnswerThatEndsWithoutItsClosingLineKeepsTheDocumentAndSavesNothing) {
    // The scripted model ends an answer by an explicit finish, so an answer that just breaks off
    // has to come through a real provider over HTTP.
    FakeHttpServer server;
    server.route("/api/tags", ScriptedResponse{200, {}, {R"({"models":[{"name":"llama3.2:latest"}]})"}});
    // The body is one piece of text and then nothing, so the connection ends without the line that
    // marks the answer as done.
    server.route("/api/generate",
                 ScriptedResponse{200, {}, {serviceStreams::ollamaText("Adding.\\n---\\n# Plan\\n- on")}});
    turnClient = ProviderRegistry::createProvider(ProviderConfig("not-required", server.baseUrl(), "llama3.2"),
                                                  ModelService::ollama);
    builder.updateDocument(ContextDocument{"# Plan\n- one\n- two"});
    ASSERT_TRUE(builder.send("Add three"));
    ASSERT_TRUE(processEventsUntil([&] { return !builder.processing(); }));
    EXPECT_EQ(builder.documentText(), "# Plan\n- one\n- two");
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(messageContents().last().startsWith("❌ Error: ")) << messageContents().last().toStdString();
    EXPECT_TRUE(messageContents().last().contains("The answer ended before the service finished it"));
}

// A turn and the summaries overlap, whichever ends first: each keeps its own
// mark, so that the page shows what still runs and Generate Summaries stays
// unavailable until both have ended.
TEST(BuilderMarks, TheTurnAndTheSummariesEachKeepTheirMarkWhicheverEndsFirst) {
    // With one shared flag, whichever ends first would clear it for both; running both orders
    // shows that neither end touches the other's mark.
    for (const bool summariesEndFirst : {true, false}) {
        SCOPED_TRACE(summariesEndFirst ? "the summaries end first" : "the turn ends first");
        auto model = std::make_shared<ScriptedModelProvider>();
        // A fresh latch each round, closed until opened below, so the summaries stay unfinished
        // for as long as the test wants. It is declared before the builder that awaits it and so
        // outlives it.
        OnceLatch summariesWritten;
        ContextBuilderServices services{
            [&](const QList<Message>& history, const QString& input, const ContextDocument& document) {
                return streamBuilderTurn(model, history, input, document);
            },
            [&](ContextDocument) -> QCoro::Task<DocumentSummaries> {
                co_await summariesWritten;
                co_return DocumentSummaries{};
            },
            [](QString, std::optional<QString> id, QString, DeletionMark) -> QCoro::Task<QString> {
                co_return id.value_or("new");
            },
            [](QString) -> QCoro::Task<> { co_return; },
            [](QString) -> QCoro::Task<std::optional<ContextSource>> { co_return std::nullopt; },
            []() -> QCoro::Task<> { co_return; },
            [] { return DeletionMark{}; }};
        ContextBuilder builder{services};
        builder.open(QString());
        builder.start();
        builder.updateDocument(ContextDocument{"# Plan"});

        builder.generateSummaries();
        ASSERT_TRUE(builder.send("Add goals"));
        ASSERT_TRUE(processEventsUntil([&] { return model->requests.size() == 1; }));
        // The turn's text comes first although the summaries were started first, so the order is
        // fixed and not that of starting.
        EXPECT_EQ(builder.operation(), "Updating document...  ·  Generating summaries...");
        if (summariesEndFirst) {
            summariesWritten.open();
            ASSERT_TRUE(processEventsUntil([&] { return builder.operation() == "Updating document..."; }));
            EXPECT_TRUE(builder.processing()) << "the turn still streams";
            model->sendChunk(0, "Added.\n---\n# Plan\n- goals");
            model->finish(0);
        } else {
            model->sendChunk(0, "Added.\n---\n# Plan\n- goals");
            model->finish(0);
            // Now the turn has ended and the latch is still closed, so the summaries' text must
            // remain.
            ASSERT_TRUE(processEventsUntil([&] { return builder.operation() == "Generating summaries..."; }));
            EXPECT_TRUE(builder.processing()) << "the summaries are still being written";
            summariesWritten.open();
        }
        ASSERT_TRUE(processEventsUntil([&] { return !builder.processing(); }));
        EXPECT_EQ(builder.operation(), "");
    }
}

}  // namespace
