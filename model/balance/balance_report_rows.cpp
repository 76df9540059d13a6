// BALANCE: what the summary report gathers during the run: the water volumes of every water
// step, the lateral-entry maxima, the month-end rows and the year-end rows.
#include <algorithm>
#include <cmath>
#include <span>

#include "balance/balance.h"
#include "balance/balance_neighbours.h"
#include "balance/balance_report_text.h"
#include "hydrology/hydr.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"
#include "weather/meteo.h"

namespace limnex {

using namespace balreport;

namespace {

using enum CallingProgram;
using enum SystemKind;

// One hour has 3600 s, and the step from m to mm or from g to mg gives another 1000. A water flux
// of 1.0e-7 m.s-1 prints as 0.36 mm per hour.
constexpr double PerHour = 3600000.0;  // m.s-1 to mm.hr-1, g.m-2.s-1 to mg.m-2.hr-1

// Turns a compound number, counted from 1, into its place in the store. It returns a reference so
// that callers can assign through it. Nothing checks the range: the store must exist and cmp must
// lie between 1 and its size.
double& element(COMPOUNDPROPERTY& p, int cmp) {
    return p.CMP[static_cast<std::size_t>(cmp - 1)];
}

// One call can give several lines, since formatRecords returns a list of records; each becomes a
// line of its own in the table.
void addRows(ScratchTable& table, std::string_view format,
             std::initializer_list<FormatItem> items) {
    for (auto& line : formatRecords(format, items)) table.lines.push_back(std::move(line));
}

// The compounds of the loading file, as compound numbers in list order, without a copy: the
// lateral maxima read them every water step.
std::span<const int> loadingCompounds(const COMPOUNDS& c) {
    // A negative count is treated as 0, which gives an empty span and loops that do nothing. The
    // span points into CMPSOLLST, so it must not be kept across a change of that list.
    const auto n = static_cast<std::size_t>(std::max(c.GETNUMCMPSOL(), 0));
    if (n > c.CMPSOLLST.size()) (void)c.CMPSOLLST.at(n - 1);  // out of range: throws
    return std::span<const int>(c.CMPSOLLST.data(), n);
}

}  // namespace

// Turns the fluxes of one water step into volumes by multiplying with dt. Each volume goes into
// three sums: one in the hydrology for the volume check, one for the month and one for the year.
// writeMonthRows and writeYearRows clear their own sums, so a new volume term needs all three
// additions and both resets.
void BALANCE::sumWaterVolumes() {
    Modules& m = modules_;
    auto& wl = *m.waterLayer;
    auto& h = *m.hydrology;
    const double dt = m.timer->GETDELTIMWAT();
    const int numSeg = wl.GETNUMSEG();
    const StepOptions& options = stepOptions();
    const SystemKind kind = options.kind;

    double dra = 0.0;
    // A pond takes the drainage of segment 1 over its whole surface area. The other systems sum
    // flux times drained width times length over the segments, and without segments the drainage
    // is 0.
    if (kind == Pond) {
        dra = dt * h.AREASURPND() * h.VVRLIQDRA(1);
    } else if (numSeg >= 1) {
        // Reading the last cells creates the stores when still empty and checks their extent.
        const double width = h.WIDFLDDRA();
        h.VVRLIQDRA(numSeg);
        wl.LENSEG(numSeg);
        // The pointers are taken after the reads above, since a read that creates a store could
        // leave an earlier pointer invalid. Both arrays are indexed by the segment number itself,
        // from 1, unlike the compound stores.
        const double* flow = h.wl.VVRLIQDRA.SEG.data();
        const double* length = wl.LENSEG_.data();
        for (int s = 1; s <= numSeg; ++s) dra += dt * width * flow[s] * length[s];
    }
    h.VolDra += dra;
    volDraMon_ += dra;
    volDraAnn_ += dra;

    // Run-off, where the flow takes it in; the volume check counts it with the drainage.
    const double run = dt * h.runoffInflow();
    h.VolRun += run;
    volRunMon_ += run;
    volRunAnn_ += run;

    // The inflow of a constant flow enters the step sum too, so that the volume check of a
    // steady water course closes.
    double ups = 0.0;
    // Constant flow is tested before the kind of system, so a pond with constant flow takes its
    // inflow from boundary 0 and not from QBASPND. A system that is neither pond nor water course,
    // and whose flow is not constant, gets an inflow of 0.
    if (options.flow == OptFloWat::Constant) {
        ups = dt * h.QBOU(0);
    } else if (kind == Pond) {
        ups = dt * h.QBASPND();
    } else if (kind == WaterCourse) {
        ups = dt * h.QBOU(0);
    }
    h.VolUps += ups;
    volUpsMon_ += ups;
    volUpsAnn_ += ups;

    // Boundary numSeg closes the last segment, just as boundary 0 opens the first. The sign is
    // kept, so a negative flow there lowers the sum.
    const double dwn = dt * h.QBOU(numSeg);
    h.VolDwn += dwn;
    volDwnMon_ += dwn;
    volDwnAnn_ += dwn;

    // Precipitation on the water surface, in m3 (the weather holds the flux per second).
    double surface = 0.0;
    // The surface is the sum of width times length: two segments of 50 m, each 1 m wide, give 100
    // m2. As with the drainage, the last cells are read before the pointers are taken. Without
    // segments the surface, and with it the precipitation volume, is 0.
    if (numSeg >= 1) {
        h.WIDWATSYSSURTIMPLUSHLF(numSeg);
        wl.LENSEG(numSeg);
        const double* width = h.wl.WIDWATSYSSURTIMPLUSHLF.SEG.data();
        const double* length = wl.LENSEG_.data();
        for (int s = 1; s <= numSeg; ++s) surface += width[s] * length[s];
    }
    const double prc = m.meteo->FLVLIQPRC() * dt * surface;
    h.VolPrc += prc;
    volPrcMon_ += prc;
    volPrcAnn_ += prc;
}

// Keeps the largest water flux, substance flux, erosion flux and concentration since the last
// reset, each with its time. The comparisons are strict, so the first of several equal peaks keeps
// its time and a zero flux moves nothing. writeLateralRows prints these values at the year end and
// sets them back.
void BALANCE::updateLateralMaxima() {
    Modules& m = modules_;
    auto& h = *m.hydrology;
    auto& c = *m.compounds;
    const double t = m.timer->GETTIMLMX();
    const int numSeg = m.waterLayer->GETNUMSEG();
    // The water entering is read in segment 1 alone. The same value divides the substance flux of
    // every segment when the concentrations are formed further down.
    const double w = h.VVRLIQDRA(1) + h.VVRLIQRNF(1);
    if (w > maxVvrLiqLat_) {
        maxVvrLiqLat_ = w;
        maxVvrLiqLatTim_ = t;
    }
    const std::span<const int> listed = loadingCompounds(c);
    const bool przm = stepOptions().loading == OptLoa::Przm;
    auto& fluxes = *m.waterLayerFluxes;
    // The greenhouse program's report has no lateral rows, so nothing reads the maxima of the
    // fluxes: they are left once no read of a flux below could stop the run.
    if (m.shell->CALLINGPROGRAM == Soram) {
        // True when reading this store cannot fail: it was never made, there are no segments, or
        // it covers the last segment and the last compound.
        auto quiet = [&](const WATERLAYERCOMPOUNDPROPERTY& p) {
            return !p.created || numSeg < 1 || balnb::holds(p, numSeg, c.GETNUMCMP());
        };
        // If one store does not pass, the method goes on to the full reads below, so that a wrong
        // extent is still noticed. The erosion store counts for PRZM only. The water maximum has
        // been updated by now and is not affected by this return.
        if (quiet(fluxes.FLMDRATIMPLUSHLFSTORE()) && quiet(fluxes.FLMRNFTIMPLUSHLFSTORE()) &&
            (!przm || quiet(fluxes.FLMERSTIMPLUSHLFSTORE())))
            return;
    }
    // The lateral fluxes of compound i per segment, read as whole columns: a store never made
    // reads 0. Reading the last cells checks their extent.
    const double *drain = nullptr, *runoff = nullptr, *eroded = nullptr;
    // Points the three shared pointers at compound i. It has to run before lateralFlux or allZero
    // is used, or these would still see the columns of the compound handled before.
    auto columns = [&](int i) {
        if (numSeg >= 1) {
            fluxes.FLMDRATIMPLUSHLF(numSeg, i);
            fluxes.FLMRNFTIMPLUSHLF(numSeg, i);
            if (przm) fluxes.FLMERSTIMPLUSHLF(numSeg, i);
        }
        drain = balnb::lateralColumn(fluxes.FLMDRATIMPLUSHLFSTORE(), i);
        runoff = balnb::lateralColumn(fluxes.FLMRNFTIMPLUSHLFSTORE(), i);
        eroded = balnb::lateralColumn(fluxes.FLMERSTIMPLUSHLFSTORE(), i);
    };
    // Drainage and run-off are added together, with a missing column counted as 0. Cell numbers
    // start at 0, so cells 0 to numSeg - 1 cover segments 1 to numSeg. Erosion is kept apart and
    // has a maximum of its own.
    auto lateralFlux = [&](std::size_t cell) {
        return (drain ? drain[cell] : 0.0) + (runoff ? runoff[cell] : 0.0);
    };
    // Stores never made read 0 in every cell, and a maximum starts at 0: none would move.
    auto allZero = [&] { return !drain && !runoff && (!przm || !eroded); };
    // A compound missing from the loading list is never looked at, and its maxima stay where they
    // were. One that is listed twice is compared twice, which changes nothing because the second
    // flux is not larger than the first.
    for (int i = 1; i <= c.GETNUMCMP(); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        for (int entry : listed) {
            if (entry != i) continue;
            columns(i);
            if (allZero()) continue;
            for (std::size_t cell = 0; cell < static_cast<std::size_t>(std::max(numSeg, 0));
                 ++cell) {
                const double flux = lateralFlux(cell);
                if (flux > element(maxFlmLat_, i)) {
                    element(maxFlmLat_, i) = flux;
                    flmLatAnnMaxTim_[k] = t;
                }
                if (przm) {
                    const double ers = eroded ? eroded[cell] : 0.0;
                    if (ers > element(maxFlmErs_, i)) {
                        element(maxFlmErs_, i) = ers;
                        maxFlmErsAnnTim_[k] = t;
                    }
                }
            }
        }
    }
    // The concentration is flux over water, so a step without lateral water is left out; this also
    // prevents a division by zero. The flux maxima above are updated in such a step all the same.
    if (w > 0.0) {
        for (int i = 1; i <= c.GETNUMCMP(); ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            for (int entry : listed) {
                if (entry != i) continue;
                columns(i);
                if (allZero()) continue;
                for (std::size_t cell = 0; cell < static_cast<std::size_t>(std::max(numSeg, 0));
                     ++cell) {
                    // A flux of 2.0e-9 g.m-2.s-1 in 1.0e-7 m.s-1 of water gives 0.02 g.m-3, which
                    // the year-end row prints as 20 ug.L-1. The highest concentration may fall in
                    // another step than the highest flux, hence its own time.
                    const double con = lateralFlux(cell) / w;
                    if (con > element(maxConLiqLat_, i)) {
                        element(maxConLiqLat_, i) = con;
                        conLiqLatAnnMaxTim_[k] = t;
                    }
                }
            }
        }
    }
}

// The mass terms are running totals that are not cleared at a month end. Each row prints the total
// minus the value stored at the previous row, and only then stores the new total. Storing first
// would turn every term into 0. Water volumes work differently: they are summed per month and set
// to 0 at the end.
void BALANCE::writeMonthRows() {
    Modules& m = modules_;
    const int numCmp = m.compounds->GETNUMCMP();
    flgEndMonth_ = false;
    const int year = rowYear();
    const std::string month = monthAbbreviation(rowMonth_);
    volStoMon_ = volumeNew();
    if (m.shell->CALLINGPROGRAM != Marela) {
        addRows(hydSum_, "(2x,i4,1x,a3,3x,a15,18(1x,f10.4))",
                {year, month, padded("BalWatLay", 15), volStoMon_ - volStoMonPrv_, volPrcMon_,
                 volDraMon_, volRunMon_, volUpsMon_, volDwnMon_});
    }

    // The format has room for 14 values, so one string serves both the water rows with 13 and the
    // sediment rows with 8.
    const char* rowFormat = "(2x,i4,3x,a3,14 (2x,f10.4))";
    for (int i = 1; i <= numCmp; ++i) {
        // For the first row the start mass of compound 1 is its initial mass; the other compounds
        // keep what their store holds. The flag has to stay set until the sediment loop below has
        // used it, and that loop clears it.
        if (firstMonth_ && i == 1) element(monWatMass_, 1) = AMAINIWATLAYCUM(1);
        // Reads the stored total when it is called, so each use has to come before the loop that
        // overwrites monWat_ for this compound.
        auto d = [&](WatTerm term) { return WATLAYCUM(term, i) - element(monWat_[idx(term)], i); };
        const double mass0 = element(monWatMass_, i);
        addRows(
            balSum_[static_cast<std::size_t>(i - 1)], rowFormat,
            {year, month, AMAWATLAY(i) - mass0, mass0, d(WatTerm::Drf), d(WatTerm::AtmDep),
             d(WatTerm::Dra), d(WatTerm::Rno), d(WatTerm::SedIn), d(WatTerm::SedOut),
             d(WatTerm::Dwn), d(WatTerm::Ups), d(WatTerm::Tra), d(WatTerm::For), d(WatTerm::Vol)});
        // The present mass becomes the AmaIni of the next month, so consecutive rows join without
        // a gap.
        element(monWatMass_, i) = AMAWATLAY(i);
        // The cast needs the WatTerm values to run from 0 to NumWatTerms - 1 without gaps. A term
        // outside that range would never have its total stored.
        for (std::size_t k = 0; k < NumWatTerms; ++k) {
            element(monWat_[k], i) = WATLAYCUM(static_cast<WatTerm>(k), i);
        }
    }
    for (int i = 1; i <= numCmp; ++i) {
        if (firstMonth_ && i == 1) {
            element(monSedMass_, 1) = AMAINISEDCUM(1);
            firstMonth_ = false;
        }
        auto d = [&](SedTerm term) { return SEDCUM(term, i) - element(monSed_[idx(term)], i); };
        const double mass0 = element(monSedMass_, i);
        addRows(balSedSum_[static_cast<std::size_t>(i - 1)], rowFormat,
                {year, month, AMASED(i) - mass0, mass0, d(SedTerm::Ers), d(SedTerm::WatLayIn),
                 d(SedTerm::WatLayOut), d(SedTerm::Dwn), d(SedTerm::Tra), d(SedTerm::For)});
        element(monSedMass_, i) = AMASED(i);
        for (std::size_t k = 0; k < NumSedTerms; ++k) {
            element(monSed_[k], i) = SEDCUM(static_cast<SedTerm>(k), i);
        }
    }
    // Cleared for Marela as well, although it gets no hydrology row. The sums in the hydrology
    // object are not touched, as the volume check has its own use for them.
    volPrcMon_ = volUpsMon_ = volDwnMon_ = volDraMon_ = volRunMon_ = 0.0;
    volStoMonPrv_ = volStoMon_;
}

// Works like writeMonthRows but with annual totals and stored values of its own, so neither
// disturbs the other. The lateral rows go directly to the summary, the balance rows to the scratch
// tables, and the concentration peaks are handled last.
void BALANCE::writeYearRows() {
    Modules& m = modules_;
    const int numCmp = m.compounds->GETNUMCMP();
    const CallingProgram cp = m.shell->CALLINGPROGRAM;
    const int year = rowYear();
    flgEndYear_ = false;

    volStoAnn_ = volumeNew();
    if (cp != Marela) {
        addRows(annHydSum_, "(2x,i4,3x,a15,18(1x,f12.4))",
                {year, padded("BalWatLay", 15), volStoAnn_ - volStoAnnPrv_, volPrcAnn_, volDraAnn_,
                 volRunAnn_, volUpsAnn_, volDwnAnn_});
    }
    volPrcAnn_ = volUpsAnn_ = volDwnAnn_ = volDraAnn_ = volRunAnn_ = 0.0;
    volStoAnnPrv_ = volStoAnn_;

    // Soram has no lateral heads in its summary, so rows would stand there without a table.
    if (cp != Soram) writeLateralRows(year);

    // Before the first year end the start masses are the initial masses of the parent.
    if (firstYear_ && numCmp >= 1) {
        element(annWatMass_, 1) = AMAINIWATLAYCUM(1);
        element(annSedMass_, 1) = AMAINISEDCUM(1);
    }
    firstYear_ = false;
    const char* rowFormat = "(2x,i4,14(2x,f10.4))";
    for (int i = 1; i <= numCmp; ++i) {
        // The annual total minus its value at the last year end. As in the month rows, it has to
        // be used before annWat_ is overwritten for this compound.
        auto d = [&](WatTerm term) {
            return WATLAYANNCUM(term, i) - element(annWat_[idx(term)], i);
        };
        const double mass0 = element(annWatMass_, i);
        addRows(
            annBalSum_[static_cast<std::size_t>(i - 1)], rowFormat,
            {year, AMAWATLAYANN(i) - mass0, mass0, d(WatTerm::Drf), d(WatTerm::AtmDep),
             d(WatTerm::Dra), d(WatTerm::Rno), d(WatTerm::SedIn), d(WatTerm::SedOut),
             d(WatTerm::Dwn), d(WatTerm::Ups), d(WatTerm::Tra), d(WatTerm::For), d(WatTerm::Vol)});
        element(annWatMass_, i) = AMAWATLAYANN(i);
        for (std::size_t k = 0; k < NumWatTerms; ++k) {
            element(annWat_[k], i) = WATLAYANNCUM(static_cast<WatTerm>(k), i);
        }
    }
    for (int i = 1; i <= numCmp; ++i) {
        auto d = [&](SedTerm term) { return SEDANNCUM(term, i) - element(annSed_[idx(term)], i); };
        const double mass0 = element(annSedMass_, i);
        addRows(annBalSedSum_[static_cast<std::size_t>(i - 1)], rowFormat,
                {year, AMASEDANN(i) - mass0, mass0, d(SedTerm::Ers), d(SedTerm::WatLayIn),
                 d(SedTerm::WatLayOut), d(SedTerm::Dwn), d(SedTerm::Tra), d(SedTerm::For)});
        element(annSedMass_, i) = AMASEDANN(i);
        for (std::size_t k = 0; k < NumSedTerms; ++k) {
            element(annSed_[k], i) = SEDANNCUM(static_cast<SedTerm>(k), i);
        }
    }

    // Returns early during the warm-up years. The balance rows above are written before it is
    // called, so the annual tables include those years too.
    collectYearPeaks();
}

// Prints one water row and then the rows of each listed compound, and sets every printed maximum
// back to 0 with the present time. The next year therefore starts afresh. Printing has to come
// before the reset.
void BALANCE::writeLateralRows(int year) {
    Modules& m = modules_;
    auto& c = *m.compounds;
    const double now = m.timer->GETTIMLMX();
    // Both formats put the value in the same column. The water row leaves the 8 places of the type
    // blank, and its 5 letters plus 12 blanks take up the 17 places of the compound name and its
    // gap.
    const char* waterRow = "(2x,i4,3x,8x,2x,a5,12x,a12,2x,a11,6x,a17)";
    const char* compoundRow = "(2x,i4,3x,a8,2x,a15,2x,a12,2x,a11,6x,a17)";
    sumFormat(waterRow, {year, "Water", valueField12(PerHour * maxVvrLiqLat_), "mm.m-2.hr-1",
                         peakDate(maxVvrLiqLat_, maxVvrLiqLatTim_, 17)});
    maxVvrLiqLat_ = 0.0;
    maxVvrLiqLatTim_ = now;

    const OptLoa optLoa = m.hydrology->OPTLOA();
    const std::span<const int> listed = loadingCompounds(c);
    for (int i = 1; i <= c.GETNUMCMP(); ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const std::string name = TrimRight(c.CMPNAME(i));
        for (int entry : listed) {
            if (entry != i) continue;
            // Takes the maximum before scaling: the factor applies to the printed value, while
            // peakDate receives the value as stored together with its time.
            auto row = [&](const char* type, double factor, COMPOUNDPROPERTY& maximum,
                           const char* unit, double time) {
                const double value = element(maximum, i);
                sumFormat(compoundRow, {year, type, name, valueField12(factor * value), unit,
                                        peakDate(value, time, 17)});
            };
            // A concentration in g.m-3 equals mg.L-1, so a factor of 1000 gives ug.L-1. Fluxes use
            // the hourly factor instead.
            auto rows = [&](const char* type) {
                row(type, PerHour, maxFlmLat_, "mg.m-2.hr-1", flmLatAnnMaxTim_[k]);
                row(type, 1000.0, maxConLiqLat_, "ug.L-1", conLiqLatAnnMaxTim_[k]);
            };
            // Drainage and run-off share the same maxima, and the loading option decides under
            // which name they appear. The shorter names carry blanks up to 8 characters to fill
            // the a8 field. Any other option prints no compound rows, but the maxima below are
            // still reset.
            if (optLoa == OptLoa::Korva || optLoa == OptLoa::Macro) {
                rows("Drainage");
            } else if (optLoa == OptLoa::Przm) {
                rows("Runoff  ");
                row("Erosion ", PerHour, maxFlmErs_, "mg.m-2.hr-1", maxFlmErsAnnTim_[k]);
                element(maxFlmErs_, i) = 0.0;
                maxFlmErsAnnTim_[k] = now;
            }
            element(maxFlmLat_, i) = 0.0;
            flmLatAnnMaxTim_[k] = now;
            element(maxConLiqLat_, i) = 0.0;
            conLiqLatAnnMaxTim_[k] = now;
        }
    }
}

// Closes the year for the exposure peaks: reads each peak and its time, records them, then sets
// the peak to 0 and the time to now. Marela, Velmor and Soram collect their peaks in target_,
// while Zentro writes them to its own annual table.
void BALANCE::collectYearPeaks() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    const int numCmp = c.GETNUMCMP();
    const double now = m.timer->GETTIMLMX();
    // While yearIndex_ is below the warm-up length nothing is recorded, counted or reset here.
    // With a warm-up of 6, the first year end to pass has yearIndex_ 6.
    if (yearIndex_ < NUMYEARWARMUP) return;
    if (cp == Marela || cp == Velmor || cp == Soram) {
        // Counts the years that are evaluated, not calendar years, and is printed as the first
        // column of the percentile rows. It goes up once per year end, outside the compound loop.
        ++numPrd_;
        for (int i = 1; i <= numCmp; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            // Marela ranks one pair of stores, Velmor and Soram another. These are references, so
            // the reset at the end of the loop reaches the same store that was read.
            auto& peakStore = cp == Marela ? MAXCONLIQWATLAY : MAXCONLIQWATNLAVG;
            auto& timeStore = cp == Marela ? TIMMAXCONLIQWATLAY : TIMMAXCONLIQWATNLAVG;
            const double time = c.GETCOMPOUNDPROPERTY(timeStore, i);
            const double maximum = c.GETCOMPOUNDPROPERTY(peakStore, i);
            // Scales g.m-3 to ug.L-1: 0.0025 becomes 2.5. The test for a year without a peak uses
            // the unscaled maximum, before NOTZERO has been applied.
            const double peak = shell.NOTZERO(1000.0 * maximum);
            // A year without a peak is ranked by the year it sums, that of its last day (the
            // period ends now, at midnight): its maximum keeps the time of the last reset,
            // which VELMOR's warm-up leaves years back.
            target_[k].push_back({peak, date11(maximum > 0.0 ? time : now - 0.5)});
            // The entry in target_ above is made whether or not the percentile rows are wanted.
            // Marela rows carry a second value, the total concentration, scaled by the same 1000.
            if (percentileReport_) {
                if (cp == Marela) {
                    const double total =
                        shell.NOTZERO(1000.0 * c.GETCOMPOUNDPROPERTY(CONSYSWATLAYATMAX, i));
                    addRows(perSum_[k], "(2x,i2,5x,a11,9x,f30.3,1x,f30.7,1x,f30.3,1x,f30.3)",
                            {numPrd_, date11(time), peak, total});
                } else {
                    // A year whose window held no peak above zero names no date.
                    addRows(perSum_[k], "(2x,i2,5x,a11,14x,a12)",
                            {numPrd_, peakDate(maximum, time, 11), valueText(peak)});
                }
            }
            c.SETCOMPOUNDPROPERTY(peakStore, i, 0.0);
            c.SETCOMPOUNDPROPERTY(timeStore, i, now);
        }
    } else if (cp == Zentro) {
        // Has to run before the maxima are read and reset below, so that whatever it adds still
        // belongs to the year that is ending.
        foldStepIntoAnnualMaximum();
        const int year = rowYear();
        for (int i = 1; i <= numCmp; ++i) {
            const double tmax = c.GETCOMPOUNDPROPERTY(TIMPECSWANNMAX, i);
            const double peak = shell.NOTZERO(1000.0 * c.GETCOMPOUNDPROPERTY(PECSWANNMAX, i));
            // The day number is worked out from the time of the peak and the start of the
            // simulation, and is cut to a whole number for the i6 field.
            const int dayNumber = static_cast<int>(SISHELLLMX::DAYORDINAL(tmax, shell.TIMSTART()));
            addRows(pecSwAnn_[static_cast<std::size_t>(i - 1)], "(2x,i4,6x,a20,7x,a17,7x,i6)",
                    {year, valueText(peak), SISHELLLMX::DAYTOSTR(tmax), dayNumber});
            // Without this reset a high peak would be repeated in each later year that stays below
            // it.
            c.SETCOMPOUNDPROPERTY(PECSWANNMAX, i, 0.0);
            c.SETCOMPOUNDPROPERTY(TIMPECSWANNMAX, i, now);
        }
    }
}

}  // namespace limnex
