#pragma once
// One record of a compound's hourly table (expcon<n>.tmp), written every shell step and read
// back at the end of the run: the time since the start as f9.3 and the date text, as the
// exposure file shows them, then the time, the target-stretch concentration and the TWA of
// every target in full, each as the shortest text that reads back to the same number. The
// maximum TWA of a target is found on these numbers, not on the four digits of the file.
#include <string>
#include <string_view>
#include <vector>

namespace limnex {

struct HourlyRecord {
    double shownTime = 0.0;      // the f9.3 time, as read back
    std::string date;            // 17 characters
    double time = 0.0;           // days since the start
    std::vector<double> values;  // the concentration, then the TWA of every target (g.m-3)
};

std::string hourlyRecordLine(double time, const std::string& date, double conc,
                             const std::vector<double>& twa);

// False when the line is not a record of `numValues` values (the concentration counts).
bool readHourlyRecord(std::string_view line, std::size_t numValues, HourlyRecord& record);

}  // namespace limnex
