/*
 * Qt takes a plain function pointer as its message handler, so the lines go to one static list
 * behind a static mutex, shared by all instances. Constructing a capture empties that list and
 * then installs the handler; destroying it puts the previous handler back.
 */
#include "message_capture.hpp"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& capturedLock() {
    static QMutex lock;
    return lock;
}

QStringList& captured() {
    static QStringList lines;
    return lines;
}

// Nothing is passed on to the previous handler, so captured messages do not reach the usual
// output.
void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    const QMutexLocker locker(&capturedLock());
    captured().append(message);
}

}  // namespace

MessageCapture::MessageCapture() {
    {
        const QMutexLocker locker(&capturedLock());
        captured().clear();
    }
    previous_ = qInstallMessageHandler(&capture);
}

MessageCapture::~MessageCapture() { qInstallMessageHandler(previous_); }

QStringList MessageCapture::lines() const {
    const QMutexLocker locker(&capturedLock());
    return captured();
}

bool MessageCapture::anyContains(const QString& text) const {
    const QStringList copy = lines();
    for (const QString& line : copy) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}
