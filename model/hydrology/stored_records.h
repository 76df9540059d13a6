#pragma once
// The results of an earlier run that a run replays instead of computing them (<run id>.hyd,
// <run id>.tem): their records are compared with the run's clock before they are used.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex::stored {

// Why a stored file cannot be replayed: two lines that say where it departs from the run's
// period, and the advice that ends a run that has to replay it.
struct Mismatch {
    std::string line1, line2, advice;
    StoredFault fault = StoredFault::OtherPeriod;
};

// What keeps a record of a stored file (its lines joined by a blank) from being replayed, as
// what was expected there; nothing for a sound record.
using RecordCheck = std::function<std::optional<std::string>(std::string_view record)>;

// A stored file as its messages name it.
struct StoredFile {
    std::string name;
    std::string_view phase;    // that computes it: "hydrology", "temperature"
    std::string_view option;   // the keyword of that phase: "OptHyd", "OptTem"
    std::string_view records;  // what the run needs of it, after their number
    std::string endAdvice;     // the last line for a file that ends before the period does
};

// The records of a stored file, from the unit's position on, against the run's period: each
// takes linesPerRecord lines, record k (from 0) must carry in its second word the date text of
// first + k * step, and check must find it sound. Nothing when the first `needed` records are
// in step and sound; else the first record out of step (the date expected and the date found,
// then the line), the first damaged one (a blank line, or what check found, then the line) or
// a file that ends before the period does (the records needed and held).
std::optional<Mismatch> periodMismatch(Modules& m, int unit, const StoredFile& file, double first,
                                       double step, long long needed, long long linesPerRecord,
                                       const RecordCheck& check);

// What the log says of a stored file that an Automatic choice found: nothing when the file
// holds the run's period, else why not (it cannot be read, it is empty, or the two lines of
// its mismatch), and what kind of mismatch it is. The file is opened on the unit and passed over
// its header lines for review, which compares its records; the unit is closed again.
struct Verdict {
    std::vector<std::string> why;
    StoredFault fault = StoredFault::OtherPeriod;
};
Verdict automaticReview(Modules& m, int unit, const std::string& file, int headerLines,
                        const std::function<std::optional<Mismatch>()>& review);

// The words of a line as the shell splits it, at blanks and tabs.
std::vector<std::string_view> words(std::string_view line);

// A number as a stored record holds it: its whole word is the one value, finite. A decimal
// comma (274,8898) or a repeat (2*0.2) makes the word no number rather than 274 or two values.
bool wholeNumber(std::string_view word, double& value);

}  // namespace limnex::stored
