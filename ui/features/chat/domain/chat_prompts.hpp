#pragma once
// The texts the send pipeline wraps around the user's message: the prompt
// with an assembled context block, and the request for a conversation title.

#include <QString>
#include <optional>

// The system / user template around the block, or the text alone when the
// block is blank.
QString buildPromptWithContext(const QString& content, const QString& block);

QString titlePrompt(const QString& firstMessage);

// The model's title answer cleaned of quotes and outer white space; none
// unless it is 1 to 49 characters long.
std::optional<QString> cleanTitle(const QString& answer);
