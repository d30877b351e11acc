#pragma once
// Reading a hosted service's answer: server-sent events whose "data: " lines
// carry JSON payloads.

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "features/models/data/response_stream.hpp"

// What a payload says about why the service stopped.
struct ServiceStop {
    // It stopped at the length limit.
    bool cutAtLimit = false;
    // It refused the prompt or the answer: the text the stream fails with.
    std::optional<QString> blocked;
};

struct EventFormat {
    // "Claude API error: " and the like: the start of every error message.
    QString errorPrefix;
    // Whether a "[DONE]" payload ends the stream.
    bool endsOnDone = false;
    // The text a payload carries (empty or absent: nothing to emit).
    std::function<QString(const QJsonObject& payload)> textOf;
    // Whether a payload reports a failure of the answer in progress.
    std::function<bool(const QJsonObject& payload)> isError;
    // Why the service stopped, when the payload says it did for another
    // reason than having finished.
    std::function<ServiceStop(const QJsonObject& payload)> stopOf;
};

// "<service> blocked the <what> (reason: <reason>). ..." for a refused prompt
// or answer; what is "prompt" or "answer".
QString blockedText(const QString& service, const QString& what, const QString& reason);

// A non-200 answer of a hosted service: "<prefix><status> - <body>", the
// body shortened (see error_text.hpp).
std::exception_ptr hostedStatusError(const QString& errorPrefix, int status, const ErrorBody& body);

// The meaning of one body line. Lines that are not "data: " lines and
// payloads that are not JSON objects are skipped; an error payload fails the
// stream with "<prefix>200 - <payload>" (the payload shortened) and a blocked
// prompt or answer with its blocked text, so a broken answer never passes for
// a complete one.
LineOutcome readEventLine(const EventFormat& format, const QString& line);

BodyReader eventReader(EventFormat format);
