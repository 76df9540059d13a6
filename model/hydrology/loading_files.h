#pragma once
// What the readers of the loading files share: their state for the run (kept by HYDROLOGY,
// which owns the readers), the comment and header conventions of the five file kinds, the
// fields of a record, the time of a record, the solute-to-compound match and the messages.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/modules.h"
#include "shell/shell_io.h"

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
    // Units opened and positioned, whose records are still to be checked against the period.
    struct PeriodCheck {
        LoadingUnit file;
        bool timeField = false;  // a time column comes before the date
    };
    std::vector<PeriodCheck> periodChecks;
};

namespace loading {

inline constexpr std::size_t LineLength = 250;

// A comment line begins with "*", "$" or "#"; a blank line is not a comment line.
bool isComment(std::string_view line);

// Reads the next line of a unit, whole. False at the end of the file.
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
// next field; a missing field or a field that is not a number where one is wanted fails, and
// so does a number written with a decimal comma ("0,5" in a line whose fields are separated
// by blanks), whose two parts are no fields.
class RecordFields {
  public:
    explicit RecordFields(std::string_view line);
    bool text(std::string& value, std::size_t width);
    bool number(double& value);
    bool integer(int& value);
    bool skip();

  private:
    // The line, and where each field begins in it, how long it is and whether it is part of
    // a number written with a decimal comma.
    struct Field {
        std::size_t begin, size;
        bool decimalComma;
    };
    std::string line_;
    std::vector<Field> fields_;
    std::size_t next_ = 0;
    std::string_view nextField() {
        const Field& field = fields_[next_++];
        return std::string_view(line_).substr(field.begin, field.size);
    }
};

// Physical ranges of the values of the loading and discharge files, as the files give them.
namespace range {
inline constexpr io::ValueRange Discharge{"Discharge", "m3.s-1", -1000.0, 1000.0};
inline constexpr io::ValueRange GreenhouseWater{"Water discharge", "m3.m-2.h-1", 0.0, 0.5};
inline constexpr io::ValueRange GreenhouseLoad{"Load", "g.m-2.h-1", 0.0, 100.0};
inline constexpr io::ValueRange WaterPerDay{"Water flux", "m.d-1", 0.0, 12.0};
inline constexpr io::ValueRange Concentration{"Concentration", "kg.m-3", 0.0, 1000.0};
inline constexpr io::ValueRange WaterPerHour{"Water flux", "mm.h-1", 0.0, 500.0};
inline constexpr io::ValueRange MassFlux{"Mass flux", "mg.m-2.h-1", 0.0, 1.0e5};
}  // namespace range

// A value outside its range ends the run, naming the value, the file and its line (the
// unit's last read, whose text is given).
void checkValue(Modules& m, const std::string& routine, const io::ValueRange& range, double value,
                const std::string& file, int unit, std::string_view lineText);

// The run reads one record per shell step. Record k belongs to shell step k and carries the
// time at which that step ends: TimStart + k steps. An opener that has positioned a unit at its
// first record registers it (timeField: a time column comes before the date); the caller of the
// openers then checks them all before the run's first phase. Records dated at or before
// TimStart are passed over and the unit is left at the record of the first step; every record
// of the period must then carry the time of its step (a gap, a repeat or a record out of order
// ends the run, naming the file, the line, the date expected and the date found), and a file
// with fewer records than the run has steps ends it as well.
void expectPeriodCovered(LoadingFileState& state, const std::string& file, int unit,
                         bool timeField);
void checkPeriodsCovered(Modules& m, LoadingFileState& state);

// A record just read must carry the time at which the shell step now being taken ends; any
// other ends the run with the file, the line, the date expected and the date found. Nothing
// is compared while no shell step is set.
void checkRecordDate(Modules& m, const std::string& file, int unit, std::string_view lineText,
                     std::string_view dateText, double time);

// Model time of a record's date text: day number + hour/24 + minute/1440 - 1.
// A date that cannot be read is fatal, naming the file, the line number and its text.
double recordTime(Modules& m, std::string_view dateText, const std::string& file, int unit,
                  std::string_view lineText);

// The compound whose name equals the solute name (exact, case-sensitive); 0 when none.
// With several matches the first or the last is taken.
int matchCompound(Modules& m, std::string_view soluteName, bool firstMatch);

// The fatal error of a record that cannot be read. timeText follows "The error occurred at
// Tim = "; the third line names the file, the line and its text, or the missing time at
// its end.
[[noreturn]] void recordError(Modules& m, const std::string& routine, std::string_view extension,
                              const std::string& timeText, const std::string& file, int unit,
                              bool endOfFile);

// The line number (1-based) of the line last read from a unit.
int lineNumber(Modules& m, int unit);

}  // namespace loading
}  // namespace limnex
