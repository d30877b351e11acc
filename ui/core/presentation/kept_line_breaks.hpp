#pragma once
// A text as its writer broke it into lines, written as markdown: markdown
// joins the lines of a paragraph into one, so each line break that ends a
// line of text becomes a hard one (two trailing spaces). Blank lines still
// part paragraphs, and the lines of a fenced code block stay as they are.
//   withKeptLineBreaks("line one\nline two")  // "line one  \nline two"

#include <QString>

QString withKeptLineBreaks(const QString& text);
