#pragma once

#include <QString>

// Formats aValue by a picture such as "0.#", "#,##0.###" or "0.0e-0", always with "." as
// decimal separator and "," between thousands:
// - before the point, "0" is a digit always shown and "#" one shown only when needed; a
//   "," there asks for thousands separators;
// - after the point, "0" is a decimal always shown, "#" one shown when it is not a
//   trailing zero; the value is rounded to the number of places;
// - "e-", "e+", "E-" or "E+" followed by "0"s gives scientific notation with one integer
//   digit; "-" shows the exponent's sign only when negative, "+" always, and the "0"s are
//   the exponent's minimum digits.
// A value that rounds to zero carries no minus sign.
QString FormatFloat(const QString& aFormat, double aValue);
