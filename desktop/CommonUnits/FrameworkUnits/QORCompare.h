#pragma once
// Sort comparisons of the five column kinds, shared by the sort operations of every row list.
// Each answers negative, zero or positive.

#include <QString>
#include <cstdint>

#include "QORExtTypes.h"

// By byte value with the letters a to z folded to upper case (no locale); a prefix sorts first.
int QORCompareText(const QString& a, const QString& b);
int QORCompareInteger(std::int32_t a, std::int32_t b);
// Equal when the difference is at most the larger of 1e-12 and 1e-12 times the smaller
// magnitude.
int QORCompareFloat(double a, double b);
// By calendar day only (the whole day count): two values on the same day are equal.
int QORCompareDateTime(TDateTime a, TDateTime b);
// False before True.
int QORCompareBoolean(bool a, bool b);
