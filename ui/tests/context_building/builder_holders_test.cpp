// The context builder page's view of the application's holders: a turn
// streams the chat model's whole answer so far, and the builder's messages
// and document state are the shared ones.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "event_wait.hpp"
#include "app/providers/chat_holders.hpp"
#include "features/context_building/presentation/chat_road_context_builder.hpp"
#include "features/context_building/presentation/providers/context_manager_notifier.hpp"
#include "app/providers/model_holders.hpp"
#include "scripted_model_provider.hpp"

namespace {

// Runs the page's builder over a container whose model client is replaced by a scripted one. A
// turn made by streamTurn does its work after start() and reports through signals while events
// run, so handlers are connected before the start. Messages and document state are changed through
// the builder and read back from the container's own holders, which shows that both use the same
// ones.
struct BuilderHolders : ::testing::Test {
    BuilderHolders() {
        container.overrideWith(modelClientHolder, [this](Ref&) { return model; });
    }

    std::shared_ptr<ScriptedModelProvider> model = std::make_shared<ScriptedModelProvider>();
    ProviderContainer container;
    ChatRoadContextBuilder builder{container};
};

}  // namespace

TEST_F(BuilderHolders, ATurnStreamsTheWholeAnswerSoFarAndLeavesOutTheEmptyPlaceholder) {
    // Each piece is added to what came before, so the three updates carry 4, 9 and 14 characters,
    // and a view can replace its text instead of appending.
    model->scriptAnswer({"Sure", "\n---\n", "# Doc"});
    const QList<Message> history{Message{"w", "Welcome", MessageRole::assistant},
                                 Message{"u", "Add goals", MessageRole::user},
                                 Message{"p", "", MessageRole::assistant}};
    std::unique_ptr<BuilderAnswerStream> stream = builder.streamTurn(history, "Add goals", ContextDocument{});
    QStringList answers;
    bool finished = false;
    QObject::connect(stream.get(), &BuilderAnswerStream::answerUpdated,
                     [&](const QString& answer) { answers.append(answer); });
    QObject::connect(stream.get(), &BuilderAnswerStream::finished, [&] { finished = true; });
    stream->start();
    ASSERT_TRUE(processEventsUntil([&] { return finished; }));
    EXPECT_EQ(answers, QStringList({"Sure", "Sure\n---\n", "Sure\n---\n# Doc"}));
    ASSERT_EQ(model->requests.size(), 1);
    // Of the three messages the empty one is left out; the model sees the welcome and the user's
    // text.
    EXPECT_EQ(model->requests[0].history.size(), 2);
}

TEST_F(BuilderHolders, AFailedAnswerGivesItsText) {
    // The model's exception must reach the page as a signal, not escape from the event loop.
    model->scriptFailure(std::make_exception_ptr(std::runtime_error("Claude API error: 401 - bad key")));
    std::unique_ptr<BuilderAnswerStream> stream = builder.streamTurn({}, "Add goals", ContextDocument{});
    std::optional<QString> failure;
    QObject::connect(stream.get(), &BuilderAnswerStream::failed, [&](const QString& text) { failure = text; });
    stream->start();
    ASSERT_TRUE(processEventsUntil([&] { return failure.has_value(); }));
    EXPECT_TRUE(failure->contains("Claude API error: 401 - bad key")) << failure->toStdString();
}

TEST_F(BuilderHolders, MessagesAndDocumentAreTheSharedHoldersAndAnnounceChanges) {
    int changes = 0;
    // Counts announcements from both holders, as the page listens to the builder alone.
    QObject::connect(&builder, &StateNotifierBase::stateChanged, [&] { ++changes; });
    // Added empty and filled by id afterwards, the way a streamed reply grows.
    builder.addMessage(Message{"m1", "", MessageRole::assistant});
    builder.updateMessage("m1", "Reply");
    builder.setProcessing(true, QStringLiteral("Updating document..."));
    builder.updateDocument(ContextDocument{"# Doc"});
    EXPECT_EQ(container.read(contextBuilderMessagesProvider)->state().first().content, "Reply");
    const ContextManagerState& state = container.read(contextManagerProvider)->state();
    EXPECT_EQ(state.contextDocument.content, "# Doc");
    EXPECT_TRUE(state.isProcessing);
    EXPECT_EQ(state.currentOperation, QStringLiteral("Updating document..."));
    // Four calls, one announcement each.
    EXPECT_EQ(changes, 4);
}
