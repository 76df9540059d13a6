#pragma once
// The calendar of a weather file: the date each record of the simulated period carries, one
// record after the other, and the date as a message shows it. The message of a record out of
// step is shared with the loading files, whose records follow the shell steps.

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/codes.h"

namespace limnex {

// The date of a weather record as the file writes it. Hourly records count the hours of a
// day from 1 to 24, so hour 24 is the midnight that ends the day. Fields the resolution does
// not use (the hour of daily records, day and hour of monthly records) are 0.
struct MetDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    bool operator==(const MetDate&) const = default;
};

// The day before a date (its hour kept).
MetDate previousDay(MetDate date);

// The date of the record that follows a record of this date: an hour, a day or a month later.
MetDate nextMetDate(MetDate date, OptMetInp optMetInp);

// "15-Jan-2000"; hourly "15-Jan-2000-05h00"; monthly "Jan-2000". A month outside 1 to 12 is
// written as its number.
std::string metDateText(const MetDate& date, OptMetInp optMetInp);

// The message of a record whose date is not the one the run expects there: its first line,
// "Date expected in file <file> is <expected>; date found is <found>", and its last, what the
// file must hold ("one record per <step>, in order, without gaps or repeats").
std::string dateExpectedLine(std::string_view file, std::string_view expected,
                             std::string_view found);
std::string oneRecordPerStepLine(std::string_view step);

}  // namespace limnex
