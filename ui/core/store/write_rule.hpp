#pragma once
// What a write must still find when it is put in place (see DocumentStore).

#include <QList>
#include <QString>
#include <optional>

#include "core/store/deletion_mark.hpp"

// A document by its collection and id.
struct DocumentAddress {
    QString collection;
    QString id;
};

// What a write must still find when it is put in place.
struct WriteRule {
    // When the write's action began; none: when the write was prepared.
    std::optional<DeletionMark> since;
    // The documents it belongs to (a message's conversation): the write is
    // refused when one of them is not there, or when it or its collection
    // was deleted after since.
    QList<DocumentAddress> owners;
    // An update: the document itself must still be there.
    bool mustExist = false;
};
