#pragma once
// The model picker's short label of a model name ("Haiku 4.5", "LLAMA3").

#include <QString>

// The first rule whose text the name contains decides, the more specific
// names before the shorter ones; an unknown name shows whole when shorter
// than 16 characters, else its first 12 and "...".
QString shortModelName(const QString& model);
