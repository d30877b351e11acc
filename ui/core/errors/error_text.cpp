/*
 * Shortens text for error messages by cutting on UTF-16 characters but reporting what is missing
 * in UTF-8 bytes. errorBodyText works out how much of a body went unread, and errorExcerpt adds
 * that to the part it cuts off itself.
 */
#include "core/errors/error_text.hpp"

#include <QLocale>

namespace {

// A surrogate pair makes 4 bytes; a lone surrogate counts 3, the size of the replacement character
// it would be encoded as.
qint64 utf8Bytes(QStringView text) {
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

QString bytesText(qint64 bytes) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(bytes); }

}  // namespace

QString errorExcerpt(QStringView text, qint64 unreadBytes) {
    if (text.size() <= maxErrorExcerptChars && unreadBytes == 0) {
        return text.toString();
    }
    // A short text with unread bytes is kept whole here, so leftOut is 0 and only the unread part
    // is reported.
    qsizetype kept = std::min(text.size(), maxErrorExcerptChars);
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate()) {
        --kept;  // never half a character
    }
    const qint64 leftOut = utf8Bytes(text.sliced(kept));
    QString rest;
    if (unreadBytes != ErrorBody::unknownSize) {
        rest = bytesText(leftOut + unreadBytes) + QStringLiteral(" more bytes not shown");
    } else if (leftOut > 0) {
        rest = QStringLiteral("more than ") + bytesText(leftOut) + QStringLiteral(" bytes not shown");
    } else {
        rest = QStringLiteral("the rest not shown");
    }
    return text.first(kept).toString() + QStringLiteral(" … (") + rest + u')';
}

// For 3,000 ASCII bytes read of 5,000, unread is 2,000; the excerpt drops another 1,000 and
// reports "3,000 more bytes not shown".
QString errorBodyText(const ErrorBody& body) {
    const qint64 unread = body.complete() ? 0 : body.size == ErrorBody::unknownSize ? ErrorBody::unknownSize
                                                                                    : body.size - body.head.size();
    return errorExcerpt(QString::fromUtf8(body.head), unread);
}
