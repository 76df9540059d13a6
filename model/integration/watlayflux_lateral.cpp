// WATERLAYERFLUXES: the lateral substance loads from the loading files. Once per shell step
// the reader of the active source takes the next substance record of each solute file; over
// the water steps of the shell step the flux then rises linearly from the previous record's
// value to the new one. The accumulated fluxes are written as the mean over each print
// interval.
#include <string>
#include <utility>
#include <vector>

#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "integration/watlayflux.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {

using namespace loading;

namespace {
using enum CallingProgram;
// The 86400 in the divisor turns the water flow per day into one per second, so a concentration of
// 2 and a flow of 0.00864 give 2 * 0.00864 * 0.011574 = 0.0002.
constexpr double kPerDayToKgPerGram = 0.011574074074074073;  // 1000 / 86400
// The drainage model's hourly fluxes are converted with 1/3600000 as stored in single
// precision; the run-off model's with the exact value.
constexpr double kMacroPerHour = 2.7777779097151425e-7;
constexpr double kPrzmPerHour = 2.7777777777777776e-7;

// The next substance record of a loading file: its fields, or a fatal error naming the file.
class SubstanceRecord {
  public:
    // Reads the line and its date at once but reports nothing yet: a failure is only kept in ok_,
    // so the caller can chain its fields without tests and must end with done(), where every fault
    // comes out.
    SubstanceRecord(Modules& m, int unit, const std::string& file, std::string_view extension,
                    bool timeField)
        : m_(m), unit_(unit), file_(file), extension_(extension) {
        read_ = readLine(m, unit, line_);
        fields_ = RecordFields(line_);
        double time = 0.0;
        // The order of the tests is the order of the fields, and each one stops the rest after a
        // failure. With timeField a leading number is consumed and dropped, as the date that
        // follows is what sets the time.
        ok_ = read_ && (!timeField || fields_.number(time)) && fields_.text(date_, 17);
        if (ok_) time_ = recordTime(m, date_, file_, unit_, line_);
    }
    // Keeps the addresses of the value and its range for done(), so both must stay in place until
    // then; the vectors that receive fields are sized before the record is made for that reason.
    // After an earlier failure the value is left as it was.
    SubstanceRecord& number(double& value, const io::ValueRange& range) {
        ok_ = ok_ && fields_.number(value);
        checks_.emplace_back(&value, &range);
        return *this;
    }
    SubstanceRecord& skip() {
        ok_ = ok_ && fields_.skip();
        return *this;
    }
    // Stops the run when a field could not be read or the record is not the step's.
    void done() {
        if (!ok_) {
            // The time is worked out only after a good date, so for a line that could not be read
            // the message shows the initial 0.
            const std::string when = extension_ == "k2l" || extension_ == "q2l"
                                         ? FormatReal("f8.2", time_)
                                         : SISHELLLMX::DAYTOSTR(time_);
            recordError(m_, "UpdateLateralFluxes", extension_, when, file_, unit_, !read_);
        }
        // Ranges are tested only after the record as a whole has been read, in the order of the
        // fields, so an unreadable field is reported as such and not as a value out of range. The
        // date is compared last.
        for (const auto& [value, range] : checks_)
            checkValue(m_, "UpdateLateralFluxes", *range, *value, file_, unit_, line_);
        checkRecordDate(m_, file_, unit_, line_, date_, time_);
    }

  private:
    Modules& m_;
    int unit_;
    std::string file_;
    // A view and not a copy, so the text passed in must outlive the record; the callers pass
    // literals.
    std::string_view extension_;
    std::string line_, date_;
    RecordFields fields_{""};
    bool read_ = false, ok_ = false;
    std::vector<std::pair<const double*, const io::ValueRange*>> checks_;
    double time_ = 0.0;
};

void create(Modules& m, std::initializer_list<WATERLAYERCOMPOUNDPROPERTY*> stores) {
    for (auto* p : stores) m.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
}

// Calls body(cmp, i) for the compounds in order and, for each, its solutes in order.
template <class Body>
void forSolutes(Modules& m, Body body) {
    // The compound number sets the order and i is the place in CMPSOLLST: with the list {3, 1} the
    // calls are body(1, 2) and then body(3, 1). Compounds that are not in the list are passed
    // over, and one listed twice would get two calls.
    auto& compounds = *m.compounds;
    for (int cmp = 1; cmp <= compounds.GETNUMCMP(); ++cmp)
        for (int i = 1; i <= compounds.NUMCMPSOL; ++i)
            if (compounds.CMPSOLLST[static_cast<std::size_t>(i - 1)] == cmp) body(cmp, i);
}

// Lets a plain loop over the compounds handle each listed one exactly once, which matters where a
// value is added to a running total.
bool hasSolute(Modules& m, int cmp) {
    for (int c : m.compounds->CMPSOLLST)
        if (c == cmp) return true;
    return false;
}

// The next record of the file of every solute, read in the order of forSolutes; fields(record,
// c) takes the fields after the date for compound c + 1.
template <class Fields>
void readSoluteRecords(Modules& m, const std::vector<int>& units,
                       const std::vector<std::string>& names, std::string_view extension,
                       bool timeField, Fields fields) {
    forSolutes(m, [&](int cmp, int i) {
        // Files and names go by solute, the values by compound: for solute 2 being compound 3,
        // file 1 of the vectors is read into element 2 of the compound's values. A water flow that
        // the callback stores in one shared variable ends up as that of the last file read.
        const auto k = static_cast<std::size_t>(i - 1);
        SubstanceRecord record(m, units[k], names[k], extension, timeField);
        fields(record, static_cast<std::size_t>(cmp - 1));
        record.done();
    });
}

// One value for every segment of a water-layer quantity.
void setEverySegment(Modules& m, WATERLAYERPROPERTY& p, double value) {
    for (int seg = 1; seg <= m.waterLayer->GETNUMSEG(); ++seg)
        m.waterLayer->SETWATERLAYERPROPERTY(p, seg, value);
}
}  // namespace

void WATERLAYERFLUXES::setLateral(WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp, double value) {
    modules_.compounds->SETWATERLAYERCOMPOUNDPROPERTY(p, seg, cmp, value);
}

// The first call only makes the stores and zeroes the concentrations; no record is taken. Each
// later call takes one record from each file it reads, so a call too many or too few in a shell
// step would put the files out of step with the run, which the date check in done() is there to
// notice.
void WATERLAYERFLUXES::UPDATEKORVAFLUXES() {
    auto& m = modules_;
    auto& s = lateral_;
    auto& hydrology = *m.hydrology;
    auto& files = hydrology.loadingFiles;
    const int numCmp = m.compounds->GETNUMCMP();
    const int numSeg = m.waterLayer->GETNUMSEG();
    const CallingProgram cp = m.shell->CALLINGPROGRAM;
    // The soil-bound greenhouse drains into the water course through its point source; the
    // soil files of any other loading option drain from the field along every segment, where
    // the scheme and the balance take them.
    const bool greenhouse = hydrology.OPTLOA() == OptLoa::Soram;
    if (s.firstKorva) {
        s.firstKorva = false;
        // Run-off gets no old level here, because lateralSource ramps only the drainage for this
        // source; its current value serves the accumulated output.
        create(m, {&s.runoff.current, &s.drainage.current, &s.drainage.old});
        if (greenhouse) create(m, {&s.pointSource.current, &s.pointSource.old});
        for (auto* v : {&s.CONLIQRUN, &s.CONLIQDRAMIC, &s.CONLIQDRABYP})
            v->assign(static_cast<std::size_t>(numCmp), 0.0);
        return;
    }
    double qRun = 0.0, qMic = 0.0, qByp = 0.0;
    auto at = [](std::vector<double>& v, int cmp) -> double& {
        return v[static_cast<std::size_t>(cmp - 1)];
    };
    // One file carries the run-off concentrations of all compounds, in compound order, after a
    // single water flow. The flows qMic and qByp stay 0 on this path, so the drainage flux comes
    // out as 0.
    if (cp == Marela) {
        SubstanceRecord record(m, files.FILKRV.front(), files.FILKRVNAM.front(), "k2l", true);
        record.number(qRun, range::WaterPerDay);
        for (int cmp = 1; cmp <= numCmp; ++cmp)
            record.number(at(s.CONLIQRUN, cmp), range::Concentration);
        record.done();
    } else {
        readSoluteRecords(m, files.FILKRV, files.FILKRVNAM, "k2l", true,
                          [&](SubstanceRecord& record, std::size_t c) {
                              const auto& q = range::WaterPerDay;
                              const auto& con = range::Concentration;
                              record.number(qRun, q).number(qMic, q).number(qByp, q);
                              record.number(s.CONLIQRUN[c], con)
                                  .number(s.CONLIQDRAMIC[c], con)
                                  .number(s.CONLIQDRABYP[c], con);
                          });
    }
    const double k = kPerDayToKgPerGram;
    if (!greenhouse) {
        // The old level must be saved before the loop below overwrites the current one, or the
        // ramp would start at its own end value.
        for (int cmp = 1; cmp <= numCmp; ++cmp)
            if (hasSolute(m, cmp))
                for (int seg = 1; seg <= numSeg; ++seg)
                    setLateral(s.drainage.old, seg, cmp,
                               lateralValue(s.drainage.current, seg, cmp));
        // All three flows count towards the water volume, run-off included: 0.00432 + 0.00432 + 0
        // per day gives 0.00864 / 86400 = 1.0e-7 per second.
        setEverySegment(m, hydrology.wl.VVRLIQDRA, (qRun + qMic + qByp) / 86400.0);
        for (int cmp = 1; cmp <= numCmp; ++cmp) {
            if (!hasSolute(m, cmp)) continue;
            for (int seg = 1; seg <= numSeg; ++seg) {
                setLateral(s.runoff.current, seg, cmp, at(s.CONLIQRUN, cmp) * qRun * k);
                // Each flow carries its own concentration, so the two parts are multiplied before
                // they are added. With 0.5 at a qMic of 0.00864 and no qByp the flux is 0.5 *
                // 0.00864 * 0.011574 = 5.0e-5.
                setLateral(s.drainage.current, seg, cmp,
                           at(s.CONLIQDRAMIC, cmp) * qMic * k + at(s.CONLIQDRABYP, cmp) * qByp * k);
            }
        }
        return;
    }
    // The greenhouse chain: the drainage enters the first segment as its point source.
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        if (!hasSolute(m, cmp)) continue;
        // Same shift as for the field, but for segment 1 alone. The area turns the flux per unit
        // area into a load for the whole point source, and the run-off flow has no part in it.
        setLateral(s.pointSource.old, 1, cmp, lateralValue(s.pointSource.current, 1, cmp));
        setLateral(s.pointSource.current, 1, cmp,
                   hydrology.AREAPNTINP() *
                       (at(s.CONLIQDRAMIC, cmp) * qMic * k + at(s.CONLIQDRABYP, cmp) * qByp * k));
    }
}

// The first call makes the stores and then goes on to read a record, so on that call the old level
// takes whatever the current store held when it was made.
void WATERLAYERFLUXES::UPDATEMACROFLUXES() {
    auto& s = lateral_;
    auto& hydrology = *modules_.hydrology;
    auto& files = hydrology.loadingFiles;
    if (s.firstMacro) {
        s.firstMacro = false;
        create(modules_, {&s.drainage.current, &s.drainage.old});
        s.VMRDRA.assign(static_cast<std::size_t>(modules_.compounds->GETNUMCMP()), 0.0);
    }
    double q = 0.0;
    readSoluteRecords(
        modules_, files.FILMCR, files.FILMCRNAM, "m2l", false,
        [&](SubstanceRecord& record, std::size_t c) {
            record.number(q, range::WaterPerHour).number(s.VMRDRA[c], range::MassFlux);
        });
    // The water flow is one value for the whole water course, taken from the last solute file
    // read.
    setEverySegment(modules_, hydrology.wl.VVRLIQDRA, q * kMacroPerHour);
    nextLateralLevel({{&s.drainage, &s.VMRDRA}}, kMacroPerHour);
}

void WATERLAYERFLUXES::UPDATEPRZMFLUXES() {
    auto& s = lateral_;
    auto& hydrology = *modules_.hydrology;
    auto& files = hydrology.loadingFiles;
    if (s.firstPrzm) {
        s.firstPrzm = false;
        create(modules_, {&s.runoff.current, &s.runoff.old, &s.erosion.current, &s.erosion.old});
        s.VMRRNF.assign(static_cast<std::size_t>(modules_.compounds->GETNUMCMP()), 0.0);
        s.VMRERS.assign(static_cast<std::size_t>(modules_.compounds->GETNUMCMP()), 0.0);
    }
    double q1 = 0.0, q5 = 0.0;
    // Fields are taken strictly by position, so the skipped one must still be passed to reach
    // VMRERS and q5 behind it.
    readSoluteRecords(modules_, files.FILPZM, files.FILPZMNAM, "r2l", false,
                      [&](SubstanceRecord& record, std::size_t c) {
                          record.number(q1, range::WaterPerHour)
                              .number(s.VMRRNF[c], range::MassFlux)
                              .skip()
                              .number(s.VMRERS[c], range::MassFlux)
                              .number(q5, range::WaterPerHour);
                      });
    // Only the share RATINFDIR of q5 joins q1: flows of 3.6 and 1.8 with a ratio of 0.5 give 4.5 /
    // 3600000 = 1.25e-6.
    setEverySegment(modules_, hydrology.wl.VVRLIQRNF,
                    q1 / 3600000.0 + q5 / 3600000.0 * hydrology.RATINFDIR());
    nextLateralLevel({{&s.runoff, &s.VMRRNF}, {&s.erosion, &s.VMRERS}}, kPrzmPerHour);
}

// Every segment of each flux moves one level on: its current value becomes the old one and
// the record's value of the compound (mg.m-2.h-1) times perHour the current one.
void WATERLAYERFLUXES::nextLateralLevel(
    std::initializer_list<std::pair<LateralFlux*, const std::vector<double>*>> fluxes,
    double perHour) {
    const int numSeg = modules_.waterLayer->GETNUMSEG();
    // This relies on each compound being listed once: a second pass would move the new value into
    // the old level too and leave nothing to ramp. The save in the inner loop has to come before
    // the overwrite. A record value of 3.6 gives 3.6 / 3600000 = 1.0e-6.
    forSolutes(modules_, [&](int cmp, int) {
        const auto c = static_cast<std::size_t>(cmp - 1);
        for (int seg = 1; seg <= numSeg; ++seg) {
            for (const auto& [flux, values] : fluxes) {
                setLateral(flux->old, seg, cmp, lateralValue(flux->current, seg, cmp));
                setLateral(flux->current, seg, cmp, (*values)[c] * perHour);
            }
        }
    });
}

// As with the soil files, the first call makes the stores and returns without taking a record;
// from the second call on, one record is taken per call.
void WATERLAYERFLUXES::UPDATESORAMFLUXES() {
    auto& m = modules_;
    auto& s = lateral_;
    auto& hydrology = *m.hydrology;
    const LoadingUnit& file = hydrology.loadingFiles.soramSubstance;
    if (s.firstSoram) {
        s.firstSoram = false;
        create(m, {&s.pointSource.current, &s.pointSource.old});
        // Sized and indexed by solute, unlike the other record values, which go by compound; the
        // loads stand in the record in the order of CMPSOLLST.
        s.TMPVAR.assign(static_cast<std::size_t>(m.compounds->GETNUMCMPSOL()), 0.0);
        return;
    }
    // Read and range-checked because it precedes the loads in the record; the flux below is
    // computed from the load alone.
    double water = 0.0;
    SubstanceRecord record(m, file.unit, file.name, "q2l", true);
    record.number(water, range::GreenhouseWater);
    for (double& load : s.TMPVAR) record.number(load, range::GreenhouseLoad);
    record.done();
    forSolutes(m, [&](int cmp, int i) {
        // Only segment 1 receives the load. With an area of 100 and an hourly load of 0.036 the
        // current value is 100 * 0.036 / 3600 = 0.001 per second.
        setLateral(s.pointSource.old, 1, cmp, lateralValue(s.pointSource.current, 1, cmp));
        setLateral(s.pointSource.current, 1, cmp,
                   hydrology.AREAPNTINP() * s.TMPVAR[static_cast<std::size_t>(i - 1)] / 3600.0);
    });
}

// The fluxes that the loading source of OptLoa fills, and whether only segment 1 carries them.
WATERLAYERFLUXES::LateralSources WATERLAYERFLUXES::lateralSource(OptLoa optLoa,
                                                                 bool& firstSegmentOnly) {
    firstSegmentOnly = optLoa == OptLoa::Soram;
    switch (optLoa) {
        case OptLoa::Korva:
        case OptLoa::Macro:
            // The number after the pointers must match the filled slots, since the callers
            // dereference every entry they loop over without a test for null.
            return {{&lateral_.drainage, nullptr}, 1};
        case OptLoa::Przm:
            return {{&lateral_.runoff, &lateral_.erosion}, 2};
        case OptLoa::Soram:
            return {{&lateral_.pointSource, nullptr}, 1};
        default:
            // Any other option has no lateral flux, and the loops of the callers then do nothing.
            return {};
    }
}

// Must run after the reader of the shell step and before the first UPDATEFLMLAT, while old and
// current still hold the two record values. The step count is a divisor and has to be above 0.
// From 2 to 5 in 6 steps the change per step is 0.5.
void WATERLAYERFLUXES::UPDATEDELFLMLAT(int numStpWat, OptLoa optLoa) {
    auto& m = modules_;
    bool firstOnly = false;
    const auto fluxes = lateralSource(optLoa, firstOnly);
    if (lateral_.firstDelta) {
        lateral_.firstDelta = false;
        for (LateralFlux* f : fluxes) create(m, {&f->delta, &f->timPlusHalf, &f->target});
    }
    lateral_.rampSteps = numStpWat;
    const int lastSeg = firstOnly ? 1 : m.waterLayer->GETNUMSEG();
    forSolutes(m, [&](int cmp, int) {
        for (LateralFlux* f : fluxes)
            for (int seg = 1; seg <= lastSeg; ++seg) {
                const double target = lateralValue(f->current, seg, cmp);
                // The new record's value needs its own store, because UPDATEFLMLAT sets the
                // current value back to the start of the ramp.
                setLateral(f->target, seg, cmp, target);
                setLateral(f->delta, seg, cmp,
                           (target - lateralValue(f->old, seg, cmp)) / numStpWat);
            }
    });
}

// Advances the ramp by one water step and leaves old, current and timPlusHalf as the flux at the
// start, the end and the weighted point of that step. Steps must be taken in order from 1, since
// each starts where the last one ended: from 2 with a change of 0.5, step 1 runs from 2 to 2.5 and
// step 2 from 2.5 to 3.
void WATERLAYERFLUXES::UPDATEFLMLAT(int iStp, OptLoa optLoa) {
    auto& m = modules_;
    bool firstOnly = false;
    const auto fluxes = lateralSource(optLoa, firstOnly);
    const double theta = m.hydrology->FACTHETAWATLAY();
    const int lastSeg = firstOnly ? 1 : m.waterLayer->GETNUMSEG();
    // A store holds the cells of a compound when made and large enough; else the accessors
    // below make it or name the bad index.
    auto holds = [lastSeg](const WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
        return p.created && p.ns >= lastSeg && p.nc >= cmp;
    };
    // Ramped from the change per step once UPDATEDELFLMLAT has set it, else held.
    const bool lastStep = iStp == lateral_.rampSteps;
    // Without a target store the end is just start plus change, and with no change store either
    // the change is 0, so a flux of 3 stays 3.
    auto stepEnd = [lastStep](double start, double delta, const double* target) {
        return target ? rampedFlux(start, delta, *target, lastStep) : start + delta;
    };
    forSolutes(m, [&](int cmp, int) {
        for (LateralFlux* f : fluxes) {
            // The change and target stores may be absent, but once made they must also be large
            // enough. The columns are then used directly, with element 0 as segment 1 and no
            // further range check.
            if (lastSeg >= 1 && holds(f->current, cmp) && holds(f->old, cmp) &&
                holds(f->timPlusHalf, cmp) && (!f->delta.created || holds(f->delta, cmp)) &&
                (!f->target.created || holds(f->target, cmp))) {
                // The same values as the loop below, on the columns.
                double* current = cells::column(f->current, cmp);
                double* old = cells::column(f->old, cmp);
                double* half = cells::column(f->timPlusHalf, cmp);
                const double* delta = f->delta.created ? cells::column(f->delta, cmp) : nullptr;
                const double* target = f->target.created ? cells::column(f->target, cmp) : nullptr;
                for (int k = 0; k < lastSeg; ++k) {
                    // At the first step the current value is still the new record's, so it is set
                    // back to the previous one. This has to happen before start is taken from it.
                    if (iStp == 1) current[k] = old[k];
                    const double start = current[k];
                    old[k] = start;
                    const double end =
                        stepEnd(start, delta ? delta[k] : 0.0, target ? target + k : nullptr);
                    current[k] = end;
                    // Theta weighs the start of the step: with 0.5 a step from 2 to 2.5 gives
                    // 2.25, while 1 would give the start and 0 the end.
                    half[k] = theta * start + (1.0 - theta) * end;
                }
                continue;
            }
            for (int seg = 1; seg <= lastSeg; ++seg) {
                if (iStp == 1) setLateral(f->current, seg, cmp, lateralValue(f->old, seg, cmp));
                const double start = lateralValue(f->current, seg, cmp);
                setLateral(f->old, seg, cmp, start);
                const double target = lateralValue(f->target, seg, cmp);
                // The target is handed on only where its store exists, so that a value read from a
                // store not yet made cannot act as the end of the ramp.
                const double end = stepEnd(start, lateralValue(f->delta, seg, cmp),
                                           f->target.created ? &target : nullptr);
                setLateral(f->current, seg, cmp, end);
                if (!f->timPlusHalf.created) create(m, {&f->timPlusHalf});
                setLateral(f->timPlusHalf, seg, cmp, theta * start + (1.0 - theta) * end);
            }
        }
    });
}

// Adds the current flux times the length of the shell step, treating it as constant over that
// step, so the total depends on where in the step the call is made. A flux of 1.0e-6 per second
// over a step of 1/24 day adds 1.0e-6 * 3600 = 0.0036.
void WATERLAYERFLUXES::UPDATEFLMLATCUM() {
    auto& m = modules_;
    auto& s = lateral_;
    auto& shell = *m.shell;
    // The two arrays are matched by index, so a change in the order of one needs the same change
    // in the other.
    LateralFluxOutput* outputs[] = {&s.outDra, &s.outRnf, &s.outErs};
    WATERLAYERCOMPOUNDPROPERTY* fluxes[] = {&s.drainage.current, &s.runoff.current,
                                            &s.erosion.current};
    if (s.firstCumulative) {
        s.firstCumulative = false;
        for (auto* out : outputs) {
            create(m, {&out->cumulative});
            out->cumulative.timeStamp = shell.TIMSTART();
        }
    }
    const double step = shell.DELTIMSHELL();
    for (int cmp = 1; cmp <= m.compounds->GETNUMCMP(); ++cmp) {
        if (!hasSolute(m, cmp)) continue;
        for (int seg = 1; seg <= m.waterLayer->GETNUMSEG(); ++seg)
            for (int k = 0; k < 3; ++k)
                setLateral(outputs[k]->cumulative, seg, cmp,
                           lateralValue(outputs[k]->cumulative, seg, cmp) +
                               step * lateralValue(*fluxes[k], seg, cmp) * 86400.0);
    }
    // Moved on once per call, outside the compound loop, so that the stamp stays equal to the time
    // covered by the totals; the print divides by the difference of two such stamps.
    for (auto* out : outputs) out->cumulative.timeStamp += step;
}

// The mean flux over the print interval (g.m-2.hr-1), or the current flux at the first print.
void WATERLAYERFLUXES::printLateral(LateralFluxOutput& out, WATERLAYERCOMPOUNDPROPERTY& flux,
                                    const char* name) {
    auto& m = modules_;
    auto& compounds = *m.compounds;
    const bool first = out.firstPrint;
    // The first call goes through whatever the option is, to set up the stores and pass the option
    // to the print routine; later calls return at once unless it is Yes.
    if (!first && out.option != PrintSwitch::Yes) return;
    if (first) {
        out.firstPrint = false;
        create(m, {&out.values, &out.previous});
        out.previousStamp = m.shell->TIMSTART();
    }
    // A print may come before anything was accumulated; the totals then start here with the same
    // stamp as UPDATEFLMLATCUM would give them.
    if (!out.cumulative.created) {
        create(m, {&out.cumulative});
        out.cumulative.timeStamp = m.shell->TIMSTART();
    }
    // The stamps are in days, hence the 24. A total that grew by 0.0072 between stamps 1/12 day
    // apart has an interval of 2 hours and a mean of 0.0036 per hour.
    const double interval = 24.0 * (out.cumulative.timeStamp - out.previousStamp);
    for (int cmp = 1; cmp <= compounds.GETNUMCMP(); ++cmp) {
        if (!hasSolute(m, cmp)) continue;
        for (int seg = 1; seg <= m.waterLayer->GETNUMSEG(); ++seg) {
            // Two prints at one time have no interval to take a mean over.
            const double value = first            ? lateralValue(flux, seg, cmp)
                                 : interval > 0.0 ? (lateralValue(out.cumulative, seg, cmp) -
                                                     lateralValue(out.previous, seg, cmp)) /
                                                        interval
                                                  : 0.0;
            setLateral(out.values, seg, cmp, value);
        }
    }
    compounds.PRINTWATERLAYERCOMPOUNDPROPERTY(m.timer->GETTIMLMX(), out.values, name, out.option,
                                              "(g.m-2.hr-1)", "(g.m-2.hr-1)");
    // The printed totals become the base of the next interval. Done before the loop above, this
    // would make every difference 0.
    out.previous.SEGCMP = out.cumulative.SEGCMP;
    out.previousStamp = out.cumulative.timeStamp;
}

// Each of the three prints has its own base and stamp, so printing one does not shorten the
// interval of another.
void WATERLAYERFLUXES::PRINTFLMDRA() {
    printLateral(lateral_.outDra, lateral_.drainage.current, "FlmDra");
}
void WATERLAYERFLUXES::PRINTFLMRNF() {
    printLateral(lateral_.outRnf, lateral_.runoff.current, "FlmRnf");
}
void WATERLAYERFLUXES::PRINTFLMERS() {
    printLateral(lateral_.outErs, lateral_.erosion.current, "FlmErs");
}

}  // namespace limnex
