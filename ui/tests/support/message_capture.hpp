#pragma once
// Collects every Qt log line printed while it lives, from any thread: the
// store and the native core log from their workers too.

#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const;
    bool anyContains(const QString& text) const;

private:
    QtMessageHandler previous_ = nullptr;
};
