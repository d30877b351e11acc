#pragma once
// The prompt that asks a model to merge the user's input into the context
// document and answer with a reply, a "---" line and the whole new document.

#include <QString>

// The first merge (an empty document) asks clarifying questions and
// suggests a title; every later one extends the document.
QString buildMergePrompt(const QString& input, const QString& documentContent);
