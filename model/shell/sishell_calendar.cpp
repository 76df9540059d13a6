// Calendar: day numbers, model time and date texts. Day number 1 is 1 January 1900; the
// model time of 0:00 of a day is its day number - 1.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {

std::size_t monthIndex(double month) {
    const int m = static_cast<int>(month);
    return static_cast<std::size_t>(std::clamp(m, 1, 12) - 1);
}

double yearLength(double year) {
    return SISHELLLMX::LEAPYEAR(year) ? 366.0 : 365.0;
}

const std::array<double, 12>& firstDays(double year) {
    return SISHELLLMX::LEAPYEAR(year) ? SISHELLLMX::FIRSTDAYOFMONTH366
                                      : SISHELLLMX::FIRSTDAYOFMONTH365;
}

int monthLength(double year, std::size_t index) {
    return SISHELLLMX::LEAPYEAR(year) ? SISHELLLMX::MONTHLENGTH366[index]
                                      : SISHELLLMX::MONTHLENGTH365[index];
}

// Days from 1 January 1900 to 1 January of a whole year from 1900 on: the sum of the year
// lengths in between, counted instead of walked (the sum is a whole number, exact either way).
double daysBefore(long year) {
    auto leapYearsUpTo = [](long y) { return y / 4 - y / 100 + y / 400; };
    return static_cast<double>(365 * (year - 1900) + leapYearsUpTo(year - 1) - leapYearsUpTo(1899));
}

// Year of a time by walking from 1900. Strict: the year of the day that ends at the time
// (a time at 0:00 belongs to the day before). Inclusive: the year that contains the time.
double walkYear(double time, bool inclusive) {
    auto before = [&](double total) {
        return inclusive ? SISHELLLMX::LESSEQUAL(total, time) : SISHELLLMX::LESSTHAN(total, time);
    };
    double year = 1899.0;
    double total = 0.0;
    // The walk passes every year that ends well before the time: start it at the year the
    // average year length gives two days earlier, which is the year itself or the one before.
    if (time > 1200.0 && time < 1.0e9) {
        const long skip = 1900 + static_cast<long>((time - 2.0) / 365.25);
        if (before(daysBefore(skip))) {
            year = static_cast<double>(skip - 1);
            total = daysBefore(skip);
        }
    }
    do {
        year += 1.0;
        total += yearLength(year);
    } while (before(total));
    return year;
}

double dayNumberOfNewYear(double year) {
    DATERECORD date;
    date.year = year;
    date.month = 1;
    date.day = 1;
    return SISHELLLMX::GETDAYNUMBER(date);
}

// A whole number in a field of the given width as the I edit descriptor writes it (stars
// when it does not fit), with its leading blanks written as "0".
void appendZeroFilled(std::string& text, long long value, int width) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto size = static_cast<int>(end - digits);
    if (size > width) {
        text.append(static_cast<std::size_t>(width), '*');
        return;
    }
    text.append(static_cast<std::size_t>(width - size), '0');
    text.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

bool SISHELLLMX::LEAPYEAR(double year) {
    // The calendar walks every year from 1900 on each call: a whole year is tested with
    // integer remainders, which are the floating-point ones exactly.
    if (year == std::trunc(year) && std::abs(year) < 1.0e9) {
        const long y = static_cast<long>(year);
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    }
    return (EQUAL(std::fmod(year, 4.0), 0.0) && NOTEQUAL(std::fmod(year, 100.0), 0.0)) ||
           EQUAL(std::fmod(year, 400.0), 0.0);
}

double SISHELLLMX::GETDAYNUMBER(const DATERECORD& date) {
    double days = 0.0;
    if (date.year > 1900.0 && date.year < 1.0e7) {
        // The years 1900 up to the one before date.year, counted.
        days = daysBefore(static_cast<long>(std::ceil(date.year)));
    } else {
        for (double year = 1900.0; year < date.year; year += 1.0) days += yearLength(year);
    }
    return days + firstDays(date.year)[monthIndex(date.month)] + date.day - 1.0;
}

double SISHELLLMX::GETYEAR(double time) {
    return walkYear(time, false);
}

double SISHELLLMX::GETDAYINYEAR(double time) {
    return std::trunc(time - dayNumberOfNewYear(GETYEAR(time)) + 1.0);
}

int SISHELLLMX::GETMONTH(double time) {
    const double year = GETYEAR(time);
    const double day = GETDAYINYEAR(time);
    for (int month = 12; month >= 1; --month) {
        if (firstDays(year)[static_cast<std::size_t>(month - 1)] <= day) return month;
    }
    return 1;  // within the first day of a year no day has ended yet
}

double SISHELLLMX::DAYTOYEAR(double time) {
    const double year = GETYEAR(time);
    return year + (GETDAYINYEAR(time) - 1.0) / yearLength(year);
}

DATERECORD SISHELLLMX::GETDATE(double time) {
    DATERECORD date;
    date.year = walkYear(time, true);
    date.dayInYear = std::trunc(time + 1.0) - dayNumberOfNewYear(date.year) + 1.0;
    const double dayForMonth = std::max(1.0, date.dayInYear);
    const std::array<double, 12>& first = firstDays(date.year);
    date.month = 1;
    for (int month = 12; month >= 1; --month) {
        if (first[static_cast<std::size_t>(month - 1)] <= dayForMonth) {
            date.month = month;
            break;
        }
    }
    date.day = date.dayInYear - first[monthIndex(date.month)] + 1.0;
    date.hour = (time - std::trunc(time)) / (1.0 / 24.0);
    if (LESSTHAN(std::trunc(date.hour) + 1.0 - date.hour, 0.0001)) {
        date.hour = std::trunc(date.hour) + 1.0;
    }
    date.time = time;
    return date;
}

double SISHELLLMX::TEXTMINUTE(double time) {
    return std::round(time * 1440.0) / 1440.0;
}

DATERECORD SISHELLLMX::GETTEXTDATE(double time) {
    const double minute = TEXTMINUTE(time);
    const double fraction = minute - std::trunc(minute);
    // A time just below midnight is the next day, written without an hour (not as 00h30).
    const bool nextDay = fraction > 0.999;
    DATERECORD date = GETDATE(nextDay ? minute + 0.01 : minute);
    if (nextDay) date.hour = 0.0;
    return date;
}

double SISHELLLMX::DAYORDINAL(double time, double timStart) {
    return GETDAYNUMBER(GETTEXTDATE(time)) + 1.0 - GETDAYNUMBER(GETDATE(timStart));
}

void SISHELLLMX::DAYTOSTR(std::string& text, double time) {
    const DATERECORD date = GETTEXTDATE(time);
    const double minute = TEXTMINUTE(time);
    const std::size_t month = monthIndex(date.month);
    // Built in place: the date texts are written every hour.
    text.clear();
    appendZeroFilled(text, static_cast<int>(date.day), 2);
    text += '-';
    text += MONTHNAME.substr(month * 3, 3);
    text += '-';
    appendZeroFilled(text, static_cast<long long>(date.year), 4);
    if (date.hour == 0.0) {
        text.append(6, ' ');
        return;
    }
    const double hours = (minute - std::trunc(minute) + 0.00001) / (1.0 / 24.0);
    // The threshold is the single-precision value of 0.1, as the hour texts were always made.
    const bool halfPast = hours - std::trunc(hours) > 0.10000000149011612;
    text += '-';
    appendZeroFilled(text, static_cast<int>(date.hour), 2);
    text += halfPast ? "h30" : "h00";
}

std::string SISHELLLMX::DAYTOSTR(double time) {
    std::string text;
    DAYTOSTR(text, time);
    return text;
}

void SISHELLLMX::GETOUTPUTDECADE(double time, int& index, int& length) {
    const double year = GETYEAR(time);
    const double day = GETDAYINYEAR(time);
    for (std::size_t month = 0; month < 12; ++month) {
        for (int third = 0; third < 3; ++third) {
            if (EQUAL(firstDays(year)[month] + 10.0 * third, day)) {
                index = static_cast<int>(month) * 3 + third + 1;
                length = third < 2 ? 10 : monthLength(year, month) - 20;
                return;
            }
        }
    }
    index = 37;
    length = 0;
}

void SISHELLLMX::GETOUTPUTMONTH(double time, int& index, int& length) {
    const double year = GETYEAR(time);
    const double day = GETDAYINYEAR(time + 1.0);
    for (std::size_t month = 0; month < 12; ++month) {
        if (EQUAL(firstDays(year)[month], day)) {
            index = static_cast<int>(month) + 1;
            length = monthLength(year, month);
            return;
        }
    }
    index = 13;
    length = 0;
}

void SISHELLLMX::GETOUTPUTYEAR(double time, int& length) {
    if (NOTEQUAL(GETDAYINYEAR(time + 1.0), 1.0)) {
        length = 0;
        return;
    }
    length = LEAPYEAR(GETYEAR(time + 1.0)) ? 366 : 365;
}

bool SISHELLLMX::MONTHCOMPLETE(double time) {
    const double year = GETYEAR(time);
    const auto& last = LEAPYEAR(year) ? LASTDAYOFMONTH366 : LASTDAYOFMONTH365;
    return GETDAYINYEAR(time) - last[static_cast<std::size_t>(GETMONTH(time) - 1)] == 0.0;
}

namespace {
// 1 to 12 for a month name "Jan" to "Dec", 0 for anything else.
int monthIndexOf(std::string_view month) {
    if (month.size() == 3) {
        for (std::size_t i = 0; i < 12; ++i) {
            if (SISHELLLMX::MONTHNAME.substr(i * 3, 3) == month) return static_cast<int>(i + 1);
        }
    }
    return 0;
}
}  // namespace

double SISHELLLMX::MONTHNUMBER(std::string_view month, std::string_view recordName) {
    if (const int index = monthIndexOf(month); index != 0) return static_cast<double>(index);
    FATALERROR(-1, ERRORRECORD.routine, "Illegal month in record " + std::string(recordName));
}

double SISHELLLMX::RDDATE(std::string_view text, std::string_view recordName, std::string_view file,
                          std::string_view where) {
    const std::string date = TrimRight(text);
    // A date of another file than the input file: the message names that file, and the line
    // it was read from takes the last message line.
    auto fail = [&](std::string line1, std::string line2, std::string line3) {
        if (file.empty())
            FATALERROR(-1, "RdDate", std::move(line1), std::move(line2), std::move(line3));
        FATALERRORINFILE(std::string(file), "RdDate", std::move(line1), std::move(line2),
                         std::string(where).substr(0, MaxLineLength));
    };
    auto unreadable = [&]() {
        fail("Fatal while reading record " + std::string(recordName),
             "Format must be dd-mmm-yyyy, dd-mmm or xx-Emgddd, and",
             "number of applications in lmx and lateral entry file must be equal");
    };
    // Columns (1-based, inclusive) of day, month name, year, hour and minute per layout.
    struct Layout {
        int dayFrom, dayTo, monthFrom, yearFrom, yearTo, hourFrom, minuteFrom;
    };
    Layout layout{};
    switch (date.size()) {
        case 6:
            layout = {1, 2, 4, 0, 0, 0, 0};
            break;
        case 10:
            layout = {1, 1, 3, 7, 10, 0, 0};
            break;
        case 11:
            layout = {1, 2, 4, 8, 11, 0, 0};
            break;
        case 16:
            layout = {1, 2, 4, 8, 11, 13, 15};
            break;
        case 17:
            layout = {1, 2, 4, 8, 11, 13, 16};
            break;
        default:
            unreadable();
    }
    auto field = [&](int from, int to, int& value) {
        if (ReadIntegerField(std::string_view(date).substr(from - 1, to - from + 1), value) !=
            ReadStatus::Ok)
            unreadable();
    };
    int day = 0;
    int year = 1900;
    int hour = 0;
    int minute = 0;
    field(layout.dayFrom, layout.dayTo, day);
    if (layout.yearFrom > 0) field(layout.yearFrom, layout.yearTo, year);
    if (layout.hourFrom > 0) {
        field(layout.hourFrom, layout.hourFrom + 1, hour);
        field(layout.minuteFrom, layout.minuteFrom + 1, minute);  // read, not used
    }
    DATERECORD record;
    record.year = year;
    const std::string_view month = std::string_view(date).substr(layout.monthFrom - 1, 3);
    if (!file.empty() && monthIndexOf(month) == 0)
        fail("Illegal month in record " + std::string(recordName), "", "");
    record.month = MONTHNUMBER(month, recordName);
    record.day = day;
    // Years before 1900 have no day number; they are refused instead of read as 1900.
    if (year < 1900 || day > monthLength(record.year, monthIndex(record.month))) {
        fail("The following date is illegal:", date, "");
    }
    // The hour counts as hours, whatever the shell step of the run.
    return GETDAYNUMBER(record) - 1.0 + hour / 24.0;
}

DATERECORD SISHELLLMX::STRTODATE(std::string_view text, std::string_view file,
                                 std::string_view where) {
    // The text without its trailing blanks, in place: the loading files give a date an hour.
    std::string_view date = text;
    while (!date.empty() && date.back() == ' ') date.remove_suffix(1);
    auto fail = [&](std::string line1, std::string line2) {
        if (file.empty()) FATALERROR(-1, "StrToDate", std::move(line1), std::move(line2));
        FATALERRORINFILE(std::string(file), "StrToDate", std::move(line1), std::move(line2),
                         std::string(where).substr(0, MaxLineLength));
    };
    auto unreadable = [&]() {
        fail(" Fatal while converting date", " Format must be dd-mmm-yyyy ");
    };
    auto field = [&](int from, int to) {
        int value = 0;
        if (ReadIntegerField(date.substr(from - 1, to - from + 1), value) != ReadStatus::Ok)
            unreadable();
        return static_cast<double>(value);
    };
    auto monthName = [&](int from) {
        if (!file.empty() && monthIndexOf(date.substr(from - 1, 3)) == 0)
            fail("Illegal month in record StrToDate", "");
        return MONTHNUMBER(date.substr(from - 1, 3), "StrToDate");
    };
    DATERECORD record;
    switch (date.size()) {
        case 6:
            record.day = field(1, 2);
            record.month = monthName(4);
            record.year = 1900;
            break;
        case 11:
            record.day = field(1, 2);
            record.month = monthName(4);
            record.year = field(8, 11);
            break;
        case 12:
            record.year = field(1, 4);
            record.month = field(5, 6);
            record.day = field(7, 8);
            record.hour = field(9, 10);
            record.minute = field(11, 12);
            // The day-number routines need a month of the calendar.
            if (record.month < 1 || record.month > 12) unreadable();
            break;
        case 13:
            record.day = field(1, 2);
            record.month = monthName(3);
            record.year = field(6, 9);
            record.hour = field(10, 11);
            record.minute = field(12, 13);
            break;
        case 17:
            record.day = field(1, 2);
            record.month = monthName(4);
            record.year = field(8, 11);
            record.hour = field(13, 14);
            record.minute = field(16, 17);
            break;
        default:
            unreadable();
    }
    return record;
}

}  // namespace limnex
