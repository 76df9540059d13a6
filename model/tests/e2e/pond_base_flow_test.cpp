// A Marela pond (pond_seepage.lmx) whose base flow leaves over the outlet in the first hour
// only: the discharge there falls from 33.31 m3.d-1 to 0 over the hour's 60 water steps, and
// the sum of the 60 increments misses the 0 by a rounding below it. The last step still
// carries its water out of the single segment, and the balance books the substance it takes
// along: the water layer's balance closes at every hour, and in the first hour the outflow is
// the mean discharge of the steps, 33.31 / 86400 x 30.5 / 60 m3.s-1, times the hour and the
// total concentration.
#include <gtest/gtest.h>

#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

TEST(PondBaseFlow, OutflowOfTheFirstHourIsBookedToItsLastStep) {
    RunFolder folder;
    std::string text = RunFolder::fixture("pond_seepage.lmx");
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const std::size_t at = text.find("\n" + from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at + 1, from.size(), to);
    };
    replace("0 QBasPndInp", "33.31 QBasPndInp");
    // Nothing volatilises: the outflow alone moves the concentration.
    replace("64750             PreVapRef_Sub", "0 PreVapRef_Sub");
    replace("Yes print_AmaWatLay\n", "Yes print_AmaWatLay\nYes print_AmaErrWatLay\n");
    text = withRecord(text, "RealFormat", "e24.15");
    text = withRecord(text, "OptDelOutFiles", "No");
    text = withRecord(text, "PrintCumulatives", "No");
    folder.write("Westland.met", RunFolder::fixture("pond_seepage.met"));
    folder.write("pond.lmx", text);
    const RunResult result = folder.run({"pond.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");

    auto values = outValues(folder, "pond.out", "Sub");
    const auto& mass = values["AmaWatLay"];
    const auto& error = values["AmaErrWatLay"];
    ASSERT_EQ(error.size(), 24u);
    ASSERT_EQ(mass.size(), error.size());
    for (std::size_t hour = 0; hour < error.size(); ++hour)
        EXPECT_NEAR(error[hour], 0.0, 1e-12 * mass[hour]) << "hour " << hour + 1;

    // The steps' discharges Q (1 - k / 60), k = 0 .. 59, for 60 s each: 1830 s x Q, at the
    // total concentration of 1 g.m-3 dissolved plus 15 g.m-3 of solids sorbing 100 L.kg-1 of
    // organic matter x 0.9644. The clean base flow (1.39 m3 into 1256 m3) dilutes it by less
    // than 0.1 % in the hour.
    const double q = 33.31 / 86400.0;
    const double total = 1.0 + 0.015 * 100.0 * 0.9644 * 1e-3;
    EXPECT_NEAR(values["AmaDwnWatLay"].front(), -1830.0 * q * total, 1e-3 * 1830.0 * q * total);
    for (std::size_t hour = 1; hour < values["AmaDwnWatLay"].size(); ++hour)
        EXPECT_EQ(values["AmaDwnWatLay"][hour], 0.0) << "hour " << hour + 1;
}

}  // namespace
}  // namespace limnex::e2e
