// HYDROLOGY: the flow of one hydrology sub-step for every system kind and calling program.
// The first call initialises the flow of the system kind; every later call advances it one
// sub-step. Each kind (and, within it, each calling program) has a member of its own.
#include <cmath>

#include "hydrology/crest_pond_step.h"
#include "hydrology/hydr.h"
#include "shell/shell_io.h"

namespace limnex {

using namespace io;
using detail::ShortestReal;

namespace {
using enum CallingProgram;
using enum SystemKind;

}  // namespace

void HYDROLOGY::UPDATEWATERFLOW() {
    if (firstWaterFlow_) {
        firstWaterFlow_ = false;
        initialiseWaterFlow();
        return;
    }
    // Later calls: one sub-step.
    if (callingProgram(m_) == Velmor) setSys(ws.QBOUUPSWATCRS, QBASWATCRSINP());
    if (OPTFLOWAT() == OptFloWat::Constant) {
        setConstantDischarge();
        UPDATEWIDWATSYSSUR();
        return;
    }
    switch (OPTWATERSYSTEMTYPE()) {
        case Pond:
            stepPond();
            break;
        case WaterCourse:
            stepWaterCourse();
            break;
        default:
            break;
    }
}

// ---- First call: the stores, the input of the system kind and the initial state ----

void HYDROLOGY::initialiseWaterFlow() {
    auto& w = wlm();
    const CallingProgram cp = callingProgram(m_);
    const bool constantFlow = OPTFLOWAT() == OptFloWat::Constant;
    const SystemKind kind = OPTWATERSYSTEMTYPE();

    for (auto* p : {&wl.QBOU, &wl.QBOUOLD, &wl.QBOUNEW, &wl.DEPWAT, &wl.DEPWATOLD, &wl.VELWATFLW,
                    &wl.QDRA, &wl.QRNF, &wl.VVRLIQDRAREPCHA, &wl.VVRLIQRNFREPCHA})
        w.CREATEWATERLAYERPROPERTY(*p);
    for (auto* p :
         {&ws.VELWATFLWBAS, &ws.AREASURPNDINP, &ws.AREASURPND, &ws.QBASPNDINP, &ws.QBASPND,
          &ws.HGTCREPND, &ws.WIDCREPND, &ws.DEPWATCREPND, &ws.AREAERSSURPNDINP, &ws.AREAERSSURPND})
        w.CREATEWATERSYSTEMPROPERTY(*p);
    if (cp == Marela) w.CREATEWATERSYSTEMPROPERTY(ws.QLATLENSYS);
    if (cp == Soram) w.CREATEWATERSYSTEMPROPERTY(ws.AREAPNTINP);
    SETDELTIMHYD(DELTIMHYD);

    // A pond of these calling programs has no crest width: its weir would divide by 0.
    if (!constantFlow && kind == Pond && (cp == Velmor || cp == Soram))
        fatal(m_, "UpdateWaterFlow",
              "OptWaterSystemType Pond with OptFloWat Variable is not possible for "
              "CallingProgram VELMOR or SORAM",
              "No crest width of the pond weir is read for these calling programs",
              variableFlowAdvice(false));

    if (cp == Velmor) setSys(ws.QBOUUPSWATCRS, QBASWATCRSINP());

    if (constantFlow) {
        initialiseConstantFlow();
    } else {
        const OptHyd oh = optHyd(m_);
        if (oh == OptHyd::OnLine || oh == OptHyd::Only) writeHydHeader();
        if (kind == Pond)
            initialisePond();
        else if (kind == WaterCourse)
            initialiseWaterCourse();
    }
    UPDATEWIDWATSYSSUR();
    LENWETPERDEF = w.WidWatSys + (w.DepWatDefPer + w.DepWatDefPer) *
                                     std::sqrt(w.SloSidWatSys * w.SloSidWatSys + 1.0);
}

void HYDROLOGY::initialiseConstantFlow() {
    auto& w = wlm();
    w.RDWATERSYSTEMPROPERTY(ws.VELWATFLWBAS, "VelWatFlwBas", std::string("(m.d-1)"), -100000,
                            100000);
    // The scheme of a single segment lets the water out at its downstream end only: water
    // flowing towards the upstream end would come in there at the segment's own
    // concentration, and the mass would grow. With more segments the flow may take either way.
    if (VELWATFLWBAS() < 0.0 && w.GETNUMSEG() == 1)
        fatal(m_, "UpdateWaterFlow",
              "VelWatFlwBas below 0 (water flowing towards the upstream end) needs NumSeg 2 or "
              "more; it is " +
                  TrimBoth(fmtFit("g12.5", VELWATFLWBAS())) + " m.d-1 with NumSeg 1",
              "A single segment lets the water out at its downstream end only",
              "With one segment the direction changes nothing: give the velocity without its sign");
    w.RDWATERSYSTEMPROPERTY(ws.DEPWATINP, "DepWat", std::string("(m)"), 0.001, 10);
    for (int i = 1; i <= w.GETNUMSEG(); ++i) {
        setSeg(wl.DEPWAT, i, ws.DEPWATINP.value);
        setSeg(wl.DEPWATOLD, i, ws.DEPWATINP.value);
        setSeg(wl.DEPWATNEW, i, ws.DEPWATINP.value);
    }
    UPDATECROSECAREA();
    setConstantDischarge();
    UPDATEWIDWATSYSSUR();
    UPDATECROSECAREANEW();
    UPDATELENPERSED();
    UPDATELENPERSEDBOU();
}

void HYDROLOGY::initialisePond() {
    auto& w = wlm();
    const int N = w.GETNUMSEG();
    const CallingProgram cp = callingProgram(m_);
    w.RDWATERSYSTEMPROPERTY(ws.AREASURPNDINP, "AreaSurPndInp", std::string("(ha)"), 0, 100);
    setSys(ws.AREASURPND, 10000.0 * AREASURPNDINP());
    if (cp == Marela) setSys(ws.WIDFLDDRA, AREASURPND() / w.Len);
    w.RDWATERSYSTEMPROPERTY(ws.QBASPNDINP, "QBasPndInp", std::string("(m3.d-1)"), 0, 50);
    setSys(ws.QBASPND, QBASPNDINP() * 1.0 / 86400.0);
    w.RDWATERSYSTEMPROPERTY(ws.HGTCREPND, "HgtCrePnd", std::string("(m)"), 0.1, 5);
    if (cp == Zentro) {
        w.RDWATERSYSTEMPROPERTY(ws.WIDCREPND, "WidCrePnd", std::string("(m)"), 0.01, 10);
        w.RDWATERSYSTEMPROPERTY(ws.AREAERSSURPNDINP, "AreaErsSurPndInp", std::string("(ha)"), 0,
                                100);
        setSys(ws.AREAERSSURPND, 10000.0 * AREAERSSURPNDINP());
        if (AREAERSSURPNDINP() > AREASURPNDINP())
            fatal(m_, "UpdateWaterFlow",
                  " Area contributing erosion fluxes, " + fmtFit("f4.1", AREAERSSURPNDINP()) +
                      " ha (AreaErsSurPndInp " + ShortestReal(AREAERSSURPNDINP()) + ")",
                  " exceeds area contributing runoff fluxes, " + fmtFit("f4.1", AREASURPNDINP()) +
                      " ha (AreaSurPndInp " + ShortestReal(AREASURPNDINP()) + ")",
                  "Set AreaErsSurPndInp to at most AreaSurPndInp");
    } else if (cp == Marela) {
        w.RDWATERSYSTEMPROPERTY(ws.DEPWATINI, "DepWatIni", std::string("(m)"), 0.001, 10);
        w.RDWATERSYSTEMPROPERTY(ws.DEPPND, "DepPnd", std::string("(m)"), 0.001, 10);
        w.RDWATERSYSTEMPROPERTY(ws.COFRATSPGINP, "CofRatSpgInp", std::string("(d-1)"), 0, 10);
        setSys(ws.COFRATSPG, COFRATSPGINP() * 1.0 / 86400.0);
        w.RDWATERSYSTEMPROPERTY(ws.DEPWATSPGMIN, "DepWatSpgMin", std::string("(m)"), 0, 5);
    }
    setSeg(wl.QBOU, 0, QBASPND());
    setSeg(wl.QBOU, N, QBASPND());
    if (cp == Marela) {
        setSeg(wl.DEPWAT, 1, DEPWATINI());
    } else {
        setSys(ws.DEPWATCREPND, std::pow(QBASPND() / (1.7 * WIDCREPND()), 2.0 / 3.0));
        setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
    }
    setSeg(wl.DEPWATOLD, 1, DEPWAT(1));
    UPDATECROSECAREA();
}

void HYDROLOGY::initialiseWaterCourse() {
    auto& w = wlm();
    const OptLoa loa = OPTLOA();
    if (loa == OptLoa::Korva || loa == OptLoa::Macro) {
        w.RDWATERSYSTEMPROPERTY(ws.WIDFLDDRA, "WidFldDra", std::string("(m)"), 0, 1000);
    } else if (loa == OptLoa::Przm) {
        w.RDWATERSYSTEMPROPERTY(ws.WIDFLDRNF, "WidFldRnf", std::string("(m)"), 0, 1000);
        w.RDWATERSYSTEMPROPERTY(ws.WIDFLDERS, "WidFldErs", std::string("(m)"), 0, 1000);
        if (WIDFLDERS() > WIDFLDRNF())
            fatal(m_, "UpdateWaterFlow",
                  " Width field contributing erosion fluxes, " + fmtFit("f5.1", WIDFLDERS()) +
                      " m (WidFldErs " + ShortestReal(WIDFLDERS()) + ")",
                  " exceeds width field contributing runoff fluxes, " +
                      fmtFit("f5.1", WIDFLDRNF()) + " m (WidFldRnf " + ShortestReal(WIDFLDRNF()) +
                      ")",
                  "Set WidFldErs to at most WidFldRnf");
    }
    setLateralDischarges();
    switch (callingProgram(m_)) {
        case Zentro:
            initialiseZentroCourse();
            break;
        case Velmor:
        case Soram:
            initialiseWeirCourse();
            break;
        case Marela:
            UPDATEWIDWATSYSSUR();
            routeCourseDischarges(true);
            break;
        default:
            break;
    }
}

// The course's depth is the depth of the representative channel at its upstream end.
void HYDROLOGY::initialiseZentroCourse() {
    const int N = wlm().GETNUMSEG();
    for (int i = 1; i <= N; ++i) {
        setSeg(wl.VVRLIQDRAREPCHA, i, VVRLIQDRA(i));
        setSeg(wl.VVRLIQRNFREPCHA, i, VVRLIQRNF(i));
    }
    UPDATEREPRESENTATIVECHANNEL();
    for (int i = 1; i <= N; ++i) {
        setSeg(wl.DEPWAT, i, DEPWATREPCHAUPS());
        setSeg(wl.DEPWATOLD, i, DEPWATREPCHAUPS());
    }
    routeZentroCourse(false);
    // The start row of a hydrology-only run prints it before any sub-step.
    updateCourseVelocities();
}

// The weir-controlled course of VELMOR and SORAM: every segment at the depth at the weir.
void HYDROLOGY::initialiseWeirCourse() {
    auto& w = wlm();
    if (callingProgram(m_) == Soram) {
        w.RDWATERSYSTEMPROPERTY(ws.AREAPNTINP, "AreaPntInp", std::string("(ha)"), 0, 50);
        setSys(ws.AREAPNTINP, 10000.0 * AREAPNTINP());
        setSys(ws.QBOUUPSWATCRS, QBOUUPSWATCRSINP() + AREAPNTINP() * VVRLIQPNT());
    }
    UPDATEDEPWATCRE();
    UPDATEDEPWAT();
    for (int i = 1; i <= w.GETNUMSEG(); ++i) setSeg(wl.DEPWAT, i, DEPWATCREWATCRS());
    setSys(ws.QCREWATCRS, weirLaw(DEPWATCREWATCRS() - hgtCreWatCrs_.value, widCreWatCrs_.value));
}

// ---- Later calls: one sub-step ----

void HYDROLOGY::stepPond() {
    const int N = wlm().GETNUMSEG();
    const bool marela = callingProgram(m_) == Marela;
    const OptLoa loa = OPTLOA();
    if (!marela) {
        setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
        UPDATECROSECAREA();
    }
    if (loa == OptLoa::Macro) {
        setSeg(wl.QBOU, 0, QBASPND() + AREASURPND() * VVRLIQDRA(N));
    } else if (loa == OptLoa::Przm) {
        setSeg(wl.QBOU, 0, QBASPND() + AREASURPND() * VVRLIQRNF(N));
    } else if (loa == OptLoa::Korva && marela) {
        setSeg(wl.QBOU, 0, QBASPND());
        setSys(ws.QLATLENSYS, AREASURPND() * (VVRLIQDRA(N) + VVRLIQRNF(N)) / wlm().Len);
    }
    if (marela)
        stepMarelaPond();
    else
        stepCrestPond();
}

// The pond of Marela: its own water balance (with soil-leaching inflow) and its seepage.
void HYDROLOGY::stepMarelaPond() {
    const double dt = DELTIMHYD;
    const int N = wlm().GETNUMSEG();
    if (OPTLOA() == OptLoa::Korva) {
        const double B = WIDWATSYSSUR(1);
        const double L = wlm().Len;
        setSeg(
            wl.DEPWAT, 1,
            DEPWAT(1) + dt * ((QBOU(0) - QBOU(1)) / (B * L) + QLATLENSYS() / B + FLVWATLAYPRC(1) -
                              FLVWATLAYEVP(1) - FLWWATSPG() * LENWETPERDEF / B));
    }
    setSeg(wl.QBOU, N, 0.0);
    setSys(ws.FLWWATSPG, COFRATSPG() * (DEPWAT(1) - DEPWATSPGMIN()));
}

// A pond drained over a crest: the head over the crest follows the balance of in- and
// outflow, and the weir law gives the outflow. A step that would swing the head about the one
// that passes the inflow is taken in sub-steps (CrestPondStep).
void HYDROLOGY::stepCrestPond() {
    const int N = wlm().GETNUMSEG();
    setSys(ws.DEPWATLAG, DEPWAT(1));
    const CrestPondStep step{QBOU(0), WIDWATSYSSUR(1) * wlm().Len, WIDCREPND(), DELTIMHYD};
    double head = DEPWATCREPND(), outflow = QBOU(1);
    step.advance(head, outflow);
    setSys(ws.DEPWATCREPND, head);
    setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
    setSeg(wl.QBOU, N, outflow);
    setSys(ws.FLWWATSPG, 0.0);
}

void HYDROLOGY::stepWaterCourse() {
    setLateralDischarges();
    switch (callingProgram(m_)) {
        case Velmor:
        case Soram:
            stepWeirCourse();
            break;
        case Zentro:
            stepZentroCourse();
            break;
        default:
            break;
    }
    updateCourseVelocities();
}

// Each segment's velocity: the discharge across its downstream boundary over its area.
void HYDROLOGY::updateCourseVelocities() {
    const WATERLAYER& w = wlm();
    const int N = w.GETNUMSEG();
    if (N < 1) return;
    const double* q = w.CELLS(wl.QBOU);
    const double* a = w.CELLS(wl.CROSECAREA);
    double* v = w.CELLS(wl.VELWATFLW);
    for (int i = 1; i <= N; ++i) v[i] = q[i] / a[i];
}

void HYDROLOGY::stepWeirCourse() {
    if (callingProgram(m_) == Soram)
        setSys(ws.QBOUUPSWATCRS, QBOUUPSWATCRSINP() + AREAPNTINP() * VVRLIQPNT());
    UPDATEDEPWATCRE();
    UPDATEDEPWAT();
    UPDATEQCREWATCRS();
    UPDATECROSECAREA();
    UPDATEWIDWATSYSSUR();
}

void HYDROLOGY::stepZentroCourse() {
    const int N = wlm().GETNUMSEG();
    for (int i = 1; i <= N; ++i) {
        setSeg(wl.DEPWATOLD, i, DEPWAT(i));
        setSeg(wl.VVRLIQDRAREPCHA, i, VVRLIQDRA(i));
        setSeg(wl.VVRLIQRNFREPCHA, i, VVRLIQRNF(i));
    }
    setSys(ws.DEPWATLAG, DEPWATREPCHAUPS());
    UPDATEREPRESENTATIVECHANNEL();
    for (int i = 1; i <= N; ++i) setSeg(wl.DEPWAT, i, DEPWATREPCHAUPS());
    routeZentroCourse(true);
}

// ---- Shared by the kinds ----

// Drainage and runoff per metre of course, from the fluxes and the contributing widths.
void HYDROLOGY::setLateralDischarges() {
    const WATERLAYER& w = wlm();
    const int n = w.GETNUMSEG();
    if (n < 1) return;
    const double widthDrainage = WIDFLDDRA(), widthRunoff = WIDFLDRNF();
    const double* drainage = w.CELLS(wl.VVRLIQDRA);
    const double* runoff = w.CELLS(wl.VVRLIQRNF);
    double* qDrainage = w.CELLS(wl.QDRA);
    double* qRunoff = w.CELLS(wl.QRNF);
    for (int i = 1; i <= n; ++i) {
        qDrainage[i] = drainage[i] * widthDrainage;
        qRunoff[i] = runoff[i] * widthRunoff;
    }
}

// The Zentro course below its new depth: the inflow at the upstream end from the base flow
// and the upstream area's drainage and runoff, then the discharge of every boundary.
void HYDROLOGY::routeZentroCourse(bool hourlyLateral) {
    UPDATECROSECAREA();
    UPDATECROSECAREAOLD();
    const double drainage = hourlyLateral ? VVRLIQDRAHR(1) : VVRLIQDRA(1);
    const double runoff = hourlyLateral ? VVRLIQRNFHR(1) : VVRLIQRNF(1);
    setSeg(wl.QBOU, 0, QBASWATCRSINP() + AREAUPSWATCRS() * drainage + AREAUPSWATCRS() * runoff);
    UPDATEWIDWATSYSSUR();
    routeCourseDischarges(hourlyLateral);
}

// The discharge at each boundary from the one upstream of it, less what the segment stores
// (its change of cross-section over the sub-step), plus its lateral inflow: the drainage and
// runoff discharges, or (hourly) the hourly fluxes times the contributing widths.
void HYDROLOGY::routeCourseDischarges(bool hourlyLateral) {
    auto& w = wlm();
    const double dt = DELTIMHYD;
    for (int i = 1; i <= w.GETNUMSEG(); ++i) {
        const double L = w.LENSEG(i);
        const double lateral = hourlyLateral
                                   ? WIDFLDDRA() * VVRLIQDRAHR(i) + WIDFLDRNF() * VVRLIQRNFHR(i)
                                   : QDRA(i) + QRNF(i);
        setSeg(wl.QBOU, i, QBOU(i - 1) - L * (CROSECAREA(i) - CROSECAREAOLD(i)) / dt + L * lateral);
    }
}

// Constant flow: every segment and boundary flows at the input velocity. The water course
// has one depth, so the upstream end (boundary 0, which has no segment of its own and no
// area) carries the discharge of the first segment's cross-section. The flow at the end of
// the interval is the same: the step choice reads it there.
void HYDROLOGY::setConstantDischarge() {
    const int N = wlm().GETNUMSEG();
    for (int i = 0; i <= N; ++i) {
        setSeg(wl.VELWATFLW, i, VELWATFLWBAS() / 86400.0);
        setSeg(wl.QBOU, i, VELWATFLW(i) * CROSECAREA(i == 0 ? 1 : i));
        setSeg(wl.QBOUNEW, i, QBOU(i));
    }
}

}  // namespace limnex
