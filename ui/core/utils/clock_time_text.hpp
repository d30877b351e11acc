#pragma once
// A message's time as the chat shows it: hour without a leading zero,
// two-digit minutes and AM or PM, in US English ("3:07 PM").

#include <QDateTime>
#include <QLocale>
#include <QString>

inline QString clockTimeText(const QDateTime& time) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("h:mm AP"));
}
