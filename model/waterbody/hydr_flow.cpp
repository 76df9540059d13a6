// HYDROLOGY: the flow of one hydrology sub-step for every system kind and calling program.
#include <cmath>

#include "waterbody/hydr.h"
#include "waterbody/watlay_io.h"

namespace limnex {

using namespace wbio;

namespace {
// These enums are unscoped so that their values compare directly with the plain ints from
// callingProgram, OPTWATERSYSTEMTYPE and OPTLOA. The numbers must stay equal to the codes those
// functions return, because a shifted value would silently select another branch.
enum CallingProgram { Zentro = 1, Velmor = 2, Soram = 3, Marela = 4 };
enum SystemKind { Pond = 1, WaterCourse = 2, ConstantKind = 3 };
enum Loading { DriftOnly = 1, Korva = 2, Macro = 3, Przm = 4 };

// Discharge over a crest, 1.7 x width x head^1.5: a head of 0.25 m over a width of 2 m gives 1.7 x
// 2 x 0.5 x 0.25 = 0.425 m3.s-1. A negative head yields NaN from the square root.
double weir(double head, double width) {
    return 1.7 * width * std::sqrt(head) * head;
}
}  // namespace

// The first call creates and reads the properties, sets the starting state and returns; a later
// call advances the flow by one sub-step of DELTIMHYD. Both choose by constant flow first, then by
// system kind, then by calling program. Old values remain in the layer properties between calls,
// so the order in which depth, area and discharge are overwritten decides which time level a
// formula sees.
void HYDROLOGY::UPDATEWATERFLOW() {
    auto& w = wlm();
    const int N = w.GETNUMSEG();
    const int cp = callingProgram(m_);
    const bool constantFlow = OPTFLOWAT() == 1;
    const int kind = OPTWATERSYSTEMTYPE();

    if (firstWaterFlow_) {
        firstWaterFlow_ = false;
        // Creation comes before the reads and the setSeg and setSys calls below, which store into
        // these properties.
        for (auto* p :
             {&wl.QBOU, &wl.QBOUOLD, &wl.QBOUNEW, &wl.DEPWAT, &wl.DEPWATOLD, &wl.VELWATFLW,
              &wl.QDRA, &wl.QRNF, &wl.VVRLIQDRAREPCHA, &wl.VVRLIQRNFREPCHA})
            w.CREATEWATERLAYERPROPERTY(*p);
        for (auto* p : {&ws.VELWATFLWBAS, &ws.AREASURPNDINP, &ws.AREASURPND, &ws.QBASPNDINP,
                        &ws.QBASPND, &ws.HGTCREPND, &ws.WIDCREPND, &ws.DEPWATCREPND,
                        &ws.AREAERSSURPNDINP, &ws.AREAERSSURPND})
            w.CREATEWATERSYSTEMPROPERTY(*p);
        if (cp == Marela) w.CREATEWATERSYSTEMPROPERTY(ws.QLATLENSYS);
        if (cp == Soram) w.CREATEWATERSYSTEMPROPERTY(ws.AREAPNTINP);
        SETDELTIMHYD(DELTIMHYD);
        const double dt = DELTIMHYD;

        // A pond of these calling programs has no crest width: its weir would divide by 0.
        if (!constantFlow && kind == Pond && (cp == Velmor || cp == Soram))
            fatal(m_, "UpdateWaterFlow",
                  "OptWaterSystemType Pond is not possible for CallingProgram VELMOR or SORAM",
                  "No crest width of the pond weir is read for these calling programs",
                  "Choose OptWaterSystemType WaterCourse or Constant");

        if (cp == Velmor) setSys(ws.QBOUUPSWATCRS, QBASWATCRSINP());

        if (constantFlow) {
            w.RDWATERSYSTEMPROPERTY(ws.VELWATFLWBAS, "VelWatFlwBas", std::string("(m.d-1)"),
                                    -100000, 100000);
            w.RDWATERSYSTEMPROPERTY(ws.DEPWATINP, "DepWat", std::string("(m)"), 0.001, 10);
            // Under constant flow the old, current and new depths are all the input depth, and
            // later calls leave them alone.
            for (int i = 1; i <= N; ++i) {
                setSeg(wl.DEPWAT, i, ws.DEPWATINP.value);
                setSeg(wl.DEPWATOLD, i, ws.DEPWATINP.value);
                setSeg(wl.DEPWATNEW, i, ws.DEPWATINP.value);
            }
            // The areas must be known before setConstantDischarge, which multiplies the velocity
            // by them.
            UPDATECROSECAREA();
            setConstantDischarge();
            UPDATEWIDWATSYSSUR();
            UPDATECROSECAREANEW();
            UPDATELENPERSED();
            UPDATELENPERSEDBOU();
        } else {
            const int oh = optHyd(m_);
            if (oh == 1 || oh == 4) writeHydHeader();
            if (kind == Pond) {
                w.RDWATERSYSTEMPROPERTY(ws.AREASURPNDINP, "AreaSurPndInp", std::string("(ha)"), 0,
                                        100);
                // Hectares become square metres: 0.5 ha is 5000 m2. The later flux terms multiply
                // by AREASURPND, not by the input value.
                setSys(ws.AREASURPND, 10000.0 * AREASURPNDINP());
                // The contributing area is spread over the pond length: 5000 m2 along 100 m is a
                // field 50 m wide.
                if (cp == Marela) setSys(ws.WIDFLDDRA, AREASURPND() / w.Len);
                w.RDWATERSYSTEMPROPERTY(ws.QBASPNDINP, "QBasPndInp", std::string("(m3.d-1)"), 0,
                                        50);
                setSys(ws.QBASPND, QBASPNDINP() * 1.0 / 86400.0);
                w.RDWATERSYSTEMPROPERTY(ws.HGTCREPND, "HgtCrePnd", std::string("(m)"), 0.1, 5);
                if (cp == Zentro) {
                    w.RDWATERSYSTEMPROPERTY(ws.WIDCREPND, "WidCrePnd", std::string("(m)"), 0.01,
                                            10);
                    w.RDWATERSYSTEMPROPERTY(ws.AREAERSSURPNDINP, "AreaErsSurPndInp",
                                            std::string("(ha)"), 0, 100);
                    setSys(ws.AREAERSSURPND, 10000.0 * AREAERSSURPNDINP());
                    if (AREAERSSURPNDINP() > AREASURPNDINP())
                        fatal(m_, "UpdateWaterFlow",
                              " Area contributing erosion fluxes, " +
                                  fmt("f4.1", AREAERSSURPNDINP()) + " ha",
                              " exceeds area contributing runoff fluxes, " +
                                  fmt("f4.1", AREASURPNDINP()) + " ha");
                } else if (cp == Marela) {
                    w.RDWATERSYSTEMPROPERTY(ws.DEPWATINI, "DepWatIni", std::string("(m)"), 0.001,
                                            10);
                    w.RDWATERSYSTEMPROPERTY(ws.DEPPND, "DepPnd", std::string("(m)"), 0.001, 10);
                    w.RDWATERSYSTEMPROPERTY(ws.COFRATSPGINP, "CofRatSpgInp", std::string("(d-1)"),
                                            0, 10);
                    // From per day to per second, as the sub-step is in seconds: 0.864 d-1 becomes
                    // 1.0e-5 s-1.
                    setSys(ws.COFRATSPG, COFRATSPGINP() * 1.0 / 86400.0);
                    w.RDWATERSYSTEMPROPERTY(ws.DEPWATSPGMIN, "DepWatSpgMin", std::string("(m)"), 0,
                                            5);
                }
                // The pond starts in a steady state, with the base discharge both entering and
                // leaving.
                setSeg(wl.QBOU, 0, QBASPND());
                setSeg(wl.QBOU, N, QBASPND());
                if (cp == Marela) {
                    setSeg(wl.DEPWAT, 1, DEPWATINI());
                } else {
                    // The weir formula solved for the head, so that the starting outflow equals
                    // the base inflow: 0.425 m3.s-1 over a crest of 2 m gives 0.125^(2/3) = 0.25
                    // m. The pond depth is this head on top of the crest height.
                    setSys(ws.DEPWATCREPND, std::pow(QBASPND() / (1.7 * WIDCREPND()), 2.0 / 3.0));
                    setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
                }
                setSeg(wl.DEPWATOLD, 1, DEPWAT(1));
                UPDATECROSECAREA();
            } else if (kind == WaterCourse) {
                const int loa = OPTLOA();
                if (loa == Korva || loa == Macro) {
                    w.RDWATERSYSTEMPROPERTY(ws.WIDFLDDRA, "WidFldDra", std::string("(m)"), 0, 1000);
                } else if (loa == Przm) {
                    w.RDWATERSYSTEMPROPERTY(ws.WIDFLDRNF, "WidFldRnf", std::string("(m)"), 0, 1000);
                    w.RDWATERSYSTEMPROPERTY(ws.WIDFLDERS, "WidFldErs", std::string("(m)"), 0, 1000);
                    // The eroding strip is part of the strip that yields runoff, so it may equal
                    // that width but not exceed it.
                    if (WIDFLDERS() > WIDFLDRNF())
                        fatal(m_, "UpdateWaterFlow",
                              " Width field contributing erosion fluxes, " +
                                  fmt("f5.1", WIDFLDERS()) + " m",
                              " exceeds width field contributing runoff fluxes, " +
                                  fmt("f5.1", WIDFLDRNF()) + " m");
                }
                // A flux per square metre of field times the field width gives the lateral inflow
                // per metre of water course, which the balance multiplies by the segment length.
                for (int i = 1; i <= N; ++i) {
                    setSeg(wl.QDRA, i, VVRLIQDRA(i) * WIDFLDDRA());
                    setSeg(wl.QRNF, i, VVRLIQRNF(i) * WIDFLDRNF());
                }
                if (cp == Zentro) {
                    for (int i = 1; i <= N; ++i) {
                        setSeg(wl.VVRLIQDRAREPCHA, i, VVRLIQDRA(i));
                        setSeg(wl.VVRLIQRNFREPCHA, i, VVRLIQRNF(i));
                    }
                    // The representative channel takes its drainage and runoff from the two
                    // properties filled just above; its resulting depth is then given to all
                    // segments.
                    UPDATEREPRESENTATIVECHANNEL();
                    for (int i = 1; i <= N; ++i) {
                        setSeg(wl.DEPWAT, i, DEPWATREPCHAUPS());
                        setSeg(wl.DEPWATOLD, i, DEPWATREPCHAUPS());
                    }
                    UPDATECROSECAREA();
                    UPDATECROSECAREAOLD();
                    // Water entering upstream is the base flow plus drainage and runoff from the
                    // upstream area, for which the fluxes of segment 1 stand.
                    setSeg(wl.QBOU, 0,
                           QBASWATCRSINP() + AREAUPSWATCRS() * VVRLIQDRA(1) +
                               AREAUPSWATCRS() * VVRLIQRNF(1));
                    UPDATEWIDWATSYSSUR();
                    // Water balance per segment, in ascending order because the outflow of one is
                    // the inflow of the next. With an inflow of 0.010 m3.s-1, a length of 10 m, an
                    // area growing by 0.06 m2 in 600 s and a lateral inflow of 0.00002 m2.s-1, the
                    // outflow is 0.010 - 0.001 + 0.0002 = 0.0092 m3.s-1.
                    for (int i = 1; i <= N; ++i) {
                        const double L = w.LENSEG(i);
                        setSeg(wl.QBOU, i,
                               QBOU(i - 1) - L * (CROSECAREA(i) - CROSECAREAOLD(i)) / dt +
                                   L * (QDRA(i) + QRNF(i)));
                    }
                } else if (cp == Velmor || cp == Soram) {
                    if (cp == Soram) {
                        w.RDWATERSYSTEMPROPERTY(ws.AREAPNTINP, "AreaPntInp", std::string("(ha)"), 0,
                                                50);
                        // The property is overwritten in square metres, so later sub-steps use
                        // AREAPNTINP without converting it again.
                        setSys(ws.AREAPNTINP, 10000.0 * AREAPNTINP());
                        setSys(ws.QBOUUPSWATCRS, QBOUUPSWATCRSINP() + AREAPNTINP() * VVRLIQPNT());
                    }
                    UPDATEDEPWATCRE();
                    UPDATEDEPWAT();
                    for (int i = 1; i <= N; ++i) setSeg(wl.DEPWAT, i, DEPWATCREWATCRS());
                    // The head is the water depth less the crest height: a depth of 0.65 m above a
                    // crest of 0.40 m leaves 0.25 m.
                    setSys(ws.QCREWATCRS,
                           weir(DEPWATCREWATCRS() - hgtCreWatCrs_.value, widCreWatCrs_.value));
                } else if (cp == Marela) {
                    UPDATEWIDWATSYSSUR();
                    for (int i = 1; i <= N; ++i) {
                        const double L = w.LENSEG(i);
                        setSeg(
                            wl.QBOU, i,
                            QBOU(i - 1) - L * (CROSECAREA(i) - CROSECAREAOLD(i)) / dt +
                                L * (WIDFLDDRA() * VVRLIQDRAHR(i) + WIDFLDRNF() * VVRLIQRNFHR(i)));
                    }
                }
            }
        }
        UPDATEWIDWATSYSSUR();
        // Wetted perimeter at the defining depth: the bottom plus two sloping sides. A width of 1
        // m, a depth of 0.4 m and a side slope of 0.75 give 1 + 0.8 x 1.25 = 2 m. The pond balance
        // uses it to turn seepage per wetted area into a loss per metre of length.
        LENWETPERDEF = w.WidWatSys + (w.DepWatDefPer + w.DepWatDefPer) *
                                         std::sqrt(w.SloSidWatSys * w.SloSidWatSys + 1.0);
        return;
    }

    // Later calls: one sub-step.
    const double dt = DELTIMHYD;
    if (cp == Velmor) setSys(ws.QBOUUPSWATCRS, QBASWATCRSINP());
    if (constantFlow) {
        setConstantDischarge();
        UPDATEWIDWATSYSSUR();
        return;
    }
    if (kind == Pond) {
        const int loa = OPTLOA();
        if (cp != Marela) {
            setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
            UPDATECROSECAREA();
        }
        // The loading option decides how field water reaches the pond: Macro adds drainage and
        // Przm adds runoff to the upstream discharge, while Korva with Marela supplies both as a
        // lateral inflow per metre of length. With DriftOnly, boundary 0 keeps the base discharge
        // set at the first call.
        if (loa == Macro) {
            setSeg(wl.QBOU, 0, QBASPND() + AREASURPND() * VVRLIQDRA(N));
        } else if (loa == Przm) {
            setSeg(wl.QBOU, 0, QBASPND() + AREASURPND() * VVRLIQRNF(N));
        } else if (loa == Korva && cp == Marela) {
            setSeg(wl.QBOU, 0, QBASPND());
            setSys(ws.QLATLENSYS, AREASURPND() * (VVRLIQDRA(N) + VVRLIQRNF(N)) / w.Len);
        }
        if (cp == Marela && loa == Korva) {
            const double B = WIDWATSYSSUR(1);
            // Explicit step for the depth: net discharge, lateral inflow, precipitation,
            // evaporation and seepage, each expressed per square metre of water surface. QBOU(1)
            // and FLWWATSPG still hold their values from before this sub-step, since they are
            // updated further down.
            setSeg(wl.DEPWAT, 1,
                   DEPWAT(1) +
                       dt * ((QBOU(0) - QBOU(1)) / (B * w.Len) + QLATLENSYS() / B +
                             FLVWATLAYPRC(1) - FLVWATLAYEVP(1) - FLWWATSPG() * LENWETPERDEF / B));
        }
        if (cp == Marela) {
            // This pond has no weir outflow; it loses water by seepage, in proportion to the depth
            // above DEPWATSPGMIN. At 1.0e-5 s-1 and 0.4 m above that level the flux is 4.0e-6
            // m.s-1.
            setSeg(wl.QBOU, N, 0.0);
            setSys(ws.FLWWATSPG, COFRATSPG() * (DEPWAT(1) - DEPWATSPGMIN()));
        } else {
            // The depth is kept as the lagged one before the crest depth moves on.
            setSys(ws.DEPWATLAG, DEPWAT(1));
            // The head over the crest rises by the net inflow over the water surface, using the
            // outflow of the previous sub-step; the new outflow follows from the new head below.
            setSys(ws.DEPWATCREPND,
                   DEPWATCREPND() + dt * (QBOU(0) - QBOU(1)) / (WIDWATSYSSUR(1) * w.Len));
            setSeg(wl.DEPWAT, 1, HGTCREPND() + DEPWATCREPND());
            // Water at or below the crest does not flow out, and the test also keeps a negative
            // head away from the square root.
            setSeg(wl.QBOU, N, DEPWATCREPND() > 0 ? weir(DEPWATCREPND(), WIDCREPND()) : 0.0);
            setSys(ws.FLWWATSPG, 0.0);
        }
        return;
    }
    if (kind == WaterCourse) {
        for (int i = 1; i <= N; ++i) {
            setSeg(wl.QDRA, i, VVRLIQDRA(i) * WIDFLDDRA());
            setSeg(wl.QRNF, i, VVRLIQRNF(i) * WIDFLDRNF());
        }
        if (cp == Velmor || cp == Soram) {
            if (cp == Soram)
                setSys(ws.QBOUUPSWATCRS, QBOUUPSWATCRSINP() + AREAPNTINP() * VVRLIQPNT());
            UPDATEDEPWATCRE();
            UPDATEDEPWAT();
            UPDATEQCREWATCRS();
            UPDATECROSECAREA();
            UPDATEWIDWATSYSSUR();
        } else if (cp == Zentro) {
            for (int i = 1; i <= N; ++i) {
                // The depth of the last sub-step must be saved before the representative channel
                // replaces it, as the storage term needs the change in area between the two.
                setSeg(wl.DEPWATOLD, i, DEPWAT(i));
                setSeg(wl.VVRLIQDRAREPCHA, i, VVRLIQDRA(i));
                setSeg(wl.VVRLIQRNFREPCHA, i, VVRLIQRNF(i));
            }
            // Likewise, this is read before UPDATEREPRESENTATIVECHANNEL computes a new depth.
            setSys(ws.DEPWATLAG, DEPWATREPCHAUPS());
            UPDATEREPRESENTATIVECHANNEL();
            for (int i = 1; i <= N; ++i) setSeg(wl.DEPWAT, i, DEPWATREPCHAUPS());
            UPDATECROSECAREA();
            UPDATECROSECAREAOLD();
            setSeg(wl.QBOU, 0,
                   QBASWATCRSINP() + AREAUPSWATCRS() * VVRLIQDRAHR(1) +
                       AREAUPSWATCRS() * VVRLIQRNFHR(1));
            UPDATEWIDWATSYSSUR();
            for (int i = 1; i <= N; ++i) {
                const double L = w.LENSEG(i);
                setSeg(wl.QBOU, i,
                       QBOU(i - 1) - L * (CROSECAREA(i) - CROSECAREAOLD(i)) / dt +
                           L * (WIDFLDDRA() * VVRLIQDRAHR(i) + WIDFLDRNF() * VVRLIQRNFHR(i)));
            }
        }
        // Mean velocity from discharge and wetted area: 0.0092 m3.s-1 through 0.46 m2 is 0.02
        // m.s-1. The area must be updated first and must not be zero.
        for (int i = 1; i <= N; ++i) setSeg(wl.VELWATFLW, i, QBOU(i) / CROSECAREA(i));
    }
}

// Constant flow: every segment and boundary flows at the input velocity. The water course
// has one depth, so the upstream end (boundary 0, which has no segment of its own and no
// area) carries the discharge of the first segment's cross-section.
void HYDROLOGY::setConstantDischarge() {
    const int N = wlm().GETNUMSEG();
    for (int i = 0; i <= N; ++i) {
        // The input velocity is per day: 8640 m.d-1 is 0.1 m.s-1, which through 0.5 m2 carries
        // 0.05 m3.s-1. The input may be negative, and velocity and discharge then both point
        // upstream.
        setSeg(wl.VELWATFLW, i, VELWATFLWBAS() / 86400.0);
        setSeg(wl.QBOU, i, VELWATFLW(i) * CROSECAREA(i == 0 ? 1 : i));
    }
}

}  // namespace limnex
