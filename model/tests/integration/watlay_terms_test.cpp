#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "scheme_fixture.h"

// The component terms of the water-layer scheme for one compound in a regular step of 600 s,
// against values worked out by hand (and by a short script for the transport terms) from the
// formulas of the terms. With the explicit weight every left-hand term but the capacity is 0.

namespace limnex::test {
namespace {

double at(WATERLAYERPROPERTY& p, int i) {
    return p.SEG.at(i);
}

void concentrations(SchemeRun& s, const std::array<double, 4>& c) {
    for (int i = 1; i <= 3; ++i)
        for (auto* p : {&s.run.conc.ConLiqWatLay, &s.run.conc.ConLiqWatLayOld})
            s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(*p, i, 1, c[i]);
}

// Three segments of 1 m, 0.5 m2 at every level and 0.005 m3.s-1 through every boundary
// (u = 0.01 m.s-1), physical dispersion 0.001 m2.s-1, Freundlich sorption to 100 g.m-3 of
// suspended solids with 1e-3 m3.g-1 at 1 g.m-3 and exponent 0.5, so F = 0.1 c^-0.5: 0.1,
// 0.05 and 0.2 for the concentrations 1, 4 and 0.25; macrophytes M = 1e-3 m3.g-1 x 125 g.m-2
// x 2 m / 0.5 m2 = 0.5. The applied dispersion at a boundary is the physical coefficient
// plus the numerical dispersion of the explicit step, u^2 dt (1 + N F) / (2 (1 + M + N F)):
// 0.001 + 0.03 x 1.05 / 1.55 = 0.0213226 at boundary 1 and 0.001 + 0.03 x 1.025 / 1.525 =
// 0.0211639 at boundary 2. Each term carries the sorbed share (1 + F) of the segment whose
// concentration it multiplies; boundaries take half of each neighbour.
TEST(WaterLayerTerms, AdvectionAndDispersionCarryTheSuspendedSolids) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.cofDisPhsInp = 86.4;
    setup.conSus = 100.0;
    setup.komSusSol = 10000.0;
    setup.expFreSusSol = 0.5;
    setup.amaMph = 125.0;
    setup.cofSorMph = 1000.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.005);
    s.run.hydrology.UPDATELENWETPERSUR();
    s.startWater();
    concentrations(s, {0, 1.0, 4.0, 0.25});
    s.run.integral.PROCESSELEMENTS(1);
    auto& wl = s.run.hydrology.wl;
    const double tol = 1e-12;
    // Q dt / L = 3 m2 per boundary, times (1 + F).
    EXPECT_NEAR(at(wl.WRDDADVXMINHLF, 1), 3.0 * 1.1, tol);  // all of the inflow
    EXPECT_NEAR(at(wl.WRDDADVXPLUSHLF, 1), 1.5 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRBDADV, 1), 1.5 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRODADV, 2), 1.5 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRDDADVXMINHLF, 2), 1.5 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRDDADVXPLUSHLF, 2), 1.5 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRBDADV, 2), 1.5 * 1.2, tol);
    EXPECT_NEAR(at(wl.WRODADV, 3), 1.5 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRDDADVXMINHLF, 3), 1.5 * 1.2, tol);
    EXPECT_NEAR(at(wl.WRDDADVXPLUSHLF, 3), 3.0 * 1.2, tol);  // all of the outflow
    // A Dc dt / L^2 per boundary, times (1 + F).
    const double d1 = 0.5 * (0.001 + 0.03 * 1.05 / 1.55) * 600.0;
    const double d2 = 0.5 * (0.001 + 0.03 * 1.025 / 1.525) * 600.0;
    EXPECT_NEAR(d1, 6.396774193548387, 1e-12);
    EXPECT_NEAR(at(wl.WRDDDISXPLUSHLF, 1), d1 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRBDDIS, 1), d1 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRODDIS, 2), d1 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRDDDISXMINHLF, 2), d1 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRDDDISXPLUSHLF, 2), d2 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRBDDIS, 2), d2 * 1.2, tol);
    EXPECT_NEAR(at(wl.WRODDIS, 3), d2 * 1.05, tol);
    EXPECT_NEAR(at(wl.WRDDDISXMINHLF, 3), d2 * 1.2, tol);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(at(wl.WLDDADVXPLUSHLF, i), 0.0);
        EXPECT_EQ(at(wl.WLBDDIS, i), 0.0);
        EXPECT_EQ(at(wl.WLODADV, i), 0.0);
        // Capacity of the new level: (1 + F + M) A.
        EXPECT_NEAR(at(wl.WLDDCAP, i),
                    (1.0 +
                     0.1 * std::pow(i == 1   ? 1.0
                                    : i == 2 ? 4.0
                                             : 0.25,
                                    -0.5) +
                     0.5) *
                        0.5,
                    tol);
    }
}

// The old level's sorption sits on the right-hand side, the current level's on the left,
// also when a pass starts from levels that differ. The setup of the test above with new
// concentrations 1, 4 and 0.25 and old ones 4, 0.25 and 1: F = 0.1 c^-0.5 gives 0.1, 0.05
// and 0.2 now and 0.05, 0.2 and 0.1 at the old level; the capacity is (1 + F + 0.5) 0.5 m2.
TEST(WaterLayerTerms, CapacityTakesTheSorptionOfEachLevel) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.conSus = 100.0;
    setup.komSusSol = 10000.0;
    setup.expFreSusSol = 0.5;
    setup.amaMph = 125.0;
    setup.cofSorMph = 1000.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.005);
    s.run.hydrology.UPDATELENWETPERSUR();
    s.startWater();
    const std::array<double, 4> current = {0, 1.0, 4.0, 0.25}, old = {0, 4.0, 0.25, 1.0};
    for (int i = 1; i <= 3; ++i) {
        s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLay, i, 1, current[i]);
        s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLayOld, i, 1, old[i]);
    }
    s.run.integral.PROCESSELEMENTS(1);
    auto& wl = s.run.hydrology.wl;
    const std::array<double, 4> left = {0, 0.8, 0.775, 0.85}, right = {0, 0.775, 0.85, 0.8};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at(wl.WLDDCAP, i), left[i], 1e-12);
        EXPECT_NEAR(at(wl.WRDDCAP, i), right[i], 1e-12);
    }
}

// A water body of one segment has no inner boundary: all of the inflow enters through the
// upstream end and all of the outflow leaves through the downstream end, and no dispersion
// term remains. 0.5 m2 over 1 m with 0.0005 m3.s-1: Q dt / L = 0.3 m2 of a capacity of 0.5 m2.
TEST(WaterLayerTerms, OneSegmentHasOnlyItsAdvectionOut) {
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 1.0;
    setup.cofDisPhsInp = 86.4;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.0005);
    s.run.hydrology.UPDATELENWETPERSUR();
    s.startWater();
    s.run.integral.PROCESSELEMENTS(1);
    s.run.integral.MATRIXELEMENTS();
    auto& wl = s.run.hydrology.wl;
    EXPECT_NEAR(at(wl.WRDDADVXPLUSHLF, 1), 0.3, 1e-15);
    for (auto* p : {&wl.WRDDADVXMINHLF, &wl.WRDDDISXPLUSHLF, &wl.WRDDDISXMINHLF, &wl.WLDDADVXMINHLF,
                    &wl.WLDDDISXPLUSHLF, &wl.WLDDDISXMINHLF})
        EXPECT_EQ(at(*p, 1), 0.0);
    EXPECT_NEAR(at(wl.WLDD, 1), 0.5, 1e-15);
    EXPECT_NEAR(at(wl.WRDD, 1), 0.5 - 0.3, 1e-15);
}

// The run-off of a pond fed by a run-off model's file: the flux per m2 of the pond's surface
// spread over its length. 7.2 mg.m-2.h-1 on 0.5 ha over 20 m in 600 s gives
// 7.2 / 3.6e6 g.m-2.s-1 x 5000 m2 x 600 s / 20 m = 0.3 g.m-1 in every segment.
TEST(WaterLayerTerms, RunoffIntoAPondIsTheFluxTimesTheSurfaceOverTheLength) {
    SchemeRun s(runoffPond());
    startRunoffPond(s);
    HYDROLOGY& h = s.run.hydrology;
    s.run.integral.PROCESSELEMENTS(1);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at(h.wl.WRVLOARNF, i), 0.3, 1e-14);
        EXPECT_EQ(at(h.wl.WRVLOARNFUPBOU, i), 0.0);
    }
}

// The drainage of a water course fed by a drainage model's file: the flux per m2 of field
// times the drained strip and the step. 7.2 mg.m-2.h-1 in both records is
// 7.2 x 2.7777779097151425e-7 g.m-2.s-1 (the file's single-precision factor) along every
// segment; over a strip of 2 m in 600 s that gives 7.2 x 2.7777779097151425e-7 x 2 x 600
// = 2.4000001e-3 g.m-1. Without a drainage file (spray drift only) the term is 0 in every step,
// also after a step that had it.
TEST(WaterLayerTerms, DrainageIsTheFluxTimesTheDrainedStripAndTheStep) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.optFloWat = "Variable";
    setup.optLoa = "MACRO";
    setup.extra = "table Soil\ndrain.m2l\nend_table\nNo OptUpsInp\n";
    SchemeRun s(setup);
    writeFile("drain.m2l",
              "* drainage\n*   Compound : SUB\n01-Jan-2000-01h00 360 7.2\n"
              "01-Jan-2000-02h00 360 7.2\n");
    s.hydraulics(0.5, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    int purpose = 17;
    h.OPENMACROFILE(purpose);
    s.fluxes.UPDATEMACROFLUXES();
    s.fluxes.UPDATEMACROFLUXES();
    s.fluxes.UPDATEDELFLMLAT(6, OptLoa::Macro);
    s.fluxes.UPDATEFLMLAT(1, OptLoa::Macro);
    s.startWater();
    s.run.integral.PROCESSELEMENTS(1);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at(h.wl.WRVLOADRA, i), 7.2 * 2.7777779097151425e-7 * 2.0 * 600.0, 1e-15);
    }
}

TEST(WaterLayerTerms, NoDrainageFileLeavesNoDrainage) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.optFloWat = "Variable";
    setup.optLoa = "SORAM";
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    s.startWater();
    for (int i = 1; i <= 3; ++i) s.run.waterLayer.SETWATERLAYERPROPERTY(h.wl.WRVLOADRA, i, 5.0);
    s.run.integral.PROCESSELEMENTS(1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(at(h.wl.WRVLOADRA, i), 0.0) << i;
}

// One cell's exchange terms, segment 2 of a still reach with 0.5 m2 now, 0.4 m2 at the start
// of the step and 0.45 m2 in between, a surface 1.5 m wide in between, macrophytes
// M = 0.25 / area, no suspended solids; a liquid-side transfer coefficient of 5e-5 m.s-1 with
// Henry coefficient 0.01; seepage of 1e-6 m.s-1 out of the water over a strip of 2 m; pore
// water of 3 g.m-3 in the top layer (0.005 m, porosity 0.5) with D = 1.25e-8 m2.s-1 and an
// interface 2 m around.
struct ExchangeCase {
    const char* name;
    CallingProgram program;
    double rvSedAdv;  // the seepage source: none for the pond program
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterLayerExchange : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(WaterLayerExchange, TermsOfOneSegment) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.amaMph = 125.0;
    setup.cofSorMph = 1000.0;
    setup.cofDifWatRef = 0.00108;
    setup.preVapRef = 1.0;
    setup.conAir = 0.5;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    WATERLAYER& w = s.run.waterLayer;
    h.UPDATELENWETPERSUR();  // 1 m + 2 x 0.5 m
    for (int i = 1; i <= 3; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.CROSECAREAOLD, i, 0.4);
        w.SETWATERLAYERPROPERTY(h.wl.CROSECAREATIMPLUSHLF, i, 0.45);
        w.SETWATERLAYERPROPERTY(h.wl.WIDWATSYSSURTIMPLUSHLF, i, 1.5);
    }
    w.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    SEDIMENT& sed = s.run.sediment;
    sed.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 0, 2.0);
    sed.SETSEDIMENTPROPERTY(h.sd.FLVSED, 0, 1e-6);
    COMPOUNDS& comp = s.run.compounds;
    comp.CREATEWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofTrfLiq);
    comp.CREATEWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofHenry);
    comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofTrfLiq, 2, 1, 5e-5);
    for (int i = 1; i <= 3; ++i) comp.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofHenry, i, 1, 0.01);
    s.startWater();
    comp.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, 1, 2, 1, 3.0);
    s.run.shell.CALLINGPROGRAM = GetParam().program;
    s.run.integral.PROCESSELEMENTS(1);
    auto& wl = h.wl;
    const double tol = 1e-15;
    EXPECT_NEAR(at(wl.WLDDCAP, 2), (1.0 + 0.25 / 0.5) * 0.5, tol);  // 0.75
    EXPECT_NEAR(at(wl.WRDDCAP, 2), (1.0 + 0.25 / 0.4) * 0.4, tol);  // 0.65
    EXPECT_NEAR(at(wl.WRDDVOL, 2), 5e-5 * 1.5 * 600.0, tol);        // 0.045
    // The water concentration in equilibrium with the air (ConAir 0.5 is stored as 0.0005).
    EXPECT_NEAR(at(wl.WRVVOL, 2), 5e-5 * (0.0005 / 0.01) * 600.0 * 1.5, tol);
    EXPECT_NEAR(at(wl.WRDDSEDADV, 2), 2.0 * 1e-6 * 600.0, tol);  // 1.2e-3
    EXPECT_NEAR(at(wl.WRVSEDADV, 2), GetParam().rvSedAdv, tol);
    // 2 x 0.5 x 1.25e-8 x 2 / 0.005 = 5e-6 m2.s-1 over 600 s, at the water's and the pore
    // water's concentration.
    EXPECT_NEAR(at(wl.WRDDSEDDIF, 2), 3e-3, tol);
    EXPECT_NEAR(at(wl.WRVSEDDIF, 2), 3e-3 * 3.0, tol);
    EXPECT_EQ(at(wl.WRVFOR, 2), 0.0);
    EXPECT_EQ(at(wl.WRVLOADRF, 2), 0.0);
    for (auto* p : {&wl.WLDDVOL, &wl.WLDDSEDADV, &wl.WLDDSEDDIF, &wl.WLDDTRA})
        EXPECT_EQ(at(*p, 2), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Integral, WaterLayerExchange,
                         ::testing::Values(ExchangeCase{"soram", CallingProgram::Soram,
                                                        2.0 * 1e-6 * 600.0 * 3.0},
                                           ExchangeCase{"marela", CallingProgram::Marela, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test
