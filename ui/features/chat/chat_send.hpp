#pragma once
// One question as the user sent it, and how its send goes: the conversation
// made for it, each message it produced (in its own conversation) and each
// state it entered, the last of them idle or error. Its owner keeps it
// while it runs and hears it through these signals alone.

#include <QObject>
#include <QString>
#include <QList>
#include <optional>

#include "features/chat/domain/chat_state.hpp"
#include "features/chat/domain/conversation.hpp"
#include "features/chat/domain/send_context.hpp"
#include "features/models/data/stream_handle.hpp"
#include "features/models/domain/message.hpp"
#include "features/models/domain/service_selection.hpp"
#include "core/store/deletion_mark.hpp"
#include "core/utils/growing_text.hpp"

class ModelProvider;

// Everything a send uses of the moment the user pressed Enter: nothing of
// it is read again from the screen's state while it runs.
struct ChatSendRequest {
    QString question;  // trimmed, not blank
    // The conversation's messages before the question, oldest first.
    QList<Message> history;
    // None: a "New Conversation" is made for it.
    QString conversationId;
    // A retry: the question as it was shown and stored, stored again under
    // its id rather than added anew.
    std::optional<Message> asked;
    SendContext context;
    // The service and model that answer; the key is read again when it has
    // changed since.
    TakenSelection model;
};

class ChatSend : public QObject {
    Q_OBJECT

public:
    explicit ChatSend(ChatSendRequest request) : request_(std::move(request)) {}

    const ChatSendRequest& request() const { return request_; }
    // Its conversation, once it has one.
    const QString& conversationId() const { return request_.conversationId; }
    // When it began: nothing is stored for it once its conversation (or all
    // data) was deleted after.
    DeletionMark since() const { return since_; }

signals:
    void conversationMade(const Conversation& conversation);
    void messageProduced(const Message& message);
    void stateEntered(const ChatState& state);

private:
    friend class ChatSendPipeline;

    ChatSendRequest request_;
    DeletionMark since_;
    // Stopped by its owner: it reports no state any more.
    bool stopped_ = false;
    // Its conversation is gone: nothing more is stored.
    bool dropped_ = false;
    std::shared_ptr<ModelProvider> client_;
    StreamHandle stream_;
    // Shared with the streaming states: a chunk adds itself, not a copy of
    // the whole answer.
    GrowingText buffer_;
};
