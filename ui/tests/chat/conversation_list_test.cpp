// The conversation list follows the store: what any writer changes in the
// conversations collection shows without anyone reloading the list, and the
// list read again keeps its rows meanwhile.

#include <gtest/gtest.h>

#include "qt_gtest_printers.hpp"

#include "event_wait.hpp"
#include "features/chat/presentation/providers/chat_providers.hpp"
#include "state_recorder.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

class ConversationList : public ::testing::Test {
protected:
    ConversationList() {
        useStoreRoot(container, root);
        repository = container.read(conversationRepositoryProvider);
        list = container.read(allConversationsProvider);
        EXPECT_TRUE(processEventsUntil([&] { return !list->state().isLoading(); }));
    }

    // "id: title" of each listed conversation, newest first.
    QStringList listed() const {
        QStringList rows;
        for (const Conversation& conversation : list->state().value.value_or(QList<Conversation>{})) {
            rows << conversation.id + ": " + conversation.title;
        }
        return rows;
    }

    TempStoreRoot root;
    ProviderContainer container;
    std::shared_ptr<ConversationRepository> repository;
    std::shared_ptr<ConversationsNotifier> list;
};

TEST_F(ConversationList, ShowsEveryChangeOfTheStoreAndNeverEmptiesMeanwhile) {
    StateRecorder recorder(*list);
    const Conversation first = waitForTask(repository->createConversation("New Conversation"));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{first.id + ": New Conversation"}; }));

    const Conversation second = waitForTask(repository->createConversation("New Conversation"));
    waitForTask(repository->updateConversation(first.copyWith(second.lastModifiedAt.addSecs(1), QStringLiteral("Launch Date"))));
    ASSERT_TRUE(processEventsUntil([&] {
        return listed() == QStringList{first.id + ": Launch Date", second.id + ": New Conversation"};
    })) << "a generated title shows at once";

    waitForTask(repository->deleteConversation(first.id));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{second.id + ": New Conversation"}; }));

    for (const auto& state : recorder.states()) {
        EXPECT_FALSE(state->isLoading()) << "a reload keeps the list it had";
    }
}

TEST_F(ConversationList, ChangesOfOneTurnAreReadOnce) {
    StateRecorder recorder(*list);
    // Each write is in place when the call returns; no event is handled in between.
    for (int i = 0; i < 5; ++i) {
        (void)(repository->updateConversation(
            Conversation{QString::number(i), "T", std::nullopt, std::nullopt, QDateTime::fromMSecsSinceEpoch(i),
                         QDateTime::fromMSecsSinceEpoch(i)}));
    }
    ASSERT_TRUE(processEventsUntil([&] { return listed().size() == 5; }));
    EXPECT_EQ(recorder.states().size(), 1u);
    EXPECT_EQ(listed().first(), "4: T");
}

}  // namespace
