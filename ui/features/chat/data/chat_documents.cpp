/*
 * Converts conversations and messages to and from their stored JSON. Writing is plain field by
 * field; reading is strict and throws at the first field that breaks a rule. The read functions at
 * the end wrap that for whole collections, where one bad document is skipped instead of failing
 * the list, and also compare the document's name with the ids inside it. A key changed on the
 * writing side must change on the reading side too.
 */
#include "features/chat/data/chat_documents.hpp"

#include "core/store/damaged_documents.hpp"
#include "core/store/json_fields.hpp"

using namespace json_fields;

namespace chat_documents {
namespace {

// The range of instants a date-time can hold: 100,000,000 days either side.
constexpr qint64 maxMilliseconds = 8'640'000'000'000'000;

QDateTime dateTimeFromJson(const Json& document, const char* key) {
    const qint64 milliseconds = requiredInteger(document, key);
    // Checked before the conversion, both ends included: 100,000,000 days of 86,400,000 ms give
    // the limit of 8,640,000,000,000,000.
    if (milliseconds > maxMilliseconds || milliseconds < -maxMilliseconds) {
        fail(key, "a time within the date-time range");
    }
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

}  // namespace

// Conversation "c1" and message "m1" give "c1_m1". Stored documents are found and checked by this
// form, so changing it would make those already stored fail the name check.
QString messageDocumentId(const QString& conversationId, const QString& messageId) {
    return conversationId + QLatin1Char('_') + messageId;
}

Json conversationToJson(const Conversation& conversation) {
    Json document = Json::object();
    document["id"] = toStd(conversation.id);
    document["title"] = toStd(conversation.title);
    document["preferredProvider"] = nullable(conversation.preferredService);
    document["preferredModel"] = nullable(conversation.preferredModel);
    document["createdAt"] = conversation.createdAt.toMSecsSinceEpoch();
    document["lastModifiedAt"] = conversation.lastModifiedAt.toMSecsSinceEpoch();
    return document;
}

// The conversation id comes from the parameter; the message's own conversationId is not looked at,
// so a message without one is still stored with its owner.
Json messageToJson(const Message& message, const QString& conversationId) {
    Json document = Json::object();
    document["id"] = toStd(message.id);
    document["conversationId"] = toStd(conversationId);
    document["content"] = toStd(message.content);
    document["role"] = toStd(name(message.role));
    document["timestamp"] = message.timestamp.toMSecsSinceEpoch();
    document["modelProvider"] =
        message.modelService ? Json(toStd(serviceId(*message.modelService))) : Json(nullptr);
    document["modelName"] = nullable(message.modelName);
    document["tokenCount"] = nullable(message.tokenCount);
    return document;
}

Conversation conversationFromJson(const Json& document) {
    Conversation conversation;
    conversation.id = requiredText(document, "id");
    conversation.title = requiredText(document, "title");
    conversation.preferredService = optionalText(document, "preferredProvider");
    conversation.preferredModel = optionalText(document, "preferredModel");
    conversation.createdAt = dateTimeFromJson(document, "createdAt");
    conversation.lastModifiedAt = dateTimeFromJson(document, "lastModifiedAt");
    return conversation;
}

Message messageFromJson(const Json& document) {
    Message message;
    const QString roleName = requiredText(document, "role");
    // An unknown role throws, as there is no neutral role to fall back on.
    const auto role = messageRoleNamed(roleName);
    if (!role) {
        throw DocumentDecodeError("Unknown message role \"" + roleName.toStdString() + "\"");
    }
    message.role = *role;
    message.id = requiredText(document, "id");
    message.content = requiredText(document, "content");
    message.timestamp = dateTimeFromJson(document, "timestamp");
    message.conversationId = optionalText(document, "conversationId");
    // A missing service is accepted and left empty, but a name that is present must be a known
    // one. A conversation's preferredProvider, by contrast, is kept as plain text and never
    // checked against the known services.
    if (const auto serviceName = optionalText(document, "modelProvider")) {
        message.modelService = serviceNamed(*serviceName);
        if (!message.modelService) {
            throw DocumentDecodeError("Unknown model provider \"" + serviceName->toStdString() + "\"");
        }
    }
    message.modelName = optionalText(document, "modelName");
    message.tokenCount = optionalInteger(document, "tokenCount");
    return message;
}

std::optional<Conversation> readConversation(const StoredDocument& document) {
    auto conversation = decodeOrSkip(document, conversationFromJson);
    // The decoding result is tested first, since the name check needs the id it yields.
    if (!conversation || !storedUnderItsOwnName(document, conversation->id, "conversation")) {
        return std::nullopt;
    }
    return conversation;
}

std::optional<Message> readMessage(const StoredDocument& document) {
    auto message = decodeOrSkip(document, messageFromJson);
    // Covers two cases: an undecodable message returns as none, and one without a conversation id
    // returns as read.
    if (!message || !message->conversationId) {
        return message;
    }
    // A file named "c2_m1" whose fields say "c1" and "m1" should be named "c1_m1", so it is
    // skipped and the message does not appear twice.
    if (!storedUnderItsOwnName(document, messageDocumentId(*message->conversationId, message->id), "message")) {
        return std::nullopt;
    }
    return message;
}

}  // namespace chat_documents
