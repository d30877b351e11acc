#include "core/store/damaged_documents.hpp"

#include <QDebug>

void warnDamagedDocument(const StoredDocument& document, const DocumentDecodeError& error) {
    qWarning().noquote() << QStringLiteral("⚠️ Skipping damaged document %1: %2")
                                .arg(document.key, QString::fromUtf8(error.what()));
}
