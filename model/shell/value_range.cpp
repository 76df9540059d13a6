// Ranges of input values and the text that refuses a value outside its range.
#include "shell/value_range.h"

#include <charconv>
#include <cmath>

#include "shell/fortran_format.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {
// A limit as short as it can be written, such as 1000, 0.5 or 1e+06.
std::string limitText(double x) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}
}  // namespace

bool inRange(const ValueRange& range, double value) {
    return std::isfinite(value) &&
           (range.aboveMinimum ? value > range.minimum : value >= range.minimum) &&
           value <= range.maximum;
}

std::string rangeLimits(const ValueRange& range) {
    return range.aboveMinimum
               ? "> " + limitText(range.minimum) + " and <= " + limitText(range.maximum)
               : limitText(range.minimum) + " to " + limitText(range.maximum);
}

std::string outOfRangeText(std::string_view subject, const ValueRange& range, double value) {
    return std::string(subject) + " must be " + rangeLimits(range) + " (" +
           std::string(range.unit) + "); it is " +
           TrimBoth(FormatFailedValue("g12.5", value,
                                      [&](double shown) { return !inRange(range, shown); }));
}

}  // namespace limnex
