// Error and warning reports, range checks.

#include <cmath>
#include <filesystem>

#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {

// Turns the shared error record into messages on the console and in the run's error or warning
// file, and stops the run when the error demands it. The checks and the special failure reports
// fill the record, mostly through FATALERROR, and PRINTERROR writes it and throws LimnexStop
// unless the code is errorcode::Continue. Flags set just before a report choose whether its header
// names a file and whether the console must show it; PRINTERROR clears both, so they hold for one
// report. PRINTWARNING uses the same record but lets the run go on.
const std::string warningOpenLine = " ###### Warning " + std::string(56, '#');
// Both frame lines come to 72 characters: 16 + 56 above the text and 1 + 71 below it.
const std::string warningCloseLine = " " + std::string(71, '#');

}  // namespace

// Expects ERRORRECORD to be filled. It returns only for errorcode::Continue; for other codes the
// caller's next statement is not reached.
void SISHELLLMX::PRINTERROR() {
    if (IOMODE == IoMode::Console) consoleClear();
    // A stop signal, a failing file system or the program itself is no error in a file: the
    // header would blame the input.
    const bool inFile = !errorInNoFile_;
    // Cleared at once, so that a later report about a real file gets its header again.
    errorInNoFile_ = false;
    const std::string header =
        " An error was found in file " +
        (ERRORRECORD.file.empty() ? runId_ + std::string(files::ExtInput) : ERRORRECORD.file);
    if (IOMODE == IoMode::Console && inFile) consoleMessage(header, 2);

    // The run ends: its scratch files go before the message is written, so that on a full
    // disk the room they free takes the message.
    if (ERRORRECORD.code != errorcode::Continue) removeScratchFiles();

    // The error file is normally open from start-up; after the normal end has removed it (an
    // error while reading OptDelOutFiles, or a result that could not be completed) it is
    // opened again so the message is kept. A failure to write it is not reported again: the
    // console then carries the message.
    const auto failure = collectingFailures([&] {
        // File failures inside this block are collected instead of going to FILEFAILURE, which
        // would call FATALERROR and so enter this method again. With no run id there is no name to
        // open; writeLine then skips the closed unit and the console shows the message.
        if (!units_.IsOpen(files::UnitErrors) && !runId_.empty()) {
            const std::string name = files::runFile(runId_, files::ExtErrors);
            std::error_code ec;
            if (std::filesystem::exists(name, ec) && units_.OpenExisting(files::UnitErrors, name)) {
                std::string skipped;
                // Reads past the lines already in the file, so that the new message follows them.
                while (units_.ReadLine(files::UnitErrors, skipped) == ReadStatus::Ok) {
                }
            } else {
                units_.OpenNew(files::UnitErrors, name);
            }
        }
        for (int i = 0; i < 3; ++i) {
            const std::string text = TrimRight(ERRORRECORD.line[i]);
            if (text.empty()) continue;
            if (IOMODE == IoMode::Console) consoleMessage(text, 4 + i);
            writeLine(files::UnitErrors, text);
        }
        // Flushing here lets a failed write show up while failures are still collected, before the
        // next statement judges whether the file holds the message.
        units_.Flush(files::UnitErrors);
    });
    const bool errorFileWritten = !failure && units_.IsOpen(files::UnitErrors);
    // In console mode the lines were shown as they were written. In the other modes the console is
    // used only when a caller insisted on it or the file did not take the message.
    if (IOMODE != IoMode::Console && (showErrorAlways_ || !errorFileWritten)) {
        if (inFile) consoleMessage(header, 2);
        for (int i = 0; i < 3; ++i) {
            const std::string text = TrimRight(ERRORRECORD.line[i]);
            if (!text.empty()) consoleMessage(text, 4 + i);
        }
    }
    showErrorAlways_ = false;
    if (ERRORRECORD.code == errorcode::Continue) return;
    // Codes 0 and 99 mean a normal end; an error must never end as one.
    const int code =
        (ERRORRECORD.code == 0 || ERRORRECORD.code == 99) ? errorcode::Fatal : ERRORRECORD.code;
    // The stop carries the code on to ENDAFTERSTOP, where 0 or 99 would have led CLOSEALLFILES to
    // write the success marker.
    throw LimnexStop(LimnexStop::Kind::ErrorEnd, code, TrimRight(ERRORRECORD.line[0]));
}

void SISHELLLMX::FATALERROR(int code, std::string routine, std::string line1, std::string line2,
                            std::string line3) {
    // Continue is turned into Fatal because callers rely on this method not returning. The set
    // call also clears the record's file name, so the header names the run's input file.
    ERRORRECORD.set(code == errorcode::Continue ? errorcode::Fatal : code, std::move(routine),
                    std::move(line1), std::move(line2), std::move(line3));
    PRINTERROR();
    // PRINTERROR returns only for errorcode::Continue, which is not stored here.
    throw LimnexStop(LimnexStop::Kind::ErrorEnd, ERRORRECORD.code, ERRORRECORD.line[0]);
}

void SISHELLLMX::stopBySignal() {
    // Once CLOSEALLFILES has begun, a signal no longer interrupts it. The test stands before Take,
    // so the signal is not consumed either.
    if (runEnding_) return;
    const int signal = stopsignals::Take();
    if (signal == 0) return;
    showErrorAlways_ = true;
    errorInNoFile_ = true;
    // Must be set before FATALERROR: PRINTERROR removes the scratch files, and isScratchFile
    // includes the unfinished water temperatures only when this flag is set.
    stoppedBySignal_ = true;
    FATALERROR(-1, "StopSignal", "Run stopped by signal " + std::to_string(signal));
}

// Reports a failure of the program itself: no input file is named in a header, and the message
// reaches the console in every mode.
void SISHELLLMX::PROGRAMFAILURE(std::string line1, std::string line2) {
    showErrorAlways_ = true;
    errorInNoFile_ = true;
    FATALERROR(-1, "Main", std::move(line1), std::move(line2),
               "The results of this run are incomplete");
}

void SISHELLLMX::FATALERRORINFILE(std::string file, std::string routine, std::string line1,
                                  std::string line2, std::string line3) {
    ERRORRECORD.set(errorcode::Fatal, std::move(routine), std::move(line1), std::move(line2),
                    std::move(line3));
    // The name has to follow the set call, which clears it; set earlier, it would be lost and the
    // header would name the input file.
    ERRORRECORD.file = TrimRight(file);
    PRINTERROR();
    throw LimnexStop(LimnexStop::Kind::ErrorEnd, ERRORRECORD.code, ERRORRECORD.line[0]);
}

// Block and Once print the lines of ERRORRECORD, which must be filled first; RunEnd does not read
// the record. The record's code plays no part, and no mode stops the run by itself.
void SISHELLLMX::PRINTWARNING(Warning mode) {
    auto writeBlock = [this](bool toConsole) {
        writeLine(files::UnitWarnings, warningOpenLine);
        for (int i = 0; i < 3; ++i) {
            const std::string text = TrimRight(ERRORRECORD.line[i]);
            if (text.empty()) continue;
            if (toConsole) consoleMessage(text, 20 + i);
            writeLine(files::UnitWarnings, text);
        }
        writeLine(files::UnitWarnings, warningCloseLine);
    };

    switch (mode) {
        case Warning::Block:
            WARNINGSISSUED = true;
            if (IOMODE == IoMode::Console) consoleMessage(" WARNING ", 19);
            writeBlock(IOMODE == IoMode::Console);
            break;
        case Warning::Once:
            // Only the first reaches the file, but every one marks the run as warned.
            WARNINGSISSUED = true;
            if (!warnOncePending_) break;
            writeBlock(false);
            warnOncePending_ = false;
            break;
        case Warning::RunEnd:
            if (!WARNINGSISSUED) {
                // A run without warnings leaves no warning file behind; otherwise the summary and
                // the log each get a note pointing to it.
                DELETEFILEBYUNIT(files::UnitWarnings);
                break;
            }
            for (int unit : {files::UnitSummary, files::UnitLog}) {
                writeLine(unit, "");
                writeLine(unit, "");
                writeLine(unit, warningCloseLine);
                writeLine(
                    unit,
                    " ### Warning(s) during simulaton. See runID.WRN file for warning(s). ###");
                writeLine(unit, warningCloseLine);
            }
            break;
        default:
            break;
    }
}

void SISHELLLMX::CHECKFORMAXIMUM(std::string_view name, double value, double maximum) {
    // A value equal to the maximum passes. So does NaN, since a comparison with it is false;
    // CHECKFINITESTATE is the check that catches NaN.
    if (!(value > maximum)) return;
    FATALERROR(-1, "CheckForMaximum", "FATAL: value > maximum",
               "The maximum value is: " + FormatRealFit("f15.7", maximum),
               "Variable name is: " + TrimRight(name));
}

void SISHELLLMX::CHECKFORMINIMUM(std::string_view name, double value, double minimum) {
    if (!(value < minimum)) return;
    FATALERROR(
        -1, "CheckForMinimum", "FATAL: value < minimum",
        "Input was: " +
            FormatFailedValue("g15.7", value, [&](double shown) { return shown < minimum; }) +
            "; the mimimum value is: " + FormatReal("g15.7", minimum),
        "Variable name is: " + TrimRight(name));
}

// The line number comes from the input unit's present position, so the check belongs right after
// the line was read, before another is. An empty subject is replaced by the entry's own
// description.
void SISHELLLMX::CHECKLMXVALUE(std::string_view routine, const LmxRange& entry, double value,
                               std::string_view lineText, std::string_view subject) {
    if (inRange(entry.range, value)) return;
    FATALERROR(-1, std::string(routine),
               outOfRangeText(subject.empty() ? lmxSubject(entry) : std::string(subject),
                              entry.range, value),
               io::lineOfFile(runId_ + std::string(files::ExtInput),
                              units_.LineNumber(files::UnitInput), lineText));
}

// An empty field means that the number is missing; otherwise the unreadable text itself is quoted.
// The code may be the status of the failed read, and FATALERROR passes it on unless it is
// Continue.
void SISHELLLMX::NOTANUMBER(int code, std::string_view routine, std::string_view line1,
                            std::string_view lineText, std::string_view field) {
    FATALERROR(
        code, std::string(routine), std::string(line1),
        io::lineOfFile(runId_ + std::string(files::ExtInput), units_.LineNumber(files::UnitInput),
                       lineText),
        field.empty() ? std::string("A number is missing") : "Not a number: " + std::string(field));
}

void SISHELLLMX::CHECKFINITESTATE(std::string_view routine, std::string_view quantity, double value,
                                  std::string_view where, double time) {
    if (std::isfinite(value)) return;
    // NaN is tested first: it is not greater than 0 and would otherwise be reported as -Infinity.
    const char* text = std::isnan(value) ? "NaN" : (value > 0.0 ? "+Infinity" : "-Infinity");
    FATALERROR(-1, std::string(routine),
               std::string(quantity) + " is not a finite number (" + text + ")",
               std::string(where) + " at " + TrimRight(DAYTOSTR(time)),
               "The input leads to a state outside the range of numbers");
}

// Returns the value itself, not a yes or no: with a tolerance of 0.001, -0.5 stays -0.5, while
// 0.001 and anything nearer to zero become 0. NaN gives 0 too. The tolerance stays stored in the
// object after the call.
double SISHELLLMX::NOTZERO(double x, double tolerance) {
    notZeroTolerance_ = tolerance;
    return std::abs(x) > notZeroTolerance_ ? x : 0.0;
}

}  // namespace limnex
