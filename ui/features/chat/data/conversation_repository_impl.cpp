#include "features/chat/data/conversation_repository_impl.hpp"

#include <QDebug>
#include <QUuid>
#include <algorithm>

#include "core/errors/failure_text.hpp"
#include "core/store/damaged_documents.hpp"
#include "core/store/json_fields.hpp"
#include "core/store/remove_documents.hpp"
#include "core/utils/off_thread.hpp"
#include "core/utils/shown_name.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/message_documents.hpp"

using namespace chat_documents;

namespace {

// The stored conversations, newest lastModifiedAt first, their titles cut to
// what the list can show. Nothing writes a listed conversation back.
QList<Conversation> newestFirst(const QHash<QString, std::shared_ptr<const Json>>& documents) {
    QList<Conversation> result;
    result.reserve(documents.size());
    for (auto stored = documents.constBegin(); stored != documents.constEnd(); ++stored) {
        if (auto conversation = readConversation(StoredDocument{StoredDocument::keyOf(conversations, stored.key()), **stored})) {
            conversation->title = shownName(conversation->title);
            result.append(std::move(*conversation));
        }
    }
    std::sort(result.begin(), result.end(),
              [](const Conversation& a, const Conversation& b) { return a.lastModifiedAt > b.lastModifiedAt; });
    return result;
}

// The messages of the conversation's documents, oldest first.
QList<Message> oldestFirst(const QList<StoredDocument>& documents, const QString& conversationId) {
    QList<Message> result;
    for (const StoredDocument& document : documents) {
        const auto owner = json_fields::member(document.object, "conversationId");
        const QString ownerText =
            owner != nullptr && owner->is_string() ? fromStd(owner->get<std::string>()) : QStringLiteral("null");
        qInfo().noquote() << "✅ Found matching message: key=" + document.key + ", convId=" + ownerText;
        if (auto message = readMessage(document)) {
            result.append(std::move(*message));
        }
    }
    qInfo().noquote() << "📨 Filtered to " + QString::number(result.size()) + " messages for conversation " +
                             conversationId;
    std::stable_sort(result.begin(), result.end(),
                     [](const Message& a, const Message& b) { return a.timestamp < b.timestamp; });
    return result;
}

// Brings the conversation's lastModifiedAt up to now, after the writes of
// the conversation taken before it, so that a title stored meanwhile is
// kept. Its message is stored by now: whatever goes wrong here is told on
// the console and never reaches the message's caller, who would call the
// message lost; and the caller does not wait for it. Holds what it uses.
QCoro::Task<> touchConversation(std::shared_ptr<LocalStore> store, std::shared_ptr<ConversationIndex> index,
                                std::shared_ptr<TurnsByKey> writes, QString conversationId, DeletionMark since) {
    TurnsByKey::Turn turn = writes->take(conversationId);
    try {
        co_await turn;
        co_await index->ready();
        const std::shared_ptr<const Json> stored = index->entries().byId.value(conversationId);
        if (!stored) {
            co_return;
        }
        auto preparing = offThread([store, stored, conversationId, since] {
            const Conversation conversation = conversationFromJson(*stored);
            return store->store().prepare(conversations, conversationId,
                                          conversationToJson(conversation.copyWith(QDateTime::currentDateTime())),
                                          {.since = since, .mustExist = true});
        });
        PreparedWrite prepared = co_await std::move(preparing);
        store->store().commit(std::move(prepared));
    } catch (const DocumentDeletedMeanwhile&) {
    } catch (...) {
        qWarning().noquote() << "⚠️ The message is stored, but the time of its conversation " + conversationId +
                                    " could not be updated: " + asyncErrorText(std::current_exception());
    }
}

}  // namespace

ConversationRepositoryImpl::ConversationRepositoryImpl(std::shared_ptr<LocalStore> store,
                                                       std::shared_ptr<MessageIndex> messageIndex,
                                                       std::shared_ptr<ConversationIndex> conversationIndex,
                                                       IdGenerator newId)
    : store_(std::move(store)),
      index_(std::move(messageIndex)),
      conversationIndex_(std::move(conversationIndex)),
      newId_(newId ? std::move(newId) : [] {
          return QUuid::createUuid().toString(QUuid::WithoutBraces);
      }) {}

QCoro::Task<Conversation> ConversationRepositoryImpl::createConversation(QString title, DeletionMark since) {
    const QDateTime now = QDateTime::currentDateTime();
    Conversation conversation{newId_(), std::move(title), std::nullopt, std::nullopt, now, now};
    store().set(conversations, conversation.id, conversationToJson(conversation), {.since = since});
    co_return conversation;
}

QCoro::Task<std::optional<Conversation>> ConversationRepositoryImpl::getConversationById(QString conversationId) {
    auto reading =
        offThread([store = store_, conversationId] { return store->store().get(conversations, conversationId); });
    auto document = co_await std::move(reading);
    if (!document) {
        co_return std::nullopt;
    }
    const StoredDocument stored{StoredDocument::keyOf(conversations, conversationId), std::move(*document)};
    Conversation conversation = conversationFromJson(stored.object);
    // A copy of another conversation's file: writing it back would write that other file.
    if (!storedUnderItsOwnName(stored, conversation.id, "conversation")) {
        co_return std::nullopt;
    }
    co_return conversation;
}

QCoro::Task<QList<Conversation>> ConversationRepositoryImpl::getAllConversations() {
    co_await conversationIndex_->ready();
    // Decoded and sorted off the UI thread, from the documents the index holds.
    auto listing = offThread([documents = conversationIndex_->entries().byId] { return newestFirst(documents); });
    co_return co_await std::move(listing);
}

QCoro::Task<> ConversationRepositoryImpl::updateConversation(Conversation conversation, DeletionMark since) {
    TurnsByKey::Turn turn = conversationWrites_->take(conversation.id);
    // A title may be megabytes long: its document is made and written off
    // the UI thread, which is left the rename and the observers.
    auto preparing = offThread([store = store_, conversation = std::move(conversation), since] {
        return store->store().prepare(conversations, conversation.id, conversationToJson(conversation),
                                      {.since = since, .mustExist = true});
    });
    PreparedWrite prepared = co_await std::move(preparing);
    co_await turn;
    store().commit(std::move(prepared));
}

QCoro::Task<> ConversationRepositoryImpl::addMessage(QString conversationId, Message message, DeletionMark since) {
    // Taken at once, so that the messages of a conversation are stored in
    // the order they were added, whichever is ready first.
    TurnsByKey::Turn turn = messageWrites_.take(conversationId);
    // A long answer takes a while to turn into JSON, write and flush: that
    // runs off the UI thread, which is left the rename and the observers.
    auto preparing = offThread([store = store_, conversationId, message = std::move(message), since] {
        return store->store().prepare(messages, messageDocumentId(conversationId, message.id),
                                      messageToJson(message, conversationId),
                                      {.since = since, .owners = {{conversations, conversationId}}});
    });
    PreparedWrite prepared = co_await std::move(preparing);
    co_await turn;
    // A conversation deleted meanwhile (it or all data) gets nothing back:
    // the store refuses the write, whose temporary file goes with it.
    store().commit(std::move(prepared));
    touchConversation(store_, conversationIndex_, conversationWrites_, conversationId, since);
}

QCoro::Task<QList<Message>> ConversationRepositoryImpl::getMessages(QString conversationId) {
    qInfo().noquote() << "🔍 getMessages called for conversationId: " + conversationId;
    co_await index_->ready();
    if (index_->size() == 0) {
        qInfo().noquote() << "⚠️ No messages collection found";
        co_return QList<Message>();
    }
    qInfo().noquote() << "📊 Total message keys in DB: " + QString::number(index_->size());
    qInfo().noquote() << "🔑 Sample keys: " + index_->someKeys(5).join(QStringLiteral(", "));
    // The files are read afresh; the index only says which ones to read.
    auto reading = offThread([store = store_, ids = index_->documentsOf(conversationId), conversationId] {
        return oldestFirst(message_documents::read(store->store(), ids), conversationId);
    });
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<ConversationWithMessages>> ConversationRepositoryImpl::getConversationWithMessages(
    QString conversationId) {
    auto conversation = co_await getConversationById(conversationId);
    if (!conversation) {
        co_return std::nullopt;
    }
    auto conversationMessages = co_await getMessages(conversationId);
    co_return ConversationWithMessages{std::move(*conversation), std::move(conversationMessages)};
}

QCoro::Task<> ConversationRepositoryImpl::deleteConversation(QString conversationId) {
    // The conversation first: once it is gone no message is stored into it
    // any more, and a failure before leaves every message in place.
    auto removingIt = removeDocumentsOffThread(store_, conversations, QStringList(conversationId));
    co_await std::move(removingIt);
    try {
        auto removingItsMessages = message_documents::deleteMessagesOf(store_, index_, conversationId);
        co_await std::move(removingItsMessages);
    } catch (const StoreError& error) {
        throw MessagesLeftBehind(error.what());
    }
}
