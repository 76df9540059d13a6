// The hydraulic formulas as numbers: the representative channel with its backwater curve, the
// weir reach, the storage term of a Zentro course, the Marela pond's balance, and the
// geometry other modules read. The expected values are worked out from the formulas by
// model/tests/tools/expected_hydraulics.py, not taken from what the code prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "../waterbody/waterbody_harness.h"

namespace limnex::test {
namespace {

void expectClose(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected) + 1e-15) << what;
}

// A Zentro water course above a representative channel of length lenRepCha that carries
// 8640 m3.d-1 to a weir 1.0 m wide and 0.5 m high: bottom 2.0 m, side slope 0.005, bottom
// slope 0.001, roughness 30, velocity-head coefficient 1.1.
std::string zentroChannel(double len, double lenRepCha, const std::string& optLoa) {
    std::ostringstream s;
    s << baseInput("OffLine") << waterBody(len, "4", 1.0, 1.0, 0.1) << "None OptOutputDistances\n"
      << kSedimentProfile << "Variable OptFloWat\nWaterCourse OptWaterSystemType\n"
      << optLoa
      << " OptLoa\n600 TimStpHyd (s)\n864 QBasWatCrsInp (m3.d-1)\n5 AreaUpsWatCrsInp (ha)\n"
         "10 WidFldDra (m)\n"
         "8640 QBasRepCha (m3.d-1)\n10 AreaUpStrRepCha (ha)\n1.0 WidCreRepCha (m)\n"
         "0.5 HgtCreRepCha (m)\n2.0 WidBotRepCha (m)\n0.005 SloSidRepCha (-)\n"
         "0.001 SloBotRepCha (-)\n30 CofRghRef (-)\n1.1 CofVelHea (-)\n"
      << lenRepCha << " LenRepCha (m)\n";
    return s.str();
}

// Weir depth (0.5 m crest + head of 0.1 m3.s-1), uniform depth of the Manning iteration,
// Froude number, and the backwater curve's depths at the upstream and downstream ends of the
// water body. The curve reaches uniform depth 694.2 m from the weir: a channel of 300 m ends
// inside it (depth interpolated at the channel end), one of 2000 m beyond it (uniform depth
// upstream); the downstream end lies 200 m from the weir in both.
TEST(RepresentativeChannel, UniformDepthFroudeNumberAndBackwaterCurve) {
    struct Case {
        double len, lenRepCha;
        double ups, dos;
    } cases[] = {
        {100, 300, 0.376733205890069, 0.46226076517417},
        {1800, 2000, 0.247251858274014, 0.46226076517417},
        // Downstream end 1985 m from the weir: between the last two points of the stretch
        // continued at uniform depth, the last of which lies at the channel end.
        {15, 2000, 0.247251858274014, 0.247251858274014},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        WaterBodyRun run(zentroChannel(c.len, c.lenRepCha, "DriftOnly"), CallingProgram::Zentro);
        run.sediment.GETSEDIMENTPROFILE();
        run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
        HYDROLOGY& h = run.hydrology;
        const std::string at = "channel of " + std::to_string(c.lenRepCha) + " m";
        expectClose(h.QREPCHA(), 0.1, at);
        expectClose(h.DEPWATCRE(), 0.651251858274014, at);
        expectClose(h.DEPWATREPCHAUNI(), 0.247251858274014, at);
        expectClose(h.DEPWATREPCHA(), 0.247251858274014, at);
        expectClose(h.NUMFRO(), 0.129805139315877, at);
        expectClose(h.DEPWATREPCHAUPS(), c.ups, at);
        expectClose(h.DEPWATREPCHADOS(), c.dos, at);
        for (int i = 1; i <= 4; ++i) expectClose(h.DEPWAT(i), c.ups, at);
    }
}

// On a bottom slope of 0.005 the curve stops 112.207 m from the weir, where the friction
// slope crosses the bottom slope, at 0.171052 m, 0.0098 m above the uniform depth of
// 0.161252 m; up to the channel's end of 300 m it is continued at uniform depth in points
// 20 m apart that end there: int((300 - 112.207) / 20) + 1 = 10 points, the first at
// 300 - 9 x 20 = 120 m. The downstream end of a water body of 184 m lies 116 m from the
// weir, between the end of the curve and that first point: its depth is interpolated
// between the two.
TEST(RepresentativeChannel, DownstreamEndBetweenTheCurveAndItsUniformContinuation) {
    std::string input = zentroChannel(184, 300, "DriftOnly");
    const std::string from = "0.001 SloBotRepCha", to = "0.005 SloBotRepCha";
    const auto at = input.find(from);
    ASSERT_NE(at, std::string::npos);
    input.replace(at, from.size(), to);
    TempFolder dir;
    WaterBodyRun run(input, CallingProgram::Zentro);
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    expectClose(run.hydrology.DEPWATREPCHAUNI(), 0.161251858274014, "uniform depth");
    expectClose(run.hydrology.DEPWATREPCHAUPS(), 0.161251858274014, "upstream end");
    expectClose(run.hydrology.DEPWATREPCHADOS(), 0.166282043313746, "downstream end");
}

// A low weir (0.01 m high) on a flat, rough channel (bottom slope 0.0001, roughness 10): the
// weir depth of 0.1613 m lies far below the uniform depth of 0.8693 m, so the
// coarse search has to climb in steps of 0.02 m; the fine search alone would stop after 500 steps.
TEST(RepresentativeChannel, UniformDepthFarAboveTheWeirDepth) {
    std::string input = zentroChannel(1800, 2000, "DriftOnly");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"0.5 HgtCreRepCha", "0.01 HgtCreRepCha"},
          {"0.001 SloBotRepCha", "0.0001 SloBotRepCha"},
          {"30 CofRghRef", "10 CofRghRef"}}) {
        const auto at = input.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        input.replace(at, from.size(), to);
    }
    TempFolder dir;
    WaterBodyRun run(input, CallingProgram::Zentro);
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    expectClose(run.hydrology.DEPWATCRE(), 0.161251858274014, "weir depth");
    expectClose(run.hydrology.DEPWATREPCHAUNI(), 0.869251858274014, "uniform depth");
}

// Froude number (Q / A) / sqrt(9.81 A / B) of 0.1 m depth in the channel of 2.0 m bottom and
// side slope 0.005 (A 0.20005 m2, B 2.001 m): 0.17 m3.s-1 is subcritical, 0.2 m3.s-1 is not.
TEST(RepresentativeChannel, FroudeNumberAndTheSubcriticalCheck) {
    const struct {
        double discharge, froude;
        bool stops;
    } cases[] = {{0.17, 0.8580846408062127, false}, {0.2, 1.009511342124956, true}};
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(zentroChannel(100, 300, "DriftOnly"), CallingProgram::Zentro);
        HYDROLOGY& h = run.hydrology;
        run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.DEPWATREPCHA, 0.1);
        run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.QREPCHA, c.discharge);
        if (c.stops) {
            const auto lines = run.errorOf([&] { h.CHECKSUBCRITFLOW(); });
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0], "Froude number is larger than 0.9: flow is supercritical");
            EXPECT_NE(lines[1].find("  Froude number =  1.010"), std::string::npos) << lines[1];
            // The inputs of the channel's flow, the discharge as the flow carries it.
            EXPECT_EQ(lines[2],
                      "Representative channel: WidBotRepCha 2 m, SloSidRepCha 0.005, SloBotRepCha "
                      "0.001, CofRghRef 30, discharge 0.2 m3.s-1 (QBasRepCha and the inflow from "
                      "AreaUpStrRepCha)");
        } else {
            h.CHECKSUBCRITFLOW();
        }
        expectClose(h.NUMFRO(), c.froude, std::to_string(c.discharge));
    }
}

// Roughness at 0.05 m depth with a reference of 30: Zentro's straight line below 0.1 m
// (0.01 + (30 x 0.1^(1/3) - 0.01) / 0.09 x 0.04), Velmor's cube root at every depth
// (30 x 0.05^(1/3)), and for the other calling programs the value of the previous call (none).
TEST(RepresentativeChannel, RoughnessByCallingProgram) {
    const struct {
        CallingProgram callingProgram;
        double roughness;
    } cases[] = {{CallingProgram::Zentro, 6.194340667039262},
                 {CallingProgram::Velmor, 11.052094495921162},
                 {CallingProgram::Soram, 0.0},
                 {CallingProgram::Marela, 0.0}};
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(baseInput("OffLine") + "30 CofRghRef (-)\n", c.callingProgram);
        expectClose(run.hydrology.RGHMAN(0.05), c.roughness,
                    "calling program " + std::to_string(codeValue(c.callingProgram)));
    }
}

// The discharges follow from continuity. First step: the current drainage 1e-7 m.s-1 and
// run-off 5e-8 m.s-1 feed the channel (depth 0.395551972558252 m), the upstream end (5 ha
// besides the base flow) and, on 10 m strips, each 25 m segment (drainage only). Second step:
// they are gone, the channel's depth falls to 0.376733205890069 m in 600 s and each segment
// releases what it stored, while the record's drainage 2e-7 m.s-1 feeds the upstream end and
// the segments.
TEST(ZentroCourse, StorageTermOfTheDischarges) {
    TempFolder dir;
    WaterBodyRun run(zentroChannel(100, 300, "KORVA"), CallingProgram::Zentro);
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    WATERLAYER& w = run.waterLayer;
    for (int i = 1; i <= 4; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 1e-7);
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQRNF, i, 5e-8);
    }
    h.UPDATEWATERFLOW();
    expectClose(h.DEPWAT(1), 0.395551972558252, "first step");
    const double q0[] = {0.0175, 0.017525, 0.01755, 0.017575, 0.0176};
    for (int i = 0; i <= 4; ++i) expectClose(h.QBOU(i), q0[i], "first QBou " + std::to_string(i));

    for (int i = 1; i <= 4; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 0.0);
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQRNF, i, 0.0);
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRAHR, i, 2e-7);
    }
    h.UPDATEWATERFLOW();
    expectClose(h.DEPWATLAG(), 0.395551972558252, "lagged depth");
    expectClose(h.DEPWATOLD(2), 0.395551972558252, "old depth");
    expectClose(h.DEPWAT(2), 0.376733205890069, "depth");
    const double q[] = {0.02, 0.0214396758851124, 0.0228793517702248, 0.0243190276553372,
                        0.0257587035404495};
    const double v[] = {0.0413365785357229, 0.0441123329645601, 0.0468880873933973,
                        0.0496638418222344};
    for (int i = 0; i <= 4; ++i) expectClose(h.QBOU(i), q[i], "QBou " + std::to_string(i));
    for (int i = 1; i <= 4; ++i)
        expectClose(h.VELWATFLW(i), v[i - 1], "VelWatFlw " + std::to_string(i));
}

// A Velmor water course with a weir 100 m below it (crest 1.0 m wide, 0.3 m high), inflow
// 8640 m3.d-1, steps of 60 s, bottom slope 0.001.
std::string weirReach(const std::string& optLoa) {
    return baseInput("OffLine") +
           "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
           "(m) (-) (m) (-) (m) (m)\n100 4 1.0 1.0 0.1 0.5\nend_table\n"
           "None OptOutputDistances\n" +
           kSedimentProfile + "Variable OptFloWat\nWaterCourse OptWaterSystemType\n" + optLoa +
           " OptLoa\n60 TimStpHyd (s)\n8640 QBasWatCrsInp (m3.d-1)\n0 AreaUpsWatCrsInp (ha)\n"
           "10 WidFldDra (m)\n100 DstWeiWatCrs (m)\n1.0 WidCreWatCrs (m)\n"
           "0.3 HgtCreWatCrs (m)\n0.001 SloBotWatCrs (-)\n";
}

// The depth at the weir rises from the crest height by the storage equation of the reach:
// inflow (0.1 m3.s-1) and lateral drainage (1e-6 m.s-1 on 10 m strips) in, crest discharge
// out, over the mean surface width (the bottom slope is read only after the first step). The
// course's new depths fall along the bottom slope from the weir. Velmor's inflow is its base
// flow; Soram's is the discharge file's 0.06 m3.s-1 plus the point source of 2e-6 m.s-1 on a
// greenhouse of 2 ha.
TEST(WeirReach, FirstStepsOfTheStorageEquation) {
    const struct {
        double depth, crest;
    } steps[] = {{0.319125, 0.00449625658751603},
                 {0.339462996192418, 0.0133270493144803},
                 {0.357450295991483, 0.023409240702589}};
    const double depths[] = {0.169950295991483, 0.194950295991483, 0.219950295991483,
                             0.244950295991483};
    for (const CallingProgram callingProgram : {CallingProgram::Velmor, CallingProgram::Soram}) {
        TempFolder dir;
        WaterBodyRun run(weirReach("KORVA") + "2 AreaPntInp (ha)\n", callingProgram);
        run.sediment.GETSEDIMENTPROFILE();
        run.waterLayer.GETWATERBODY();
        HYDROLOGY& h = run.hydrology;
        WATERLAYER& w = run.waterLayer;
        for (int i = 1; i <= 4; ++i) w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 1e-6);
        w.SETWATERSYSTEMPROPERTY(h.ws.QBOUUPSWATCRSINP, 0.06);
        w.SETWATERSYSTEMPROPERTY(h.ws.VVRLIQPNT, 2e-6);
        for (int k = 0; k < 3; ++k) {
            h.UPDATEWATERFLOW();
            const std::string at = "calling program " + std::to_string(codeValue(callingProgram)) +
                                   " step " + std::to_string(k + 1);
            expectClose(h.QBOUUPSWATCRS(), 0.1, at);
            expectClose(h.DEPWATCREWATCRS(), steps[k].depth, at);
            expectClose(h.QCREWATCRS(), steps[k].crest, at);
        }
        for (int i = 1; i <= 4; ++i)
            expectClose(h.DEPWATNEW(i), depths[i - 1], "DepWatNew " + std::to_string(i));
    }
}

// The hourly crest discharge: inflow plus lateral drainage over the reach of L = 200 m minus
// the storage change of the trapezium (bottom 1.0 m, side slope 1.0) at the mean depth
// (depth at the weir - 0.1 m) over the hour. The first call keeps the crest height 0.3 m as
// the depth before; two steps later the weir depth is 0.357450295991483 m, a storage change
// of 0.0837309508975851 m2.
TEST(WeirReach, HourlyCrestDischargeFromTheStorageChange) {
    TempFolder dir;
    WaterBodyRun run(weirReach("KORVA"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    for (int i = 1; i <= 4; ++i) run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 1e-6);
    h.UPDATEWATERFLOW();
    h.UPDATEQCREHR();
    h.UPDATEWATERFLOW();
    h.UPDATEWATERFLOW();
    h.UPDATEQCREHR();
    expectClose(h.DEPWATCREWATCRS(), 0.357450295991483, "depth at the weir");
    expectClose(h.QCREWATCRSHR(), 0.1 + 200.0 * h.QDRA(1) - 0.004651719494310284,
                "hourly crest discharge");
    EXPECT_GT(h.QDRA(1), 0.0);
}

// The initial volume of the water layer: the trapezium areas of the new depths (0.13125 to
// 0.20625 m along the weir course after its first step) times the segment lengths.
TEST(WaterBalance, InitialVolumeOfTheWaterLayer) {
    TempFolder dir;
    WaterBodyRun run(weirReach("DriftOnly"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    expectClose(run.hydrology.DEPWATNEW(1), 0.13125, "DepWatNew 1");
    expectClose(run.hydrology.VolIni, 19.80078125, "VolIni");
    expectClose(run.hydrology.VolPrv, 19.80078125, "VolPrv");
}

// A Zentro pond of 1 ha behind a crest 0.2 m wide and 0.5 m high, with a base flow of
// 43.2 m3.d-1; the field's drainage (MACRO) or run-off (PRZM) of 1e-7 m.s-1 on the pond's area
// enters upstream, and the head over the crest rises by inflow minus weir outflow over the
// pond's surface (the width of its first depth), 600 s a step.
TEST(ZentroPond, LevelRisesByInflowMinusWeirOutflow) {
    const struct {
        const char* optLoa;
        WATERLAYERPROPERTY HydrSegmentStore::*flux;
    } sources[] = {{"MACRO", &HydrSegmentStore::VVRLIQDRA}, {"PRZM", &HydrSegmentStore::VVRLIQRNF}};
    const struct {
        double depth, outflow;
    } steps[] = {{0.515893551714332, 0.000681256024835628},
                 {0.518318425530571, 0.000842968084172888},
                 {0.520264356783136, 0.000980794793805187}};
    for (const auto& source : sources) {
        TempFolder dir;
        WaterBodyRun run(baseInput("OffLine") + waterBody(100, "1", 1.0, 1.0, 0.1) +
                         "None OptOutputDistances\n" + kSedimentProfile +
                         "Variable OptFloWat\nPond OptWaterSystemType\n" + source.optLoa +
                         " OptLoa\n600 TimStpHyd (s)\n1 AreaSurPndInp (ha)\n"
                         "43.2 QBasPndInp (m3.d-1)\n0.5 HgtCrePnd (m)\n0.2 WidCrePnd (m)\n"
                         "0.5 AreaErsSurPndInp (ha)\n");
        run.sediment.GETSEDIMENTPROFILE();
        run.waterLayer.GETWATERBODY();
        HYDROLOGY& h = run.hydrology;
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.*source.flux, 1, 1e-7);
        h.UPDATEWATERFLOW();
        expectClose(h.AREASURPND(), 10000.0, source.optLoa);
        expectClose(h.AREAERSSURPND(), 5000.0, source.optLoa);
        expectClose(h.QBASPND(), 0.0005, source.optLoa);
        expectClose(h.DEPWAT(1), 0.5 + 0.0129318519769358, source.optLoa);
        double lag = h.DEPWAT(1);
        for (int k = 0; k < 3; ++k) {
            h.UPDATEWATERFLOW();
            const std::string at = std::string(source.optLoa) + " step " + std::to_string(k + 1);
            expectClose(h.QBOU(0), 0.0015, at);
            expectClose(h.DEPWATLAG(), lag, at);
            expectClose(h.DEPWAT(1), steps[k].depth, at);
            expectClose(h.QBOU(1), steps[k].outflow, at);
            EXPECT_EQ(h.FLWWATSPG(), 0.0) << at;
            lag = h.DEPWAT(1);
        }
    }
}

// A Marela pond of 0.5 ha, 50 m long, fed by KORVA drainage and run-off (2e-7 and 1e-7 m.s-1),
// rain 3e-8 and evaporation 1e-8 m.s-1, a base flow of 4.32 m3.d-1 that leaves over the outlet
// only until the first step, and seepage 0.0864 d-1 x (depth - 0.5 m) over the perimeter of
// the exchanging depth, taken one step late. The surface width stays that of the first depth.
TEST(MarelaPond, BalanceAndSeepageOfHourlySteps) {
    TempFolder dir;
    WaterBodyRun run(baseInput("OffLine") + waterBody(50, "1", 1.0, 1.0, 0.1) + kSedimentProfile +
                         "Variable OptFloWat\nPond OptWaterSystemType\nKORVA OptLoa\n"
                         "0.5 AreaSurPndInp (ha)\n4.32 QBasPndInp (m3.d-1)\n0.5 HgtCrePnd (m)\n"
                         "0.8 DepWatIni (m)\n1.0 DepPnd (m)\n0.0864 CofRatSpgInp (d-1)\n"
                         "0.5 DepWatSpgMin (m)\n",
                     CallingProgram::Marela);
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    WATERLAYER& w = run.waterLayer;
    w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, 1, 2e-7);
    w.SETWATERLAYERPROPERTY(h.wl.VVRLIQRNF, 1, 1e-7);
    w.SETWATERLAYERPROPERTY(h.wl.FLVWATLAYPRC, 1, 3e-8);
    w.SETWATERLAYERPROPERTY(h.wl.FLVWATLAYEVP, 1, 1e-8);
    h.UPDATEWATERFLOW();
    EXPECT_DOUBLE_EQ(h.DEPWAT(1), 0.8);
    const struct {
        double depth, seepage;
    } steps[] = {{0.841610461538462, 3.41610461538462e-07},
                 {0.883998755012337, 3.83998755012337e-07},
                 {0.926311756544614, 4.26311756544614e-07}};
    for (int k = 0; k < 3; ++k) {
        h.UPDATEWATERFLOW();
        const std::string at = "step " + std::to_string(k + 1);
        expectClose(h.QLATLENSYS(), 3e-5, at);
        expectClose(h.DEPWAT(1), steps[k].depth, at);
        expectClose(h.FLWWATSPG(), steps[k].seepage, at);
        EXPECT_EQ(h.QBOU(1), 0.0) << at;
    }
}

// A Marela water course takes its discharges from the lateral inflows only: the record's
// drainage 1e-6 m.s-1 on 10 m strips adds 25 x 10 x 1e-6 m3.s-1 at every 25 m segment.
TEST(MarelaCourse, DischargesFromTheLateralInflow) {
    TempFolder dir;
    WaterBodyRun run(baseInput("OffLine") + waterBody(100, "4", 1.0, 1.0, 0.1) + kSedimentProfile +
                         "Variable OptFloWat\nWaterCourse OptWaterSystemType\nKORVA OptLoa\n"
                         "10 WidFldDra (m)\n",
                     CallingProgram::Marela);
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    for (int i = 1; i <= 4; ++i) run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRAHR, i, 1e-6);
    h.UPDATEWATERFLOW();
    EXPECT_EQ(h.QBOU(0), 0.0);
    for (int i = 1; i <= 4; ++i) expectClose(h.QBOU(i), 2.5e-4 * i, "QBou " + std::to_string(i));
}

// Boundary areas from the mean depth of the two neighbours (now and at the start of the
// step) and the wetted perimeter of the last segment, for a bottom of 1.0 m and side slope 1.5.
TEST(WaterLayerGeometry, BoundaryAreasAndWettedPerimeter) {
    TempFolder dir;
    WaterBodyRun run(baseInput("OffLine") + waterBody(100, "4", 1.0, 1.5, 0.1) +
                     "None OptOutputDistances\n");
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    const double now[] = {0.2, 0.4, 0.6, 0.9};
    const double old[] = {0.3, 0.3, 0.5, 0.5};
    for (int i = 1; i <= 4; ++i) {
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.DEPWAT, i, now[i - 1]);
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.DEPWATOLD, i, old[i - 1]);
    }
    h.UPDATECROSECAREABOU();
    h.UPDATECROSECAREABOUOLD();
    h.UPDATELENWETPERSUR();
    const double bou[] = {0.435, 0.875, 1.59375};
    const double bouOld[] = {0.435, 0.64, 0.875};
    for (int i = 1; i <= 3; ++i) {
        expectClose(h.CROSECAREABOU(i), bou[i - 1], "CroSecAreaBou " + std::to_string(i));
        expectClose(h.CROSECAREABOUOLD(i), bouOld[i - 1], "CroSecAreaBouOld " + std::to_string(i));
    }
    EXPECT_EQ(h.CROSECAREABOU(0), 0.0);
    EXPECT_EQ(h.CROSECAREABOU(4), 0.0);
    expectClose(h.LENWETPERSUR(), 4.24499614791759, "LenWetPerSur");
}

// The trapezium's levels and discharges before its first water step, and that step.
constexpr double kStepDepth[] = {0.7, 0.2, 0.4, 0.6, 0.9};
WaterBodyRun firstWaterStepRun() {
    return WaterBodyRun(baseInput("OffLine") + waterBody(100, "4", 1.0, 1.5, 0.1) +
                        "None OptOutputDistances\n");
}
void firstWaterStep(WaterBodyRun& run) {
    run.waterLayer.GETWATERBODY();
    WATERLAYER& w = run.waterLayer;
    HYDROLOGY& h = run.hydrology;
    const double step[] = {0.0, 0.1, -0.1, 0.2, 0.0};
    for (int i = 0; i <= 4; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.DEPWAT, i, kStepDepth[i]);
        w.SETWATERLAYERPROPERTY(h.wl.DELDEPWAT, i, step[i]);
        w.SETWATERLAYERPROPERTY(h.wl.QBOU, i, 0.01 * (i + 1));
        w.SETWATERLAYERPROPERTY(h.wl.DELQBOU, i, 0.001 * (i + 1));
    }
    h.UPDATEWATERSYSTEM();
}

// One water step of the state: the current level becomes the old one and moves by its
// increment, every area and width follows, and the half-step values are the old ones (the
// scheme weighs the old level fully). Trapezium of bottom 1 m and side slope 1.5:
// A(h) = h + 1.5 h^2, B(h) = 1 + 3 h. Depth 0.7 m stands at index 0, which keeps it.
TEST(WaterLayerGeometry, WaterStepAdvancesEveryLevel) {
    TempFolder dir;
    WaterBodyRun run = firstWaterStepRun();
    firstWaterStep(run);
    HYDROLOGY& h = run.hydrology;
    const auto& depth = kStepDepth;
    const double now[] = {0.7, 0.3, 0.3, 0.8, 0.9};
    const double area[] = {1.435, 0.435, 0.435, 1.76, 2.115};
    const double areaOld[] = {0.0, 0.26, 0.64, 1.14, 2.115};
    const double width[] = {0.0, 1.9, 1.9, 3.4, 3.7}, widthOld[] = {0.0, 1.6, 2.2, 2.8, 3.7};
    const double bou[] = {0.0, 0.435, 1.00375, 1.93375}, bouOld[] = {0.0, 0.435, 0.875, 1.59375};
    for (int i = 0; i <= 4; ++i) {
        const std::string at = " " + std::to_string(i);
        expectClose(h.DEPWAT(i), now[i], "DepWat" + at);
        expectClose(h.CROSECAREA(i), area[i], "CroSecArea" + at);
        expectClose(h.QBOUOLD(i), 0.01 * (i + 1), "QBouOld" + at);
        expectClose(h.QBOU(i), 0.011 * (i + 1), "QBou" + at);
        expectClose(h.QBOUTIMPLUSHLF(i), 0.01 * (i + 1), "QBouTimPlusHlf" + at);
        if (i == 0) continue;
        expectClose(h.DEPWATOLD(i), depth[i], "DepWatOld" + at);
        expectClose(h.CROSECAREAOLD(i), areaOld[i], "CroSecAreaOld" + at);
        expectClose(h.CROSECAREATIMPLUSHLF(i), areaOld[i], "CroSecAreaTimPlusHlf" + at);
        expectClose(h.WIDWATSYSSUR(i), width[i], "WidWatSysSur" + at);
        expectClose(h.WIDWATSYSSUROLD(i), widthOld[i], "WidWatSysSurOld" + at);
        expectClose(h.WIDWATSYSSURTIMPLUSHLF(i), widthOld[i], "WidWatSysSurTimPlusHlf" + at);
        expectClose(h.VELWATFLW(i), 0.011 * (i + 1) / area[i], "VelWatFlw" + at);
        if (i == 4) continue;
        expectClose(h.CROSECAREABOU(i), bou[i], "CroSecAreaBou" + at);
        expectClose(h.CROSECAREABOUOLD(i), bouOld[i], "CroSecAreaBouOld" + at);
        expectClose(h.CROSECAREABOUTIMPLUSHLF(i), bouOld[i], "CroSecAreaBouTimPlusHlf" + at);
    }
}

// The water step keeps the addresses of its cells while the stores stay as made: a store
// removed and made again between two steps is written where it now lies. Second step of
// the case above, with its cross-sections and velocities made anew: depths 0.4, 0.2, 1.0,
// 0.9 m give A = h + 1.5 h^2 = 0.64, 0.26, 2.5, 2.115 m2, the discharges 0.012 (i + 1).
TEST(WaterLayerGeometry, WaterStepWritesStoresMadeAgain) {
    TempFolder dir;
    WaterBodyRun run = firstWaterStepRun();
    firstWaterStep(run);
    WATERLAYER& w = run.waterLayer;
    HYDROLOGY& h = run.hydrology;
    w.DESTROYWATERLAYERPROPERTY(h.wl.CROSECAREA);
    w.DESTROYWATERLAYERPROPERTY(h.wl.VELWATFLW);
    h.UPDATEWATERSYSTEM();
    const double area[] = {0.0, 0.64, 0.26, 2.5, 2.115};
    const double areaOld[] = {0.0, 0.435, 0.435, 1.76, 2.115};
    for (int i = 1; i <= 4; ++i) {
        const std::string at = " " + std::to_string(i);
        expectClose(h.CROSECAREA(i), area[i], "CroSecArea" + at);
        expectClose(h.CROSECAREAOLD(i), areaOld[i], "CroSecAreaOld" + at);
        expectClose(h.VELWATFLW(i), 0.012 * (i + 1) / area[i], "VelWatFlw" + at);
    }
}

// Drainage and run-off are written in m.hr-1: the current flux x 3600 at the first print,
// then the interval mean of the cumulative (1e-6 and 2e-6 m.s-1 held for a day: 0.0036 and
// 0.0072 m.hr-1).
TEST(HydrologyOutput, DrainageAndRunoffInMetresPerHour) {
    TempFolder dir;
    WaterBodyRun run(baseInput("Only", "Daily") + waterBody(100, "2", 1.0, 1.5, 0.1) +
                     "All OptOutputDistances\n" + kSedimentProfile +
                     "Constant OptFloWat\nConstant OptWaterSystemType\nDriftOnly OptLoa\n"
                     "600 TimStpHyd (s)\n864 VelWatFlwBas (m.d-1)\n2.0 DepWat (m)\n"
                     "Yes print_VvrLiqDra\nYes print_VvrLiqRnf\n");
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    HYDROLOGY& h = run.hydrology;
    for (int i = 1; i <= 2; ++i) {
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 1e-6);
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQRNF, i, 2e-6);
    }
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    h.GETHYDROLOGICALSTATUS(Status::Advance);
    run.shell.UPDATESHELLTIM();
    h.GETHYDROLOGICALSTATUS(Status::Print);
    std::vector<std::string> rows;
    for (const auto& line : run.out())
        if (line[0] != '*' && (line.find("VvrLiq") != std::string::npos)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u) << ::testing::PrintToString(run.out());
    for (const std::size_t k : {0u, 2u}) {
        EXPECT_NE(rows[k].find("VvrLiqDra   0.36000E-02  0.36000E-02"), std::string::npos)
            << rows[k];
        EXPECT_NE(rows[k + 1].find("VvrLiqRnf   0.72000E-02  0.72000E-02"), std::string::npos)
            << rows[k + 1];
    }
}

}  // namespace
}  // namespace limnex::test
