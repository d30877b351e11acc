/*
 * Redacts in three passes: the exact secrets given, then labelled values, then the query strings
 * of addresses.
 */
#include "core/errors/secret_free_text.hpp"

#include <QRegularExpression>

namespace {

const QString redacted = QStringLiteral("[REDACTED]");

}  // namespace

QString withoutSecrets(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        const QString value = secret.trimmed();
        // Replacing an empty string would insert the marker between all characters, so blank
        // secrets are skipped.
        if (!value.isEmpty()) {
            text.replace(value, redacted);
        }
    }
    static const QRegularExpression headerValue(
        QStringLiteral(R"(\b((?:authorization|x-api-key|x-goog-api-key|api[-_]?key|token|key)\s*[:=]\s*)(?:bearer\s+)?[^\s,;&"']+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Group 1 keeps the label: "Authorization: Bearer abc" becomes "Authorization: [REDACTED]".
    text.replace(headerValue, QStringLiteral("\\1") + redacted);
    static const QRegularExpression queryString(QStringLiteral(R"(([a-z][a-z0-9+.-]*://[^\s?#"']*)\?[^\s#"']*)"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Keeps the address up to its question mark.
    text.replace(queryString, QStringLiteral("\\1"));
    return text;
}
