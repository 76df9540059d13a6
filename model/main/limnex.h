#pragma once
// LIMNEX: the run object and main program of LIMNEX_M. It owns one instance of every
// model module, wires them together through the module table, and sequences a run:
// start-up, the hydrology phase (A), the water-temperature phase (B), the substance
// phase (C) with its step driver, and the end. It holds no model state of its own
// beyond the run-level settings of start-up.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

class LimnexStop;

class LIMNEX {
  public:
    // arguments: the command line (program, input file). The console defaults to
    // standard output; tests pass a stream of their own.
    explicit LIMNEX(std::vector<std::string> arguments);
    LIMNEX(std::vector<std::string> arguments, std::ostream& console, bool consoleIsTerminal);
    ~LIMNEX();
    LIMNEX(const LIMNEX&) = delete;
    LIMNEX& operator=(const LIMNEX&) = delete;

    Modules& modules() { return modules_; }

    // The whole run. Returns after the normal end (files closed, marker written); a
    // fatal error leaves through the shell's stop exception, which the caller hands to
    // ENDAFTERSTOP.
    void RUN();
    // The end of a run stopped by an error or a refused command line.
    void ENDAFTERSTOP(const LimnexStop& stop);
    // RUN and, for a run that does not end normally, its error end: the program's whole run.
    // A failure other than the model's own stop (no memory, any other exception) is reported
    // as a fatal error too (message in .ERR and on the console, scratch files removed, no
    // marker). Only a failure of that report itself leaves this.
    void RUNTOEND();

    // The steps of RUN after the files are open and the shell step is set: the water body
    // of start-up, then the hydrology (A), water-temperature (B) and substance (C) phases.
    // Public so that tests drive the program's own loops on a run they opened themselves.
    void startWaterBody();
    void phaseHydrology();
    void phaseTemperature();
    void phaseSubstance();

    // Start-up, model header and run-time report.
    void SETMODELSTAMP();
    void OPENLIMNEXFILES();
    void LIMNEXHEADER(Status status);

    // Substance step driver.
    void GETCOMPOUNDSTATUS(Status status);

    // Console progress display of the phases.
    void PRINTDATETOSCREEN(Progress progress);

    // Status printing and profiles.
    void PRINTLIMNEXSTATUS();
    void PRINTHORIZONTALPROFILE();
    void PRINTVERTICALPROFILE();
    void SETFLVWATLAYPRCLOC();
    void SETFLVWATLAYEVPLOC();

    // Run-level settings of start-up (the calling-program id and the console mode are
    // shared through the shell: SISHELLLMX::CALLINGPROGRAM and IOMODE).
    std::string CALLINGPROGRAMNAME;
    std::string CALLINGPROGRAMVERSIONRAW;

    // Model identity.
    std::string MODELDATE;
    std::string MODELVERSION;
    std::string CALLINGPROGRAMVERSION;

    // A hook that sees the name of every call the main program and the substance driver
    // make, in order; tests use it to check the sequence of a phase or a shell step.
    void SETCALLRECORDER(std::function<void(std::string_view)> recorder) {
        callRecorder_ = std::move(recorder);
    }

  private:
    struct Owned;

    // Hands one call to the recorder, then makes it. Both wrappers stand around every call
    // of a water step: inlined, the routine is called directly.
    // A water step's calls are made with MayRecord false when no recorder is set: the
    // check then stands once before the shell step instead of before every call.
    template <bool MayRecord = true, typename Call>
    [[gnu::always_inline]] void call(std::string_view name, Call&& doCall) {
        if constexpr (MayRecord) {
            if (callRecorder_) callRecorder_(name);
        }
        doCall();
    }

    // Passes a status code to a module's status routine, recorded as "NAME(code)".
    template <bool MayRecord = true, typename Module, typename Code, typename Arg>
    [[gnu::always_inline]] void statusCall(std::string_view name, Module& module,
                                           void (Module::*routine)(Code), Arg code) {
        // The recorded name is built only for a recorder: these calls run every water step.
        if constexpr (MayRecord) {
            if (callRecorder_)
                callRecorder_(std::string(name) + "(" + std::to_string(static_cast<int>(code)) +
                              ")");
        }
        std::remove_cvref_t<Code> status = code;
        (module.*routine)(status);
    }

    void closeLoadingFiles();
    void setShellStepFromInput();

    void initialiseCompounds();
    void recordStartPeaks();
    void recordZentroPeaks();
    void advanceShellStep();
    template <bool MayRecord>
    void advanceShellStepCalls();
    void finishCompounds();
    void printEventProfiles();
    void openSubstanceLoadingFile();
    void readSubstanceLoadingRecord();
    void writeHeaderLines(int unit);
    void openOutputFile(int unit, const std::string& name);
    void resetToOldLevels();
    template <bool MayRecord>
    void mixDriftLoad();
    struct ProfileStamp {
        double time;
        std::string date;
    };
    ProfileStamp profileStamp();
    const std::string& profileFormat(std::string& format, const char* middle,
                                     const char* realSuffix);

    CallingProgram callingProgram() const;
    IoMode ioMode() const;

    Modules modules_;
    std::unique_ptr<Owned> owned_;
    // Memory held back by RUNTOEND and let go when the run runs out of memory, so that the
    // report and the error end find what they need.
    std::unique_ptr<char[]> endReserve_;
    std::function<void(std::string_view)> callRecorder_;

    // Substance driver state.
    OptLoa optLoa_ = OptLoa::DriftOnly;
    // Console state of the progress display.
    double keptDelTimWat_ = 0.0;
    // Start-up.
    std::string runDay_, runMonth_, runYear_;
    int startSeconds_ = 0;
    // Profile formats, built at the first profile call.
    std::string horizontalProfileFormat_;
    std::string verticalProfileFormat_;
};

}  // namespace limnex
