#pragma once
// The text form of a real number used by the text forms of records: the
// shortest digits that read back as the same value, always with a decimal
// point or an exponent ("1.0", "0.5", "1e-7"), "NaN" and "Infinity".

#include <QString>

QString realToText(double value);
