// The time integrals of a water body of a single segment: the loops over the stores of the
// water layer must reach the one cell there is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "compounds/compound.h"
#include "shell/lmxtim.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

// The minimal ditch as one segment of 100 m (over its four sediment layers): still water
// without sorption, volatilisation or exchange with the sediment, decay at equal half-lives
// of 10 days without temperature dependence, 2 g.m-3 in the water and 1 mg.kg-1 in the
// sediment at the start.
std::string oneCell() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    for (const auto& [keyword, value] : {std::pair{"VelWatFlwBas", "0"},
                                         {"QBasWatCrsInp", "0"},
                                         {"KomSusSol_Sub", "0"},
                                         {"KomSed_Sub", "0"},
                                         {"PreVapRef_Sub", "0"},
                                         {"CofDifWatRef_Sub", "0"},
                                         {"MolEntTraWat_Sub", "0"},
                                         {"MolEntTraSed_Sub", "0"},
                                         {"DT50WatRef_Sub", "10"},
                                         {"DT50SedRef_Sub", "10"},
                                         {"ConSysWatIni", "2.0"}})
        input = testing::withValue(input, keyword, value);
    auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = input.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        input.replace(at, from.size(), to);
    };
    replace("100   4       1.0", "100   1       1.0");
    replace("table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n",
            "table interpolate CntSysSedIni (mg.kg-1)\n0.00  1.0\n");
    return input;
}

// Each water and sediment step of 600 s of every cell ends at the concentration c0 (1 - k dt)^i of
// its number i, k = ln 2 / 10 d, and adds it times the step (in days) to the integral: after the
// 144 steps of the day, c0 dt / 86400 times the sum of r^i for i = 1..144, r = 1 - k dt.
TEST(OneSegmentIntegrals, TheSingleSegmentIsIntegrated) {
    testing::InProcessRun model(oneCell());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    ASSERT_EQ(m.waterLayer->GETNUMSEG(), 1);
    ASSERT_EQ(m.timer->GETDELTIMWAT(), 600.0);
    ASSERT_EQ(m.timer->GETDELTIMSED(), 600.0);
    const double r = 1.0 - std::log(2.0) / (10.0 * 86400.0) * 600.0;
    double sum = 0.0;
    for (int i = 1; i <= 144; ++i) sum += std::pow(r, i);
    const double days = 600.0 / 86400.0;
    BALANCE& b = *m.balance;
    COMPOUNDS& c = *m.compounds;
    const double water = 2.0 * days * sum;
    EXPECT_NEAR(c.GETWATERLAYERCOMPOUNDPROPERTY(b.CONLIQWATLAYCUM, 1, 1), water, 1e-9 * water);
    EXPECT_NEAR(c.GETWATERLAYERCOMPOUNDPROPERTY(b.CONSYSWATLAYCUM, 1, 1), water, 1e-9 * water);
    for (int lay = 1; lay <= m.sediment->GETNUMLAY(); ++lay) {
        // 1 mg.kg-1 of dry sediment, all of it in the pore water; the whole content per
        // volume of sediment is the pore water times the porosity.
        const double theta = m.sediment->THETASAT(lay);
        const double pore = 1.0e-6 * m.sediment->RHO(lay) / theta * days * sum;
        EXPECT_NEAR(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(b.CONLIQSEDCUM, lay, 1, 1), pore,
                    1e-9 * pore)
            << lay;
        EXPECT_NEAR(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(b.CONSYSSEDCUM, lay, 1, 1), pore * theta,
                    1e-9 * pore * theta)
            << lay;
    }
}

}  // namespace
}  // namespace limnex
