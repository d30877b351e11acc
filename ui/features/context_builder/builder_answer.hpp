#pragma once
// How the context builder reads a model's answer and names what it saves.
// The model answers with a short reply, a "---" line and the whole revised
// document.

#include <QList>
#include <QString>
#include <optional>

#include "features/models/domain/message.hpp"

struct BuilderAnswer {
    QString reply;
    // Absent when the answer has no separator line yet.
    std::optional<QString> document;
};

// Splits at every "\n---\n": the reply is the first part, trimmed, and the
// document the later parts joined again, trimmed. Without a separator the
// whole answer, untrimmed, is the reply.
BuilderAnswer splitBuilderAnswer(const QString& answer);

// "Context Document", or the rest of the first line when it begins "# ".
QString builtDocumentTitle(const QString& document);

// The history a turn sends: the first ten messages, oldest first.
QList<Message> builderTurnHistory(const QList<Message>& messages);
