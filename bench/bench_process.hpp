#pragma once
// What the UI benches share about their own process: the screens drawn
// offscreen unless a platform is named, only warnings and errors printed
// (cut to a line's worth, so that a huge document in one does not flood the
// figures), and the peak memory read from the kernel.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdio>

// Before the application object is made.
inline void drawOffscreenUnlessTold() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

inline void printOnlyWarnings() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text.left(200)));
        }
    });
}

// The process's peak resident memory so far, in MB; -1 when unknown.
inline long peakResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
        }
    }
    return -1;
}
