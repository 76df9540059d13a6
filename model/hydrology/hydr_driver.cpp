// HYDROLOGY: the status routine through which the main program drives the hydrology.
#include <cmath>

#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"

namespace limnex {

using namespace io;

namespace {

// Sub-steps of a shell step. A step that divides the shell step gives exactly that many
// sub-steps (60 s in an hour gives 60, although 3600 s / 60 s in doubles lies just below 60);
// one that does not gets one sub-step more, so no simulated time is lost, and the sub-step is
// shortened to share the shell step equally.
int subStepCount(double shellSeconds, double& step) {
    const double q = shellSeconds / step;
    const double nearest = std::round(q);
    if (nearest >= 1.0 && std::fabs(q - nearest) <= 1e-9 * nearest)
        return static_cast<int>(nearest);
    const int n = static_cast<int>(std::ceil(q));
    step = shellSeconds / n;
    return n;
}
}  // namespace

void HYDROLOGY::GETHYDROLOGICALSTATUS(Status status) {
    switch (status) {
        case Status::Initialise:
            initialiseHydrology();
            break;
        case Status::Advance:
            advanceShellStep();
            break;
        case Status::ReadNext:
            readNextHydrologyRecord();
            break;
        case Status::Print:
            printAtPrintMoment();
            break;
        case Status::Reinitialise:
            restartHydrologyFile();
            break;
        default:
            break;
    }
}

// Start-up, in every run: the water body, the sources of the lateral inflow and the
// initial flow.
void HYDROLOGY::initialiseHydrology() {
    synchronizeTimLmx(m_);
    wlm().GETWATERBODY();
    SETDELTIMHYD(DELTIMHYD);
    const bool variableFlow = OPTFLOWAT() == OptFloWat::Variable;
    settleAutomaticHydrology(variableFlow);
    if (variableFlow) openSources();
    refuseDailyWeirCourse();
    if (callingProgram(m_) == CallingProgram::Soram) zeroDrainageForSoram();
    UPDATEWATERFLOW();
    // After the flow has read its input, in the order the log echoes it.
    if (variableFlow) refuseFlowWithoutDepth();
    checkWeirReachWet(timShell(m_));  // before the start's record is written
    UPDATEQCREHR();
    UPDATECUMWATBAL();
    UPDATEHYDCUM();
    UPDATELENWETPERSUR();
    PRINTHYDROLOGICALSTATE();
    SETTIMNXTRDHYDR(timStart(m_));
    checkHydrologicalState(timShell(m_));
}

// Under a variable flow only a pond and the water courses of the other calling programs
// set a depth and a discharge; these would run with none.
void HYDROLOGY::refuseFlowWithoutDepth() {
    using enum SystemKind;
    using enum CallingProgram;
    const SystemKind kind = OPTWATERSYSTEMTYPE();
    if (kind == Constant)
        fatal(m_, "UpdateWaterFlow",
              "OptWaterSystemType Constant needs OptFloWat Constant; OptFloWat is Variable",
              "A system without pond or weir hydraulics has no variable flow: its water depth "
              "and discharge would stay 0",
              variableFlowAdvice(true));
    // The hydrology file holds a pond's inflow, outflow and depth: one segment's water.
    if (kind == Pond && wlm().GETNUMSEG() != 1)
        fatal(m_, "UpdateWaterFlow",
              "OptWaterSystemType Pond with OptFloWat Variable needs NumSeg 1 in table "
              "WaterBody; it is " +
                  std::to_string(wlm().GETNUMSEG()),
              "The hydrology of a pond is that of one segment: its file holds the inflow, the "
              "outflow and the depth of one, which the later phases cannot give to more",
              "Set NumSeg 1 in table WaterBody");
    if (kind == WaterCourse && callingProgram(m_) == Marela)
        fatal(m_, "UpdateWaterFlow",
              "OptWaterSystemType WaterCourse with OptFloWat Variable is not possible for "
              "CallingProgram Marela",
              "No water depth of such a water course is computed for this calling program: it "
              "would stay 0",
              variableFlowAdvice(false));
}

// The hydrology phase: one shell step in hydrology sub-steps.
void HYDROLOGY::advanceShellStep() {
    synchronizeTimLmx(m_);
    if (OPTFLOWAT() == OptFloWat::Variable) readSourceRecords();
    SETDELTIMHYD(DELTIMHYD);
    numSubSteps = subStepCount(delTimShell(m_) * 86400.0, DELTIMHYD);
    const OptLoa source = OPTLOA();
    SETDELVVRLIQLAT(numSubSteps, source);
    const CallingProgram cp = callingProgram(m_);
    if (cp == CallingProgram::Velmor || cp == CallingProgram::Soram) {
        if (cp == CallingProgram::Soram) zeroDrainageForSoram();
        // The inputs of these programs stay as they are over the shell step: after the first
        // sub-step only the depth at the weir moves, and the rates summed stay the same.
        const bool stepping = !firstWaterFlow_;
        UPDATEWATERFLOW();
        UPDATEHYDCUM();
        if (stepping) {
            advanceSteadySubSteps(numSubSteps - 1);
        } else {
            for (int k = 2; k <= numSubSteps; ++k) {
                UPDATEWATERFLOW();
                UPDATEHYDCUM();
            }
        }
        UPDATEQCREHR();
        UPDATEDEPWAT();
        UPDATECUMWATBAL();
    } else {
        for (int k = 1; k <= numSubSteps; ++k) {
            UPDATEVVRLIQLAT(k, source);
            UPDATEWATERFLOW();
            UPDATEHYDCUM();
        }
    }
    UPDATELENWETPERSUR();
    nextReadTime();
    checkHydrologicalState(timShell(m_) + delTimShell(m_));
    checkWeirReachWet(timShell(m_) + delTimShell(m_));
}

// The later phases: the geometry of the current depth and the next stored record.
void HYDROLOGY::readNextHydrologyRecord() {
    synchronizeTimLmx(m_);
    UPDATECROSECAREA();
    UPDATEWIDWATSYSSUR();
    UPDATELENPERSED();
    UPDATELENPERSEDBOU();
    if (OPTFLOWAT() == OptFloWat::Variable) {
        RDHYDFILE(getTimLmx(m_), Status::Advance);
        if (OPTLOA() == OptLoa::Przm) UPDATECROSECAREASEDERS();
    }
    nextReadTime();
    checkHydrologicalState(timShell(m_));
}

void HYDROLOGY::printAtPrintMoment() {
    synchronizeTimLmx(m_);
    PRINTHYDROLOGICALSTATE();
}

// Start of a later phase: the stored file from its first record.
void HYDROLOGY::restartHydrologyFile() {
    // The sediment perimeters follow from the fixed cross-section alone. The substance phase
    // needs them from its start, also when no temperature phase of this run has read a
    // record before it (OptTem OffLine); the constant flow set them at start-up.
    UPDATELENPERSED();
    UPDATELENPERSEDBOU();
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    // So does the cross-section of the layers that take the eroded soil: the erosion of its
    // first step is spread over it.
    if (OPTLOA() == OptLoa::Przm) UPDATECROSECAREASEDERS();
    const bool opening = !hydReading_;
    if (opening) {
        CLOSEHYDFILE();  // the hydrology phase of this run, when it ran, has ended
        openHydrologyFile();
    }
    SETTIMNXTRDHYDR(timStart(m_));
    const int headerLines = hydHeaderLines();
    auto skipHeader = [&] {
        rewind(m_, files::UnitHydrology);
        for (int k = 0; k < headerLines; ++k) nextLine(m_, files::UnitHydrology);
    };
    skipHeader();
    if (opening) {
        checkHydPeriodCovered();
        skipHeader();
    }
    RDHYDFILE(getTimLmx(m_), Status::Reinitialise);
    // The start of the phase books its loads (a drift at the start time) on the water body of
    // the first record, not on that of the last hour of the phase before, if any ran.
    UPDATECROSECAREA();
    UPDATEWIDWATSYSSUR();
    RESETHYDCUM();
    checkHydrologicalState(timShell(m_));
}

// The stored <run id>.hyd on unit 26, open from the first phase that replays it to the end.
void HYDROLOGY::openHydrologyFile() {
    const std::string name = hydrologyFile(m_);
    if (!openOldFile(m_, files::UnitHydrology, name))
        fatalInFile(m_, name, "GetHydrologicalStatus", "Cannot open hydrology file " + name,
                    "Run the hydrology first (OptHyd OnLine or Only)");
    hydReading_ = true;
}

int HYDROLOGY::hydHeaderLines() {
    return callingProgram(m_) == CallingProgram::Marela ? 1 : 2;
}

std::optional<stored::Mismatch> HYDROLOGY::storedHydWaterBodyMismatch() {
    const int unit = files::UnitHydrology;
    const auto first = nextLine(m_, unit);
    if (!first) return std::nullopt;
    const int line = lineNumber(m_, unit);
    // A record begins with its time and date; what is not such a line is left to the review
    // of the records.
    const auto begin = stored::words(*first);
    double value = 0.0;
    if (begin.size() < 2 || !stored::wholeNumber(begin[0], value) ||
        stored::wholeNumber(begin[1], value))
        return std::nullopt;
    // Its values go on over the lines that hold numbers only.
    std::size_t held = begin.size() - 2;
    std::string text = *first;
    while (const auto more = nextLine(m_, unit)) {
        const auto words = stored::words(*more);
        bool numbers = !words.empty();
        for (const auto word : words) numbers = numbers && stored::wholeNumber(word, value);
        if (!numbers) break;
        held += words.size();
        text += ' ' + *more;
    }
    if (held == hydWrittenValues()) return std::nullopt;
    const std::string file = hydrologyFile(m_);
    return stored::Mismatch{
        "Error while reading file " + file + ", record of " + std::string(begin[1]) +
            ": it holds " + std::to_string(held) + " values; a record of this run holds " +
            hydWrittenValuesText(),
        lineOfFile(file, line, text),
        "The file was written for another water body: run the hydrology again (OptHyd OnLine "
        "or Automatic)",
        StoredFault::OtherWaterBody};
}

std::optional<stored::Mismatch> HYDROLOGY::storedHydMismatch() {
    if (auto mismatch = storedHydWaterBodyMismatch()) return mismatch;
    rewind(m_, files::UnitHydrology);
    for (int k = 0; k < hydHeaderLines(); ++k) nextLine(m_, files::UnitHydrology);
    const auto values = static_cast<long long>(hydWrittenValues());
    const long long linesPerRecord = (values + 98) / 99;
    const double step = m_.shell->DELTIMSHELLINP();
    if (!(step > 0.0)) return std::nullopt;
    const long long needed = 1 + std::llround((timEnd(m_) - timStart(m_)) / step);
    const std::string file = hydrologyFile(m_);
    return stored::periodMismatch(
        m_, files::UnitHydrology,
        {file, "hydrology", "OptHyd", "records (the start and one per step)",
         "Try remove hyd file " + file},
        timStart(m_), step, needed, linesPerRecord,
        [&](std::string_view record) { return hydRecordFault(record); });
}

// A stored file must hold the state at the start and a record for every step of the run,
// each dated with its time.
void HYDROLOGY::checkHydPeriodCovered() {
    if (const auto mismatch = storedHydMismatch())
        fatalInFile(m_, hydrologyFile(m_), "RdHydRecord", mismatch->line1, mismatch->line2,
                    mismatch->advice);
}

void HYDROLOGY::settleAutomaticHydrology(bool variableFlow) {
    auto& shell = *m_.shell;
    if (!shell.automaticPending(StoredResult::Hydrology)) return;
    stored::Verdict verdict;
    if (variableFlow)
        verdict = stored::automaticReview(m_, files::UnitHydrology, hydrologyFile(m_),
                                          hydHeaderLines(), [&] { return storedHydMismatch(); });
    shell.settleAutomatic(StoredResult::Hydrology, verdict.why, verdict.fault);
}

void HYDROLOGY::checkHydrologicalState(double time) {
    struct Quantity {
        const WATERLAYERPROPERTY& store;
        const char* name;
        bool boundaries;  // indexed by the boundaries 0..NumSeg, else by the segments
    };
    const Quantity quantities[] = {{wl.DEPWAT, "Water depth DepWat", false},
                                   {wl.QBOU, "Discharge QBou", true},
                                   {wl.DEPWATNEW, "Water depth DepWatNew", false},
                                   {wl.QBOUNEW, "Discharge QBouNew", true}};
    for (const Quantity& q : quantities) {
        if (!q.store.created) continue;
        for (std::size_t i = q.boundaries ? 0 : 1; i < q.store.SEG.size(); ++i) {
            if (std::isfinite(q.store.SEG[i])) continue;
            const std::string where =
                std::string(q.boundaries ? "at segment boundary " : "in segment ") +
                std::to_string(i);
            m_.shell->CHECKFINITESTATE("GetHydrologicalStatus", q.name, q.store.SEG[i], where,
                                       time);
        }
    }
}

void HYDROLOGY::nextReadTime() {
    const OptInp inp = optHydInp(m_);
    if (inp == OptInp::Daily)
        SETTIMNXTRDHYDR(timShell(m_) + 1.0);
    else if (inp == OptInp::Hourly)
        SETTIMNXTRDHYDR(timShell(m_) + HourInDays);
}

// In SORAM runs the greenhouse water arrives as a point inflow, never as drainage.
void HYDROLOGY::zeroDrainageForSoram() {
    for (int i = 0; i <= wlm().GETNUMSEG(); ++i) setSeg(wl.VVRLIQDRA, i, 0.0);
}

void HYDROLOGY::openSources() {
    int purpose = 0;
    switch (OPTLOA()) {
        case OptLoa::Korva:
            purpose = 11;
            OPENKORVAFILE(purpose);
            break;
        case OptLoa::Macro:
            purpose = 16;
            OPENMACROFILE(purpose);
            break;
        case OptLoa::Przm:
            purpose = 18;
            OPENPRZMFILE(purpose);
            break;
        case OptLoa::Soram:
            OPENSOBEKFILE();
            if (OPTSYS() == OptSys::Soilless) {
                purpose = 14;
                OPENSORAMFILE(purpose);
            } else {
                purpose = 11;
                OPENKORVAFILE(purpose);
            }
            break;
        default:
            break;
    }
    // Every file just opened must hold a record for each step of the run; it then stands at
    // the record of the first step.
    loading::checkPeriodsCovered(m_, loadingFiles);
    // The drainage and run-off readers take the first record at once (and again at the
    // first step).
    if (OPTLOA() == OptLoa::Macro) RDMACRORECORD();
    if (OPTLOA() == OptLoa::Przm) RDPRZMRECORD();
}

void HYDROLOGY::readSourceRecords() {
    switch (OPTLOA()) {
        case OptLoa::Korva:
            RDKORVARECORD();
            break;
        case OptLoa::Macro:
            RDMACRORECORD();
            break;
        case OptLoa::Przm:
            RDPRZMRECORD();
            break;
        case OptLoa::Soram:
            RDSOBEKRECORD();
            if (OPTSYS() == OptSys::Soilless)
                RDSORAMRECORD();
            else
                RDKORVARECORD();
            break;
        default:
            break;
    }
}

}  // namespace limnex
