#pragma once
// The markdown document the context builder grows turn by turn.

#include <QString>

struct ContextDocument {
    QString content;

    // Blank after trimming white space.
    bool isEmpty() const { return content.trimmed().isEmpty(); }
    bool operator==(const ContextDocument&) const = default;
    QString toString() const { return QStringLiteral("ContextDocument(chars: %1)").arg(content.size()); }
};
