/*
 * Turns QML maps into conversation rows and keeps shown_ as the copy from which the model is
 * refilled after each change.
 */
#include "fake_conversations.hpp"

#include <QVariantMap>

FakeConversations::FakeConversations(CallLog& log, QObject* parent) : QObject(parent), log_(log) {}

void FakeConversations::show(const QVariantList& conversations) {
    shown_.clear();
    for (const QVariant& entry : conversations) {
        const QVariantMap fields = entry.toMap();
        Conversation conversation;
        conversation.id = fields.value(QStringLiteral("id")).toString();
        conversation.title = fields.value(QStringLiteral("title")).toString();
        shown_.append(conversation);
    }
    model_.show(shown_);
}

// An id that matches no row removes nothing, yet is still announced as deleted. The signal comes
// after the model is refilled, so listeners already see the list without the row.
void FakeConversations::deleteConversation(const QString& conversationId) {
    log_.record(QStringLiteral("deleteConversation"), {conversationId});
    if (!deleteFailure_.isEmpty()) {
        emit deleteFailed(deleteFailure_);
        return;
    }
    shown_.removeIf([&](const Conversation& conversation) { return conversation.id == conversationId; });
    model_.show(shown_);
    emit conversationDeleted(conversationId);
}
