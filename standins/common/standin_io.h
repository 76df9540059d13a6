#pragma once
// What the stand-in models share: reading the keyword files the desktop writes (a record is
// "value keyword (unit) comment", a table runs from the line whose second word is its name to
// "end_table"), dates in the dd-Mon-yyyy forms, and writing their own text files.

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// Lines of a file without their line ends (LF or CR LF); throws when it cannot be read.
inline std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

inline bool isComment(const std::string& line) {
    return line.empty() || line[0] == '*';
}

// The value (first word) of the first record whose second word is keyword.
inline std::optional<std::string> value(const std::vector<std::string>& lines,
                                        const std::string& keyword) {
    for (const auto& line : lines) {
        if (isComment(line)) continue;
        const auto w = words(line);
        if (w.size() >= 2 && w[1] == keyword) return w[0];
    }
    return std::nullopt;
}

inline std::string required(const std::vector<std::string>& lines, const std::string& keyword) {
    auto v = value(lines, keyword);
    if (!v) throw std::runtime_error("Keyword " + keyword + " not found");
    return *v;
}

inline double number(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("Not a number for " + what + ": " + text);
}

// The rows of a table, split into words; an absent table gives no rows.
inline std::vector<std::vector<std::string>> table(const std::vector<std::string>& lines,
                                                   const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    bool inside = false;
    for (const auto& line : lines) {
        const auto w = words(line);
        if (!inside) {
            inside = !isComment(line) && w.size() >= 2 && w[0] == "table" && w[1] == name;
            continue;
        }
        if (line.find("end_table") != std::string::npos) break;
        if (!isComment(line) && !w.empty()) rows.push_back(w);
    }
    return rows;
}

inline const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1 January 1900 of a calendar date.
inline long dayNumber(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 693901;  // 693901: days from 1 March 0000 to 1 January 1900
}

inline void civil(long n, int& y, int& m, int& d) {
    n += 693901;
    const long era = (n >= 0 ? n : n - 146096) / 146097;
    const long doe = n - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

inline int monthNumber(const std::string& mon) {
    for (int i = 0; i < 12; ++i)
        if (mon == kMonths[i]) return i + 1;
    throw std::runtime_error("Unknown month " + mon);
}

// "dd-Mon-yyyy" (anything after the year is ignored) as a day number; "dd-Mon" takes aYear.
inline long parseDate(const std::string& text, int aYear = 0) {
    if (text.size() < 6 || text[2] != '-') throw std::runtime_error("Bad date " + text);
    const int d = std::stoi(text.substr(0, 2));
    const int m = monthNumber(text.substr(3, 3));
    const int y = text.size() >= 11 && text[6] == '-' ? std::stoi(text.substr(7, 4)) : aYear;
    return dayNumber(y, m, d);
}

// "dd-Mon-yyyy-HHh00" of a day number and an hour.
inline std::string dateHour(long day, int hour) {
    int y, m, d;
    civil(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d-%02dh00", d, kMonths[m - 1], y, hour);
    return buf;
}

inline std::string date(long day) {
    int y, m, d;
    civil(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%s-%04d", d, kMonths[m - 1], y);
    return buf;
}

inline std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

inline void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Cannot write file " + path);
    for (const auto& line : lines) out << line << "\r\n";
}

}  // namespace standin
