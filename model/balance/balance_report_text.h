#pragma once
// Texts of the summary report: formatted records, separator lines, value and date texts
// and the names of the scratch tables.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "shell/fortran_format.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex::balreport {

// Lines of the copied mass-balance tables keep the full width of a report line.
inline constexpr std::size_t ReportLineLength = 250;

// The records of a formatted write, one string per line. A value too wide for its field is
// widened rather than lost to asterisks: masses of 1e5 g and more are valid results.
inline std::vector<std::string> formatRecords(std::string_view format,
                                              std::initializer_list<FormatItem> items) {
    std::vector<std::string> lines;
    const std::string text = FormatLine(format, items, RealOverflow::Widen);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Padded with blanks or cut to exactly n characters.
inline std::string padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(n, s.size())));
    r.resize(n, ' ');
    return r;
}

// "* " followed by n dashes.
inline std::string separator(std::size_t n) {
    return "* " + std::string(n, '-');
}

// The value text of a number: "< 1e-6" or the number in 11 columns, trimmed.
inline std::string valueText(double x) {
    std::string text;
    SISHELLLMX::FLOATTOSTRING4(text, x);
    return TrimBoth(text);
}

// The first 12 columns of the value text: a number right-aligned in 11 columns and a blank,
// or "< 1e-6" left-aligned.
inline std::string valueField12(double x) {
    std::string text;
    SISHELLLMX::FLOATTOSTRING4(text, x);
    return padded(text, 12);
}

// Day number of the day that ends at time t, taken as whole when t lies within the
// tolerance of a day boundary: the substance clock sums water steps, so the end of a
// shell step can fall a rounding error short of midnight.
inline double wholeDays(double t) {
    const double nearest = std::round(t);
    return SISHELLLMX::EQUAL(t, nearest) ? nearest : std::trunc(t);
}

// dd-Mon-yyyy of a time.
inline std::string date11(double time) {
    return SISHELLLMX::DAYTOSTR(time).substr(0, 11);
}

// The date column of a maximum: the date text of its time, cut or padded to the column's
// width, or a dash at the column's start where no value above zero was found (the time is then
// only the start of the period, which the row would seem to name as the moment of a peak).
inline std::string peakDate(double maximum, double time, std::size_t width) {
    return padded(maximum > 0.0 ? SISHELLLMX::DAYTOSTR(time) : "-", width);
}

// Scratch-table names: scheme A puts the compound number after an underscore up to 9 and
// before it from 10 on (balsum_3.tmp, balsum12_.tmp); scheme B has no underscore.
inline std::string schemeA(std::string_view stem, int cmp) {
    const std::string number = std::to_string(cmp);
    return std::string(stem) + (cmp < 10 ? "_" + number : number + "_") + ".tmp";
}
inline std::string schemeB(std::string_view stem, int cmp) {
    return std::string(stem) + std::to_string(cmp) + ".tmp";
}

inline std::string monthAbbreviation(int month) {
    return std::string(SISHELLLMX::MONTHNAME.substr(static_cast<std::size_t>(month - 1) * 3, 3));
}

}  // namespace limnex::balreport
