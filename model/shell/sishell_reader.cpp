// The keyword reader of the input file: records, numbers, options, words and tables.

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

const std::string dashLine(80, '-');

}  // namespace

// Finds the first line whose word number column, counted from 1, is name. On success the words are
// in WORD and NUMWORD, the raw line is in recordLine_, and the unit stands just after that line,
// where a table's rows begin. It returns false only for an optional record that was not found.
bool SISHELLLMX::GETRECORD(std::string_view name, int column, std::string_view dimension, int unit,
                           bool required) {
    // Searching from the top lets records stand in any order, but it also loses the position of a
    // caller that is halfway through a table.
    units_.Rewind(unit);
    std::string line;
    while (true) {
        const ReadStatus status = readRecordLine(unit, line);
        if (status != ReadStatus::Ok) {
            if (!required) return false;
            const int ioStatus =
                status == ReadStatus::BadValue ? IoStat(status) : IoStat(ReadStatus::EndOfFile);
            FATALERROR(ioStatus, "GetRecord",
                       "Cannot find record " + std::string(name) + " (column " +
                           FormatIntegerFit("i2", column) + ", unit " +
                           FormatIntegerFit("i3", unit) + ")");
        }
        // The blank test must come first: it also catches an empty line, on which front() is
        // undefined.
        if (isBlankLine(line) || line.front() == '*') continue;
        // Only lines that mention the name are split (and so checked for long words).
        if (line.find(name) == std::string::npos) continue;
        SPLITSTRING(line);
        // The text search above also accepts part of a longer word; this exact comparison settles
        // it. A search for OptTim gets past the first test on a line with OptTimStp, but is
        // refused here.
        if (column <= NUMWORD && WORD(column) == name) break;
    }
    // WORD is overwritten by the next split, so the untouched line is kept for RDFLOAT to parse
    // and quote.
    recordLine_ = line;
    if (!dimension.empty()) {
        // The dimension is the word right after the name. With the name in column 2 the line needs
        // at least three words, or WORD(3) would not belong to this line.
        if (column >= NUMWORD) {
            FATALERROR(-1, "GetRecord",
                       "You have to specify a dimension for " + std::string(name) +
                           " Its value should be " + std::string(dimension));
        }
        if (WORD(column + 1) != dimension) {
            FATALERROR(
                -1, "GetRecord",
                "Dimension for " + std::string(name) + " should be " + std::string(dimension));
        }
    }
    return true;
}

// Cuts a line at blanks and tabs into the shared WORD, numbered from 1, with the count in NUMWORD.
// Each call replaces the previous words, and entries beyond NUMWORD may still hold older text.
void SISHELLLMX::SPLITSTRING(std::string_view line) {
    std::string copy(line);
    for (char& c : copy) {
        if (c == '\t') c = ' ';
    }
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (true) {
        const std::size_t begin = copy.find_first_not_of(' ', pos);
        if (begin == std::string::npos) break;
        std::size_t end = copy.find(' ', begin);
        if (end == std::string::npos) end = copy.size();
        words.push_back(copy.substr(begin, end - begin));
        pos = end;
    }
    NUMWORD = static_cast<int>(words.size());
    if (!WORD.created) CREATECHARARRAY(WORD, 500);
    // The array grows only when a line has more words than it can hold: after the initial 500, a
    // line of 620 words makes it 620. The size in n has to follow.
    if (static_cast<int>(WORD.items.size()) < NUMWORD) {
        WORD.items.resize(static_cast<std::size_t>(NUMWORD));
        WORD.n = NUMWORD;
    }
    for (int i = 0; i < NUMWORD; ++i) {
        const std::string& word = words[static_cast<std::size_t>(i)];
        if (word.size() > static_cast<std::size_t>(MaxWordLength)) {
            FATALERROR(-1, ERRORRECORD.routine, "Word too long in line: " + TrimRight(copy),
                       "Word is: " + word.substr(0, MaxWordLength),
                       "Maximum length is: " + FormatIntegerFit("i2", MaxWordLength));
        }
        WORD(i + 1) = word;
    }
}

// Reads a number or date from the first word of a record. The value is logged before its bounds
// are checked, so one that is out of range still shows in the log.
void SISHELLLMX::RDFLOAT(double& value, std::string_view name, std::string_view unitText,
                         std::optional<double> minimum, std::optional<double> maximum,
                         bool isdate) {
    GETRECORD(name, 2, unitText);
    if (name.find('_') == std::string_view::npos) writeLog(dashLine);
    if (isdate) {
        value = RDDATE(WORD(1), name);
    } else {
        // Parsing goes into a copy, so the caller's variable changes only after the number has
        // been accepted.
        double read = value;
        // The value is the record's first word, whole: "0,09" is no number, never 0.
        ListReader reader(recordLine_, true);
        const ReadStatus status = reader.Read(read);
        // Letters, NaN or infinity where a number belongs are read errors, never kept silently.
        if (status != ReadStatus::Ok || !std::isfinite(read)) {
            // A line that ran out is reported as end of file and the rest as a bad value,
            // including NaN or infinity that parsed with status Ok.
            const int ioStatus =
                status == ReadStatus::EndOfFile || status == ReadStatus::EndOfRecord
                    ? IoStat(ReadStatus::EndOfFile)
                    : IoStat(ReadStatus::BadValue);
            NOTANUMBER(ioStatus, "RdFloat", " Fatal while reading record " + std::string(name),
                       recordLine_, reader.LastText());
        }
        value = read;
    }
    if (!unitText.empty()) {
        writeLog(
            FormatLine("(a20,1x,a18,1x,g12.5)", {TrimRight(name), std::string(unitText), value}));
    } else {
        writeLog(FormatLine("(a20,1x,g12.5)", {TrimRight(name), value}));
    }
    // Dates skip the range table, so only bounds passed by the caller can limit them.
    const LmxRange* range = isdate ? nullptr : findLmxKeyword(name);
    // Bounds and unit a reader gives are those of the range table, which the input reference
    // is printed from: the two never differ.
    if (range && ((minimum && *minimum != range->range.minimum) ||
                  (maximum && *maximum != range->range.maximum) ||
                  (!unitText.empty() && unitText != "(" + std::string(range->range.unit) + ")")))
        throw std::logic_error("the bounds or unit of " + std::string(name) +
                               " differ from the range table");
    if (minimum) CHECKFORMINIMUM(name, value, *minimum);
    if (maximum) CHECKFORMAXIMUM(name, value, *maximum);
    if (range) CHECKLMXVALUE("RdFloat", *range, value, recordLine_, TrimRight(name));
}

// Returns in index the position of the chosen word in options, counted from 1: No in "Yes No"
// gives 2. The match is exact, so online does not match OnLine.
void SISHELLLMX::RDOPTION(std::string_view name, std::string_view options, int& index, int unit,
                          bool required) {
    if (!GETRECORD(name, 2, {}, unit, required)) {
        index = OptionMissing;
        return;
    }
    // The copy is needed because splitting the options overwrites WORD. After the call WORD holds
    // the option list, no longer the record.
    const std::string chosen = WORD(1);
    writeLog(dashLine);
    SPLITSTRING(options);
    for (int i = 1; i <= NUMWORD; ++i) {
        if (WORD(i) == chosen) {
            index = i;
            writeLog(FormatLine("(a18,1x,a18)", {TrimRight(name), chosen}));
            return;
        }
    }
    std::string available;
    for (int i = 1; i <= NUMWORD; ++i) available += " " + WORD(i);
    FATALERROR(-1, "RdOption",
               " Option in input file does not match possible options for " + std::string(name),
               " The following options are available:", available);
}

// Only the first word is taken, so a text with a blank in it is cut there.
void SISHELLLMX::RDSTRING(std::string_view name, std::string& value) {
    GETRECORD(name, 2);
    value = WORD(1);
}

// Needs the unit placed at the first row, as GETRECORD leaves it. Each line read before the one
// containing end_table counts as a row, and the unit ends up past that line.
void SISHELLLMX::COUNTRECORD(std::string_view name, int& count, int unit) {
    count = 0;
    std::string line;
    while (true) {
        const ReadStatus status = readRecordLine(unit, line);
        if (status != ReadStatus::Ok) {
            FATALERROR(
                status == ReadStatus::BadValue ? IoStat(status) : IoStat(ReadStatus::EndOfFile),
                "CountRecord", "FATAL while COUNTING records in " + std::string(name));
        }
        if (line.find("end_table") != std::string::npos) return;
        // Exactly MaxTableRows rows are accepted; the next one stops the run.
        if (++count > MaxTableRows) {
            FATALERROR(-1, "CountRecord",
                       "Number of rows in table " + std::string(name) +
                           " must be <= " + std::to_string(MaxTableRows));
        }
    }
}

// Passes the words after number first on through a scratch file: with first 1 and the words a b c,
// the file holds b and c. It stays open on TMPUNIT, ready to be read.
void SISHELLLMX::WRITETMPFILE(int first) {
    TMPUNIT = FREEFIL();
    const std::string name(files::ShellTmpFile);
    DELETEFILEBYNAME(name);
    units_.OpenNew(TMPUNIT, name);
    std::string line;
    for (int i = first + 1; i <= NUMWORD; ++i) line += TrimRight(WORD(i)) + "   ";
    line += "  ";
    units_.WriteLine(TMPUNIT, line);
    // Closing and reopening completes the written line and puts the unit back at the start for
    // reading.
    units_.Close(TMPUNIT);
    units_.OpenExisting(TMPUNIT, name);
}

// Leaves the scratch file empty and open for the caller to fill. It shares its name and TMPUNIT
// with WRITETMPFILE, so only one of the two can be in use at a time.
void SISHELLLMX::OPENTMPFILE() {
    const std::string name(files::ShellTmpFile);
    DELETEFILEBYNAME(name);
    TMPUNIT = FREEFIL();
    units_.OpenNew(TMPUNIT, name);
}

}  // namespace limnex
