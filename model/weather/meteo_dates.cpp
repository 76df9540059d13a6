/*
 * Steps a calendar date by one hour, day or month and turns dates into message text. The stepping
 * functions take the date by value and return the changed copy, so a caller walks through a period
 * by feeding each result back in. Month lengths come from io::monthLength and month names from
 * SISHELLLMX::MONTHNAME.
 */
#include "weather/meteo_dates.h"

#include "shell/shell_io.h"
#include "shell/sishell.h"

namespace limnex {

namespace {

MetDate nextDay(MetDate date) {
    if (++date.day > io::monthLength(date.year, date.month)) {
        date.day = 1;
        if (++date.month > 12) {
            date.month = 1;
            ++date.year;
        }
    }
    return date;
}

std::string zeroFilled(int32_t value, std::size_t width) {
    std::string text = std::to_string(value);
    // Width is a minimum: 5 at width 2 gives "05", while longer or negative numbers stay unpadded.
    if (value >= 0 && text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

}  // namespace

MetDate previousDay(MetDate date) {
    if (--date.day == 0) {
        if (--date.month == 0) {
            date.month = 12;
            --date.year;
        }
        // Needs the month and year already stepped back: 1 March 2000 becomes February 2000 first,
        // then takes that month's length, 29.
        date.day = io::monthLength(date.year, date.month);
    }
    return date;
}

MetDate nextMetDate(MetDate date, OptMetInp optMetInp) {
    switch (optMetInp) {
        case OptMetInp::Hourly:
            // Hour 23 becomes 24 on the same day; hour 24 becomes hour 1 of the next day.
            if (++date.hour <= 24) return date;
            date.hour = 1;
            return nextDay(date);
        case OptMetInp::Daily:
            return nextDay(date);
        default:
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
            return date;
    }
}

std::string metDateText(const MetDate& date, OptMetInp optMetInp) {
    // The range check keeps the substr offset valid; March starts at (3 - 1) * 3 = 6.
    const std::string month = date.month >= 1 && date.month <= 12
                                  ? std::string(SISHELLLMX::MONTHNAME.substr(
                                        static_cast<std::size_t>(date.month - 1) * 3, 3))
                                  : std::to_string(date.month);
    std::string text = month + "-" + zeroFilled(date.year, 4);
    if (optMetInp == OptMetInp::Monthly) return text;
    text = zeroFilled(date.day, 2) + "-" + text;
    if (optMetInp == OptMetInp::Hourly) text += "-" + zeroFilled(date.hour, 2) + "h00";
    return text;
}

std::string dateExpectedLine(std::string_view file, std::string_view expected,
                             std::string_view found) {
    return "Date expected in file " + std::string(file) + " is " + std::string(expected) +
           "; date found is " + std::string(found);
}

std::string oneRecordPerStepLine(std::string_view step) {
    return "The file must hold one record per " + std::string(step) +
           ", in order, without gaps or repeats";
}

}  // namespace limnex
