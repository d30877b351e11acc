#include "features/chat/data/conversation_repository_impl.hpp"

#include <QDebug>
#include <QUuid>
#include <algorithm>

#include "core/store/damaged_documents.hpp"
#include "core/store/json_fields.hpp"
#include "core/utils/off_thread.hpp"
#include "core/utils/shown_name.hpp"
#include "features/chat/data/chat_documents.hpp"
#include "features/chat/data/message_documents.hpp"

using namespace chat_documents;

namespace {

// The stored conversations, newest lastModifiedAt first, their titles cut to
// what the list can show. Nothing writes a listed conversation back.
QList<Conversation> newestFirst(const QHash<QString, std::shared_ptr<const StoredDocument>>& documents) {
    QList<Conversation> result;
    result.reserve(documents.size());
    for (const auto& stored : documents) {
        if (auto conversation = readConversation(*stored)) {
            conversation->title = shownName(conversation->title);
            result.append(std::move(*conversation));
        }
    }
    std::sort(result.begin(), result.end(),
              [](const Conversation& a, const Conversation& b) { return a.lastModifiedAt > b.lastModifiedAt; });
    return result;
}

// The messages among the documents that belong to the conversation, oldest
// first.
QList<Message> oldestFirst(const QList<StoredDocument>& documents, const QString& conversationId) {
    QList<Message> result;
    const QString documentSuffix = conversationId + QLatin1Char('_');
    for (const StoredDocument& document : documents) {
        const auto owner = json_fields::member(document.object, "conversationId");
        const auto id = json_fields::member(document.object, "id");
        const bool ownerIsText = owner != nullptr && owner->is_string();
        const QString ownerText = ownerIsText ? fromStd(owner->get<std::string>()) : QStringLiteral("null");
        const bool ownedByConversation = ownerIsText && ownerText == conversationId;
        const bool namedForConversation =
            id != nullptr && id->is_string() && document.key.endsWith(documentSuffix + fromStd(id->get<std::string>()));
        if (!ownedByConversation && !namedForConversation) {
            continue;
        }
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

QCoro::Task<Conversation> ConversationRepositoryImpl::createConversation(QString title) {
    const QDateTime now = QDateTime::currentDateTime();
    Conversation conversation{newId_(), std::move(title), std::nullopt, std::nullopt, now, now};
    store().set(conversations, conversation.id, conversationToJson(conversation));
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

QCoro::Task<> ConversationRepositoryImpl::updateConversation(Conversation conversation) {
    store().set(conversations, conversation.id, conversationToJson(conversation));
    co_return;
}

QCoro::Task<> ConversationRepositoryImpl::addMessage(QString conversationId, Message message) {
    // Taken at once, so that the messages of a conversation are stored in
    // the order they were added, whichever is ready first.
    TurnsByKey::Turn turn = messageWrites_.take(conversationId);
    co_await conversationIndex_->ready();
    const bool listed = conversationIndex_->entries().byId.contains(conversationId);
    // A long answer takes a while to turn into JSON, write and flush: that
    // runs off the UI thread, which is left the rename and the observers.
    auto preparing = offThread([store = store_, conversationId, message = std::move(message)] {
        return store->store().prepare(messages, messageDocumentId(conversationId, message.id),
                                      messageToJson(message, conversationId));
    });
    PreparedWrite prepared = co_await std::move(preparing);
    co_await turn;
    // Checked and put in place without yielding in between: a conversation
    // deleted meanwhile (it or all data) gets nothing back, and the prepared
    // write takes its temporary file with it.
    if (listed && !conversationIndex_->entries().byId.contains(conversationId)) {
        qWarning().noquote() << "⚠️ Not storing a message of the conversation deleted meanwhile " + conversationId;
        co_return;
    }
    store().commit(std::move(prepared));
    // Read and written back without yielding in between, so that a title
    // stored meanwhile is never replaced by the one read before it.
    const auto stored = conversationIndex_->entries().byId.value(conversationId);
    if (!stored) {
        co_return;
    }
    if (const auto conversation = decodeOrSkip(*stored, conversationFromJson)) {
        store().set(conversations, conversationId, conversationToJson(conversation->copyWith(QDateTime::currentDateTime())));
    }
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
    store().remove(conversations, conversationId);
    co_await message_documents::deleteMessagesOf(store(), *index_, conversationId);
}
