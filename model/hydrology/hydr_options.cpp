// HYDROLOGY: options, the hydrology time step and the parameters that read themselves.
#include <cmath>

#include "hydrology/hydr.h"
#include "shell/fortran_format.h"
#include "shell/shell_io.h"

namespace limnex {

using namespace io;

// Supplies the run options, the hydrology time step and the channel and catchment parameters, each
// read from the input when first asked for and kept in a member afterwards. Options use 0 as the
// mark for not yet read, while parameters go through readParameter with a separate first-call
// flag. The accessors convert units or check one dimension against others on top of that. Two
// further methods combine the options: one stops a run whose daily step does not fit a weir
// course, the other words the advice on which settings to choose instead.
int HYDROLOGY::readOption(int& value, const char* keyword, const char* options) {
    if (value == 0) value = rdOption(m_, keyword, options);
    return value;
}

OptFloWat HYDROLOGY::OPTFLOWAT() {
    // The number from rdOption is cast straight to the enum, so the order of the keywords and the
    // enumerators have to stay in agreement.
    return static_cast<OptFloWat>(readOption(optFloWat_, "OptFloWat", "Constant Variable"));
}
SystemKind HYDROLOGY::OPTWATERSYSTEMTYPE() {
    return static_cast<SystemKind>(
        readOption(optWaterSystemType_, "OptWaterSystemType", "Pond WaterCourse Constant"));
}
OptLoa HYDROLOGY::OPTLOA() {
    return static_cast<OptLoa>(readOption(optLoa_, "OptLoa", "DriftOnly KORVA MACRO PRZM SORAM"));
}
OptSys HYDROLOGY::OPTSYS() {
    return static_cast<OptSys>(readOption(optSys_, "OptSys", "Soilless Soil_bound"));
}
OptUpsInp HYDROLOGY::OPTUPSINP() {
    return static_cast<OptUpsInp>(readOption(optUpsInp_, "OptUpsInp", "Yes No"));
}

// Sets the step in seconds, both in the caller's variable and in DELTIMHYD. Daily input takes
// precedence over TimStpHyd and gives 86400; otherwise ZENTRO, VELMOR and SORAM use TimStpHyd and
// the other programs 3600.
void HYDROLOGY::SETDELTIMHYD(double& step) {
    const CallingProgram cp = callingProgram(m_);
    if (firstSetDelTimHyd_) {
        firstSetDelTimHyd_ = false;
        // TimStpHyd is read here even when the input is daily and its value goes unused. Its upper
        // limit of 3600 s keeps the step within one hour.
        if (isAnyOf(cp, CallingProgram::Zentro, CallingProgram::Velmor, CallingProgram::Soram))
            wlm().RDWATERSYSTEMPROPERTY(timStpHyd_, "TimStpHyd", std::string("(s)"), 0.001, 3600);
    }
    if (optHydInp(m_) == OptInp::Daily)
        step = 86400.0;
    else
        step = (isAnyOf(cp, CallingProgram::Zentro, CallingProgram::Velmor, CallingProgram::Soram))
                   ? timStpHyd_.value
                   : 3600.0;
    DELTIMHYD = step;
}

// Covers only the input interval, the calling program and the hydrology mode. The flow option and
// system type are left to the caller, so that variableFlowAdvice can also use the test for a
// system that the user has not chosen yet.
bool HYDROLOGY::dailyStepsRefuseWeirCourse() {
    const OptHyd oh = optHyd(m_);
    return optHydInp(m_) == OptInp::Daily &&
           isAnyOf(callingProgram(m_), CallingProgram::Velmor, CallingProgram::Soram) &&
           (oh == OptHyd::OnLine || oh == OptHyd::Only);
}

// The depth at the weir of a VELMOR or SORAM water course follows its storage equation in
// explicit hydrology steps, and daily input makes that step a day: the outflow over the
// crest of a day empties the reach far below the crest (any inflow worth the name), whatever
// TimStpHyd holds. Such a run is refused before its hydrology phase rather than stopped at
// its first step with advice no input can follow.
void HYDROLOGY::refuseDailyWeirCourse() {
    const CallingProgram cp = callingProgram(m_);
    // This test comes first so that OptFloWat and OptWaterSystemType are not read from the input
    // on behalf of runs that it already rules out.
    if (!dailyStepsRefuseWeirCourse()) return;
    if (OPTFLOWAT() != OptFloWat::Variable || OPTWATERSYSTEMTYPE() != SystemKind::WaterCourse)
        return;
    // The test above lets only VELMOR and SORAM through, so a choice between two names is enough
    // in the message.
    fatal(m_, "UpdateWaterFlow",
          std::string("A weir course (CallingProgram ") +
              (cp == CallingProgram::Velmor ? "VELMOR" : "SORAM") +
              ", OptWaterSystemType WaterCourse, OptFloWat Variable) cannot be used with "
              "OptInp Daily",
          "Daily input fixes the hydrology step at a day (TimStpHyd applies to hourly input "
          "only): in such a step the outflow over the crest empties the reach below the crest",
          "Use OptInp Hourly with hourly discharge and loading files");
}

// Collects the alternatives open to this run, leaving out the system type already chosen;
// constantFirst only sets their order. For VELMOR with a Pond, hourly input, OptLoa DriftOnly and
// constantFirst true, the text becomes "Choose OptFloWat Constant (with VelWatFlwBas and DepWat),
// or OptWaterSystemType WaterCourse".
std::string HYDROLOGY::variableFlowAdvice(bool constantFirst) {
    using enum CallingProgram;
    const CallingProgram cp = callingProgram(m_);
    const SystemKind kind = OPTWATERSYSTEMTYPE();
    // The systems whose flow this calling program computes: a weir course for VELMOR and
    // SORAM, a pond for Marela, either for ZENTRO.
    std::string systems;
    if (cp != Velmor && cp != Soram && kind != SystemKind::Pond)
        systems = wlm().GETNUMSEG() == 1 ? "Pond" : "Pond (with NumSeg 1)";
    // The joining " or " is added only when Pond is already in the list, as for ZENTRO with system
    // type Constant.
    if (cp != Marela && kind != SystemKind::WaterCourse)
        systems += (systems.empty() ? "" : " or ") + std::string("WaterCourse");
    if (!systems.empty()) {
        systems = "OptWaterSystemType " + systems;
        if (dailyStepsRefuseWeirCourse())
            systems += " with OptInp Hourly (and hourly discharge and loading files)";
    }
    // The drainage and run-off files are read with a variable flow only.
    const std::string constant = isAnyOf(OPTLOA(), OptLoa::Macro, OptLoa::Przm)
                                     ? std::string()
                                     : "OptFloWat Constant (with VelWatFlwBas and DepWat)";
    const std::string& first = constantFirst ? constant : systems;
    const std::string& second = constantFirst ? systems : constant;
    // With one alternative empty, joining the two gives the other one alone, without a stray ",
    // or".
    if (first.empty() || second.empty()) return "Choose " + first + second;
    return "Choose " + first + ", or " + second;
}

// The flag belongs to the caller and is cleared through the reference, so each parameter is read
// once. The value stays in its input unit in p; accessors that convert do so on each call and must
// not write the result back.
double HYDROLOGY::readParameter(WATERSYSTEMPROPERTY& p, bool& first, const char* keyword,
                                const char* unit, double minimum, double maximum) {
    if (first) {
        first = false;
        wlm().RDWATERSYSTEMPROPERTY(p, keyword, std::string(unit), minimum, maximum);
    }
    return p.value;
}

// Converts from a day to a second: an input of 864 m3.d-1 is returned as 0.01 m3.s-1.
double HYDROLOGY::QBASWATCRSINP() {
    return readParameter(qBasWatCrsInp_, firstQBasWatCrsInp_, "QBasWatCrsInp", "(m3.d-1)", 0,
                         10000) /
           86400.0;
}
// Converts hectares to square metres, so 2 ha is returned as 20000.
double HYDROLOGY::AREAUPSWATCRS() {
    return readParameter(areaUpsWatCrsInp_, firstAreaUpsWatCrs_, "AreaUpsWatCrsInp", "(ha)", 0,
                         10000) *
           10000.0;
}
double HYDROLOGY::RATAREAUPSAPP() {
    return readParameter(ratAreaUpsApp_, firstRatAreaUpsApp_, "RatAreaUpsApp", "(-)", 0, 1);
}
double HYDROLOGY::XCRPWATSYSTOP() {
    return readParameter(xCrpWatSysTop_, firstXCrpWatSysTop_, "XCrpWatSysTop", "(m)", 0, 1000);
}
// Adds half the width of the trapezium at depth DepWatSysBot to the distance of the top edge. With
// XCrpWatSysTop 1 m, bottom width 1 m, side slope 1 and depth 0.5 m this is 1 + 0.5 * (1 + 1) = 2
// m. The result is computed once, so later changes in the geometry do not reach it.
double HYDROLOGY::XCRPWATSYSCEN() {
    if (firstXCrpWatSysCen_) {
        firstXCrpWatSysCen_ = false;
        const auto& w = wlm();
        xCrpWatSysCen_ =
            XCRPWATSYSTOP() + 0.5 * (w.WidWatSys + 2.0 * w.SloSidWatSys * w.DepWatSysBot);
    }
    return xCrpWatSysCen_;
}
// The water body's length is added to the input: DstWeiWatCrs 50 m with Len 100 m is returned as
// 150 m.
double HYDROLOGY::DSTWEIWATCRS() {
    return readParameter(dstWeiWatCrs_, firstDstWeiWatCrs_, "DstWeiWatCrs", "(m)", 0, 10000) +
           wlm().Len;
}
double HYDROLOGY::QBASREPCHA() {
    return readParameter(qBasRepCha_, firstQBasRepCha_, "QBasRepCha", "(m3.d-1)", 0, 10000) /
           86400.0;
}
double HYDROLOGY::AREAUPSTRREPCHA() {
    return readParameter(areaUpStrRepCha_, firstAreaUpStrRepCha_, "AreaUpStrRepCha", "(ha)", 0,
                         10000) *
           10000.0;
}
double HYDROLOGY::WIDCREREPCHA() {
    // The flag has to be copied before readParameter clears it; otherwise the check below would
    // never run.
    const bool first = firstWidCreRepCha_;
    const double b =
        readParameter(widCreRepCha_, firstWidCreRepCha_, "WidCreRepCha", "(m)", 0.01, 10);
    // The crest plus 0.50 m must stay strictly below the channel width at crest height. With
    // bottom width 1 m, crest height 0.5 m and side slope 0.01 that width is 1.01 m, so a crest of
    // 0.4 m passes and one of 0.6 m stops the run. The check also causes the other three
    // dimensions to be read.
    if (first && b + 0.5 >= WIDBOTREPCHA() + 2.0 * HGTCREREPCHA() * SLOSIDREPCHA())
        fatal(m_, "WidCreRepCha", "Dimensions representative channel not correct",
              "Width of the crest + 0.50 m is larger than channel width at crest height",
              "WidCreRepCha " + detail::ShortestReal(b) + " m + 0.50 m is not below WidBotRepCha " +
                  detail::ShortestReal(WIDBOTREPCHA()) + " m + 2 x HgtCreRepCha " +
                  detail::ShortestReal(HGTCREREPCHA()) + " m x SloSidRepCha " +
                  detail::ShortestReal(SLOSIDREPCHA()));
    return b;
}
double HYDROLOGY::HGTCREREPCHA() {
    return readParameter(hgtCreRepCha_, firstHgtCreRepCha_, "HgtCreRepCha", "(m)", 0.01, 5);
}
double HYDROLOGY::WIDBOTREPCHA() {
    return readParameter(widBotRepCha_, firstWidBotRepCha_, "WidBotRepCha", "(m)", 0.1, 10);
}
double HYDROLOGY::SLOSIDREPCHA() {
    return readParameter(sloSidRepCha_, firstSloSidRepCha_, "SloSidRepCha", "(-)", 0, 0.01);
}
double HYDROLOGY::SLOBOTREPCHA() {
    return readParameter(sloBotRepCha_, firstSloBotRepCha_, "SloBotRepCha", "(-)", 0, 0.01);
}
double HYDROLOGY::COFRGHREF() {
    return readParameter(cofRghRef_, firstCofRghRef_, "CofRghRef", "(-)", 1, 100);
}
double HYDROLOGY::COFVELHEA() {
    return readParameter(cofVelHea_, firstCofVelHea_, "CofVelHea", "(-)", 1.1, 1.5);
}
double HYDROLOGY::LENREPCHA() {
    const bool first = firstLenRepCha_;
    const double lc = readParameter(lenRepCha_, firstLenRepCha_, "LenRepCha", "(m)", 10, 2000);
    // Checked only on the call that reads the value; a channel exactly as long as the water body
    // is accepted.
    if (first && lc < wlm().Len)
        fatal(m_, "LenRepCha", "Length representative channel, " + fmtFit("f5.1", lc) + " m",
              "< length watercourse, " + fmtFit("f5.1", wlm().Len) + " m",
              "Set LenRepCha to at least Len of table WaterBody");
    return lc;
}
double HYDROLOGY::RATINFDIR() {
    return readParameter(ratInfDir_, firstRatInfDir_, "RatInfDir", "(-)", 0, 1);
}

}  // namespace limnex
