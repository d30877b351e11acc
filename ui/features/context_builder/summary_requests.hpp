#pragma once
// The common run of the two summary writers: three requests at once
// (detailed, brief, headline), each a head, the document and a tail; the
// answers taken by role whatever order they arrive in.

#include <QCoroTask>
#include <QString>
#include <functional>

#include "features/context_builder/document_summaries.hpp"

struct SummaryPrompt {
    QString head;
    QString tail;
};

struct SummaryPrompts {
    SummaryPrompt detailed;
    SummaryPrompt brief;
    SummaryPrompt headline;
};

// One request: the prompt in, the answer's text out.
using TextGeneration = std::function<QCoro::Task<QString>(QString prompt)>;

// Fails with an ArgumentError of emptyMessage when content is blank, before
// any request; otherwise prints the start and result lines and gives the
// answers as generate returned them. A failing request fails the whole call
// once all three have ended.
QCoro::Task<DocumentSummaries> generateSummaries(QString content, QString emptyMessage, SummaryPrompts prompts,
                                                 TextGeneration generate);
