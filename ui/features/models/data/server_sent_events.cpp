/*
 * Turns the lines of a hosted service's event stream into outcomes for ResponseStream, and its
 * error statuses into exceptions. eventReader binds one EventFormat to both jobs; the format's
 * callbacks supply what differs between services, while the order of the checks is fixed in
 * readEventLine.
 */
#include "features/models/data/server_sent_events.hpp"

#include <QJsonDocument>

#include "core/errors/error_text.hpp"
#include "core/errors/plain_exception.hpp"

QString hostedStatusText(const QString& service, const QString& errorPrefix, int status, const ErrorBody& body) {
    // The body of a rejected key is the service's JSON, which tells the user
    // nothing they can act on.
    const bool keyRejected = status == 401 || status == 403;
    // With the prefix "Claude API error: " and status 500 the text starts "Claude API error: 500 -
    // " and goes on with errorBodyText; 401 and 403 put the advice there instead.
    return errorPrefix + QString::number(status) + QStringLiteral(" - ") +
           (keyRejected ? keyRejectedText(service) : errorBodyText(body));
}

std::exception_ptr hostedStatusError(const QString& service, const QString& errorPrefix, int status,
                                     const ErrorBody& body) {
    return std::make_exception_ptr(PlainException(hostedStatusText(service, errorPrefix, status, body)));
}

QString keyRejectedText(const QString& service) {
    return QStringLiteral("%1 rejected the API key. Open Settings and check or replace the %1 API key.").arg(service);
}

QString blockedText(const QString& service, const QString& what, const QString& reason) {
    return QStringLiteral("%1 blocked the %2 (reason: %3). Rephrase your message and send it again.")
        .arg(service, what, reason);
}

LineOutcome readEventLine(const EventFormat& format, const QString& line) {
    static const QString dataPrefix = QStringLiteral("data: ");
    if (!line.startsWith(dataPrefix) || line.trimmed().isEmpty()) {
        return LineOutcome::skip();
    }
    const QStringView payload = QStringView(line).sliced(dataPrefix.size());
    // This comes before the JSON parse because [DONE] is not valid JSON: it would be skipped
    // below, and the closing signal lost.
    if (format.endsOnDone && payload == QLatin1String("[DONE]")) {
        return LineOutcome::end();
    }
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8());
    if (!document.isObject()) {
        return LineOutcome::skip();
    }
    const QJsonObject object = document.object();
    if (format.isError(object)) {
        throw PlainException(format.errorPrefix + QStringLiteral("200 - ") + errorExcerpt(payload));
    }
    const ServiceStop stop = format.stopOf(object);
    if (stop.failure) {
        throw PlainException(*stop.failure);
    }
    if (stop.ends) {
        return LineOutcome::end().cut(stop.cutAtLimit);
    }
    QString text = format.textOf(object);
    // The flags are set on a skip too, so a payload without text can still report the length limit
    // or the closing signal.
    return (text.isEmpty() ? LineOutcome::skip() : LineOutcome::chunk(std::move(text)))
        .cut(stop.cutAtLimit)
        .closing(stop.closes);
}

BodyReader eventReader(EventFormat format) {
    // Both callbacks share one immutable format, which lives as long as either of them, so the
    // reader can be copied and outlive this call.
    auto shared = std::make_shared<const EventFormat>(std::move(format));
    return BodyReader{
        shared->service,
        [shared](const QString& line) { return readEventLine(*shared, line); },
        [shared](int status, const ErrorBody& body) {
            return hostedStatusError(shared->service, shared->errorPrefix, status, body);
        },
    };
}
