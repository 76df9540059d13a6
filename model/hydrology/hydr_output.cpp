// HYDROLOGY: output variables of the hydrology.
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "shell/shell_io.h"
#include "weather/meteo.h"

namespace limnex {

using namespace io;

namespace {
using enum CallingProgram;
// A caller skips a print routine once its first call found the variable switched off.
bool wanted(PrintSwitch sw) {
    // NotRead has to count as wanted, because the first print call is what settles the switch;
    // refusing it would keep the variable from ever being printed.
    return isAnyOf(sw, PrintSwitch::NotRead, PrintSwitch::Yes);
}
}  // namespace

// Prints the depth at this moment, not a mean over the interval.
void HYDROLOGY::PRINTDEPWAT() {
    auto& w = wlm();
    if (!printDepWat_.created) w.CREATEWATERLAYERPROPERTY(printDepWat_);
    for (int i = 1; i <= w.GETNUMSEG(); ++i) setSeg(printDepWat_, i, DEPWAT(i));
    w.PRINTWATERLAYERPROPERTY(getTimLmx(m_), printDepWat_, "DepWat", swDepWat_, "(m)", "(m)");
}

void HYDROLOGY::PRINTVELWATFLW() {
    auto& w = wlm();
    if (!printVelWatFlw_.created) w.CREATEWATERLAYERPROPERTY(printVelWatFlw_);
    // The factor turns metres per second into metres per day for the print only: 0.01 becomes 864.
    // The scaled value goes into a separate buffer, which leaves the flow state in its own unit.
    for (int i = 1; i <= w.GETNUMSEG(); ++i) setSeg(printVelWatFlw_, i, VELWATFLW(i) * 86400.0);
    w.PRINTWATERLAYERPROPERTY(getTimLmx(m_), printVelWatFlw_, "VelWatFlw", swVelWatFlw_, "(m.d-1)",
                              "(m.d-1)");
}

// Mean over the interval since the previous print from a cumulative store: the growth of the
// totals divided by the growth of their time stamp. The first call prints the current rate.
void HYDROLOGY::printIntervalMean(WATERLAYERPROPERTY& cum, WATERLAYERPROPERTY& buffer,
                                  WATERLAYERPROPERTY& prevCum, double& prevStamp, bool& first,
                                  PrintSwitch& sw, const char* name, const char* unit,
                                  double rateScale, WATERLAYERPROPERTY& current,
                                  double currentScale, double meanScale) {
    auto& w = wlm();
    const int N = w.GETNUMSEG();
    if (!buffer.created) w.CREATEWATERLAYERPROPERTY(buffer);
    if (!prevCum.created) w.CREATEWATERLAYERPROPERTY(prevCum);
    // The totals are read below even on a first call, so the cumulative store is created here if
    // nothing has made it yet.
    if (!cum.created) w.CREATEWATERLAYERPROPERTY(cum);
    const double t = cum.timeStamp;
    for (int i = 1; i <= N; ++i) {
        // Example for QBOU: if the total grows by 43200 while the time stamp advances 0.5 day, the
        // mean is 43200 / (86400 * 0.5) = 1 m3.s-1.
        double value;
        // Without elapsed time since the previous print there is no mean: show the rate.
        if (first || EQUAL(t, prevStamp))
            value = segValue(current, i) * currentScale;
        else
            value = (segValue(cum, i) - segValue(prevCum, i)) / (rateScale * (t - prevStamp)) *
                    meanScale;
        setSeg(buffer, i, value);
    }
    first = false;
    w.PRINTWATERLAYERPROPERTY(getTimLmx(m_), buffer, name, sw, unit, unit);
    // The snapshot is taken after the loop, which still needs the previous totals. It includes
    // index 0, although only segments 1 to N are printed.
    for (int i = 0; i <= N; ++i) setSeg(prevCum, i, segValue(cum, i));
    // The stamp and the snapshot have to move together, since the next mean divides the growth of
    // one by that of the other.
    prevStamp = t;
}

// The time stamp counts in days, so a rateScale of 86400 gives a mean per second, the unit of the
// current rate; neither value needs further scaling.
void HYDROLOGY::PRINTQBOU() {
    printIntervalMean(wl.QBOUCUM, printQBou_, prevQBouCum_, prevStampQBou_, firstPrintQBou_,
                      swQBou_, "QBou", "(m3.s-1)", 86400.0, wl.QBOU, 1.0, 1.0);
}

// The two paths need different factors to reach metres per hour: the current rate is per second
// and takes SecondsPerHour, while the mean comes out per day and takes HourInDays. A total that
// grows by 0.012 m in half a day is 0.024 m per day, or 0.001 m per hour.
void HYDROLOGY::PRINTVVRLIQDRA() {
    printIntervalMean(wl.VVRLIQDRACUM, printVvrLiqDra_, prevVvrLiqDraCum_, prevStampVvrLiqDra_,
                      firstPrintVvrLiqDra_, swVvrLiqDra_, "VvrLiqDra", "(m.hr-1)", 1.0,
                      wl.VVRLIQDRA, SecondsPerHour, HourInDays);
}

// Uses the same scaling as the drainage, but its own snapshot, stamp and first-call flag, so
// printing one does not shift the interval of the other.
void HYDROLOGY::PRINTVVRLIQRNF() {
    printIntervalMean(wl.VVRLIQRNFCUM, printVvrLiqRnf_, prevVvrLiqRnfCum_, prevStampVvrLiqRnf_,
                      firstPrintVvrLiqRnf_, swVvrLiqRnf_, "VvrLiqRnf", "(m.hr-1)", 1.0,
                      wl.VVRLIQRNF, SecondsPerHour, HourInDays);
}

void HYDROLOGY::PRINTDEPWATREPCHA() {
    wlm().PRINTWATERSYSTEMPROPERTY(getTimLmx(m_), ws.DEPWATREPCHAUPS, "DepWatRepCha",
                                   swDepWatRepCha_, "(m)", "(m)");
}

void HYDROLOGY::PRINTFLWWATSPG() {
    // Converts the seepage from a second to a day in a print property of its own, leaving the flux
    // used by the calculation alone.
    setSys(printFlwWatSpg_, FLWWATSPG() * 86400.0);
    wlm().PRINTWATERSYSTEMPROPERTY(getTimLmx(m_), printFlwWatSpg_, "FlwWatSpg", swFlwWatSpg_,
                                   "(m/d)", "(m/d)");
}

void HYDROLOGY::PRINTVOLERRWATLAY() {
    wlm().PRINTWATERSYSTEMPROPERTY(getTimLmx(m_), ws.VOLERRWATLAY, "VolErrWatLay", swVolErrWatLay_,
                                   "(m3)", "(m3)");
}

// The applied dispersion per boundary and compound as the mean over the print interval of its
// cumulative store; the first call prints the current value, which no step writes (0).
void HYDROLOGY::PRINTCOFDISCALC() {
    auto& c = *m_.compounds;
    const int N = wlm().GETNUMSEG();
    const int numCmp = c.GETNUMCMP();
    if (!printCofDisCalc_.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(printCofDisCalc_);
    if (!prevCofDisCalcCum_.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(prevCofDisCalcCum_);
    const double t = COFDISCALCCUM.timeStamp;
    for (int cmp = 1; cmp <= numCmp; ++cmp) {
        for (int i = 1; i <= N; ++i) {
            // The zero stands on the first call and when no time has passed since the previous
            // print, which also avoids a division by zero.
            double value = 0.0;
            if (!firstPrintCofDisCalc_ && !EQUAL(t, prevStampCofDisCalc_))
                value = (c.GETWATERLAYERCOMPOUNDPROPERTY(COFDISCALCCUM, i, cmp) -
                         c.GETWATERLAYERCOMPOUNDPROPERTY(prevCofDisCalcCum_, i, cmp)) /
                        (86400.0 * (t - prevStampCofDisCalc_));
            c.SETWATERLAYERCOMPOUNDPROPERTY(printCofDisCalc_, i, cmp, value);
        }
    }
    // Cleared only after the whole loop, so that every compound and segment is treated alike
    // within the first call.
    firstPrintCofDisCalc_ = false;
    c.PRINTWATERLAYERCOMPOUNDPROPERTY(getTimLmx(m_), printCofDisCalc_, "CofDisCalc", swCofDisCalc_,
                                      "(m2.s-1)", "(m2.s-1)");
    // Keeps the present totals as the starting point of the next interval; this has to follow the
    // calculation of the means above.
    for (int cmp = 1; cmp <= numCmp; ++cmp)
        for (int i = 1; i <= N; ++i)
            c.SETWATERLAYERCOMPOUNDPROPERTY(prevCofDisCalcCum_, i, cmp,
                                            c.GETWATERLAYERCOMPOUNDPROPERTY(COFDISCALCCUM, i, cmp));
    prevStampCofDisCalc_ = t;
}

// Selects the output by calling program and hydrology mode.
void HYDROLOGY::PRINTHYDROLOGICALSTATE() {
    const CallingProgram cp = callingProgram(m_);
    if (cp == Zentro && wanted(swDepWatRepCha_)) PRINTDEPWATREPCHA();
    if (cp == Marela) {
        // The two weather prints are called without a switch test here, unlike the hydrology
        // variables.
        m_.meteo->PRINTFLVLIQPRC();
        m_.meteo->PRINTFLVLIQEVP();
        if (wanted(swFlwWatSpg_)) PRINTFLWWATSPG();
    }
    // The volume error, discharge, depth, velocity and lateral fluxes are printed from here only
    // in a run of the hydrology alone.
    if (optHyd(m_) == OptHyd::Only) {
        if (wanted(swVolErrWatLay_)) PRINTVOLERRWATLAY();
        if (wanted(swQBou_)) PRINTQBOU();
        if (wanted(swDepWat_)) PRINTDEPWAT();
        if (wanted(swVelWatFlw_)) PRINTVELWATFLW();
        if (wanted(swVvrLiqDra_)) PRINTVVRLIQDRA();
        if (wanted(swVvrLiqRnf_)) PRINTVVRLIQRNF();
    }
}

}  // namespace limnex
