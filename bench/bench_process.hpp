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

// A memory figure of the process from the kernel, in MB; -1 when unknown.
inline long statusMb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLong() / 1024;
        }
    }
    return -1;
}

// The peak resident memory so far, and the memory resident now.
inline long peakResidentMb() { return statusMb("VmHWM"); }
inline long residentMb() { return statusMb("VmRSS"); }
