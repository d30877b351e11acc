#pragma once
// Reading a hosted service's answer: server-sent events whose "data: " lines
// carry JSON payloads.

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

#include "features/models/data/response_stream.hpp"

// What a payload says about the end of the answer.
struct ServiceStop {
    // It carries the service's closing signal: the service says the answer
    // is over (finished, cut or refused).
    bool closes = false;
    // It is the last event of the answer: nothing after it is read.
    bool ends = false;
    // It stopped at the length limit.
    bool cutAtLimit = false;
    // It refused the prompt or the answer, or gave it up: the text the
    // stream fails with.
    std::optional<QString> failure;
};

struct EventFormat {
    // "Claude", "OpenAI" or "Gemini", as messages name the service.
    QString service;
    // "Claude API error: " and the like: the start of every error message.
    QString errorPrefix;
    // Whether a "[DONE]" payload ends the stream (and says the answer is over).
    bool endsOnDone = false;
    // The text a payload carries (empty or absent: nothing to emit).
    std::function<QString(const QJsonObject& payload)> textOf;
    // Whether a payload reports a failure of the answer in progress.
    std::function<bool(const QJsonObject& payload)> isError;
    // What the payload says about the end of the answer.
    std::function<ServiceStop(const QJsonObject& payload)> stopOf;
};

// "<service> blocked the <what> (reason: <reason>). ..." for a refused prompt
// or answer; what is "prompt" or "answer".
QString blockedText(const QString& service, const QString& what, const QString& reason);

// What a 401 or 403 of a hosted service means, and where to mend it.
QString keyRejectedText(const QString& service);

// A non-200 answer of a hosted service: "<prefix><status> - <body>", the
// body shortened (see error_text.hpp); for a rejected key, the advice of
// keyRejectedText in place of the body.
QString hostedStatusText(const QString& service, const QString& errorPrefix, int status, const ErrorBody& body);

// The failure of a streamed answer with that status: hostedStatusText.
std::exception_ptr hostedStatusError(const QString& service, const QString& errorPrefix, int status,
                                     const ErrorBody& body);

// The meaning of one body line. Lines that are not "data: " lines and
// payloads that are not JSON objects are skipped; an error payload fails the
// stream with "<prefix>200 - <payload>" (the payload shortened) and a blocked
// or abandoned prompt or answer with its text, so a broken answer never
// passes for a complete one.
LineOutcome readEventLine(const EventFormat& format, const QString& line);

BodyReader eventReader(EventFormat format);
