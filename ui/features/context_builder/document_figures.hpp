#pragma once
// The figures the document panel shows under a document and the labels and
// copied texts of its four tabs.

#include <QString>
#include <optional>

#include "features/context_builder/document_summaries.hpp"

// Length in UTF-16 code units, as the panel counts characters.
qsizetype documentCharacterCount(const QString& document);
// Pieces between runs of white space; leading or trailing white space adds
// an empty piece, an empty text is one piece.
qsizetype documentWordCount(const QString& document);

enum class DocumentTab { full = 0, detailed = 1, brief = 2, headline = 3 };

// "Full Content", "Detailed (~375 tokens)" and so on; the generated
// summaries' estimates replace the targets once there are any.
QString documentTabLabel(int tab, const std::optional<DocumentSummaries>& summaries);
// What copying on a tab puts on the clipboard: the document for the first
// tab (and any index beyond the four), else the summary or a sentence
// saying there is none yet.
QString documentTabCopyText(int tab, const QString& document, const std::optional<DocumentSummaries>& summaries);
