// HYDROLOGY: representative channel with its backwater curve, and the weir reach.
#include <algorithm>
#include <cmath>
#include <string>

#include "hydrology/crest_pond_step.h"
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/fortran_format.h"
#include "shell/shell_io.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace io;

namespace {
constexpr int kProfileSize = 10000;
constexpr double kCubeRootOfTenth = 0.4641588833612779;  // 0.1^(1/3)
constexpr double kFroudeLimit = 0.8999999761581421;      // 0.9 as stored in single precision

}  // namespace

double HYDROLOGY::RGHMAN(double h) {
    const CallingProgram cp = callingProgram(m_);
    if (cp == CallingProgram::Zentro) {
        const double kRef = COFRGHREF();
        if (h >= 0.1)
            rghManPrev_ = kRef * std::cbrt(h);
        else if (h > 0.01)
            rghManPrev_ = 0.01 + (kRef * kCubeRootOfTenth - 0.01) / 0.09 * (h - 0.01);
        else
            rghManPrev_ = 0.01;
    } else if (cp == CallingProgram::Velmor) {
        rghManPrev_ = COFRGHREF() * std::cbrt(h);
    }
    return rghManPrev_;
}

// The inputs that set the uniform flow of the representative channel, for the stops of its
// hydraulics: its cross-section, slope and roughness, and the discharge they must carry.
std::string HYDROLOGY::repChannelInputs() {
    using detail::ShortestReal;
    return "Representative channel: WidBotRepCha " + ShortestReal(WIDBOTREPCHA()) +
           " m, SloSidRepCha " + ShortestReal(SLOSIDREPCHA()) + ", SloBotRepCha " +
           ShortestReal(SLOBOTREPCHA()) + ", CofRghRef " + ShortestReal(COFRGHREF()) +
           ", discharge " + SixDigits(QREPCHA()) +
           " m3.s-1 (QBasRepCha and the inflow from AreaUpStrRepCha)";
}

void HYDROLOGY::UPDATEREPRESENTATIVECHANNEL() {
    CALCUNIFLOWDEPTH();
    CHECKSUBCRITFLOW();
    CALCBCKWATCURVEDIRSTEP();
}

void HYDROLOGY::CALCUNIFLOWDEPTH() {
    // Discharge and weir depth of the channel for the current inflows.
    const double qRep = QBASREPCHA() + VVRLIQDRAREPCHA(1) * AREAUPSTRREPCHA() +
                        VVRLIQRNFREPCHA(1) * AREAUPSTRREPCHA();
    setSys(ws.QREPCHA, qRep);
    setSys(ws.THILAYWATCRETOP, std::pow(qRep / (1.7 * WIDCREREPCHA()), 2.0 / 3.0));
    setSys(ws.DEPWATCRE, HGTCREREPCHA() + THILAYWATCRETOP());

    const double b = WIDBOTREPCHA(), s = SLOSIDREPCHA(), S0 = SLOBOTREPCHA();
    auto discharge = [&](double h) {
        const double A = h * b + h * h * s;
        const double R = A / (b + 2.0 * h * std::sqrt(1.0 + s * s));
        return A * std::pow(R, 2.0 / 3.0) * RGHMAN(h) * std::sqrt(S0);
    };
    const double Qt = qRep;
    auto converged = [&](double Q) { return std::fabs(Q - Qt) < 0.001 * std::fabs(Qt); };
    auto crossed = [&](double Q, double Qn) { return (Qn < Qt && Qt < Q) || (Q < Qt && Qt < Qn); };

    int n = 1;
    // Both searches share the iteration limit. A flat channel (SloBotRepCha 0) carries no
    // uniform flow: its discharge is 0 at every depth, and the coarse search would rise forever.
    auto limitIterations = [&] {
        if (n <= 500) return;
        fatal(m_, "CalcUniFlowDepth",
              " No convergency reached in calculation of uniform flow depth",
              " Maximum number of 500 iterations for solving Chezy-Manning eqn exceeded",
              (S0 > 0.0 ? std::string()
                        : "A channel without bottom slope carries no uniform flow: give "
                          "SloBotRepCha a value above 0. ") +
                  repChannelInputs());
    };
    double h = DEPWATCRE();
    double Q = discharge(h);
    bool stop = false;
    while (!converged(Q) && !stop) {
        limitIterations();
        const double hn = Q < Qt ? h + 0.02 : h - 0.02;
        if (hn < 0.02) stop = true;
        const double Qn = discharge(hn);
        if (crossed(Q, Qn)) stop = true;
        ++n;
        h = hn;
        Q = Qn;
    }
    stop = false;
    while (!converged(Q) && !stop) {
        limitIterations();
        if (h < 0)
            fatal(m_, "CalcUniFlowDepth", " Negative flow depth for representative channel",
                  " Calculated flow depth is " + fmtFit("f9.2", h) +
                      "m and the number of iterations is" + fmtIntFit(3, n),
                  repChannelInputs());
        const double hn = Q < Qt ? h + 0.001 : h - 0.001;
        const double Qn = discharge(hn);
        if (crossed(Q, Qn)) stop = true;
        ++n;
        h = hn;
        Q = Qn;
    }
    const CallingProgram cp = callingProgram(m_);
    if (cp == CallingProgram::Velmor) h = std::max(h, 0.01);
    if (cp == CallingProgram::Zentro || cp == CallingProgram::Velmor) {
        setSys(ws.DEPWATREPCHAUNI, h);
        setSys(ws.DEPWATREPCHA, h);
    }
}

void HYDROLOGY::CHECKSUBCRITFLOW() {
    const double h = DEPWATREPCHA();
    const double b = WIDBOTREPCHA(), s = SLOSIDREPCHA();
    const double A = b * h + h * h * s;
    const double B = b + 2.0 * s * h;
    const double Fr = (QREPCHA() / A) / std::sqrt(9.81 * A / B);
    setSys(ws.NUMFRO, Fr);
    if (Fr > kFroudeLimit)
        fatal(
            m_, "CheckSubCritFlow", "Froude number is larger than 0.9: flow is supercritical",
            "At time " + fmtFit("f9.3", getTimLmx(m_)) + "  Froude number = " + fmtFit("f6.3", Fr),
            repChannelInputs());
}

void HYDROLOGY::CALCBCKWATCURVEDIRSTEP() {
    const char* routine = "CalcBckWatCurveDirStep";
    if (XBCKWATSTP.empty()) {
        XBCKWATSTP.assign(kProfileSize + 1, 0.0);
        DEPWATREPCHASTP.assign(kProfileSize + 1, 0.0);
        HLPXBCKWATREPCHA.assign(kProfileSize + 1, 0.0);
    }
    const double hc = DEPWATCRE(), hu = DEPWATREPCHAUNI(), Q = QREPCHA();
    const double b = WIDBOTREPCHA(), s = SLOSIDREPCHA(), S0 = SLOBOTREPCHA();
    const double alpha = COFVELHEA(), Lc = LENREPCHA(), Len = wlm().Len;

    struct Point {
        double E, Sf;
    };
    auto evaluate = [&](double h) {
        const double A = b * h + s * h * h;
        const double P = b + 2.0 * h * std::sqrt(1.0 + s * s);
        const double R = A / P;
        const double v = Q / A;
        const double k = RGHMAN(h);
        return Point{h + alpha * v * v / 19.62, v * v / (k * k * std::pow(R, 4.0 / 3.0))};
    };
    auto store = [&](int idx, double x, double h) {
        if (idx > kProfileSize)
            fatal(m_, routine, "Backwater curve needs more than 10000 profile points",
                  " Error in direct step calculation method");
        XBCKWATSTP[idx] = x;
        DEPWATREPCHASTP[idx] = h;
    };

    const double dh = (hu - hc) / 50.0;
    double x = 0.0, h = hc;
    Point p = evaluate(h);
    int n = 1;
    store(1, x, h);
    for (;;) {
        const double hn = h + dh;
        const Point pn = evaluate(hn);
        double dS = S0 - 0.5 * (pn.Sf + p.Sf);
        if (dS > -1e-25 && dS < 1e-25) dS = 1e-6 * S0;
        const double dx = (p.E - pn.E) / dS;
        const double xn = x + dx;
        if (std::fabs(h - hu) < 0.001 || (pn.Sf > S0 && p.Sf < S0) || (pn.Sf < S0 && p.Sf > S0))
            break;
        x = xn;
        h = hn;
        p = pn;
        if (dx < 1e-25)
            fatal(m_, routine, " Distance from weir not calculated correctly ",
                  " Error in direct step calculation method");
        if (h < 0.01)
            fatal(m_, routine, " Uniform flow depth reached in backwatercurve is below 1 cm ",
                  " Uniform flow depth is: " + fmtFit("f9.5", h) + " m at " + fmtFit("f7.2", x) +
                      " m from weir",
                  repChannelInputs());
        store(++n, x, h);
    }

    // Upstream end of the water body. A curve that stops short of the channel's upstream end
    // (uniform depth reached, or the friction slope crossed the bottom slope) is continued
    // at uniform depth up to that end.
    int last;
    if (XBCKWATSTP[n] < Lc) {
        setSys(ws.DEPWATREPCHAUPS, hu);
        const int m = static_cast<int>((Lc - XBCKWATSTP[n]) / 20.0) + 1;
        if (n + m > kProfileSize)
            fatal(m_, routine, "Backwater curve needs more than 10000 profile points",
                  " Error in direct step calculation method");
        HLPXBCKWATREPCHA[m] = Lc;
        for (int j = m; j >= 2; --j) HLPXBCKWATREPCHA[j - 1] = HLPXBCKWATREPCHA[j] - 20.0;
        for (int j = 1; j <= m; ++j) store(n + j, HLPXBCKWATREPCHA[j], hu);
        last = n + m;
    } else {
        int j = 2;
        while (XBCKWATSTP[j] < Lc) ++j;
        const double ups = DEPWATREPCHASTP[j] + (DEPWATREPCHASTP[j - 1] - DEPWATREPCHASTP[j]) *
                                                    (XBCKWATSTP[j] - Lc) /
                                                    (XBCKWATSTP[j] - XBCKWATSTP[j - 1]);
        setSys(ws.DEPWATREPCHAUPS, ups);
        XBCKWATSTP[j] = Lc;
        DEPWATREPCHASTP[j] = ups;
        last = j;
    }

    // Downstream end of the water body.
    if (Len < Lc) {
        const double Pd = Lc - Len;
        for (int k = 1; k <= last; ++k) {
            if (XBCKWATSTP[k] >= Pd && XBCKWATSTP[k] < Pd + 1e-6) {
                setSys(ws.DEPWATREPCHADOS, DEPWATREPCHASTP[k]);
                break;
            }
            if (k < last && XBCKWATSTP[k] < Pd && XBCKWATSTP[k + 1] > Pd) {
                const double f = (Pd - XBCKWATSTP[k]) / (XBCKWATSTP[k + 1] - XBCKWATSTP[k]);
                setSys(ws.DEPWATREPCHADOS,
                       DEPWATREPCHASTP[k] + f * (DEPWATREPCHASTP[k + 1] - DEPWATREPCHASTP[k]));
                break;
            }
        }
    }
    if (DEPWATREPCHADOS() - DEPWATREPCHAUPS() > 0.002 * Lc) depthVariesAlongWaterBody();
}

// Every segment takes the depth of the water body's upstream end, so the backwater curve may
// fall by no more than 0.002 x LenRepCha over the water body. Further from the weir it falls
// less: the stop names both depths, the limit, the weir and the lengths that place the water
// body on the curve, and the inputs of the uniform flow the curve tends to.
void HYDROLOGY::depthVariesAlongWaterBody() {
    using detail::ShortestReal;
    const double Lc = LENREPCHA();
    fatal(m_, "CalcBckWatCurveDirStep", "Assumption of constant water depth is violated",
          "Difference in water depth between upstream and downstream end",
          "of watercourse > 2% of length of watercourse: in the step from " +
              TrimRight(dayToStr(m_, getTimLmx(m_))) + " the water body (Len " +
              ShortestReal(wlm().Len) + " m of table WaterBody) is " +
              SixDigits(DEPWATREPCHADOS()) + " m deep at its downstream end and " +
              SixDigits(DEPWATREPCHAUPS()) +
              " m at its upstream end, more than 0.002 x "
              "LenRepCha " +
              ShortestReal(Lc) + " m = " + SixDigits(0.002 * Lc) +
              " m apart. The weir holds the water " + SixDigits(DEPWATCRE()) +
              " m deep (HgtCreRepCha " + ShortestReal(HGTCREREPCHA()) + " m, WidCreRepCha " +
              ShortestReal(WIDCREREPCHA()) + " m) above the uniform depth of " +
              SixDigits(DEPWATREPCHAUNI()) +
              " m: a lower or wider crest lowers this backwater, a longer LenRepCha or a shorter "
              "Len places the water body where it falls less. " +
              repChannelInputs());
}

// ---------------------------------------------------------------------------------------
// Weir reach (VELMOR, SORAM)

void HYDROLOGY::UPDATEDEPWATCRE() {
    if (firstDepWatCre_) {
        firstDepWatCre_ = false;
        wlm().RDWATERSYSTEMPROPERTY(widCreWatCrs_, "WidCreWatCrs", std::string("(m)"), 0.01, 10);
        wlm().RDWATERSYSTEMPROPERTY(hgtCreWatCrs_, "HgtCreWatCrs", std::string("(m)"), 0.01, 5);
        setSys(ws.DEPWATCREWATCRS, hgtCreWatCrs_.value);
    }
    const WeirReachStep step = weirReachStep();
    headPassingMax_ = std::max(headPassingMax_, step.passingHead());
    const double dn = step.next(DEPWATCREWATCRS());
    setSys(ws.DEPWATCREWATCRS, dn);
    if (dn < step.crest) weirBelowCrest(step);
}

// The terms of the weir reach's balance that stay the same over a shell step. The bottom
// slope is read by UPDATEDEPWAT: on the very first call it is still 0 here.
HYDROLOGY::WeirReachStep HYDROLOGY::weirReachStep() {
    const auto& w = wlm();
    const double L = DSTWEIWATCRS();
    const double s = w.SloSidWatSys;
    return {w.WidWatSys, 2.0 * s,         s * sloBotWatCrs_.value * L, L,
            QDRA(1),     QBOUUPSWATCRS(), hgtCreWatCrs_.value,         widCreWatCrs_.value,
            DELTIMHYD};
}

// The depth at the weir after one sub-step from depth d: the reach's surface width at its
// mean depth takes the lateral inflow, the upstream inflow and the weir's outflow.
double HYDROLOGY::WeirReachStep::next(double d) const {
    const double Wm = width + twoSlope * d - bottomDrop;
    const double r1 = lateral / Wm;
    const double r2 = upstream / (length * Wm);
    const double r3 = weirLaw(d - crest, crestWidth) / (length * Wm);
    return d + dt * (r1 + r2 - r3);
}

double HYDROLOGY::WeirReachStep::inflow() const {
    return lateral * length + upstream;
}

double HYDROLOGY::WeirReachStep::passingHead() const {
    const double q = inflow();
    return q > 0.0 ? std::pow(q / (1.7 * crestWidth), 2.0 / 3.0) : 0.0;
}

// A sub-step moves the head H by dt (q - 1.7 b H^1.5) / S, S the water the reach holds per
// metre of depth. While dt times the outflow's growth with the head, 1.5 x 1.7 b sqrt(H),
// stays within S, a higher head never comes out lower: the head then moves towards the
// passing head without passing it, and never leaves [0, highest]. The surface widens as the
// water rises, so S at the crest is the least of the heads to come.
double HYDROLOGY::WeirReachStep::longestStep(double highest) const {
    const double storage = length * (width + twoSlope * crest - bottomDrop);
    return storage / (1.5 * 1.7 * crestWidth * std::sqrt(std::max(highest, passingHead())));
}

// What the upstream discharge of a weir reach fed by a discharge file is made of: the file's
// record in force and, for SORAM, the greenhouse's water.
std::string HYDROLOGY::upstreamParts(const std::string& file) {
    if (file.empty()) return {};
    const auto m3s = [](double q) { return TrimBoth(fmtFit("f10.4", q)) + " m3.s-1"; };
    const std::string record =
        m3s(QBOUUPSWATCRSINP()) + " in line " +
        std::to_string(loading::lineNumber(m_, loadingFiles.sobekHydrology.unit)) + " of file " +
        file;
    if (callingProgram(m_) != CallingProgram::Soram) return " (" + record + ")";
    return ", the sum of " + record + " and " + m3s(AREAPNTINP() * VVRLIQPNT()) +
           " from the greenhouse (AreaPntInp times the water of its .q2l file)";
}

// A reach that loses water (a discharge below zero at its upstream end) sinks below the crest
// at any step; otherwise the explicit sub-step overshot, and the stop names the longest
// TimStpHyd that does not for the inflows of the run so far.
void HYDROLOGY::weirBelowCrest(const WeirReachStep& step) {
    using detail::ShortestReal;
    const char* head = " Calculated water depth lower then height of weir";
    const std::string& file = loadingFiles.sobekHydrology.name;
    const std::string source =
        file.empty() ? std::string(" (QBasWatCrsInp)") : " (file " + file + ")";
    if (step.inflow() < 0.0) {
        fatal(m_, "UpdateDepWatCre", head,
              " The reach loses water: the discharge at its upstream end is" +
                  fmtFit("f10.4", step.upstream) + " m3.s-1" + upstreamParts(file),
              " No time step for hydrology (TimStpHyd) keeps the water at the weir up to the "
              "crest");
    }
    const char* unstable =
        " Numerical solution becomes unstable, take smaller time step for hydrology "
        "(TimStpHyd)";
    const double limit = step.longestStep(headPassingMax_);
    if (!(limit > 0.0) || !std::isfinite(limit)) fatal(m_, "UpdateDepWatCre", head, unstable);
    const std::string reach =
        " The reach (Len + DstWeiWatCrs " + ShortestReal(step.length) + " m, WidWatSys " +
        ShortestReal(step.width) + " m) takes an inflow of" + fmtFit("f10.4", step.inflow()) +
        " m3.s-1" + source + " over WidCreWatCrs " + ShortestReal(step.crestWidth) + " m";
    // TimStpHyd is read in thousandths of a second at least.
    const double advised = std::floor(limit * 1000.0) / 1000.0;
    if (advised >= 0.001)
        fatal(m_, "UpdateDepWatCre", head, unstable,
              reach + ": set TimStpHyd to at most " + ShortestReal(advised) + " s");
    fatal(m_, "UpdateDepWatCre", head,
          " No time step for hydrology (TimStpHyd) of 0.001 s or more keeps the water at the "
          "weir up to the crest",
          reach + ", which needs a step of at most " + SixDigits(limit) +
              " s: lengthen or widen the reach, narrow the crest or lower the inflow");
}

// The sub-steps after the first of a shell step of VELMOR and SORAM. Their inputs (the
// inflows, the lateral fluxes and the depth of the segments) stay as the first sub-step left
// them, so everything it derived from them stands; what moves is the depth at the weir, and
// with it the crest discharge and the depths to come, and the cumulatives grow.
void HYDROLOGY::advanceSteadySubSteps(int count) {
    if (count <= 0) return;
    if (OPTFLOWAT() == OptFloWat::Variable) {
        if (OPTWATERSYSTEMTYPE() != SystemKind::WaterCourse) {
            for (int k = 0; k < count; ++k) {
                UPDATEWATERFLOW();
                UPDATEHYDCUM();
            }
            return;
        }
        const WeirReachStep step = weirReachStep();
        double d = DEPWATCREWATCRS();
        for (int k = 0; k < count; ++k) {
            d = step.next(d);
            if (d < step.crest) {
                setSys(ws.DEPWATCREWATCRS, d);
                addToHydCum(k);
                weirBelowCrest(step);
            }
        }
        setSys(ws.DEPWATCREWATCRS, d);
        UPDATEDEPWAT();
        UPDATEQCREWATCRS();
    }
    addToHydCum(count);
}

void HYDROLOGY::UPDATEQCREWATCRS() {
    if (firstQCreWatCrs_) {
        firstQCreWatCrs_ = false;
        setSys(ws.QCREWATCRS, 0.0);
    }
    setSys(ws.QCREWATCRS, weirLaw(DEPWATCREWATCRS() - hgtCreWatCrs_.value, widCreWatCrs_.value));
}

void HYDROLOGY::UPDATEDEPWAT() {
    if (firstUpdateDepWat_) {
        firstUpdateDepWat_ = false;
        wlm().RDWATERSYSTEMPROPERTY(sloBotWatCrs_, "SloBotWatCrs", std::string("(-)"), 0, 0.01);
    }
    const auto& w = wlm();
    const double D = DSTWEIWATCRS();
    const int n = w.GETNUMSEG();
    if (n < 1) return;
    // A constant flow keeps the depth of its input at every level: no weir sets it.
    if (OPTFLOWAT() == OptFloWat::Constant) return;
    const double atWeir = DEPWATCREWATCRS();
    const double slope = sloBotWatCrs_.value;
    double* depth = w.CELLS(wl.DEPWATNEW);
    for (int i = 1; i <= n; ++i) depth[i] = atWeir - slope * (D - w.X(i));
}

void HYDROLOGY::checkWeirReachWet(double time) {
    const CallingProgram cp = callingProgram(m_);
    if ((cp != CallingProgram::Velmor && cp != CallingProgram::Soram) ||
        OPTFLOWAT() != OptFloWat::Variable || OPTWATERSYSTEMTYPE() != SystemKind::WaterCourse)
        return;
    const auto& w = wlm();
    const double atWeir = DEPWATCREWATCRS();
    for (int i = 1; i <= w.GETNUMSEG(); ++i) {
        const double depth = DEPWATNEW(i);
        // A depth within the shell's tolerance of zero is no water either; a depth that is no
        // number is left to the check of finite states.
        if (!std::isfinite(depth) || depth > SISHELLLMX::Tolerance) continue;
        const double bottom = sloBotWatCrs_.value * (DSTWEIWATCRS() - w.X(i));
        fatal(m_, "UpdateDepWat",
              " Segment " + fmtIntFit(3, i) + " lies dry at " +
                  TrimRight(SISHELLLMX::DAYTOSTR(time)) + ": its water depth is" +
                  fmtFit("f8.4", depth) + " m",
              " Its bottom lies" + fmtFit("f8.4", bottom) +
                  " m above the bottom at the weir, where the water stands" +
                  fmtFit("f8.4", atWeir) + " m deep (crest" + fmtFit("f8.4", hgtCreWatCrs_.value) +
                  " m) with an inflow of" + fmtFit("f8.4", QBOUUPSWATCRS()) + " m3.s-1",
              " Set HgtCreWatCrs above" + fmtFit("f8.4", bottom) +
                  " m (the water at the weir never stands below the crest), or lower "
                  "SloBotWatCrs, DstWeiWatCrs or Len");
    }
}

void HYDROLOGY::UPDATEQBOU() {
    const auto& w = wlm();
    const double D = DSTWEIWATCRS();
    const double qu = QBOUUPSWATCRS();
    setSeg(wl.QBOU, 0, qu);
    for (int i = 1; i <= w.GETNUMSEG(); ++i)
        setSeg(wl.QBOU, i, qu + w.XBOU(i) / D * (QCREWATCRSHR() - qu));
}

void HYDROLOGY::UPDATEQCREHR() {
    if (firstQCreHr_) {
        firstQCreHr_ = false;
        depWatCrePrev_ = hgtCreWatCrs_.value;
        return;
    }
    const auto& w = wlm();
    const double L = DSTWEIWATCRS();
    const double S = sloBotWatCrs_.value;
    auto storage = [&](double depthAtWeir) {
        const double h = depthAtWeir - 0.5 * S * L;
        return (w.WidWatSys + w.SloSidWatSys * h) * h;
    };
    // Storage change of the reach over the shell step that just ended.
    const double stepSeconds = delTimShell(m_) * 86400.0;
    setSys(ws.QCREWATCRSHR,
           QBOUUPSWATCRS() + L * (QDRA(1) - (storage(DEPWATCREWATCRS()) - storage(depWatCrePrev_)) /
                                                stepSeconds));
    depWatCrePrev_ = DEPWATCREWATCRS();
}

}  // namespace limnex
