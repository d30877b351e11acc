#pragma once
// What an error shows of a text that a peer sent (the body of an error
// answer, the message in it): a short text whole; of a long one only its
// start and the size of what was left out, so that an error stays a few
// lines for the chat to show and store, however much the peer sent.
//   errorExcerpt(u"model not found")         -> "model not found"
//   errorExcerpt(two megabytes of "x")       -> 2,000 × "x" + " … (2,095,152 more bytes not shown)"
//   errorExcerpt(u"{\"error\":", unknownSize) -> "{\"error\": … (the rest not shown)"

#include <QString>
#include <QStringView>

#include "core/errors/error_body.hpp"

// The most characters of a peer's text that an error keeps.
constexpr qsizetype maxErrorExcerptChars = 2000;

// text, or its start when it is longer than maxErrorExcerptChars or more of
// it went unread: unreadBytes more bytes, or ErrorBody::unknownSize for an
// unknown amount.
QString errorExcerpt(QStringView text, qint64 unreadBytes = 0);

// The body decoded as UTF-8, shortened as errorExcerpt does.
QString errorBodyText(const ErrorBody& body);
