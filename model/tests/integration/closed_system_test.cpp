#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "../main/in_process_run.h"
#include "properties/sysconc.h"
#include "waterbody/sediment.h"

namespace limnex {
namespace {

// Still water, no sorption, no volatilisation, no diffusion into the sediment and equal
// half-lives without temperature dependence: every cell decays on its own by the factor
// (1 - k dt) per step, k = ln 2 / DT50.
TEST(ClosedSystem, FirstOrderDecayFollowsTheDiscreteSolution) {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    for (const auto& [keyword, value] : {std::pair<std::string, std::string>{"VelWatFlwBas", "0"},
                                         {"QBasWatCrsInp", "0"},
                                         {"ConSysWatIni", "2.0"},
                                         {"KomSusSol_Sub", "0"},
                                         {"KomSed_Sub", "0"},
                                         {"PreVapRef_Sub", "0"},
                                         {"CofDifWatRef_Sub", "0"},
                                         {"DT50WatRef_Sub", "10"},
                                         {"DT50SedRef_Sub", "10"},
                                         {"MolEntTraWat_Sub", "0"},
                                         {"MolEntTraSed_Sub", "0"}})
        input = testing::withValue(input, keyword, value);
    const std::string sedIni = "table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n";
    input.replace(input.find(sedIni), sedIni.size(),
                  "table interpolate CntSysSedIni (mg.kg-1)\n0.00  1.0\n");
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    const double k = std::log(2.0) / (10.0 * 86400.0);
    const double factor = std::pow(1.0 - k * 600.0, 144);  // one day of 600 s steps
    for (int seg = 1; seg <= 4; ++seg) {
        EXPECT_NEAR(m.systemConcentration->CONLIQWATLAY(seg, 1), 2.0 * factor, 1e-9 * 2.0);
        for (int lay = 1; lay <= m.sediment->GETNUMLAY(); ++lay) {
            // 1 mg.kg-1 of dry sediment, all of it in the pore water.
            const double initial = 1.0e-6 * m.sediment->RHO(lay) / m.sediment->THETASAT(lay);
            EXPECT_NEAR(m.systemConcentration->CONLIQSED(lay, seg, 1), initial * factor,
                        1e-9 * initial);
        }
    }
}

}  // namespace
}  // namespace limnex
