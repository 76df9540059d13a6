// An exchange with the sediment that turns: the water loses some 86 g to the sediment in its
// first hours and takes almost all of it back, leaving a net exchange of about 1e-8 g. Each side
// books its loss and its gain apart, so its net is what is left of two terms of 86 g and
// carries their round-off, here up to 2e-12 g: far more than 1e-6 of that net (1e-14 g), and
// some 2e-14 of what crossed. The run ends without a warning that the fluxes between water and
// sediment are not consistent.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

TEST(ExchangeTurns, NetLeftOfLargeTermsIsNoInconsistency) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("exchange_turns.met"));
    folder.write("turns.lmx", RunFolder::fixture("exchange_turns.lmx"));
    const RunResult result = folder.run({"turns.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("turns.ERR");
    expectNoBalanceWarning(folder, "turns.WRN");

    // The run still has the shape it was made for: the exchange turned, and its net is below a
    // billionth of what crossed either way, as both sides booked it.
    auto values = outValues(folder, "turns.out", "Sub");
    const double intoSediment = -sum(values["AmaSedInWatLay"]);
    const double outOfSediment = sum(values["AmaSedOutWatLay"]);
    const double fromWater = sum(values["AmaWatLayOutSed"]);
    const double toWater = -sum(values["AmaWatLayInSed"]);
    EXPECT_GT(intoSediment, 10.0);
    EXPECT_GT(fromWater, 10.0);
    EXPECT_LT(std::fabs(intoSediment - outOfSediment), 1e-9 * intoSediment);
    EXPECT_LT(std::fabs(fromWater - toWater), 1e-9 * fromWater);
}

}  // namespace
}  // namespace limnex::e2e
