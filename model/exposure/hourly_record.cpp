// The records of the hourly tables of the targets' TWA.
#include "exposure/hourly_record.h"

#include <charconv>

#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {
// Turns one record into a text line and back. The rounded time and the date stand in fixed columns
// and are cut out by position; the full-precision numbers follow, each after a blank, and
// nextExact steps through them. Writer and reader must keep the same order: time, concentration,
// TWAs.
constexpr std::size_t kDateColumn = 10;  // 0-based: after the time and a blank
constexpr std::size_t kDateWidth = 17;
constexpr std::size_t kFirstNumber = kDateColumn + kDateWidth;

void appendExact(std::string& line, double value) {
    // The shortest text that reads back to the same double takes at most 24 characters, so 32 are
    // enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line += ' ';
    line.append(buffer, result.ptr);
}

// The next blank-separated number from `at`; false when there is none or it is no number.
bool nextExact(std::string_view line, std::size_t& at, double& value) {
    const std::size_t from = line.find_first_not_of(' ', at);
    if (from == std::string_view::npos) return false;
    const std::size_t to = std::min(line.find(' ', from), line.size());
    const auto result = std::from_chars(line.data() + from, line.data() + to, value);
    at = to;
    // The word must be used up to its last character: 1.5x stops at the x and is refused.
    return result.ec == std::errc() && result.ptr == line.data() + to;
}
}  // namespace

std::string hourlyRecordLine(double time, const std::string& date, double conc,
                             const std::vector<double>& twa) {
    std::string line = FormatLine("(f9.3,1x,a17)", {time, date});
    appendExact(line, time);
    appendExact(line, conc);
    for (double value : twa) appendExact(line, value);
    return line;
}

bool readHourlyRecord(std::string_view line, std::size_t numValues, HourlyRecord& record) {
    if (line.size() < kFirstNumber) return false;
    if (ReadFirstReal(TrimBoth(line.substr(0, 9)), record.shownTime) != ReadStatus::Ok)
        return false;
    record.date = std::string(line.substr(kDateColumn, kDateWidth));
    std::size_t at = kFirstNumber;
    if (!nextExact(line, at, record.time)) return false;
    record.values.resize(numValues);
    for (double& value : record.values)
        if (!nextExact(line, at, value)) return false;
    // Numbers left over refuse the line too: with two targets it holds the time and exactly three
    // values.
    return line.find_first_not_of(' ', at) == std::string_view::npos;
}

}  // namespace limnex
