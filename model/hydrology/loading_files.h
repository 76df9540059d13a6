#pragma once
// What the readers of the loading files share: their state for the run (kept by HYDROLOGY,
// which owns the readers), the comment and header conventions of the five file kinds, the
// fields of a record, the time of a record, the solute-to-compound match and the messages.

#include <string>
#include <string_view>
#include <vector>

#include "shell/modules.h"

namespace limnex {

// Purpose codes of the openers: which caller an opener serves.
namespace purpose {
inline constexpr int KorvaHydrology = 11;
inline constexpr int KorvaSubstance = 12;
inline constexpr int KorvaEvents = 13;
inline constexpr int SoramHydrology = 14;
inline constexpr int SoramSubstance = 15;
inline constexpr int MacroHydrology = 16;
inline constexpr int MacroSubstance = 17;
inline constexpr int PrzmHydrology = 18;
inline constexpr int PrzmSubstance = 19;
}  // namespace purpose

// One loading file open on a unit: the unit (0 while not open) and the file's name.
struct LoadingUnit {
    int unit = 0;
    std::string name;
};

// State of the loading-file readers for the whole run. The hydrology units are closed by the
// main program at the end of the hydrology phase; the substance units stay open to the end.
struct LoadingFileState {
    // Hydrology side, one unit per file kind.
    LoadingUnit korvaHydrology, macroHydrology, przmHydrology, sobekHydrology, soramHydrology;
    // Substance side: the greenhouse file's unit and one unit per solute file.
    LoadingUnit soramSubstance;
    std::vector<int> FILKRV, FILMCR, FILPZM;
    std::vector<std::string> FILKRVNAM, FILMCRNAM, FILPZMNAM;
    std::vector<std::string> CMPSOLNAM;  // solute names of the greenhouse file
    std::string FILSOBEK;                // value of the keyword FilSOBEK

    bool firstSobekRecord = true;
    bool firstMacroRecord = true;
    bool firstPrzmRecord = true;
    bool firstKorvaRecord = true;
    // One warning per file about record dates that do not follow the model's clock.
    std::vector<std::string> clockWarned;
};

namespace loading {

inline constexpr std::size_t LineLength = 250;

// A comment line begins with "*", "$" or "#"; a blank line is not a comment line.
bool isComment(std::string_view line);

// Reads the next line of a unit, cut to 250 characters. False at the end of the file.
bool readLine(Modules& m, int unit, std::string& line);

// Leaves the unit so that its next read returns the first line that is not a comment line.
void skipToFirstRecord(Modules& m, int unit);

// Searches the leading comment lines of a file (the first line excepted) for a line that
// begins with marker. The unit is left so that the next read returns the matching line, or,
// without a match, the first line that is not a comment line.
bool headerSearch(Modules& m, int unit, std::string_view marker);

// Opens an existing loading file on a fresh unit; a missing file is fatal.
int openExisting(Modules& m, const std::string& routine, const std::string& name);

// A file name taken from the input may name a file of the working folder only.
void checkFileName(Modules& m, const std::string& routine, const std::string& name,
                   const std::string& record);

// The fields of one line, separated by one or more blanks or by a comma. Each read takes the
// next field; a missing field or a field that is not a number where one is wanted fails.
class RecordFields {
  public:
    explicit RecordFields(std::string_view line);
    bool text(std::string& value, std::size_t width);
    bool number(double& value);
    bool integer(int& value);
    bool skip();

  private:
    std::vector<std::string> fields_;
    std::size_t next_ = 0;
};

// Model time of a record's date text: day number + hour/24 + minute/1440 - 1.
double recordTime(Modules& m, std::string_view dateText);

// The compound whose name equals the solute name (exact, case-sensitive); 0 when none.
// With several matches the first or the last is taken.
int matchCompound(Modules& m, std::string_view soluteName, bool firstMatch);

// The fatal error of a record that cannot be read. timeText follows "The error occurred at
// Tim = "; the third line names the file and the line, or the missing time at its end.
[[noreturn]] void recordError(Modules& m, const std::string& routine, std::string_view extension,
                              const std::string& timeText, const std::string& file, int unit,
                              bool endOfFile);

// Warns once per file when a record's time lies outside the shell step it is used for.
void checkRecordClock(Modules& m, LoadingFileState& state, const std::string& file, double time);

// The line number (1-based) of the line last read from a unit.
int lineNumber(Modules& m, int unit);

}  // namespace loading
}  // namespace limnex
