// A pond that seeps strongly into a sediment holding the substance: at some inner sediment
// boundaries advection and dispersion are switched off where the seepage runs towards higher
// concentrations, and the passes of a sediment step decided that anew from each estimate, so
// that the estimates of the column cycled between switch settings and the run stopped as if
// the model were at fault. The run completes, and what the sediment holds at the end is what
// it held after the first step plus what its booked terms brought since.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

const char* const kSedimentTerms[] = {"AmaTraSed",       "AmaForSed", "AmaWatLayInSed",
                                      "AmaWatLayOutSed", "AmaDwnSed", "AmaErsSed"};

TEST(PondSwitchCycle, StrongSeepageCompletesAndTheSedimentHoldsItsTerms) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("pond_strong_seepage.met"));
    folder.write("pond.lmx", RunFolder::fixture("pond_strong_seepage.lmx"));
    const RunResult result = folder.run({"pond.lmx"});
    const std::string errors = folder.exists("pond.ERR") ? folder.read("pond.ERR") : "";
    EXPECT_EQ(errors.find("should not occur"), std::string::npos) << errors;
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << errors;
    const std::string warnings = folder.exists("pond.WRN") ? folder.read("pond.WRN") : "";
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;

    // Both compounds: the substance and the product the sediment forms of it.
    for (const char* compound : {"Sub", "Met"}) {
        auto values = outValues(folder, "pond.out", compound);
        const std::vector<double>& held = values["AmaSed"];
        ASSERT_GE(held.size(), 2u) << compound;
        double terms = 0.0, turnover = 0.0;
        for (const char* term : kSedimentTerms) {
            ASSERT_EQ(values[term].size(), held.size()) << compound << " " << term;
            for (std::size_t k = 1; k < held.size(); ++k) {
                terms += values[term][k];
                turnover += std::abs(values[term][k]);
            }
        }
        EXPECT_GT(turnover, 0.0) << compound;
        EXPECT_NEAR(held.back() - held.front(), terms, 1e-9 * turnover) << compound;
    }
}

}  // namespace
}  // namespace limnex::e2e
