// A product in the water layer when a drift event falls: the event takes no time, so the
// parent takes in its drift load and the product keeps its concentration. Its mass is then
// what the regular steps alone give, and its balance closes with what they booked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "../main/in_process_run.h"
#include "balance/balance.h"

namespace limnex {
namespace {

using e2e::withRecord;
using W = BALANCE::WatTerm;

// The minimal ditch as one segment of 100 m (0.39 m2 cross-section, 1.6 m wide at the
// surface) that only flows (100 m.d-1) and transforms: 1 g.m-3 of Sub at the start, which
// forms Met (0.3 mol.mol-1, the same molar mass) at a DT50 of 1 d; Met's DT50 is 10 d. No
// sorption, volatilisation or exchange with the sediment, no temperature dependence. Two
// days of 600 s steps, with a drift of 5 mg.m-2 on the whole ditch at their turn.
std::string ditchWithProduct() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    const std::string body = "100   4       1.0";
    input.replace(input.find(body), body.size(), "100   1       1.0");
    for (const auto& [value, record] :
         {std::pair<std::string, std::string>{"02-Jan-2000", "TimEnd"},
          {"1.0", "ConSysWatIni (g.m-3)"},
          {"0", "PreVapRef_Sub (Pa)"},
          {"0", "CofDifWatRef_Sub (m2.d-1)"},
          {"1", "DT50WatRef_Sub (d)"},
          {"0", "MolEntTraWat_Sub (kJ.mol-1)"},
          {"0", "KomSusSol_Sub (L.kg-1)"},
          {"1.0", "ExpFreSusSol_Sub (-)"},
          {"0", "KomSed_Sub (L.kg-1)"},
          {"1.0", "ExpFreSed_Sub (-)"}}) {
        const std::string keyword = record.substr(0, record.find(' '));
        input = withRecord(input, keyword, value + " " + record + " !");
    }
    // Outside Zentro the event reads no upstream option for a product: the record is left out.
    input = e2e::withoutRecord(e2e::withSecondCompound(input), "OptUpsInp");
    // The product decays ten times slower than its parent.
    input = withRecord(input, "DT50WatRef_Met", "10 DT50WatRef_Met (d) !");
    const std::string noLoadings = "table Loadings\nend_table\n";
    input.replace(input.find(noLoadings), noLoadings.size(),
                  "table Loadings\n02-Jan-2000 Drift 5.0 0.0 100.0\nend_table\n");
    const std::string noFormation = "table FraPrtDauWat (mol.mol-1)\nend_table\n";
    input.replace(input.find(noFormation), noFormation.size(),
                  "table FraPrtDauWat (mol.mol-1)\n0.3 Sub -> Met\nend_table\n");
    return input;
}

// The explicit scheme of one segment by hand, per step of 600 s: the segment loses the
// fraction x = u dt / L across its downstream end and k dt by transformation, and Met gains
// 0.3 k_Sub dt of Sub's concentration at the start of the step. At the event after the 144th
// step, Sub rises by the drift load over the cross-section, 0.005 g.m-2 x 1.6 m / 0.39 m2;
// Met stays as it is. Masses are concentration x 39 m3.
struct ByHand {
    double met = 0.0, formed = 0.0, transformed = 0.0, outflow = 0.0;
};

ByHand metByHand() {
    const double x = (100.0 / 86400.0) * 600.0 / 100.0;
    const double kSub = std::log(2.0) / 86400.0 * 600.0;
    const double kMet = std::log(2.0) / (10.0 * 86400.0) * 600.0;
    const double volume = 0.39 * 100.0;
    double sub = 1.0, met = 0.0;
    ByHand r;
    for (int step = 1; step <= 288; ++step) {
        const double formed = 0.3 * kSub * sub;
        r.formed += formed * volume;
        r.transformed -= kMet * met * volume;
        r.outflow -= x * met * volume;
        sub -= (x + kSub) * sub;
        met += formed - (x + kMet) * met;
        if (step == 144) sub += 0.005 * 1.6 / 0.39;
    }
    r.met = met * volume;
    return r;
}

TEST(BalanceEventStep, ProductKeepsItsMassInTheEventAndItsBalanceCloses) {
    testing::InProcessRun model(ditchWithProduct());
    model.folder.write("Westland.met", e2e::RunFolder::example("Westland.met"));  // two days
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    ASSERT_NEAR(b.WATLAYCUM(W::Drf, 1), 0.005 * 1.6 * 100.0, 1e-12);  // the drift fell
    const ByHand hand = metByHand();                                  // 1.13 g left of 4.71 formed
    EXPECT_NEAR(b.AMAWATLAY(2), hand.met, 1e-9 * hand.formed);
    EXPECT_NEAR(b.WATLAYCUM(W::For, 2), hand.formed, 1e-9 * hand.formed);
    EXPECT_NEAR(b.WATLAYCUM(W::Tra, 2), hand.transformed, 1e-9 * hand.formed);
    EXPECT_NEAR(b.WATLAYCUM(W::Dwn, 2), hand.outflow, 1e-9 * hand.formed);
    // Nothing else moved the product: what is present is what was booked.
    const double booked = b.WATLAYCUM(W::For, 2) + b.WATLAYCUM(W::Tra, 2) + b.WATLAYCUM(W::Dwn, 2);
    EXPECT_NEAR(b.AMAERRWATLAY(2), booked - b.AMAWATLAY(2), 1e-12 * hand.formed);
    EXPECT_LE(std::fabs(b.AMAERRWATLAY(2)), 1e-9 * hand.formed);
    const std::string warnings =
        model.folder.exists("run1.WRN") ? model.folder.read("run1.WRN") : "";
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
}

}  // namespace
}  // namespace limnex
