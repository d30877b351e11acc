#pragma once
// The message list's model: the open conversation's messages and the
// typing indicator or streaming bubble, keyed by id (see chat_list_rows.hpp).
// A new message is one inserted row; a chunk of the answer changes only the
// streaming row, and chunks arriving faster than frames are shown once per
// frame.

#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "core/presentation/keyed_list_model.hpp"
#include "features/chat/presentation/chat_list_rows.hpp"
#include "features/models/domain/message.hpp"
#include "features/chat/presentation/chat_progress.hpp"

class ChatMessagesModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the chat session")

public:
    explicit ChatMessagesModel(QObject* parent = nullptr);

    void show(const QList<Message>& messages, const ChatProgress& progress);

private:
    void showStreamingText();

    QList<Message> messages_;
    ChatProgress progress_;
    QTimer frame_;
    KeyedRows<ChatListRow> rows_{*this};
};
