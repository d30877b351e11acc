/*
 * Reports documents that collection reads leave out, and checks a document's name against its
 * file.
 */
#include "core/store/damaged_documents.hpp"

#include <QDebug>

#include "core/utils/path_component.hpp"

void warnDamagedDocument(const StoredDocument& document, const DocumentDecodeError& error) {
    qWarning().noquote() << QStringLiteral("⚠️ Skipping damaged document %1: %2")
                                .arg(document.key, QString::fromUtf8(error.what()));
}

bool storedUnderItsOwnName(const StoredDocument& document, const QString& ownName, const char* what) {
    // A document with file name "b" whose own name is "a" fails here; equal names must also be
    // plain path components.
    if (ownName == document.id() && isPlainPathComponent(ownName)) {
        return true;
    }
    qWarning().noquote() << QStringLiteral("⚠️ Skipping %1 %2 whose id %3 does not name its file")
                                .arg(QString::fromUtf8(what), document.key, ownName);
    return false;
}
