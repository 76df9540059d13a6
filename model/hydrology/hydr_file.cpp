// HYDROLOGY: the model's own hydrology file <run id>.hyd, written in the hydrology phase and
// replayed record by record in the later phases.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "hydrology/hydr.h"
#include "hydrology/seepage_step.h"
#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace io;

namespace {
using enum CallingProgram;
using enum SystemKind;
constexpr std::size_t kValuesPerLine = 99;

// Physical ranges of the values of a hydrology file; wide enough for every state that the
// ranges of the inputs allow, so a file of this model always passes.
constexpr ValueRange kHydDischarge{"Discharge", "m3.s-1", -1.0e4, 1.0e4};
constexpr ValueRange kHydDepth{"Water depth", "m", 0.0, 1000.0};
constexpr ValueRange kHydFlux{"Water flux", "m.s-1", -1.0e-2, 1.0e-2};

// The range of value k of a record: the discharges, the depth, then the fluxes (Marela).
const ValueRange& hydRange(std::size_t k, std::size_t depthAt) {
    return k == depthAt ? kHydDepth : (k > depthAt ? kHydFlux : kHydDischarge);
}
}  // namespace

// Velmor, Soram: inflow, crest discharge and weir depth; the others: the discharges, the depth
// and (Marela) the seepage.
std::size_t HYDROLOGY::hydRecordValues() {
    const CallingProgram cp = callingProgram(m_);
    const int N = wlm().GETNUMSEG();
    return (cp == Velmor || cp == Soram) ? 3
                                         : static_cast<std::size_t>(cp == Marela ? N + 3 : N + 2);
}

std::size_t HYDROLOGY::hydWrittenValues() {
    const bool marelaPond = callingProgram(m_) == Marela && OPTWATERSYSTEMTYPE() == Pond;
    return hydRecordValues() + (marelaPond ? 2 : 0);
}

std::string HYDROLOGY::hydWrittenValuesText() {
    const CallingProgram cp = callingProgram(m_);
    const bool course = cp != Velmor && cp != Soram && OPTWATERSYSTEMTYPE() == WaterCourse;
    const std::string count = std::to_string(hydWrittenValues());
    if (!course) return count;
    return count + " (NumSeg " + std::to_string(wlm().GETNUMSEG()) + ")";
}

std::size_t HYDROLOGY::hydDepthAt() {
    const CallingProgram cp = callingProgram(m_);
    return (cp == Velmor || cp == Soram) ? 2 : static_cast<std::size_t>(wlm().GETNUMSEG()) + 1;
}

std::optional<std::string> HYDROLOGY::hydRecordFault(std::string_view record) {
    const std::size_t numbers = hydRecordValues();
    const std::size_t depthAt = hydDepthAt();
    // Every value is its whole word: a decimal comma (0,24550E+00) makes it no number, not 0,
    // and a repeat (2*0.2) no number, not two values.
    const std::vector<std::string_view> found = stored::words(record);
    double time = 0.0;
    if (found.empty() || !stored::wholeNumber(found[0], time))
        return "the time is not a number: " + std::string(found.empty() ? "" : found[0]);
    if (found.size() < 2) return "the date is missing";
    for (std::size_t k = 0; k < numbers; ++k) {
        if (k + 2 >= found.size())
            return "it holds " + std::to_string(k) + " of its " + std::to_string(numbers) +
                   " values";
        double value = 0.0;
        if (!stored::wholeNumber(found[k + 2], value))
            return "value " + std::to_string(k + 1) +
                   " is not a number: " + std::string(found[k + 2]);
        const ValueRange& range = hydRange(k, depthAt);
        if (!inRange(range, value)) return outOfRangeText(range.name, range, value);
    }
    // Values after these are not read (a pond record of Marela holds the weather's fluxes after
    // its seepage), but a record holds as many as this run writes: with more it belongs to
    // another water body as much as with fewer.
    if (const std::size_t held = found.size() - 2; held != hydWrittenValues())
        return "it holds " + std::to_string(held) + " values; a record of this run holds " +
               hydWrittenValuesText();
    return std::nullopt;
}

// The header is written when the flow is initialised. The records go to a scratch file that
// becomes <run id>.hyd only when the hydrology phase ends (CLOSEHYDFILE); an older
// <run id>.hyd is removed now, so that no stale file can pass for the result of this run.
void HYDROLOGY::writeHydHeader() {
    const std::string name = hydrologyFile(m_);
    hydScratchName_ = name + ".part";
    closeHydrologyUnit(m_);
    std::error_code ec;
    std::filesystem::remove(name, ec);
    if (hydOutUnit_ != 0) close(m_, hydOutUnit_);
    hydOutUnit_ = openScratchFile(m_, hydScratchName_);
    const CallingProgram cp = callingProgram(m_);
    if (cp == Velmor || cp == Soram) {
        writeLine(m_, hydOutUnit_,
                  "*  Time   Date                  QBouUpsWatCrs  QCre       DepWatCre");
        writeLine(m_, hydOutUnit_,
                  "*                              (m3.s-1)        (m3.s-1)        (m)");
    } else if (cp == Marela) {
        writeLine(m_, hydOutUnit_,
                  "*  Time   Date                   Qbou(0)    QBou(1)      DepWat   FlwWatSpg"
                  "    FlvLiqPrc   FlvLiqEvp");
    } else {
        writeLine(m_, hydOutUnit_,
                  "*  Time   Date                   Qbou(0)    QBou(1)      DepWat");
        writeLine(m_, hydOutUnit_,
                  "*                               (m3.s-1)   (m3.s-1)        (m)");
    }
}

void HYDROLOGY::writeHydRecord(std::span<const double> values, const char* descriptor,
                               const char* lastDescriptor) {
    const double t = getTimLmx(m_);
    // Built in place: a record is written every hour.
    std::string& line = hydLine_;
    line.clear();
    AppendReal(line, "f9.3", t - timStart(m_));
    line += ' ';
    SISHELLLMX::DAYTOSTR(hydDate_, t);
    hydDate_.resize(17, ' ');
    line += hydDate_;
    line += ' ';
    hydRecord_.clear();
    auto endLine = [&] {
        writeLine(m_, hydOutUnit_, line);
        if (!hydRecord_.empty()) hydRecord_ += ' ';
        hydRecord_ += line;
    };
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0 && k % kValuesPerLine == 0) {
            endLine();
            line.clear();
        }
        const bool last = k + 1 == values.size();
        line += ' ';
        AppendReal(line, last && lastDescriptor ? lastDescriptor : descriptor, values[k]);
    }
    endLine();
}

void HYDROLOGY::WRITEHYDFILE() {
    const bool first = firstWriteHyd_;
    firstWriteHyd_ = false;
    if (!first) synchronizeTimLmx(m_);
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    hydRecord_.clear();
    const CallingProgram cp = callingProgram(m_);
    const SystemKind kind = OPTWATERSYSTEMTYPE();
    const int N = wlm().GETNUMSEG();
    auto discharges = [&] {
        std::vector<double> v;
        for (int i = 0; i <= N; ++i) v.push_back(QBOU(i));
        return v;
    };

    if (kind == Pond) {
        if (cp == Marela) {
            const double seepage = seepageStored_;
            seepageStored_ = FLWWATSPG();
            const double values[] = {QBOU(0), QBOU(1),         DEPWAT(1),
                                     seepage, FLVWATLAYPRC(1), FLVWATLAYEVP(1)};
            writeHydRecord(values, "g12.4");
        } else {
            const double values[] = {QBOU(0), QBOU(1), DEPWAT(1)};
            writeHydRecord(values, "g12.4", "g12.5");
        }
    } else if (kind == WaterCourse) {
        if (cp == Velmor || cp == Soram) {
            const double values[] = {QBOUUPSWATCRS(), QCREWATCRS(), DEPWATCREWATCRS()};
            writeHydRecord(values, "e12.5");
        } else {
            if (first) {
                for (int i = 1; i <= N; ++i)
                    if (QBOU(i) < 0)
                        fatal(m_, "WriteHydFile",
                              "Direction of water flow erroneous; water flows in upstream "
                              "direction");
            }
            auto v = discharges();
            if (cp == Marela) {
                v.push_back(DEPWAT(1));
                v.push_back(FLWWATSPG());
                writeHydRecord(v, "g12.4");
            } else if (first) {
                v.push_back(DEPWAT(1));
                writeHydRecord(v, "g12.4");
            } else {
                v.push_back(DEPWATLAG());
                writeHydRecord(v, "g12.5");
            }
        }
    }
    if (!first && DEPWAT(1) < DEPWATDEFPER()) {
        const std::string overshoot = seepageOvershoot();
        fatal(
            m_, "WriteHydFile",
            "Water depth " + fmtFit("f6.3", DEPWAT(1)) + " m in waterbody < depth defining the",
            "exchanging perimeter of " + fmtFit("f6.3", DEPWATDEFPER()) + " m",
            overshoot.empty()
                ? std::string("Adjust DepWatDefPer (depth exchanging perimeter) in table WaterBody")
                : overshoot);
    }
    // The record is judged as the later phases will read it.
    if (hydRecord_.empty()) return;
    if (auto fault = hydRecordFault(hydRecord_)) unstorableHydrology(*fault);
}

// The pond of Marela seeps in explicit hydrology steps: where one step's seepage takes more
// than the water above DepWatSpgMin, the depth swings past that level, and with a day's step
// (daily input) far below the bottom. Moving DepWatDefPer cannot help such a run; the seepage
// coefficient (or a shorter step) can. Empty where the step does not overshoot.
std::string HYDROLOGY::seepageOvershoot() {
    using detail::ShortestReal;
    if (callingProgram(m_) != Marela || OPTWATERSYSTEMTYPE() != Pond) return {};
    // Seepage alone brings the depth to DepWatSpgMin at the least, unless its step overshoots.
    if (!(DEPWAT(1) < DEPWATSPGMIN())) return {};
    const double advised =
        seepageCoefficientAdvised(DELTIMHYD, COFRATSPGINP(), LENWETPERDEF, WIDWATSYSSUR(1));
    if (!(advised > 0.0)) return {};
    const bool daily = optHydInp(m_) == OptInp::Daily;
    return "Seepage (CofRatSpgInp " + ShortestReal(COFRATSPGINP()) +
           " d-1) drains more than the water above DepWatSpgMin in a hydrology step of " +
           ShortestReal(DELTIMHYD) + " s: set CofRatSpgInp to at most " + ShortestReal(advised) +
           " d-1" + (daily ? " or take OptInp Hourly" : "");
}

void HYDROLOGY::unstorableHydrology(const std::string& fault) {
    using detail::ShortestReal;
    const std::string line1 = "The hydrology of " + TrimRight(hydDate_) +
                              " cannot be stored in file " + hydrologyFile(m_) + ": " + fault;
    // The pond of Marela has no outlet: what flows in stays, less evaporation and seepage.
    if (callingProgram(m_) == Marela && OPTWATERSYSTEMTYPE() == Pond) {
        const auto& w = wlm();
        const std::string& file = loadingFiles.korvaHydrology.name;
        fatal(m_, "WriteHydFile", line1,
              "The pond has no outlet: it takes the drainage of AreaSurPndInp " +
                  ShortestReal(AREASURPNDINP()) + " ha" +
                  (file.empty() ? std::string() : " (file " + file + ")") + " and QBasPndInp " +
                  ShortestReal(QBASPNDINP()) +
                  " m3.d-1, and loses water only by evaporation and by seepage (CofRatSpgInp " +
                  ShortestReal(COFRATSPGINP()) + " d-1 above DepWatSpgMin " +
                  ShortestReal(DEPWATSPGMIN()) + " m)",
              "Its water rises on the pond of table WaterBody (Len " + ShortestReal(w.Len) +
                  " m, WidWatSys " + ShortestReal(w.WidWatSys) + " m, SloSidWatSys " +
                  ShortestReal(w.SloSidWatSys) +
                  "): give the pond its true size there, or AreaSurPndInp an area whose "
                  "drainage it can hold; DepPnd (" +
                  ShortestReal(DEPPND()) + " m) does not limit the depth");
    }
    auto held = [](const ValueRange& r) { return rangeLimits(r) + " " + std::string(r.unit); };
    fatal(m_, "WriteHydFile", line1,
          "A hydrology file holds discharges of " + held(kHydDischarge) + ", water depths of " +
              held(kHydDepth) + " and water fluxes of " + held(kHydFlux),
          "Check the inflows of the discharge and loading files and the keywords that scale "
          "them, and the size of table WaterBody");
}

void HYDROLOGY::CLOSEHYDFILE() {
    closeHydrologyUnit(m_);
    if (hydOutUnit_ == 0) return;
    // A failed close is a fatal error: an incomplete file never becomes <run id>.hyd.
    close(m_, std::exchange(hydOutUnit_, 0));
    std::error_code ec;
    std::filesystem::rename(hydScratchName_, hydrologyFile(m_), ec);
    if (ec)
        fatal(m_, "CloseHydFile", "Cannot store hydrology file " + hydrologyFile(m_), ec.message());
}

void HYDROLOGY::RDHYDFILE(double t, Status status) {
    RDHYDRECORD(t, status);
}

void HYDROLOGY::RDHYDRECORD(double t, Status status) {
    if (!isAnyOf(status, Status::Reinitialise, Status::Advance)) return;
    const CallingProgram cp = callingProgram(m_);
    const int N = wlm().GETNUMSEG();
    const std::size_t numbers = hydRecordValues();

    // One free-format record: time, date word and the numbers, continued over line ends.
    auto readError = [&] {
        fatalInFile(m_, hydrologyFile(m_), "RdHydRecord", "Fatal while reading hyd record ",
                    "The error occurred at Tim = " + fmtFit("f8.2", t),
                    "Try remove hyd file " + hydrologyFile(m_));
    };
    // The record's buffers are kept from one record to the next.
    double time = 0.0;
    std::vector<double>& v = hydValues_;
    v.assign(numbers, 0.0);
    hydTargets_.clear();
    hydTargets_.emplace_back(&time);
    hydTargets_.emplace_back(&hydDate_);
    for (double& value : v) hydTargets_.emplace_back(&value);
    if (readList(m_, files::UnitHydrology, hydTargets_, true) != ReadStatus::Ok) readError();
    // Velmor, Soram: inflow, crest discharge, weir depth; the others: the discharges, the
    // depth and (Marela) the seepage. The file and the line are named only when one is out
    // of its range.
    const std::size_t depthAt = hydDepthAt();
    for (std::size_t k = 0; k < numbers; ++k) {
        const ValueRange& range = hydRange(k, depthAt);
        if (!inRange(range, v[k]))
            checkValue(m_, "RdHydRecord", range, v[k], hydrologyFile(m_),
                       lineNumber(m_, files::UnitHydrology));
    }

    if (cp == Velmor || cp == Soram) {
        setSys(ws.QBOUUPSWATCRS, v[0]);
        setSys(ws.QCREWATCRSHR, v[1]);
        setSys(ws.DEPWATCREWATCRS, v[2]);
        if (status == Status::Reinitialise) {
            UPDATEDEPWAT();
            for (int i = 1; i <= N; ++i) {
                setSeg(wl.DEPWATOLD, i, DEPWATNEW(i));
                setSeg(wl.DEPWAT, i, DEPWATOLD(i));
            }
            UPDATEQBOU();
            for (int i = 0; i <= N; ++i) {
                setSeg(wl.QBOUOLD, i, QBOU(i));
                setSeg(wl.QBOUNEW, i, QBOU(i));
            }
        } else {
            setSeg(wl.QBOUOLD, 0, QBOUNEW(0));
            for (int i = 1; i <= N; ++i) {
                setSeg(wl.QBOUOLD, i, QBOUNEW(i));
                setSeg(wl.DEPWATOLD, i, DEPWATNEW(i));
            }
            UPDATEQBOU();
            for (int i = 0; i <= N; ++i) setSeg(wl.QBOUNEW, i, QBOU(i));
            // The water steps ramp the discharge from the start of the interval, and the
            // substance step resets only boundaries 1..N to it: the upstream end goes back
            // too, or it would run from the new inflow on beyond it (below 0 where the
            // inflow drops), and the course would empty upstream.
            setSeg(wl.QBOU, 0, QBOUOLD(0));
            UPDATEDEPWAT();
        }
        UPDATECROSECAREANEW();
        return;
    }

    if (qBouBuffer_.empty()) qBouBuffer_.assign(N + 2, 0.0);
    for (int k = 1; k <= N + 1; ++k) qBouBuffer_[k] = v[k - 1];
    const double d = v[N + 1];
    if (status == Status::Reinitialise) {
        setSeg(wl.QBOU, 0, qBouBuffer_[1]);
        setSeg(wl.QBOUNEW, 0, qBouBuffer_[1]);
        for (int i = 1; i <= N; ++i) {
            setSeg(wl.QBOU, i, qBouBuffer_[i + 1]);
            setSeg(wl.QBOUNEW, i, qBouBuffer_[i + 1]);
            setSeg(wl.DEPWAT, i, d);
            setSeg(wl.DEPWATNEW, i, d);
        }
    } else {
        setSeg(wl.QBOUOLD, 0, QBOUNEW(0));
        setSeg(wl.QBOUNEW, 0, qBouBuffer_[1]);
        for (int i = 1; i <= N; ++i) {
            setSeg(wl.QBOUOLD, i, QBOUNEW(i));
            setSeg(wl.QBOUNEW, i, qBouBuffer_[i + 1]);
            setSeg(wl.DEPWATOLD, i, DEPWATNEW(i));
            setSeg(wl.DEPWATNEW, i, d);
        }
    }
    UPDATECROSECAREANEW();
    if (cp == Marela) setSys(ws.FLWWATSPG, v[N + 2]);
}

}  // namespace limnex
