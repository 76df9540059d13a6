#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../main/in_process_run.h"
#include "properties/sysconc.h"
#include "waterbody/sediment.h"

namespace limnex {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Still water without volatilisation and diffusion into the sediment, decay without
// temperature dependence, the given values on top and the given initial sediment content
// (mg.kg-1).
std::string closedSystem(const Values& values, const std::string& sedimentContent) {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    Values all = {{"VelWatFlwBas", "0"},    {"QBasWatCrsInp", "0"},    {"KomSusSol_Sub", "0"},
                  {"PreVapRef_Sub", "0"},   {"CofDifWatRef_Sub", "0"}, {"MolEntTraWat_Sub", "0"},
                  {"MolEntTraSed_Sub", "0"}};
    all.insert(all.end(), values.begin(), values.end());
    for (const auto& [keyword, value] : all) input = testing::withValue(input, keyword, value);
    const std::string sedIni = "table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n";
    input.replace(input.find(sedIni), sedIni.size(),
                  "table interpolate CntSysSedIni (mg.kg-1)\n0.00  " + sedimentContent + "\n");
    return input;
}

// Still water, no sorption, no volatilisation, no diffusion into the sediment and equal
// half-lives without temperature dependence: every cell decays on its own by the factor
// (1 - k dt) per step, k = ln 2 / DT50.
TEST(ClosedSystem, FirstOrderDecayFollowsTheDiscreteSolution) {
    const std::string input = closedSystem({{"ConSysWatIni", "2.0"},
                                            {"KomSed_Sub", "0"},
                                            {"DT50WatRef_Sub", "10"},
                                            {"DT50SedRef_Sub", "10"}},
                                           "1.0");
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

// The same closed system with strong Freundlich sorption in the sediment (exponent 0.6,
// nine tenths of the content sorbed and more): each layer keeps decaying on its own, so its
// content theta c + rho Kom CntOm (c / cref)^(N - 1) c follows the discrete solution from
// the content of the converted initial concentration, to far below the tolerance of the
// iteration (1e-7 of the concentration); an iteration that stops before its root loses
// that precision.
TEST(ClosedSystem, FreundlichSedimentContentFollowsTheDiscreteSolution) {
    const std::string input = closedSystem({{"ConSysWatIni", "0"},
                                            {"KomSed_Sub", "1000"},
                                            {"ExpFreSed_Sub", "0.6"},
                                            {"ConLiqRefSed_Sub", "0.5"},
                                            {"DT50WatRef_Sub", "10"},
                                            {"DT50SedRef_Sub", "2"}},
                                           "3.0");
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    const double n = 0.6, cref = 0.5;
    const double k = std::log(2.0) / (2.0 * 86400.0);
    const double factor = std::pow(1.0 - k * 600.0, 144);  // one day of 600 s steps
    for (int lay = 1; lay <= m.sediment->GETNUMLAY(); ++lay) {
        const double theta = m.sediment->THETASAT(lay);
        const double rho = m.sediment->RHO(lay);                   // g.m-3
        const double kd = m.sediment->CNTOM(lay) * 1000.0 * 1e-6;  // m3.g-1
        auto content = [&](double c) {
            return theta * c + rho * kd * std::pow(c / cref, n - 1.0) * c;
        };
        // The initial pore-water concentration by the conversion's own fixed point.
        const double total = 3.0e-6 * rho;
        double c = total;
        for (int pass = 0; pass < 1000; ++pass) {
            const double c0 = c;
            c = total / (theta + rho * kd * std::pow(cref, 1.0 - n) * std::pow(c0, n - 1.0));
            if (std::abs(c - c0) < 1e-4 * std::abs(c)) break;
        }
        ASSERT_GT(rho * kd * std::pow(c / cref, n - 1.0), 9.0 * theta);
        const double expected = content(c) * factor;
        for (int seg = 1; seg <= 4; ++seg) {
            const double last = m.systemConcentration->CONLIQSED(lay, seg, 1);
            EXPECT_NEAR(content(last), expected, 1e-12 * expected) << lay << " " << seg;
        }
    }
}

}  // namespace
}  // namespace limnex
