#pragma once
// The body of an error answer as far as it was read: its first bytes (all of
// it when it is short) and the size of the whole, when that is known.

#include <QByteArray>
#include <QtGlobal>

struct ErrorBody {
    static constexpr qint64 unknownSize = -1;

    QByteArray head;
    // The size of the whole body in bytes: head's size when head is all of
    // it, unknownSize when more arrived than was kept and the server did not
    // say how much.
    qint64 size = 0;

    // A body read to its end.
    static ErrorBody whole(QByteArray body) {
        const qint64 size = body.size();
        return {std::move(body), size};
    }
    bool complete() const { return size == head.size(); }
};
