#pragma once
// The text form of a real number used by the text forms of records and in
// error details: decimal digits, never an exponent, with the shortest
// fraction that reads back as the same value and always a decimal point
// ("1.0", "0.5", "-0.0001", "0.0000001"); "NaN" and "Infinity".

#include <QString>

QString realToText(double value);
