// The sediment target layer: averages of the top ThiLayTgt metres of the sediment, read from
// the balance module after a run whose sediment layers differ in porosity and density.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "balance/balance_neighbours.h"
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "waterbody/sediment.h"

namespace limnex {
namespace {

// The end-to-end input with a target layer of the top 1 cm (two numerical layers of 0.5 cm)
// over a profile whose density and organic matter change with depth.
std::string input(const std::string& thiLayTgt) {
    std::string text = e2e::RunFolder::fixture("minimal.lmx");
    auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error("no " + from);
        text.replace(at, from.size(), to);
    };
    replace("0.00  800       0.09\n", "0.00  600       0.20\n0.05  1400      0.02\n");
    replace("0.01             ThiLayTgt", thiLayTgt + "             ThiLayTgt");
    return text;
}

struct Layered {
    explicit Layered(const std::string& thiLayTgt) : model(input(thiLayTgt)) {
        const std::string stop = model.start();
        if (!stop.empty()) throw std::runtime_error(stop);
        Modules& m = model.run.modules();
        // Pore water: 2 g.m-3 in layer 1, 0.5 in layer 2, 0.1 below; segment 3 holds 3 times
        // as much.
        for (int seg = 1; seg <= 4; ++seg) {
            for (int lay = 1; lay <= m.sediment->GETNUMLAY(); ++lay) {
                const double c = (lay == 1 ? 2.0 : lay == 2 ? 0.5 : 0.1) * (seg == 3 ? 3.0 : 1.0);
                m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.systemConcentration->ConLiqSed,
                                                               lay, seg, 1, c);
            }
        }
        m.partitioning->UPDATEPARTITIONINGSEDIMENT();
        balnb::refreshSedimentTarget(m, true, true, true);
    }
    testing::InProcessRun model;
};

TEST(SedimentTarget, AveragesWeighTheLayersByThicknessPorosityAndDensity) {
    Layered run("0.01");
    Modules& m = run.model.run.modules();
    auto& sed = *m.sediment;
    auto& part = *m.partitioning;
    auto& conc = *m.systemConcentration;
    ASSERT_NE(sed.RHO(1), sed.RHO(2));
    ASSERT_NE(sed.THETASAT(1), sed.THETASAT(2));
    for (int seg : {1, 3}) {
        // Content: thickness / ThiLayTgt x total concentration / density.
        double content = 0, liquid = 0, liquidWeight = 0, sorbed = 0, sorbedWeight = 0;
        for (int lay = 1; lay <= 2; ++lay) {
            const double d = sed.THILAY(lay);
            content += d / 0.01 * part.CONSYSSED(lay, seg, 1) / sed.RHO(lay);
            liquid += d * sed.THETASAT(lay) * conc.CONLIQSED(lay, seg, 1);
            liquidWeight += d * sed.THETASAT(lay);
            sorbed += d * sed.RHO(lay) * part.CNTSORSED(lay, seg, 1);
            sorbedWeight += d * sed.RHO(lay);
        }
        EXPECT_NEAR(m.balance->CNTSEDTGT(seg, 1), content, 1e-12 * content);
        EXPECT_NEAR(m.balance->CONLIQSEDTGT(seg, 1), liquid / liquidWeight, 1e-12);
        EXPECT_NEAR(m.balance->CNTSORSEDTGT(seg, 1), sorbed / sorbedWeight, 1e-12 * sorbed);
    }
    // The two layers hold 2 and 0.5 g.m-3 in equal thicknesses: weighing by porosity moves
    // the average off their plain mean 1.25, towards the more porous layer's value.
    const double mean = m.balance->CONLIQSEDTGT(1, 1);
    const double porous = sed.THETASAT(1) > sed.THETASAT(2) ? 2.0 : 0.5;
    EXPECT_GT((mean - 1.25) * (porous - 1.25), 1e-4);
}

TEST(SedimentTarget, SingleLayerIsThatLayersState) {
    Layered run("0.005");
    Modules& m = run.model.run.modules();
    EXPECT_NEAR(m.balance->CONLIQSEDTGT(3, 1), 6.0, 1e-12);
    EXPECT_NEAR(m.balance->CNTSORSEDTGT(2, 1), m.partitioning->CNTSORSED(1, 2, 1), 1e-15);
    EXPECT_NEAR(m.balance->CNTSEDTGT(2, 1), m.partitioning->CONSYSSED(1, 2, 1) / m.sediment->RHO(1),
                1e-12 * m.balance->CNTSEDTGT(2, 1));
}

}  // namespace
}  // namespace limnex
