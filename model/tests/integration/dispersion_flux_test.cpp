#include <gtest/gtest.h>

#include "scheme_fixture.h"

// Physical dispersion between the segments by Fischer's formula, K = alpha v^2 W^2 / (h u*)
// with u* = 0.1 Q / A, at least 50 m2.d-1, and the mass flux across the segment boundaries.

namespace limnex::test {
namespace {

constexpr double Minimum = 50.0 / 86400.0;  // m2.s-1

struct FischerCase {
    const char* name;
    CallingProgram program;
    double q, qOld;                      // m3.s-1 through every boundary
    double expected[3], expectedOld[3];  // boundaries 1 and 2
};

void PrintTo(const FischerCase& c, std::ostream* os) {
    *os << c.name << ", q " << c.q;
}

class FischerDispersion : public ::testing::TestWithParam<FischerCase> {};

// Three segments 1, 2 and 3 m wide (mean widths 1.5 and 2.5 m at the inner boundaries),
// 0.25 m deep with A = 0.5 m2, now and at the start of the step: with Q = 0.05 m3.s-1,
// v = 0.1 m.s-1 and u* = 0.01 m.s-1, so K = alpha x 0.01 x W^2 / (0.25 x 0.01) = 4 alpha W^2:
// 9 and 25 alpha; with Q = 0.02, K = alpha x 0.0016 x W^2 / (0.25 x 0.004) = 1.6 alpha W^2:
// 3.6 and 10 alpha (alpha 0.028 for the ditch programs, 0.273 otherwise). Still water takes
// the minimum; reversed flow disperses as the same flow downstream (with Q = -0.05, 9 and 25
// alpha again). The ends of the reach carry none.
TEST_P(FischerDispersion, AtTheInnerBoundaries) {
    const FischerCase& c = GetParam();
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.optDis = "Fischer";
    setup.widWatSys = 2.0;
    SchemeRun s(setup);
    s.run.shell.CALLINGPROGRAM = c.program;
    s.hydraulics(0.5, c.q, 2.0);
    HYDROLOGY& h = s.run.hydrology;
    WATERLAYER& w = s.run.waterLayer;
    for (int i = 0; i <= 3; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.WIDWATSYSSUR, i, i);
        w.SETWATERLAYERPROPERTY(h.wl.WIDWATSYSSUROLD, i, i);
        w.SETWATERLAYERPROPERTY(h.wl.QBOUOLD, i, c.qOld);
        w.SETWATERLAYERPROPERTY(h.wl.DEPWAT, i, 0.25);
        w.SETWATERLAYERPROPERTY(h.wl.DEPWATOLD, i, 0.25);
    }
    s.fluxes.UPDATECOFDISPHS();
    s.fluxes.UPDATECOFDISPHSOLD();
    for (int b = 1; b <= 2; ++b) {
        EXPECT_NEAR(h.COFDISPHS(b), c.expected[b], 1e-12 * c.expected[b]) << b;
        EXPECT_NEAR(h.COFDISPHSOLD(b), c.expectedOld[b], 1e-12 * c.expectedOld[b]) << b;
    }
    EXPECT_NEAR(s.fluxes.VELSHRWAT(2), 0.1 * c.q / 0.5, 1e-15);
    EXPECT_NEAR(s.fluxes.VELSHRWATOLD(2), 0.1 * c.qOld / 0.5, 1e-15);
    for (int b : {0, 3}) {
        EXPECT_EQ(h.COFDISPHS(b), 0.0);
        EXPECT_EQ(h.COFDISPHSOLD(b), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fluxes, FischerDispersion,
    ::testing::Values(
        FischerCase{"soram", CallingProgram::Soram, 0.05, 0.02, {0, 0.252, 0.7}, {0, 0.1008, 0.28}},
        FischerCase{
            "velmor", CallingProgram::Velmor, 0.05, 0.02, {0, 0.252, 0.7}, {0, 0.1008, 0.28}},
        FischerCase{
            "zentro", CallingProgram::Zentro, 0.05, 0.02, {0, 2.457, 6.825}, {0, 0.9828, 2.73}},
        FischerCase{"stillAndReversed",
                    CallingProgram::Soram,
                    0.0,
                    -0.05,
                    {0, Minimum, Minimum},
                    {0, 0.252, 0.7}},
        FischerCase{"reversedZentro",
                    CallingProgram::Zentro,
                    -0.02,
                    -0.05,
                    {0, 0.9828, 2.73},
                    {0, 2.457, 6.825}}),
    [](const auto& info) { return std::string(info.param.name); });

// The input coefficient holds at every boundary but the upstream end.
TEST(InputDispersion, IsTheInputPerSecondFromBoundaryOne) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.cofDisPhsInp = 864.0;  // m2.d-1
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.05);
    HYDROLOGY& h = s.run.hydrology;
    EXPECT_EQ(h.COFDISPHS(0), 0.0);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_NEAR(h.COFDISPHS(b), 0.01, 1e-15);
        EXPECT_NEAR(h.COFDISPHSOLD(b), 0.01, 1e-15);
    }
}

// The input coefficient is accepted up to 1e6 m2.d-1.
TEST(InputDispersion, AboveOneMillionStopsTheRun) {
    for (double value : {1e6, 1.000001e6}) {
        SchemeSetup setup;
        setup.numSeg = 3;
        setup.len = 3.0;
        setup.cofDisPhsInp = value;
        SchemeRun s(setup);
        if (value <= 1e6) {
            s.hydraulics(0.5, 0.05);
            EXPECT_NEAR(s.run.hydrology.COFDISPHS(1), 1e6 / 86400.0, 1e-9);
        } else {
            const std::string err = s.run.errorOf([&] { s.hydraulics(0.5, 0.05); });
            EXPECT_NE(err.find("FATAL: value > maximum"), std::string::npos) << err;
        }
    }
}

// Three segments of 1 m at 0.1 m.s-1 (Q = 0.05 m3.s-1 through 0.5 m2) holding 1, 3 and
// 6 g.m-3 with an applied dispersion of 0.01 m2.s-1 at boundary 1 and 0.02 at boundary 2:
// across boundary 1 0.1 x 2 - 0.01 x 2 = 0.18, across boundary 2 0.1 x 4.5 - 0.02 x 3 = 0.39,
// out of the reach 0.1 x 6 = 0.6 g.m-2.s-1. With the flow reversed at the upstream end the
// inner fluxes keep their last values, while the water still leaving downstream carries the
// last segment out, 0.1 x 100 = 10 (the balance books it every step); still water there lets
// them all follow the concentrations.
TEST(BoundaryMassFlux, AdvectionAtTheBoundaryConcentrationMinusDispersion) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.05);
    s.startWater();
    const double c[] = {0, 1, 3, 6};
    for (int i = 1; i <= 3; ++i) s.setWater(i, c[i]);
    s.run.hydrology.UPDATEFACNUMWATLAYBOU();
    COMPOUNDS& comp = s.run.compounds;
    comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofDisCalcBouTimPlusHlf, 1, 1, 0.01);
    comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofDisCalcBouTimPlusHlf, 2, 1, 0.02);
    s.fluxes.UPDATEFLMWATLAY();
    const double expected[] = {0, 0.18, 0.39, 0.6};
    for (int b = 1; b <= 3; ++b) EXPECT_NEAR(s.fluxes.FLMWATLAY(b, 1), expected[b], 1e-15) << b;
    EXPECT_EQ(s.fluxes.FLMWATLAY(0, 1), 0.0);
    s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.QBOU, 0, -0.05);
    for (int i = 1; i <= 3; ++i) s.setWater(i, 100.0);
    s.fluxes.UPDATEFLMWATLAY();
    for (int b = 1; b <= 2; ++b) EXPECT_NEAR(s.fluxes.FLMWATLAY(b, 1), expected[b], 1e-15) << b;
    EXPECT_NEAR(s.fluxes.FLMWATLAY(3, 1), 10.0, 1e-13);
    s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.QBOU, 0, 0.0);
    s.fluxes.UPDATEFLMWATLAY();
    for (int b = 1; b <= 3; ++b) EXPECT_NEAR(s.fluxes.FLMWATLAY(b, 1), 10.0, 1e-13) << b;
}

struct DownstreamEndCase {
    const char* name;
    int numSeg;
    double qEnd;      // m3.s-1 at the downstream end at the end of the step
    double expected;  // g.m-2.s-1 across the downstream end
};

void PrintTo(const DownstreamEndCase& c, std::ostream* os) {
    *os << c.name;
}

class DownstreamEndFlux : public ::testing::TestWithParam<DownstreamEndCase> {};

// Segments of 1 m holding 1, 3 and 6 g.m-3 (the last), 0.5 m2 wet and carrying 0.05 m3.s-1 in
// the step; at its end the downstream discharge is as given. Flowing out there the last
// segment leaves at 0.1 m.s-1: 0.1 x 6 = 0.6 g.m-2.s-1. A single segment's scheme carries it
// out even where the end's discharge lies a rounding below 0 (the ramp towards a record of 0),
// so the balance books it; in a longer reach the water that still flows out in a step ending
// at rest is booked too, and water flowing in there brings nothing.
TEST_P(DownstreamEndFlux, FollowsWhatTheSchemeCarriesOut) {
    const DownstreamEndCase& c = GetParam();
    SchemeSetup setup;
    setup.numSeg = c.numSeg;
    setup.len = c.numSeg;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.05);
    s.startWater();
    const double conc[] = {1, 3, 6};
    for (int i = 1; i <= c.numSeg; ++i) s.setWater(i, conc[3 - c.numSeg + i - 1]);
    s.run.hydrology.UPDATEFACNUMWATLAYBOU();
    for (int b = 1; b < c.numSeg; ++b)
        s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofDisCalcBouTimPlusHlf, b, 1, 0.0);
    s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.QBOU, c.numSeg, c.qEnd);
    s.fluxes.UPDATEFLMWATLAY();
    EXPECT_NEAR(s.fluxes.FLMWATLAY(c.numSeg, 1), c.expected, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Fluxes, DownstreamEndFlux,
                         ::testing::Values(DownstreamEndCase{"singleOutflow", 1, 0.05, 0.6},
                                           DownstreamEndCase{"singleRoundedBelowZero", 1, -8.13e-20,
                                                             0.6},
                                           DownstreamEndCase{"reachOutflow", 3, 0.05, 0.6},
                                           DownstreamEndCase{"reachEndingStill", 3, 0.0, 0.6},
                                           DownstreamEndCase{"reachInflow", 3, -8.13e-20, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The boundary flux carries the substance sorbed to the suspended solids with the water:
// the reach above with 100 g.m-3 of solids sorbing linearly 0.1 x 10000 L.kg-1 = 1e-3
// m3.g-1, so every total is 1.1 times the dissolved concentration and so is every flux:
// 0.198, 0.429 and 0.66 g.m-2.s-1.
TEST(BoundaryMassFlux, CarriesTheSuspendedSolidsWithTheWater) {
    SchemeRun s(linearSolidsReach());
    s.hydraulics(0.5, 0.05);
    s.startWater();
    const double c[] = {0, 1, 3, 6};
    for (int i = 1; i <= 3; ++i) s.setWater(i, c[i]);
    s.run.partitioning.UPDATECNTSORSUSSOL();
    s.run.hydrology.UPDATEFACNUMWATLAYBOU();
    COMPOUNDS& comp = s.run.compounds;
    comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofDisCalcBouTimPlusHlf, 1, 1, 0.01);
    comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofDisCalcBouTimPlusHlf, 2, 1, 0.02);
    s.fluxes.UPDATEFLMWATLAY();
    const double expected[] = {0, 0.198, 0.429, 0.66};
    for (int b = 1; b <= 3; ++b) EXPECT_NEAR(s.fluxes.FLMWATLAY(b, 1), expected[b], 1e-14) << b;
}

// The reach above with its solids (totals 1.1, 3.3 and 6.6 g.m-3) and the water flowing
// towards the upstream end at 0.05 m3.s-1: the first segment's total leaves there, 0.05 x 1.1
// = 0.055 g.s-1 out of the reach, and no boundary flux is written. Flowing downstream, nothing
// leaves at the upstream end.
TEST(BoundaryMassFlux, FlowTowardsTheUpstreamEndCarriesTheFirstSegmentOut) {
    for (const double q : {-0.05, 0.05}) {
        SCOPED_TRACE(q);
        SchemeRun s(linearSolidsReach());
        s.hydraulics(0.5, q);
        s.startWater();
        const double c[] = {0, 1, 3, 6};
        for (int i = 1; i <= 3; ++i) s.setWater(i, c[i]);
        s.run.partitioning.UPDATECNTSORSUSSOL();
        s.run.hydrology.UPDATEFACNUMWATLAYBOU();
        s.fluxes.UPDATEFLMWATLAY();
        if (q < 0.0) {
            EXPECT_NEAR(s.fluxes.FLMUPSOUT(1), -0.055, 1e-15);
            for (int b = 1; b <= 3; ++b) EXPECT_EQ(s.fluxes.FLMWATLAY(b, 1), 0.0) << b;
        } else {
            EXPECT_EQ(s.fluxes.FLMUPSOUT(1), 0.0);
            EXPECT_NEAR(s.fluxes.FLMWATLAY(3, 1), 0.05 / 0.5 * 6.6, 1e-14);
        }
    }
}

}  // namespace
}  // namespace limnex::test
