#pragma once
// Error texts made safe to show or log: the given secrets (a key being
// tested) become "[REDACTED]", so do the values of authorisation headers
// and "key=" / "token=" style fields, and an address loses its query string
// (a key may travel there).

#include <QString>
#include <QStringList>

QString withoutSecrets(QString text, const QStringList& secrets = {});
