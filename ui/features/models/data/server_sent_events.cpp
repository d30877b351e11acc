#include "features/models/data/server_sent_events.hpp"

#include <QJsonDocument>

#include "core/errors/error_text.hpp"
#include "core/errors/plain_exception.hpp"

std::exception_ptr hostedStatusError(const QString& errorPrefix, int status, const ErrorBody& body) {
    return std::make_exception_ptr(
        PlainException(errorPrefix + QString::number(status) + QStringLiteral(" - ") + errorBodyText(body)));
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
    if (stop.blocked) {
        throw PlainException(*stop.blocked);
    }
    QString text = format.textOf(object);
    return (text.isEmpty() ? LineOutcome::skip() : LineOutcome::chunk(std::move(text))).cut(stop.cutAtLimit);
}

BodyReader eventReader(EventFormat format) {
    auto shared = std::make_shared<const EventFormat>(std::move(format));
    return BodyReader{
        [shared](const QString& line) { return readEventLine(*shared, line); },
        [shared](int status, const ErrorBody& body) { return hostedStatusError(shared->errorPrefix, status, body); },
    };
}
