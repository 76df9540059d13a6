#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "scheme_fixture.h"

// The later passes over a sediment column with Freundlich sorption. Three layers of 1 cm
// without transport (no diffusion, no seepage step) decay on their own: the transformation is
// explicit, so each layer solves cap(x) x = (cap(c0) - cap(c0) k dt) c0 with the capacity
// cap(c) = 0.5 + s(c), sorbed part s(c) = 8e5 x 0.05 x 10e-6 (c / 1)^(N - 1) = 0.4 c^-0.5.
// Every pass takes the Newton step from the estimate c of every layer,
//     x = c + cap(c) (pass - c) / (cap(c) + s(c) (N - 1)),   pass = rhs / cap(c),
// and the column is done once every layer moved by at most 1e-7 of its value. The script
// below works the passes out from the formulas; with the step k dt of about 0.19 and the
// layers a decade apart, the column takes several passes, and a pass that used the sorbed
// part of another layer would stop elsewhere by some 1e-9 of the concentration.

namespace limnex::test {
namespace {

constexpr int NumLay = 3;
constexpr double DT50 = 0.025;  // d
constexpr double Dt = 600.0;    // s

struct LaterPassCase {
    const char* name;
    double waterSeepage;  // m.s-1 of the water body; too small for a seepage step
};

void PrintTo(const LaterPassCase& c, std::ostream* os) {
    *os << c.name;
}

// The passes of one step of the column from the start concentrations old (layers 0..2).
std::array<double, NumLay> expectedStep(const std::array<double, NumLay>& old, int& passes) {
    const double theta = 0.5, rk0 = 8e5 * (0.05 * 10.0e-6), order = 0.5 - 1.0, tol = 1e-7;
    const double kdt = std::log(2.0) / (DT50 * 86400.0) * Dt;
    auto sorbed = [&](double c) { return rk0 * std::pow(c, order); };
    std::array<double, NumLay> rhs{}, c = old, x{};
    for (int l = 0; l < NumLay; ++l) {
        const double cap = theta + sorbed(old[l]);
        rhs[l] = (cap - cap * kdt) * old[l];
    }
    for (passes = 1; passes <= 50; ++passes) {
        bool done = true;
        for (int l = 0; l < NumLay; ++l) {
            const double cap = theta + sorbed(c[l]);
            const double pass = rhs[l] / cap;
            x[l] = c[l] + cap * (pass - c[l]) / (cap + sorbed(c[l]) * order);
            done = done && std::abs(x[l] - c[l]) <= tol * std::abs(x[l]);
        }
        if (done) return x;
        c = x;
    }
    return x;
}

// The decaying columns of numSeg segments after their clean first step, with the water body's
// seepage waterSeepage.
struct LaterPassColumns {
    static SchemeSetup setup(int numSeg) {
        SchemeSetup setup;
        setup.numSeg = numSeg;
        setup.len = numSeg;
        setup.timStpWat = Dt;
        setup.timStpSed = Dt;
        setup.sedimentProfile = "0.03 3\n";
        setup.komSed = 10.0;
        setup.expFreSed = 0.5;
        setup.extra =
            "table interpolate CntSysSedIni (mg.kg-1)\n0.0 0.0\nend_table\n"
            "0 MolEntTraSed_SUB (kJ.mol-1)\n20 TemRefTraSed_SUB (C)\n" +
            std::to_string(DT50) + " DT50SedRef_SUB (d)\n";
        return setup;
    }
    LaterPassColumns(int numSeg, double waterSeepage) : s(setup(numSeg)) {
        s.hydraulics(1.0, 0.0);
        HYDROLOGY& h = s.run.hydrology;
        SEDIMENT& sed = s.run.sediment;
        s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.FLWWATSPG, waterSeepage);
        sed.CREATESEDIMENTPROPERTY(h.sd.TEMSED);
        for (int l = 1; l <= NumLay; ++l) sed.SETSEDIMENTPROPERTY(h.sd.TEMSED, l, 283.15);
        s.run.timer.FLGFIRSTWATSTP = true;
        s.run.transformation.UPDATEVMRTRASED();
        s.run.transformation.UPDATEVMRTRASED();
        s.run.partitioning.UPDATECONSYSSED();
        COMPOUNDS& comp = s.run.compounds;
        SYSTEMCONCENTRATION& conc = s.run.conc;
        for (auto* p : {&conc.ConLiqWatLayExcSed, &conc.ConLiqWatLayExcSedPrv}) {
            comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
            for (int seg = 1; seg <= numSeg; ++seg)
                comp.SETWATERLAYERCOMPOUNDPROPERTY(*p, seg, 1, 0.0);
        }
        conc.UPDATECONLIQSED();  // the clean columns' first step
    }
    void start(int seg, const std::array<double, NumLay>& old) {
        for (int l = 1; l <= NumLay; ++l)
            s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, l, seg, 1,
                                                              old[l - 1]);
    }
    SchemeRun s;
};

class SedimentLaterPasses : public ::testing::TestWithParam<LaterPassCase> {};

TEST_P(SedimentLaterPasses, EachLayerStopsWhereItsOwnNewtonStepsLead) {
    LaterPassColumns columns(1, GetParam().waterSeepage);
    SchemeRun& s = columns.s;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const std::array<double, NumLay> old = {0.04, 0.25, 4.0};
    columns.start(1, old);
    conc.UPDATECONLIQSED();
    int passes = 0;
    const std::array<double, NumLay> expected = expectedStep(old, passes);
    ASSERT_GE(passes, 3);  // the step is decided by later passes
    for (int l = 1; l <= NumLay; ++l) {
        // The pore water, and so the sorbed content 0.4 x^0.5 of the layer.
        EXPECT_NEAR(conc.CONLIQSED(l, 1, 1), expected[l - 1], 1e-12 * expected[l - 1]) << l;
    }
    EXPECT_FALSE(s.run.shell.WARNINGSISSUED);
}

INSTANTIATE_TEST_SUITE_P(Integral, SedimentLaterPasses,
                         ::testing::Values(LaterPassCase{"stillWater", 0.0},
                                           LaterPassCase{"upwardWaterSeepage", -5e-10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two columns whose steps take four and three passes: each ends with the solution of its own
// last pass, whichever pass the other column's ends with.
TEST(SedimentLaterPassColumns, EachColumnKeepsTheSolutionOfItsOwnLastPass) {
    LaterPassColumns columns(2, 0.0);
    SYSTEMCONCENTRATION& conc = columns.s.run.conc;
    const std::array<double, NumLay> old[2] = {{0.04, 0.25, 4.0}, {30.0, 50.0, 100.0}};
    columns.start(1, old[0]);
    columns.start(2, old[1]);
    conc.UPDATECONLIQSED();
    int passes[2] = {0, 0};
    for (int seg = 1; seg <= 2; ++seg) {
        const std::array<double, NumLay> expected = expectedStep(old[seg - 1], passes[seg - 1]);
        for (int l = 1; l <= NumLay; ++l)
            EXPECT_NEAR(conc.CONLIQSED(l, seg, 1), expected[l - 1], 1e-12 * expected[l - 1])
                << "column " << seg << ", layer " << l;
    }
    EXPECT_EQ(passes[0], 4);
    EXPECT_EQ(passes[1], 3);
    EXPECT_FALSE(columns.s.run.shell.WARNINGSISSUED);
}

}  // namespace
}  // namespace limnex::test
