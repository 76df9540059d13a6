#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "props_fixture.h"

namespace limnex::test {
namespace {

// Uniform sediment: porosity 0.5, relative diffusion 0.5, no sorption; layer nodes at
// -0.0025, -0.0075, -0.02 and -0.04 m (DELZ -0.005, -0.0125, -0.02).
std::string sedimentInput(const std::string& extra = "") {
    return "table compounds\nSUB\nend_table\nOnLine OptHyd\nHourly OptInp\n" + waterBodyInput() +
           "Input OptSedProperties\n"
           "table interpolate SedimentProperties\nz Rho CntOm ThetaSat CofDifRel\n"
           "(kg.m-3) (kg.kg-1) (m3.m-3) (-)\n0.0 800 0.05 0.5 0.5\nend_table\n"
           "table horizon DispersionLength\nhor LenDisSedLiq\n(m)\n1 0.1\n2 0.1\nend_table\n"
           "8.64e-5 CofDifWatRef_SUB (m2.d-1)\n"
           "0 KomSed_SUB (L.kg-1)\n1 ExpFreSed_SUB (-)\n1 ConLiqRefSed_SUB (mg.L-1)\n"
           "0.5 ConWatSpg (g.m-3)\n"
           "Input OptTimStp\n600 TimStpWat (s)\n600 TimStpSed (s)\n" +
           extra;
}

class SedimentFluxes : public ::testing::Test {
  protected:
    void SetUp() override {
        run = std::make_unique<PropsRun>(sedimentInput());
        run->compounds.GETCOMPOUNDLIST();
        run->buildWaterBody();
        // Pore water 4, 3, 2, 1 g.m-3 from the top under segment 1; the water above 6.
        COMPOUNDS& c = run->compounds;
        SYSTEMCONCENTRATION& conc = run->conc;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed);
        for (int lay = 1; lay <= 4; ++lay)
            c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, lay, 1, 1, 5.0 - lay);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayExcSedPrv);
        c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayExcSedPrv, 1, 1, 6.0);
        run->fluxes.UPDATECOFDIFLIQSED();
        run->timer.GETNUMTIMSTPWAT();  // the water step of the numerical dispersion
    }

    // Seepage flux q at every boundary, sediment perimeter L, drained width W.
    void hydraulics(double q, double perimeter, double width, double facNum) {
        HYDROLOGY& h = run->hydrology;
        SEDIMENT& s = run->sediment;
        for (SEDIMENTPROPERTY* p : {&h.sd.FLVSED, &h.sd.LENPERSEDBOU, &h.sd.FACNUMSEDBOU})
            s.CREATESEDIMENTPROPERTY(*p);
        for (int b = 0; b <= 4; ++b) {
            s.SETSEDIMENTPROPERTY(h.sd.FLVSED, b, q);
            s.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, b, perimeter);
            s.SETSEDIMENTPROPERTY(h.sd.FACNUMSEDBOU, b, facNum);
        }
        run->waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, width);
    }

    std::unique_ptr<PropsRun> run;
};

TEST_F(SedimentFluxes, DiffusionCoefficientInThePoreWater) {
    for (int lay = 1; lay <= 4; ++lay)
        EXPECT_NEAR(run->fluxes.COFDIFLIQSED(lay, 1), 5.0e-10, 1e-22);  // 8.64e-5 m2/d x 0.5
}

TEST_F(SedimentFluxes, WithoutSeepageOnlyDiffusionMoves) {
    hydraulics(0.0, 1.0, 2.0, 0.5);
    run->fluxes.UPDATEFLMLIQSED();
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    EXPECT_NEAR(f.FLMLIQSED(1, 1, 1), 0.5 * 5e-10 * (6.0 - 4.0) / (0.5 * -0.005), 1e-20);
    EXPECT_NEAR(f.FLMLIQSED(2, 1, 1), 5e-10 * 1.0 / -0.0125, 1e-20);
    EXPECT_NEAR(f.FLMLIQSED(3, 1, 1), 5e-10 * 1.0 / -0.02, 1e-20);
    EXPECT_DOUBLE_EQ(f.FLMLIQSED(4, 1, 1), 0.0);
    EXPECT_DOUBLE_EQ(f.COFDISLIQSED(2), 0.0);
    EXPECT_DOUBLE_EQ(f.FLMLIQSED(1, 2, 1), 0.0);  // segment 2 holds nothing
}

// Each column takes its own pore water and the water above its own segment: under segment 2
// the pore water is 1, 3, 6, 10 g.m-3 and the water above 2. Without seepage the interface
// carries 0.5 x 5e-10 x (cw - c1) / (0.5 x -0.005) and the boundary under layer l
// 5e-10 x (c_l - c_l+1) / DELZ_l, worked out per column below.
TEST_F(SedimentFluxes, EachColumnDiffusesItsOwnPoreWater) {
    COMPOUNDS& c = run->compounds;
    SYSTEMCONCENTRATION& conc = run->conc;
    const double column2[] = {1.0, 3.0, 6.0, 10.0};
    for (int lay = 1; lay <= 4; ++lay)
        c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, lay, 2, 1, column2[lay - 1]);
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayExcSedPrv, 2, 1, 2.0);
    hydraulics(0.0, 1.0, 2.0, 0.5);
    run->fluxes.UPDATEFLMLIQSED();
    struct Case {
        int lay, seg;
        double expected;
    };
    const Case cases[] = {
        {1, 1, -2.0e-7}, {2, 1, -4.0e-8}, {3, 1, -2.5e-8}, {4, 1, 0.0},
        {1, 2, -1.0e-7}, {2, 2, 1.2e-7},  {3, 2, 1.0e-7},  {4, 2, 0.0},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(run->fluxes.FLMLIQSED(k.lay, k.seg, 1), k.expected, 1e-20)
            << "layer " << k.lay << " segment " << k.seg;
}

TEST_F(SedimentFluxes, SeepageCarriesAdvectionAndDispersion) {
    const double q = 1.0e-7;  // downward, m3.m-2.s-1
    hydraulics(q, 1.0, 2.0, 0.0);
    run->fluxes.UPDATEFLMLIQSED();
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    const double v = 2.0 * q;  // per m2 of boundary
    // Interface: the water above is carried in.
    EXPECT_NEAR(f.FLMLIQSED(1, 1, 1), -v * 6.0 + 0.5 * 5e-10 * 2.0 / (0.5 * -0.005), 1e-18);
    // Bottom: the pore water of the bottom layer (1 g.m-3) leaves downward; the seepage
    // water's concentration (0.5) plays no part.
    EXPECT_NEAR(f.FLMLIQSED(4, 1, 1), v * 1.0, 1e-18);
    // Boundary of layers 2 and 3: thickness-weighted mean carried, dispersion 0.1 m x the
    // pore-water velocity, diffusion, and the numerical part of the scheme.
    const double dz = -0.0125;
    EXPECT_NEAR(f.COFDISLIQSED(2), 0.1 * v / 0.5, 1e-20);
    const double dtWat = run->timer.GETDELTIMWAT();
    const double numerical = v / 2.0 * (dz + (1.0 - 2.0) * v / 0.5 * dtWat);
    EXPECT_NEAR(f.COFDISSEDNUM(2, 1, 1), numerical, 1e-20);
    const double expected = v * (3.0 * 0.005 + 2.0 * 0.02) / 0.025 + 0.1 * v / 0.5 * 1.0 / dz +
                            5e-10 * 1.0 / dz + numerical * 1.0 / dz;
    EXPECT_NEAR(f.FLMLIQSED(2, 1, 1), expected, 1e-18);
}

// Where the seepage changed within the sediment step, the interface carries what the water
// layer lost by it in each water step (each a share 1 of the step: both steps are 600 s):
// 3e-7 m.s-1 under water of 2 g.m-3, then 1e-7 under 6, per m2 of field strip
// 3e-7 x 2 + 1e-7 x 6 = 1.2e-6 g.s-1, per m2 of interface (W / L = 2) 2.4e-6 into the
// sediment; not the last seepage times the mean water (1e-7 x 2 x 6 = 1.2e-6).
TEST_F(SedimentFluxes, ChangingSeepageCarriesWhatEachWaterStepLost) {
    COMPOUNDS& c = run->compounds;
    SYSTEMCONCENTRATION& conc = run->conc;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv);
    for (const auto& [q, cw] : {std::pair{3e-7, 2.0}, std::pair{1e-7, 6.0}}) {
        hydraulics(q, 1.0, 2.0, 0.0);
        c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 1, 1, cw);
        conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
    }
    ASSERT_TRUE(conc.SEEPAGEVARIEDEXCSED());
    // The mean water of the fixture for the diffusion part.
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayExcSedPrv, 1, 1, 6.0);
    run->fluxes.UPDATEFLMLIQSED();
    EXPECT_NEAR(run->fluxes.FLMLIQSED(1, 1, 1), -2.4e-6 + 0.5 * 5e-10 * 2.0 / (0.5 * -0.005),
                1e-18);
}

// With Freundlich sorption (K = CntOm KomSed c^(N - 1), N = 0.9, cref 1 mg/L) the numerical
// dispersion of a step with seepage has the capacity THETASAT + RHO K N of the layer above the
// boundary. The last of the three segments has the same column as the first.
class SedimentFluxesFreundlich : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string input = sedimentInput();
        input.replace(input.find("0 KomSed_SUB"), 12, "100 KomSed_SUB");
        input.replace(input.find("1 ExpFreSed_SUB"), 15, "0.9 ExpFreSed_SUB");
        run = std::make_unique<PropsRun>(input);
        run->compounds.GETCOMPOUNDLIST();
        run->buildWaterBody();
        COMPOUNDS& c = run->compounds;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(run->conc.ConLiqSed);
        for (int lay = 1; lay <= 4; ++lay)
            for (int seg : {1, 3})
                c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run->conc.ConLiqSed, lay, seg, 1, 5.0 - lay);
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(run->conc.ConLiqWatLayExcSedPrv);
        run->fluxes.UPDATECOFDIFLIQSED();
        run->timer.GETNUMTIMSTPWAT();
    }

    // Seepage q at the boundaries from..to (0 at the others), perimeter 1 m, width 2 m.
    void seepage(double q, int from = 0, int to = 4) {
        HYDROLOGY& h = run->hydrology;
        SEDIMENT& s = run->sediment;
        for (SEDIMENTPROPERTY* p : {&h.sd.FLVSED, &h.sd.LENPERSEDBOU, &h.sd.FACNUMSEDBOU})
            if (!p->created) s.CREATESEDIMENTPROPERTY(*p);
        for (int b = 0; b <= 4; ++b) {
            s.SETSEDIMENTPROPERTY(h.sd.FLVSED, b, b >= from && b <= to ? q : 0.0);
            s.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, b, 1.0);
            s.SETSEDIMENTPROPERTY(h.sd.FACNUMSEDBOU, b, 0.0);
        }
        run->waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    }

    // The numerical dispersion at a boundary of node distance dz under a layer at conc g.m-3:
    // v / 2 (dz + (1 - 2 theta) v / capacity dtWat), v = W / L q, theta 1, RHO K N =
    // 8e5 g/m3 x 0.05 x 1e-4 m3/g x conc^-0.1 x 0.9.
    double numerical(double q, double conc, double dz) {
        const double v = 2.0 * q;
        const double capacity = 0.5 + 8.0e5 * 0.05 * 1.0e-4 * std::pow(conc, -0.1) * 0.9;
        return v / 2.0 * (dz + (1.0 - 2.0) * v / capacity * run->timer.GETDELTIMWAT());
    }

    std::unique_ptr<PropsRun> run;
};

// A step without seepage, whose dispersion does not depend on the sorption, leaves the next
// one to evaluate it. A moved column is evaluated in a step without seepage too: its
// coefficients are known to the sorption afterwards.
TEST_F(SedimentFluxesFreundlich, NumericalDispersionFollowsTheSeepageOfEachStep) {
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    seepage(0.0);
    f.UPDATEFLMLIQSED();
    EXPECT_EQ(f.COFDISSEDNUM(2, 1, 1), 0.0);
    const double column[4] = {4.0, 3.0, 2.0, 1.0};
    EXPECT_TRUE(run->partitioning.SEDIMENTCOLUMNKNOWN(1, 1, column, 3));
    seepage(1.0e-7);
    f.UPDATEFLMLIQSED();
    // Boundary 2 lies under layer 2, at 3 g.m-3.
    const double expected = numerical(1.0e-7, 3.0, -0.0125);
    EXPECT_NEAR(f.COFDISSEDNUM(2, 1, 1), expected, 1e-12 * std::abs(expected));
    EXPECT_NEAR(f.COFDISSEDNUM(2, 3, 1), expected, 1e-12 * std::abs(expected));
    // Layer 2 moves in a step without seepage, and the next step has seepage again.
    run->compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run->conc.ConLiqSed, 2, 1, 1, 7.0);
    seepage(0.0);
    f.UPDATEFLMLIQSED();
    EXPECT_EQ(f.COFDISSEDNUM(2, 1, 1), 0.0);
    EXPECT_EQ(f.COFDISSEDNUM(2, 3, 1), 0.0);
    const double moved[4] = {4.0, 7.0, 2.0, 1.0};
    EXPECT_TRUE(run->partitioning.SEDIMENTCOLUMNKNOWN(1, 1, moved, 3));
    seepage(-2.0e-7);
    f.UPDATEFLMLIQSED();
    const double again = numerical(-2.0e-7, 7.0, -0.0125);
    EXPECT_NEAR(f.COFDISSEDNUM(2, 1, 1), again, 1e-12 * std::abs(again));
}

// Each column's flux between layers 2 and 3 takes the numerical dispersion of its own
// sorption: segment 2 holds 8, 6, 4, 2 g.m-3 against 4, 3, 2, 1 in the others. With
// seepage q = 1e-7 the boundary (node distance -0.0125 m, thicknesses 0.005 and 0.02 m)
// carries v (c2 0.005 + c3 0.02) / 0.025 + (0.1 v / 0.5 + 5e-10 + num(c2)) (c2 - c3) / dz,
// v = 2 q.
TEST_F(SedimentFluxesFreundlich, EachColumnsFluxTakesItsOwnNumericalDispersion) {
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    const double column2[4] = {8.0, 6.0, 4.0, 2.0};
    for (int lay = 1; lay <= 4; ++lay)
        run->compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run->conc.ConLiqSed, lay, 2, 1,
                                                         column2[lay - 1]);
    seepage(0.0);
    f.UPDATEFLMLIQSED();
    const double q = 1.0e-7;
    seepage(q);
    f.UPDATEFLMLIQSED();
    const double v = 2.0 * q, dz = -0.0125;
    auto flux = [&](double c2, double c3) {
        return v * (c2 * 0.005 + c3 * 0.02) / 0.025 +
               (0.1 * v / 0.5 + 5e-10 + numerical(q, c2, dz)) * (c2 - c3) / dz;
    };
    const double expected[4] = {0.0, flux(3.0, 2.0), flux(6.0, 4.0), flux(3.0, 2.0)};
    for (int seg = 1; seg <= 3; ++seg)
        EXPECT_NEAR(f.FLMLIQSED(2, seg, 1), expected[seg], 1e-12 * std::abs(expected[seg]))
            << "segment " << seg;
}

// Seepage across the last boundary between two layers only, after a step without seepage
// that left the columns known to the sorption: the pore water there moves, so that boundary
// gets the dispersion of the sorption of the layer above it (layer 3, at 2 g.m-3, node
// distance 0.02 m), and the still boundaries above it none.
TEST_F(SedimentFluxesFreundlich, SeepageAtTheLastBoundaryAloneHasTheDispersionOfItsLayer) {
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    seepage(0.0);
    f.UPDATEFLMLIQSED();
    seepage(1.0e-7, 3, 3);
    f.UPDATEFLMLIQSED();
    const double expected = numerical(1.0e-7, 2.0, -0.02);
    for (int seg : {1, 3}) {
        EXPECT_NEAR(f.COFDISSEDNUM(3, seg, 1), expected, 1e-12 * std::abs(expected)) << seg;
        EXPECT_EQ(f.COFDISSEDNUM(1, seg, 1), 0.0) << seg;
        EXPECT_EQ(f.COFDISSEDNUM(2, seg, 1), 0.0) << seg;
    }
}

TEST_F(SedimentFluxes, ABoundaryWithoutPerimeterCarriesNoSeepageAndNoNaN) {
    hydraulics(1.0e-7, 0.0, 2.0, 0.0);
    run->fluxes.UPDATEFLMLIQSED();
    SEDIMENTLIQUIDFLUXES& f = run->fluxes;
    for (int lay = 1; lay <= 4; ++lay) EXPECT_TRUE(std::isfinite(f.FLMLIQSED(lay, 1, 1))) << lay;
    EXPECT_NEAR(f.FLMLIQSED(1, 1, 1), 0.5 * 5e-10 * 2.0 / (0.5 * -0.005), 1e-20);
    EXPECT_DOUBLE_EQ(f.FLMLIQSED(4, 1, 1), 0.0);
    EXPECT_DOUBLE_EQ(f.COFDISLIQSED(2), 0.0);
}

TEST_F(SedimentFluxes, UpwardSeepageAtTheInterfaceOfAPondIsNotCarried) {
    run->shell.CALLINGPROGRAM = CallingProgram::Marela;
    hydraulics(-1.0e-7, 1.0, 2.0, 0.0);
    run->fluxes.UPDATEFLMLIQSED();
    EXPECT_NEAR(run->fluxes.FLMLIQSED(1, 1, 1), 0.5 * 5e-10 * 2.0 / (0.5 * -0.005), 1e-20);
    // Upward at the bottom: seepage water of ConWatSpg (0.5 g.m-3) enters from below, not
    // the pore water of the bottom layer (1 g.m-3).
    EXPECT_NEAR(run->fluxes.FLMLIQSED(4, 1, 1), 2.0 * -1.0e-7 * 0.5, 1e-20);
}

TEST(SedimentFluxesInput, DispersionLengthBelowItsMinimumStopsTheRun) {
    PropsRun run("table compounds\nSUB\nend_table\n" + waterBodyInput() +
                 "table horizon DispersionLength\nhor LenDisSedLiq\n(m)\n1 0.005\n2 0.1\n"
                 "end_table\n");
    run.buildWaterBody();
    EXPECT_NE(run.errorOf([&] { run.fluxes.LENDISSEDLIQ(1); }).find("FATAL: value < minimum"),
              std::string::npos);
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(SedimentFluxesStore, BoundaryQuantitiesOfTheAssemblyReadZeroUntilWritten) {
    PropsRun run("table compounds\nSUB\nend_table\n" + waterBodyInput());
    run.buildWaterBody();
    EXPECT_DOUBLE_EQ(run.fluxes.COFDISSEDPHSBOU(2), 0.0);
    run.sediment.CREATESEDIMENTPROPERTY(run.fluxes.FacSedAdvDisBou);
    run.sediment.SETSEDIMENTPROPERTY(run.fluxes.FacSedAdvDisBou, 2, 0.5);
    EXPECT_DOUBLE_EQ(run.fluxes.FACSEDADVDISBOU(2), 0.5);
    EXPECT_DOUBLE_EQ(run.fluxes.FACSEDADVDISBOU(3), 0.0);
}

}  // namespace
}  // namespace limnex::test
