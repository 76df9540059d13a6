#pragma once
// The physical range of an input value and the text of the error that refuses a value
// outside it; the data files and the .lmx keywords and tables use the same wording.

#include <string>
#include <string_view>

namespace limnex {

struct ValueRange {
    std::string_view name;  // such as "Discharge"
    std::string_view unit;  // such as "m3.s-1"
    double minimum;
    double maximum;
    bool aboveMinimum = false;  // the value must be greater than the minimum, not equal
};

// True for a finite value inside the range.
bool inRange(const ValueRange& range, double value);
// "0 to 1000" or "> 0 and <= 200".
std::string rangeLimits(const ValueRange& range);
// "<subject> must be <limits> (<unit>); it is <value>".
std::string outOfRangeText(std::string_view subject, const ValueRange& range, double value);

}  // namespace limnex
