#pragma once
// Collects every Qt log line printed while it lives.

#include <QStringList>
#include <QtGlobal>

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& lines() const;
    bool anyContains(const QString& text) const;

private:
    QtMessageHandler previous_;
};
