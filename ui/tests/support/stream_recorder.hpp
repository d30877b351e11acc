#pragma once
// Listens to a model client's answer stream and records what it reports.

#include <QString>
#include <QStringList>
#include <exception>

#include "features/models/data/response_stream.hpp"

class StreamRecorder {
public:
    // Connects to stream and calls listen().
    explicit StreamRecorder(ResponseStream& stream);

    // Runs the event loop until the stream has ended; true when it did.
    bool waitForEnd();

    QStringList chunks;
    int finishedCount = 0;
    int failedCount = 0;
    std::exception_ptr error;

    QString text() const { return chunks.join(QString()); }
    // The failure's text form ("Exception: ...", a ProviderException's details, ...).
    QString errorText() const;
    bool ended() const { return finishedCount + failedCount > 0; }
};
