#pragma once
// Answer bodies in each service's own streaming format, as the services
// send them: what a fake service writes so that the clients meet in tests
// what they meet in use.

#include <QByteArray>

namespace serviceStreams {

// Claude: named events, the reason in "message_delta", then "message_stop".
QByteArray claudeEvent(const QByteArray& type, const QByteArray& payload);
QByteArray claudeText(const QByteArray& text);
QByteArray claudeEnd(const QByteArray& stopReason);

// GPT: chunks whose "finish_reason" is null until the last, then "[DONE]".
QByteArray gptText(const QByteArray& text);
QByteArray gptEnd(const QByteArray& finishReason);

// Gemini: the last event carries the candidate's "finishReason"; no end marker.
QByteArray geminiText(const QByteArray& text);
QByteArray geminiEnd(const QByteArray& finishReason);

// Ollama: one JSON object per line; the last has "done": true and its reason.
QByteArray ollamaText(const QByteArray& text);
QByteArray ollamaEnd(const QByteArray& doneReason);

}  // namespace serviceStreams
