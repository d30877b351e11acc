/*
 * Feeds the rows in two ways: a full rebuild, or an update of the streaming row alone when only
 * the answer has grown. show always stores the newest progress, and the single-shot timer later
 * draws whatever is stored by then.
 */
#include "features/chat/presentation/chat_messages_model.hpp"

namespace {

constexpr int frameMs = 16;

}  // namespace

ChatMessagesModel::ChatMessagesModel(QObject* parent) : KeyedListModel(parent) {
    frame_.setSingleShot(true);
    frame_.setInterval(frameMs);
    connect(&frame_, &QTimer::timeout, this, &ChatMessagesModel::showStreamingText);
}

void ChatMessagesModel::show(const QList<Message>& messages, const ChatProgress& progress) {
    const bool onlyMoreAnswer = progress.kind == ChatProgress::Kind::streaming &&
                                progress_.kind == ChatProgress::Kind::streaming && messages == messages_;
    // Stored before the early return, so the pending tick shows the newest text rather than that
    // of the chunk that started it.
    progress_ = progress;
    if (onlyMoreAnswer) {
        // Restarting a running timer would push its timeout back with each chunk, and a fast
        // answer would not appear until it paused.
        if (!frame_.isActive()) {
            frame_.start();
        }
        return;
    }
    // A tick left pending could update the streaming row after the rebuild has dropped it.
    frame_.stop();
    messages_ = messages;
    rows_.set(chatListRows(messages_, progress_));
}

void ChatMessagesModel::showStreamingText() {
    rows_.update(streamingRow(progress_.text.view()));
}
