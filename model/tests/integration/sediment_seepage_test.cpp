#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "scheme_fixture.h"

// Seepage through the sediment column: the seepage rates of the layers, the applied
// dispersion (physical minus the numerical dispersion of the explicit step) and the switch
// that turns dispersion and advection off where the seepage flows towards higher
// concentrations.
//
// The column: layers of 0.005, 0.005, 0.02 and 0.02 m (centre weights F = 0.5, 0.2, 0.5 at
// boundaries 1, 2, 3; centre distances 0.005, 0.0125, 0.02 m), porosity 0.5 and no
// sorption (capacity 0.5), perimeters 1 m, a drained strip W = 2 m, dispersion length
// 0.01 m, no diffusion, sediment step 600 s and seepage water of 5 g.m-3 below the column.
// With a seepage flux q = 1e-6 m.s-1 (W q = 2e-6 m2.s-1), worked out by hand:
// - physical dispersion at every boundary 0.01 x 2e-6 / 0.5 = 4e-8 m2.s-1;
// - seepage rate of a layer W q dt / thickness: 0.24 for the thin and 0.06 for the thick
//   layers (negative for upward seepage);
// - numerical dispersion W q / 2 x ((1 - 2F) dz - dt W q / 0.5): -2.4e-9 at boundaries 1 and
//   3, and 1e-6 x (0.6 x 0.0125 - 0.0024) = 5.1e-9 at boundary 2 (-9.9e-9 upward);
// - conductances 0.5 dt / (thickness x centre distance) towards the layer below, 12e6, 4.8e6
//   and 0.75e6 for layers 1..3, and towards the layer above, 12e6, 1.2e6 and 0.75e6 for
//   layers 2..4: each multiplies the applied dispersion of its boundary.

namespace limnex::test {
namespace {

constexpr int NumLay = 4;

struct SeepageCase {
    const char* name;
    double q;                                 // m.s-1, positive downward
    std::array<double, NumLay + 1> c;         // pore water of layers 1..4, g.m-3
    std::array<double, NumLay> on;            // switch A of boundaries 1..3
    std::array<double, NumLay> physical;      // m2.s-1 at boundaries 1..3 after the switch
    std::array<double, NumLay> ddAdvPlus;     // layers 1..3, through the lower boundary
    std::array<double, NumLay> bdAdv;         // layers 1..3, from the layer below
    std::array<double, NumLay + 1> odAdv;     // layers 2..4, from the layer above
    std::array<double, NumLay + 1> ddAdvMin;  // layers 1..4, through the upper boundary
    double ddAdvBottom;                       // layer 4, through the bottom
    std::array<double, NumLay> bdDis;         // layers 1..3
    std::array<double, NumLay + 1> odDis;     // layers 2..4
    double rvAdvTop, rvAdvBottom;             // exchange terms of layers 1 and 4
    double srvTop, srvBottom;                 // assembled sources of layers 1 and 4
};

void PrintTo(const SeepageCase& c, std::ostream* os) {
    *os << c.name;
}

class SedimentSeepage : public ::testing::TestWithParam<SeepageCase> {};

struct SeepageColumn {
    explicit SeepageColumn(double q, double q0, double komSed = 0.0, double expFreSed = 1.0,
                           const std::string& extra = "")
        : s([&] {
              SchemeSetup setup;
              setup.numSeg = 1;
              setup.len = 1.0;
              setup.conWatSpg = 5.0;
              setup.komSed = komSed;
              setup.expFreSed = expFreSed;
              setup.extra = extra;
              return setup;
          }()) {
        s.hydraulics(1.0, 0.0);
        HYDROLOGY& h = s.run.hydrology;
        s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
        s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.FLWWATSPG, q0);
        seepage(q, q0);
        s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
        s.startWater();
        COMPOUNDS& comp = s.run.compounds;
        SYSTEMCONCENTRATION& conc = s.run.conc;
        comp.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSedOld);
        // The water above: 2 g.m-3 at the start of the step, 5 at its end.
        for (auto [p, c] : {std::pair{&conc.ConLiqWatLayExcSedPrv, 2.0},
                            std::pair{&conc.ConLiqWatLayExcSed, 5.0}}) {
            comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
            comp.SETWATERLAYERCOMPOUNDPROPERTY(*p, 1, 1, c);
        }
    }
    // Seepage q through the sediment boundaries, q0 at the interface.
    void seepage(double q, double q0) {
        SEDIMENT& sed = s.run.sediment;
        sed.SETSEDIMENTPROPERTY(s.run.hydrology.sd.FLVSED, 0, q0);
        for (int b = 1; b <= NumLay; ++b) sed.SETSEDIMENTPROPERTY(s.run.hydrology.sd.FLVSED, b, q);
    }
    void pore(const std::array<double, NumLay + 1>& c) { pore(c, c); }
    // The current iterate c and the start of the step old.
    void pore(const std::array<double, NumLay + 1>& c, const std::array<double, NumLay + 1>& old) {
        for (int l = 1; l <= NumLay; ++l) {
            s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, l, 1, 1, c[l]);
            s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSedOld, l, 1, 1,
                                                              old[l]);
        }
    }
    double at(SEDIMENTPROPERTY& p, int l) { return p.LAY.at(l); }
    SchemeRun s;
};

constexpr double tol = 1e-12;

TEST_P(SedimentSeepage, RatesDispersionAndSwitchFollowTheSeepage) {
    const SeepageCase& e = GetParam();
    SeepageColumn col(e.q, e.q);
    col.pore(e.c);
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    auto& sd = col.s.run.hydrology.sd;
    SEDIMENTLIQUIDFLUXES& pore = col.s.run.fluxes;
    for (int b = 1; b < NumLay; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(pore.FACSEDADVDISBOU(b), e.on[b]);
        EXPECT_NEAR(pore.COFDISSEDPHSBOU(b), e.physical[b], 1e-20);
        EXPECT_NEAR(col.at(sd.SRDDADVZPLUSHLF, b), e.ddAdvPlus[b], tol);
        EXPECT_NEAR(col.at(sd.SRBDADV, b), e.bdAdv[b], tol);
        EXPECT_NEAR(col.at(sd.SRBDDIS, b), e.bdDis[b], tol);
        EXPECT_NEAR(col.at(sd.SRDDDISZPLUSHLF, b), e.bdDis[b], tol);
    }
    for (int l = 2; l <= NumLay; ++l) {
        SCOPED_TRACE(l);
        EXPECT_NEAR(col.at(sd.SRODADV, l), e.odAdv[l], tol);
        EXPECT_NEAR(col.at(sd.SRODDIS, l), e.odDis[l], tol);
        EXPECT_NEAR(col.at(sd.SRDDDISZMINHLF, l), e.odDis[l], tol);
    }
    for (int l = 1; l <= NumLay; ++l) EXPECT_NEAR(col.at(sd.SRDDADVZMINHLF, l), e.ddAdvMin[l], tol);
    EXPECT_NEAR(col.at(sd.SRDDADV, NumLay), e.ddAdvBottom, tol);
    EXPECT_NEAR(col.at(sd.SRVADV, 1), e.rvAdvTop, tol);
    EXPECT_NEAR(col.at(sd.SRVADV, NumLay), e.rvAdvBottom, tol);
    // The new level carries no transport with the explicit weight.
    for (int l = 1; l <= NumLay; ++l) {
        EXPECT_EQ(col.at(sd.SLDDADVZMINHLF, l), 0.0);
        EXPECT_EQ(col.at(sd.SLBDDIS, l), 0.0);
    }
    col.s.run.integral.SEDMATRIXELEMENTS(1, 1);
    EXPECT_NEAR(col.at(sd.SRV, 1), e.srvTop, tol);
    EXPECT_NEAR(col.at(sd.SRV, NumLay), e.srvBottom, tol);
    // The old-level diagonals: the capacity 0.5 less what leaves through each boundary. The
    // top layer's water leaves through the interface only upward; the bottom layer's through
    // the bottom only downward.
    const bool up = e.q < 0.0;
    const double rdd[NumLay + 1] = {0.0,
                                    0.5 - e.ddAdvPlus[1] - e.bdDis[1] + (up ? e.ddAdvMin[1] : 0.0),
                                    0.5 - e.ddAdvPlus[2] - e.bdDis[2] + e.ddAdvMin[2] - e.odDis[2],
                                    0.5 - e.ddAdvPlus[3] - e.bdDis[3] + e.ddAdvMin[3] - e.odDis[3],
                                    0.5 - (up ? 0.0 : e.ddAdvBottom) + e.ddAdvMin[4] - e.odDis[4]};
    for (int l = 1; l <= NumLay; ++l) EXPECT_NEAR(col.at(sd.SRDD, l), rdd[l], tol) << l;
}

INSTANTIATE_TEST_SUITE_P(
    Integral, SedimentSeepage,
    ::testing::Values(
        // Downward into concentrations 1, 2, 4, 3: at boundary 1 the concentration one
        // dispersion length above, 1.5 - 0.01 x 200, is negative, so it stays on; at
        // boundary 2 it is 2.4 - 0.01 x 160 = 0.8 > 0: switched off; at boundary 3 the
        // concentration falls downward. The top layer receives the water above at its
        // start-of-step concentration, 2 x 0.24; the bottom layer's water leaves through
        // the bottom.
        SeepageCase{"downward",
                    1e-6,
                    {0, 1, 2, 4, 3},
                    {0, 1, 0, 1},
                    {0, 4e-8, 0, 4e-8},
                    {0, 0.12, 0, 0.03},
                    {0, 0.12, 0, 0.03},
                    {0, 0, 0.12, 0, 0.03},
                    {0, 0.24, 0.12, 0, 0.03},
                    0.06,
                    {0, 12e6 * 4.24e-8, 4.8e6 * -5.1e-9, 0.75e6 * 4.24e-8},
                    {0, 0, 12e6 * 4.24e-8, 1.2e6 * -5.1e-9, 0.75e6 * 4.24e-8},
                    0.24,
                    5.0 * 0.06,
                    2.0 * 0.24,
                    0.0},
        // Upward from concentrations 3, 0.5, 0.4, 1: at boundary 1 the concentration one
        // dispersion length below, 1.75 - 0.01 x 500, is negative: on; at boundary 2 it is
        // 0.48 - 0.01 x 8 = 0.4 > 0: off; at boundary 3 the concentration rises downward. No
        // water enters the top layer from above; seepage water of 5 g.m-3 enters the bottom
        // layer: 5 x W |q| dt / 0.02 = 0.3 per unit of volume.
        SeepageCase{"upward",
                    -1e-6,
                    {0, 3, 0.5, 0.4, 1},
                    {0, 1, 0, 1},
                    {0, 4e-8, 0, 4e-8},
                    {0, -0.12, 0, -0.03},
                    {0, -0.12, 0, -0.03},
                    {0, 0, -0.12, 0, -0.03},
                    {0, -0.24, -0.12, 0, -0.03},
                    -0.06,
                    {0, 12e6 * 4.24e-8, 4.8e6 * 9.9e-9, 0.75e6 * 4.24e-8},
                    {0, 0, 12e6 * 4.24e-8, 1.2e6 * 9.9e-9, 0.75e6 * 4.24e-8},
                    -0.24,
                    -5.0 * 0.06,
                    0.0,
                    5.0 * 0.06}),
    [](const auto& info) { return std::string(info.param.name); });

// A boundary switched off keeps no physical dispersion for the rest of the run, and the
// numerical dispersion of the next seepage step follows the switch that the previous one
// left: off, no correction; back on, the correction returns.
TEST(SedimentSeepageSwitch, PhysicalDispersionOfASwitchedBoundaryIsNotRestored) {
    SeepageColumn col(1e-6, 1e-6);
    auto& sd = col.s.run.hydrology.sd;
    SEDIMENTLIQUIDFLUXES& pore = col.s.run.fluxes;
    INTEGRAL& integral = col.s.run.integral;
    col.pore({0, 1, 2, 4, 3});
    integral.SEDPROCESSELEMENTS(1, 1);  // boundary 2 off (see above)
    integral.SEDPROCESSELEMENTS(1, 1);  // still off, and no correction: nothing at all
    EXPECT_EQ(pore.FACSEDADVDISBOU(2), 0.0);
    EXPECT_NEAR(col.at(sd.SRBDDIS, 2), 0.0, 1e-15);
    // A level profile between layers 2 and 3: back on, but without physical dispersion, and
    // the correction still follows the switch of the step before.
    col.pore({0, 1, 2, 2, 3});
    integral.SEDPROCESSELEMENTS(1, 1);
    EXPECT_EQ(pore.FACSEDADVDISBOU(2), 1.0);
    EXPECT_EQ(pore.COFDISSEDPHSBOU(2), 0.0);
    EXPECT_NEAR(col.at(sd.SRBDDIS, 2), 0.0, 1e-15);
    EXPECT_NEAR(col.at(sd.SRDDADVZPLUSHLF, 2), 0.24 * 0.8, tol);
    EXPECT_NEAR(col.at(sd.SRBDADV, 2), 0.24 * 0.2, tol);
    integral.SEDPROCESSELEMENTS(1, 1);
    EXPECT_NEAR(col.at(sd.SRBDDIS, 2), 4.8e6 * -5.1e-9, tol);
}

// The seepage rates keep the seepage of the first call: none then, none for the run, while
// the numerical dispersion and the switch follow the seepage of the moment, and so does the
// water entering the top layer, the water that crosses the interface (W q0 dt / 0.005 =
// 2 x 1e-6 x 600 / 0.005): what the water layer loses and the balance books.
TEST(SedimentSeepageSwitch, RatesKeepTheSeepageOfTheFirstCall) {
    SeepageColumn col(0.0, 1e-6);
    auto& sd = col.s.run.hydrology.sd;
    col.pore({0, 1, 2, 4, 3});
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    col.seepage(1e-6, 1e-6);
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    EXPECT_EQ(col.s.run.fluxes.FACSEDADVDISBOU(2), 0.0);
    EXPECT_EQ(col.s.run.fluxes.COFDISSEDPHSBOU(1), 0.0);
    for (int l = 1; l <= NumLay; ++l) {
        EXPECT_EQ(col.at(sd.SRDDADVZMINHLF, l), 0.0);
        EXPECT_EQ(col.at(sd.SRODADV, l), 0.0);
    }
    EXPECT_NEAR(col.at(sd.SRVADV, 1), 0.24, tol);
    EXPECT_NEAR(col.at(sd.SRBDDIS, 1), 12e6 * 2.4e-9, tol);
    EXPECT_NEAR(col.at(sd.SRBDDIS, 2), 4.8e6 * -5.1e-9, tol);
}

// Where the seepage at the interface changed within the sediment step, the top layer takes in
// what each water step's seepage carried: 1e-6 m.s-1 under water of 2 g.m-3, then 2e-6 under
// 4, each a share f of the step, (2e-6 + 8e-6) f per m2 of drained strip per s, times
// W dt / thickness = 2 x 600 / 0.005 per unit of volume: 2.4 f. The seepage at the end of
// the step times the mean water (2e-6 x (2 + 4) f x 240000 = 2.88 f) is not what the water
// lost.
TEST(SedimentSeepageSwitch, TopLayerTakesWhatEachWaterStepsSeepageCarried) {
    SeepageColumn col(0.0, 2e-6);
    auto& sd = col.s.run.hydrology.sd;
    COMPOUNDS& comp = col.s.run.compounds;
    SYSTEMCONCENTRATION& conc = col.s.run.conc;
    for (auto* p : {&conc.ConLiqWatLayPrv, &conc.ConLiqWatLay})
        if (!p->created) comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
    for (const auto& [q0, cw] : {std::pair{1e-6, 2.0}, std::pair{2e-6, 4.0}}) {
        col.seepage(0.0, q0);
        comp.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 1, 1, cw);
        comp.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 1, 1, cw);
        conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
    }
    ASSERT_TRUE(conc.SEEPAGEVARIEDEXCSED());
    const double f = col.s.run.timer.GETDELTIMWAT() / col.s.run.timer.GETDELTIMSED();
    ASSERT_EQ(col.s.run.timer.GETDELTIMSED(), 600.0);
    col.pore({0, 0, 0, 0, 0});
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    col.s.run.integral.SEDMATRIXELEMENTS(1, 1);
    EXPECT_NEAR(col.at(sd.SRV, 1), 2.4 * f, 1e-12);
}

// Seepage at the interface of 1e-9 m.s-1 or less runs no seepage step: every boundary stays
// on with its physical dispersion of the first call, and neither rates nor applied dispersion
// exist; the top layer receives the water that crosses the interface, not that crossing the
// boundaries below it: 2 x 1e-9 x 600 / 0.005 = 2.4e-4 per unit of volume.
TEST(SedimentSeepageSwitch, NoSeepageStepWithoutSeepageAtTheInterface) {
    SeepageColumn col(1e-6, 1e-9);
    auto& sd = col.s.run.hydrology.sd;
    col.pore({0, 1, 2, 4, 3});
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    for (int b = 1; b < NumLay; ++b) {
        EXPECT_EQ(col.s.run.fluxes.FACSEDADVDISBOU(b), 1.0);
        EXPECT_NEAR(col.s.run.fluxes.COFDISSEDPHSBOU(b), 4e-8, 1e-20);
        EXPECT_EQ(col.at(sd.SRBDDIS, b), 0.0);
        EXPECT_EQ(col.at(sd.SRDDADVZPLUSHLF, b), 0.0);
    }
    EXPECT_NEAR(col.at(sd.SRVADV, 1), 2.4e-4, tol);
}

// Strong Freundlich sorption with a small exponent (1000 L.kg-1 on 5 % organic matter of
// 8e5 g.m-3, exponent 0.1) in a clean column under downward seepage: water of 20 g.m-3 above
// brings about 5 g per m3 of layer into the top layer, which holds it at a pore water of
// about 1e-9 g.m-3 (40 c^0.1 = 5) with the sorbed share near 1. The fixed-point iteration
// starts from the capacity of a clean layer (that of 1e-15 g.m-3) and creeps up by a factor
// 0.9 in the logarithm a pass, so it has not settled after 50 passes. The bracketed solve
// finishes it: the step goes on, and its result is the fixed point of the iteration, which
// one more pass leaves in place.
TEST(SedimentFreundlich, IterationThatCreepsUnderSeepageIsFinishedOnTheIsotherm) {
    SeepageColumn col(1e-6, 1e-6, 1000.0, 0.1,
                      "table interpolate CntSysSedIni (mg.kg-1)\n0.0 0.0\nend_table\n");
    col.s.run.partitioning.UPDATECONSYSSED();
    SYSTEMCONCENTRATION& conc = col.s.run.conc;
    col.s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayExcSedPrv, 1, 1, 20.0);
    conc.UPDATECONLIQSED();
    ASSERT_GT(conc.CONLIQSED(1, 1, 1), 0.0);
    INTEGRAL& integral = col.s.run.integral;
    integral.SEDPROCESSELEMENTS(1, 1);
    integral.SEDMATRIXELEMENTS(1, 1);
    integral.SOLVEDIFEQUATIONSED(1, 1);
    for (int l = 1; l <= NumLay; ++l) {
        SCOPED_TRACE(l);
        const double c = conc.CONLIQSED(l, 1, 1);
        EXPECT_GE(c, 0.0);
        EXPECT_NEAR(conc.CONLIQSEDNEW(l, 1, 1), c, 1e-9 * c);
    }
}

// Freundlich sorption in the sediment (8e5 g.m-3 of solids with 5 % organic matter and
// 10 L.kg-1 on it, exponent 0.5 at 1 g.m-3): the new level stores 0.5 + 0.4 / sqrt(c) per unit
// of pore-water concentration at the current iterate, the old level the same at the start of
// the step: 0.7 at 4 g.m-3, 1.3 at 0.25 g.m-3.
TEST(SedimentTerms, CapacityAtTheCurrentIterateAndAtTheStartOfTheStep) {
    SeepageColumn col(0.0, 0.0, 10.0, 0.5);
    auto& sd = col.s.run.hydrology.sd;
    col.pore({0, 4, 4, 0.25, 0.25}, {0, 0.25, 0.25, 4, 4});
    col.s.run.integral.SEDPROCESSELEMENTS(1, 1);
    const double expected[] = {0, 0.7, 0.7, 1.3, 1.3};
    for (int l = 1; l <= NumLay; ++l) {
        EXPECT_NEAR(col.at(sd.SLDDCAP, l), expected[l], 1e-12) << l;
        EXPECT_NEAR(col.at(sd.SRDDCAP, l), expected[5 - l], 1e-12) << l;
    }
}

}  // namespace
}  // namespace limnex::test
