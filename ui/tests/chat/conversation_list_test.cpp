// The conversation list follows the store: what any writer changes in the
// conversations collection shows without anyone reloading the list, and the
// list read again keeps its rows meanwhile.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "qt_gtest_printers.hpp"

#include "app/wiring/app_objects.hpp"
#include "core/store/store_error.hpp"
#include "event_wait.hpp"
#include "features/chat/conversations.hpp"
#include "store_on_temp_root.hpp"
#include "wait_for_task.hpp"

namespace {

// The store's repository, counting the reads of the whole list.
class CountingRepository : public ConversationRepository {
public:
    explicit CountingRepository(std::shared_ptr<ConversationRepository> stored) : stored_(std::move(stored)) {}

    int listReads = 0;

    QCoro::Task<Conversation> createConversation(QString title) override { return stored_->createConversation(title); }
    QCoro::Task<std::optional<Conversation>> getConversationById(QString id) override {
        return stored_->getConversationById(id);
    }
    QCoro::Task<QList<Conversation>> getAllConversations() override {
        ++listReads;
        return stored_->getAllConversations();
    }
    QCoro::Task<> updateConversation(Conversation conversation) override {
        return stored_->updateConversation(conversation);
    }
    QCoro::Task<> addMessage(QString id, Message message) override { return stored_->addMessage(id, message); }
    QCoro::Task<QList<Message>> getMessages(QString id) override { return stored_->getMessages(id); }
    QCoro::Task<std::optional<ConversationWithMessages>> getConversationWithMessages(QString id) override {
        return stored_->getConversationWithMessages(id);
    }
    QCoro::Task<> deleteConversation(QString id) override { return stored_->deleteConversation(id); }

private:
    std::shared_ptr<ConversationRepository> stored_;
};

// Messages whose deletion the file system refuses, as in a read-only data folder.
class ReadOnlyMessages : public MessageRepository {
public:
    QCoro::Task<> deleteAllMessages(QString conversationId) override {
        throw StoreError("Cannot delete document /data/messages/" + conversationId.toStdString() +
                         "_m1: Permission denied");
        co_return;
    }
    QCoro::Task<QList<Message>> getRecentMessagesFromOtherProjects(int, QString, int) override { co_return {}; }
};

class ConversationList : public ::testing::Test {
protected:
    ConversationList() {
        repository = std::make_shared<CountingRepository>(objects.conversationRepository());
        conversations = std::make_unique<Conversations>(repository, objects.messageRepository(),
                                                        objects.store()->store());
        EXPECT_TRUE(processEventsUntil([&] { return !conversations->loading(); }));
    }

    // "id: title" of each row, top first.
    QStringList listed() const {
        const ConversationListModel& model = *conversations->model();
        using Role = ConversationRow::Role;
        QStringList rows;
        for (int row = 0; row < model.count(); ++row) {
            rows << model.data(model.index(row), static_cast<int>(Role::conversationId)).toString() + ": " +
                        model.data(model.index(row), static_cast<int>(Role::title)).toString();
        }
        return rows;
    }

    TempStoreRoot root;
    AppObjects objects{{.store = storeOn(root)}};
    std::shared_ptr<CountingRepository> repository;
    std::unique_ptr<Conversations> conversations;
};

TEST_F(ConversationList, ShowsEveryChangeOfTheStoreAndNeverEmptiesMeanwhile) {
    ConversationListModel& model = *conversations->model();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy loadingChanges(conversations.get(), &Conversations::loadingChanged);
    const Conversation first = waitForTask(repository->createConversation("New Conversation"));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{first.id + ": New Conversation"}; }));
    QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);

    const Conversation second = waitForTask(repository->createConversation("New Conversation"));
    waitForTask(repository->updateConversation(first.copyWith(second.lastModifiedAt.addSecs(1), QStringLiteral("Launch Date"))));
    ASSERT_TRUE(processEventsUntil([&] {
        return listed() == QStringList{first.id + ": Launch Date", second.id + ": New Conversation"};
    })) << "a generated title shows at once";
    EXPECT_EQ(removals.count(), 0) << "a reload keeps the rows it had";

    waitForTask(repository->deleteConversation(first.id));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{second.id + ": New Conversation"}; }));

    EXPECT_EQ(resets.count(), 0) << "rows are replaced by id, never all at once";
    EXPECT_EQ(loadingChanges.count(), 0) << "only the first read shows as loading";
}

TEST_F(ConversationList, ChangesOfOneTurnAreReadOnce) {
    const int readsBefore = repository->listReads;
    // Each write is in place when the call returns; no event is handled in between.
    for (int i = 0; i < 5; ++i) {
        (void)(repository->updateConversation(
            Conversation{QString::number(i), "T", std::nullopt, std::nullopt, QDateTime::fromMSecsSinceEpoch(i),
                         QDateTime::fromMSecsSinceEpoch(i)}));
    }
    ASSERT_TRUE(processEventsUntil([&] { return listed().size() == 5; }));
    EXPECT_EQ(repository->listReads, readsBefore + 1);
    EXPECT_EQ(listed().first(), "4: T");
}

TEST_F(ConversationList, AFailedDeleteIsToldAndKeepsTheConversation) {
    const Conversation kept = waitForTask(repository->createConversation("Kept"));
    ASSERT_TRUE(processEventsUntil([&] { return listed() == QStringList{kept.id + ": Kept"}; }));
    Conversations readOnly(repository, std::make_shared<ReadOnlyMessages>(), objects.store()->store());
    ASSERT_TRUE(processEventsUntil([&] { return !readOnly.loading(); }));
    QSignalSpy failures(&readOnly, &Conversations::deleteFailed);
    QSignalSpy deletions(&readOnly, &Conversations::conversationDeleted);

    readOnly.deleteConversation(kept.id);

    ASSERT_TRUE(processEventsUntil([&] { return failures.count() == 1; }));
    EXPECT_EQ(failures.at(0).at(0).toString(),
              "Cannot delete document /data/messages/" + kept.id +
                  "_m1: Permission denied. The conversation is kept: check that the data folder can be written to, "
                  "then delete it again.");
    EXPECT_EQ(deletions.count(), 0);
    EXPECT_TRUE(waitForTask(repository->getConversationById(kept.id)).has_value());
    EXPECT_EQ(readOnly.model()->count(), 1);
}

}  // namespace
