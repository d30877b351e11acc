#pragma once
// Text forms of date-times.

#include <QDateTime>
#include <QString>
#include <optional>

// The form of records' text forms: "2024-05-01 09:30:00.250", with
// microseconds never shown (the application keeps milliseconds) and "Z"
// after a UTC time.
inline QString dateTimeToText(const QDateTime& value) {
    QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (value.timeSpec() == Qt::UTC) {
        text += QLatin1Char('Z');
    }
    return text;
}

// The form stored documents use: ISO-8601 in local time without a zone
// designator, "2024-05-01T09:30:00.250".
inline QString localIsoText(const QDateTime& value) {
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// An ISO-8601 date-time with or without a zone designator (local time when
// it has none), in local time; none when the text is not one.
std::optional<QDateTime> localDateTimeFromIso(const QString& text);
