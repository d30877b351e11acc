#include "core/utils/date_time_text.hpp"

#include <QRegularExpression>

std::optional<QDateTime> localDateTimeFromIso(const QString& text) {
    // Qt reads at most milliseconds; finer digits (another writer's
    // microseconds) are cut off first.
    static const QRegularExpression finerThanMilliseconds(QStringLiteral("(\\.\\d{3})\\d+"));
    QString trimmed = text;
    trimmed.replace(finerThanMilliseconds, QStringLiteral("\\1"));
    const QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toLocalTime();
}
