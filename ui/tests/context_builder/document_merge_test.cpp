// One turn of the context builder: the merge prompt the model receives and
// the documents that stream back.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "core/errors/failure_text.hpp"
#include "event_wait.hpp"
#include "features/context_builder/context_document_updater.hpp"
#include "scripted_model_provider.hpp"

namespace {

// The expected prompt is written out in full and compared as a whole: kHead, the document, the
// user input, a role text, kGuide, one title line, kTail. A changed word or blank line in the
// updater's prompt must be repeated here.
const QString kHead =
    "You are an expert context-building assistant helping users create well-structured documentation.\n\n"
    "You have access to web search to look up current information if needed.\n\n"
    "EXISTING CONTEXT DOCUMENT:\n";

// Chosen when the document is the empty string. Both prompt tests pass an empty history, so the
// document alone tells a first merge from a later one.
const QString kFirstRole =
    "This is the user's FIRST message. Your job is to:\n"
    "1. **Ask clarifying questions** to understand their goals (e.g., \"What's the purpose of this project?\", \"What are "
    "you trying to achieve?\", \"What's the desired outcome?\")\n"
    "2. **Guide them** to articulate key requirements, technical details, or constraints\n"
    "3. **Extract any information** they've already provided\n"
    "4. **Start building** the document with what you know, but acknowledge what's unclear\n"
    "5. **Use web search** if the user asks about current events, documentation, or facts you need to verify\n\n"
    "Format your response as:\n"
    "- First, a brief acknowledgment of what they shared\n"
    "- Then, 2-3 focused questions to understand their context better\n"
    "- Finally, show the UPDATED DOCUMENT below a \"---\" separator";

// Chosen for a document with at least one character, white space included.
const QString kFollowRole =
    "The user is adding more information. Your job is to:\n"
    "1. **Extract new information** from their input\n"
    "2. **Ask follow-up questions** if anything is vague or unclear\n"
    "3. **Update the document** by enhancing existing sections or adding new ones\n"
    "4. **Acknowledge** what was added and suggest what else might be helpful\n"
    "5. **Use web search** if the user asks about current events, documentation, or facts you need to verify\n\n"
    "Format your response as:\n"
    "- Brief summary of what was added/updated\n"
    "- 1-2 follow-up questions if needed (optional)\n"
    "- Show the UPDATED DOCUMENT below a \"---\" separator";

// Ends with the three spaces that indent the title line, which is left out because it differs
// between a first and a later merge.
const QString kGuide =
    "\n\nDOCUMENT BUILDING GUIDELINES:\n"
    "1. **Extract Information**: Facts, preferences, decisions, requirements, technical details, examples, constraints, "
    "goals\n"
    "2. **Organize Intelligently**:\n"
    "   - Use hierarchical markdown (# Title, ## Sections, ### Subsections)\n"
    "   ";

const QString kTail =
    "\n   - Common sections: Purpose, Key Requirements, Technical Details, Decisions, Constraints, Examples, References\n"
    "3. **Update Existing Content**:\n"
    "   - Enhance sections with new details\n"
    "   - Replace outdated information\n"
    "   - Consolidate similar points\n"
    "4. **Maintain Quality**:\n"
    "   - Bullet points for lists\n"
    "   - Code blocks for technical snippets\n"
    "   - Tables for structured data\n"
    "   - Specific and concrete (avoid vagueness)\n"
    "   - Professional tone\n"
    "5. **Preserve Critical Info**: Never remove important details\n\n"
    "RESPONSE FORMAT:\n"
    "[Your conversational response with questions]\n\n"
    "---\n\n"
    "[The complete updated markdown document]";

Message message(MessageRole role, QString content) {
    Message m;
    // The text is copied into the id first, because content is moved from two lines further down.
    m.id = content;
    m.role = role;
    m.content = std::move(content);
    return m;
}

// finished is a count, so a signal sent twice would show; a null error means that the stream did
// not fail.
struct Recording {
    QList<QString> documents;
    int finished = 0;
    std::exception_ptr error;
};

class DocumentMerge : public ::testing::Test {
protected:
    // Runs one merge to its end.
    Recording merge(const QList<Message>& history, const QString& input, const QString& document) {
        Recording recording;
        // The updater is a temporary that is gone after this statement, so the stream has to carry
        // what it needs by itself. Keeping the stream in a member holds it alive while the events
        // are processed.
        stream = ContextDocumentUpdater(client).executeStream(history, input, ContextDocument{document});
        QObject::connect(stream.get(), &ContextDocumentStream::documentUpdated,
                         [&](const ContextDocument& value) { recording.documents.append(value.content); });
        QObject::connect(stream.get(), &ContextDocumentStream::finished, [&] { ++recording.finished; });
        QObject::connect(stream.get(), &ContextDocumentStream::failed,
                         [&](const std::exception_ptr& error) { recording.error = error; });
        // Comes after the connections, so that signals sent during listen itself are not lost.
        stream->listen();
        // Either ending stops the wait; without the error check a failed merge would be waited for
        // in vain.
        EXPECT_TRUE(processEventsUntil([&] { return recording.finished > 0 || recording.error; }));
        return recording;
    }

    std::shared_ptr<ScriptedModelProvider> client = std::make_shared<ScriptedModelProvider>();
    std::unique_ptr<ContextDocumentStream> stream;
};

TEST_F(DocumentMerge, TheFirstMergeAsksQuestionsAndSuggestsATitle) {
    client->scriptAnswer({"ok"});
    merge({}, "A todo app", "");
    ASSERT_EQ(client->requests.size(), 1);
    EXPECT_EQ(client->requests[0].prompt,
              kHead + "(Empty - this is the first entry)" + "\n\nUSER INPUT:\nA todo app\n\nYOUR ROLE:\n" + kFirstRole +
                  kGuide + "- Start with a descriptive title (e.g., \"# Qt Quick Todo App\", \"# REST API Design\")" +
                  kTail);
}

TEST_F(DocumentMerge, LaterMergesExtendTheDocumentEvenWhenItIsOnlyWhiteSpace) {
    // Three spaces are not the empty document: they go into the prompt unchanged and pick the
    // follow-up role.
    for (const QString document : {QString("# Plan\n- one"), QString("   ")}) {
        client->scriptAnswer({"ok"});
        merge({}, "Add two", document);
        EXPECT_EQ(client->requests.last().prompt,
                  kHead + document + "\n\nUSER INPUT:\nAdd two\n\nYOUR ROLE:\n" + kFollowRole + kGuide +
                      "- Update title if the topic is now clearer" + kTail);
    }
}

TEST_F(DocumentMerge, EachChunkYieldsTheWholeAnswerSoFar) {
    client->scriptAnswer({"Noted.", "", "\n---\n", "# Doc"});
    const Recording recording = merge({}, "x", "");
    // Four chunks give three documents, since the empty one adds nothing and is skipped. Despite
    // the signal's name the values hold the whole answer, with reply and separator still in them.
    EXPECT_EQ(recording.documents, (QList<QString>{"Noted.", "Noted.\n---\n", "Noted.\n---\n# Doc"}));
    EXPECT_EQ(recording.finished, 1);
}

TEST_F(DocumentMerge, MessagesWithoutTextAreNotSent) {
    client->scriptAnswer({"ok"});
    merge({message(MessageRole::assistant, "Welcome"), message(MessageRole::user, "x"),
           message(MessageRole::assistant, "")},
          "x", "");
    ASSERT_EQ(client->requests.size(), 1);
    EXPECT_EQ(client->requests[0].history.size(), 2) << "the empty reply placeholder stays out";
}

TEST_F(DocumentMerge, ABlankInputFailsWithoutAskingTheModel) {
    // The input is blank once white space is set aside. The error arrives through the failed
    // signal, not as an exception from executeStream, so one handler covers it and model failures
    // alike.
    const Recording recording = merge({}, "  \n", "");
    EXPECT_EQ(asyncErrorText(recording.error), "Invalid argument(s): Conversation text cannot be empty");
    EXPECT_TRUE(client->requests.isEmpty());
}

TEST_F(DocumentMerge, AModelFailureEndsTheStream) {
    client->scriptFailure(std::make_exception_ptr(std::runtime_error("boom")), {"part"});
    const Recording recording = merge({}, "x", "");
    // Text that came before the failure is still delivered, so a receiver must decide by the
    // ending whether to keep it.
    EXPECT_EQ(recording.documents, QList<QString>{"part"});
    EXPECT_EQ(asyncErrorText(recording.error), "boom");
}

TEST_F(DocumentMerge, StoppingStopsTheModelsAnswer) {
    stream = ContextDocumentUpdater(client).executeStream({}, "x", ContextDocument{});
    stream->listen();
    // No events are processed in this test, so listen must send the request, and cancel close it,
    // before they return.
    ASSERT_EQ(client->requests.size(), 1);
    stream->cancel();
    EXPECT_TRUE(client->isClosed(0));
}

}  // namespace
