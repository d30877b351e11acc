#pragma once
// The text form of a date-time in records' text forms:
// "2024-05-01 09:30:00.250", with microseconds never shown (the application
// keeps milliseconds) and "Z" after a UTC time.

#include <QDateTime>
#include <QString>

inline QString dateTimeToText(const QDateTime& value) {
    QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (value.timeSpec() == Qt::UTC) {
        text += QLatin1Char('Z');
    }
    return text;
}
