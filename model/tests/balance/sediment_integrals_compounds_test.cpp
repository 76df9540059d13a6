// The sediment time integrals of a run with two compounds: every compound's cells, of the
// sediment and of the target layer, get their own value times the step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "compounds/compound.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/lmxtim.h"
#include "target_integrals.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

using e2e::withRecord;

// The minimal ditch (4 segments, 4 sediment layers) with a second compound Met of the same
// properties, 1 g.m-3 of each in the water at the start.
std::string withTwoCompounds() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    input = withRecord(input, "ConSysWatIni", "1.0 ConSysWatIni (g.m-3) !");
    return e2e::withSecondCompound(input);
}

TEST(SedimentIntegralsOfTwoCompounds, EveryCellOfEachCompoundGetsItsValueTimesTheStep) {
    testing::InProcessRun model(withTwoCompounds());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    auto& c = *m.compounds;
    BALANCE& b = *m.balance;
    ASSERT_EQ(c.GETNUMCMP(), 2);
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    ASSERT_EQ(numSeg, 4);
    ASSERT_EQ(numLay, 4);
    const double dts = m.timer->GETDELTIMSED();
    // Content, pore-water concentration and sorbed content of every cell of the sediment,
    // each a number of its own.
    auto value = [](int store, int lay, int seg, int cmp) {
        return 10000.0 * store + 1000.0 * cmp + 100.0 * lay + seg;
    };
    using Store = SEDIMENTWATLAYCOMPOUNDPROPERTY;
    auto& part = *m.partitioning;
    const std::pair<Store*, Store*> stores[] = {
        {&b.CONSYSSEDCUM, &part.CONSYSSEDSTORE()},
        {&b.CONLIQSEDCUM, &m.systemConcentration->ConLiqSed},
        {&b.CNTSORSEDCUM, &part.CNTSORSEDSTORE()}};
    std::vector<double> before;
    for (int s = 0; s < 3; ++s)
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= numSeg; ++seg)
                for (int lay = 1; lay <= numLay; ++lay) {
                    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(*stores[s].second, lay, seg, cmp,
                                                        value(s + 1, lay, seg, cmp));
                    before.push_back(
                        c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(*stores[s].first, lay, seg, cmp));
                }
    // The target layer as the sediment leaves it at the end of the run.
    const auto tables = testing::refreshedTargetIntegrals(b);
    std::vector<double> targetBefore, targetExpected;
    for (const auto& t : tables)
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= numSeg; ++seg) {
                const double v = (b.*t.value)(seg, cmp);
                ASSERT_GT(v, 0.0) << "compound " << cmp << " segment " << seg;
                targetBefore.push_back(c.GETWATERLAYERCOMPOUNDPROPERTY(t.integral, seg, cmp));
                targetExpected.push_back(targetBefore.back() + dts * v / 86400.0);
            }

    b.UPDATESEDCONCUM();

    std::size_t k = 0;
    for (int s = 0; s < 3; ++s)
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= numSeg; ++seg)
                for (int lay = 1; lay <= numLay; ++lay, ++k)
                    EXPECT_DOUBLE_EQ(
                        c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(*stores[s].first, lay, seg, cmp),
                        before[k] + dts * value(s + 1, lay, seg, cmp) / 86400.0)
                        << "store " << s << " compound " << cmp << " layer " << lay << " segment "
                        << seg;
    k = 0;
    for (const auto& t : tables)
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= numSeg; ++seg, ++k) {
                EXPECT_DOUBLE_EQ(c.GETWATERLAYERCOMPOUNDPROPERTY(t.integral, seg, cmp),
                                 targetExpected[k])
                    << "compound " << cmp << " segment " << seg;
                EXPECT_NE(targetExpected[k], targetBefore[k]) << k;
            }
}

}  // namespace
}  // namespace limnex
