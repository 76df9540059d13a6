// Run-wide options; each is read on its first call and held for the run.

#include <filesystem>

#include "shell/sishell.h"

namespace limnex {

namespace {

// Path of a run file in the working folder, as written to the log.
std::string workingFolderFile(const std::string& name) {
    // With the error code given, a failed lookup yields an empty folder instead of an exception,
    // so the log then shows the bare file name.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return (folder / name).string();
}

// An error during the check counts as not found, so an Automatic option falls back to running its
// phase again instead of stopping here.
bool exists(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(name, ec);
}

}  // namespace

// Settles the hydrology choice in three steps: the word in the input, the override for an empty
// compounds table, and the search for a stored file under Automatic. The cast needs the enum
// values to follow the word order counted from 1, so OffLine must be 2.
OptHyd SISHELLLMX::OPTHYD() {
    if (optHyd_) return *optHyd_;
    int word = 0;
    RDOPTION("OptHyd", "OnLine OffLine Stationary Only Automatic", word);
    auto code = static_cast<OptHyd>(word);
    int count = 0;
    // COUNTRECORD counts from where the unit stands, so GETRECORD first places it just after the
    // table's heading. The count leaves it past end_table, and the second GETRECORD brings it back
    // to the first row.
    GETRECORD("compounds", 2);
    COUNTRECORD("compounds", count);
    GETRECORD("compounds", 2);
    // An empty table overrules whatever the input chose. Because Only replaces Automatic here, the
    // stored file is not looked for either.
    if (count == 0) {
        code = OptHyd::Only;
        writeLog(" No compounds in compounds table - skipping chemistry part of model");
    }
    if (code == OptHyd::Automatic) {
        const std::string name = RUNFILE(files::ExtHydrology);
        writeLog(" Hydrology file = " + workingFolderFile(name));
        if (!exists(name)) {
            code = OptHyd::OnLine;
            writeLog(" File not found - run hydrology again...");
        } else {
            // Reused only once its records are known to hold this run's period.
            code = OptHyd::OffLine;
            // OffLine is provisional from here: settleAutomatic either confirms it or turns the
            // held option into OnLine, so a caller must not keep an answer obtained before that.
            hydPending_ = true;
        }
    }
    optHyd_ = code;
    return code;
}

// Only the first call searches the input unit; later calls leave its position alone.
OptInp SISHELLLMX::OPTHYDINP() {
    if (!optHydInp_) {
        int word = 0;
        RDOPTION("OptInp", "Hourly Daily", word);
        optHydInp_ = static_cast<OptInp>(word);
    }
    return *optHydInp_;
}

OptTem SISHELLLMX::OPTTEM() {
    if (optTem_) return *optTem_;
    int word = 0;
    RDOPTION("OptTem", "OnLine OffLine Only Automatic", word);
    // Maps the word position to the enum, so the enum values need not follow the word order.
    // RDOPTION counts from 1, which leaves slot 0 as a filler: the word Only is third and picks
    // codes[3].
    constexpr OptTem codes[] = {OptTem{0}, OptTem::OnLine, OptTem::OffLine, OptTem::Only,
                                OptTem::Automatic};
    OptTem code = codes[word];
    if (code == OptTem::Automatic) {
        const std::string name = RUNFILE(files::ExtTemperature);
        writeLog(" Temperature file = " + workingFolderFile(name));
        if (!exists(name)) {
            code = OptTem::OnLine;
            writeLog(" File not found - run temperature again...");
        } else if (isEmptyFile(name)) {
            // A stored file begins with its header lines: an empty one is what the start-up
            // of a run that never finished its temperature phase left (a run killed, or one
            // of the hydrology only), never a result.
            code = OptTem::OnLine;
            writeLog(" File is empty - run temperature again...");
        } else {
            code = OptTem::OffLine;
            // As with hydrology, the file has only been seen to exist and hold something; its
            // contents are still to be judged through settleAutomatic.
            temPending_ = true;
        }
    }
    optTem_ = code;
    return code;
}

// True from the moment Automatic finds a usable-looking file until settleAutomatic has ruled on
// it. An OffLine chosen explicitly in the input never makes it true.
bool SISHELLLMX::automaticPending(StoredResult result) const {
    return result == StoredResult::Hydrology ? hydPending_ : temPending_;
}

// Takes the verdict on a stored file found under Automatic. An empty mismatch list accepts the
// file; otherwise its lines go to the log, and fault only selects the reason given after them.
void SISHELLLMX::settleAutomatic(StoredResult result, const std::vector<std::string>& mismatch,
                                 StoredFault fault) {
    const bool hydrology = result == StoredResult::Hydrology;
    bool& pending = hydrology ? hydPending_ : temPending_;
    // Without this exit an explicit OffLine would be turned into OnLine by a mismatch, and a
    // second call would open the output again.
    if (!pending) return;
    pending = false;
    const std::string phase = hydrology ? "hydrology" : "temperature";
    if (mismatch.empty()) {
        writeLog(hydrology ? " Hydrology available ..." : " Temperature available ...");
        writeLog(" File found - " + phase + " skipped");
        return;
    }
    for (const std::string& line : mismatch) writeLog(line);
    const char* why = fault == StoredFault::Damaged ? " File is damaged"
                      : fault == StoredFault::OtherWaterBody
                          ? " File was written for another water body"
                          : " File does not hold this run's period";
    // The std::string in the middle is required, since a character pointer and a literal cannot be
    // joined with a plus sign.
    writeLog(why + std::string(" - run ") + phase + " again...");
    // The held option and the output unit change together: later OPTHYD or OPTTEM calls answer
    // OnLine, and that phase then needs its file open for writing.
    if (hydrology) {
        optHyd_ = OptHyd::OnLine;
        OPENREUSABLEOUTPUT(files::UnitHydrology, RUNFILE(files::ExtHydrology));
    } else {
        optTem_ = OptTem::OnLine;
        OPENREUSABLEOUTPUT(files::UnitTemperature, RUNFILE(files::ExtTemperature));
    }
}

// Once the record has been read, its value is returned. While the read is under way, or after it
// failed, the answer is false.
bool SISHELLLMX::OPTDELOUTPUT() {
    if (optDelOutput_) return *optDelOutput_;
    // Marked as asked before reading: when the record is missing, the error end asks again
    // and must get No instead of a second read.
    if (optDelOutputAsked_) return false;
    optDelOutputAsked_ = true;
    int code = 0;
    RDOPTION("OptDelOutFiles", "Yes No", code);
    optDelOutput_ = static_cast<YesNo>(code) == YesNo::Yes;
    return *optDelOutput_;
}

// Yes is the first word of the list and so has to be value 1 of YesNo. PRINTSWITCH lists No first
// and casts to a different enum, so the two lists cannot be swapped.
bool SISHELLLMX::EXPOSUREREPORT() {
    if (!exposureReport_) {
        int code = 0;
        RDOPTION("ExposureReport", "Yes No", code);
        exposureReport_ = static_cast<YesNo>(code) == YesNo::Yes;
    }
    return *exposureReport_;
}

bool SISHELLLMX::PERCENTILEREPORT() {
    if (!percentileReport_) {
        int code = 0;
        RDOPTION("PercentileReport", "Yes No", code);
        percentileReport_ = static_cast<YesNo>(code) == YesNo::Yes;
    }
    return *percentileReport_;
}

OptTimStp SISHELLLMX::OPTTIMSTP() {
    if (!optTimStp_) {
        int code = 0;
        RDOPTION("OptTimStp", "Input Calc", code);
        optTimStp_ = static_cast<OptTimStp>(code);
    }
    return *optTimStp_;
}

// The first call also writes the setting to the output file. PRINTFLOAT asks before it writes a
// unit line, so this line comes ahead of the first unit line written there.
bool SISHELLLMX::PRINTCUMULATIVES() {
    if (!printCumulatives_) {
        int code = 0;
        RDOPTION("PrintCumulatives", "Yes No", code);
        printCumulatives_ = static_cast<YesNo>(code) == YesNo::Yes;
        writeLine(files::UnitOutput, *printCumulatives_
                                         ? "* Option PrintCumulatives was set to true"
                                         : "* Option PrintCumulatives was set to false");
    }
    return *printCumulatives_;
}

}  // namespace limnex
