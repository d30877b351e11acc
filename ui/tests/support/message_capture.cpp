#include "message_capture.hpp"

namespace {

QStringList& captured() {
    static QStringList lines;
    return lines;
}

void capture(QtMsgType, const QMessageLogContext&, const QString& message) { captured().append(message); }

}  // namespace

MessageCapture::MessageCapture() : previous_(qInstallMessageHandler(&capture)) { captured().clear(); }

MessageCapture::~MessageCapture() { qInstallMessageHandler(previous_); }

const QStringList& MessageCapture::lines() const { return captured(); }

bool MessageCapture::anyContains(const QString& text) const {
    for (const QString& line : captured()) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}
