// Whole runs with a spray drift over the whole ditch of 100 m in 300 and 700 segments, whose
// lengths sum to a little less than 100 m: the drift is taken on every segment, and an end
// truly beyond the ditch is still refused.
#include <gtest/gtest.h>

#include <string>

#include "../e2e/e2e_balance.h"
#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the input: " + from);
    return text.replace(at, from.size(), to);
}

// The end-to-end input over two days, a drift of 5 mg.m-2 at 06:00 on the first, short steps
// and enough dispersion for segments of 1/7 m.
std::string driftInput(int numSeg, const std::string& end) {
    std::string text = RunFolder::fixture("minimal.lmx");
    text = replaced(text, "100   4       1.0", "100   " + std::to_string(numSeg) + "  1.0");
    text = replaced(text, "01-Jan-2000      TimEnd", "02-Jan-2000      TimEnd");
    text = replaced(text, "table Loadings\nend_table",
                    "table Loadings\n01-Jan-2000-06h00 Drift 5.0 0.0 " + end + "\nend_table");
    text = replaced(text, "1500             CofDisPhsInp", "20 CofDisPhsInp");
    text = replaced(text, "600              TimStpWat", "10 TimStpWat");
    text = replaced(text, "600              MaxTimStpWat", "10 MaxTimStpWat");
    text = replaced(text, "e12.4            RealFormat", "e24.15 RealFormat");
    return text + "Yes print_AmaDrfWatLay\n";
}

struct DriftRun {
    DriftRun(int numSeg, const std::string& end) {
        folder.write("Westland.met", RunFolder::fixture("Westland.met"));
        folder.write("run.lmx", driftInput(numSeg, end));
        result = folder.run({"run.lmx"});
    }
    // The drift mass taken by the water layer over the run (g).
    double drift() const { return sum(outValues(folder, "run.out", "Sub").at("AmaDrfWatLay")); }
    RunFolder folder;
    RunResult result;
};

// 5 mg.m-2 on 100 m of a ditch 1 m wide at the bottom with side slopes 1 and water 0.3 m deep
// (surface 1 + 2 x 0.3 = 1.6 m wide): 0.005 x 1.6 x 100 = 0.8 g. Without the last segment it
// would be 0.8 x (n - 1) / n.
TEST(DriftStretch, WholeDitchOfManySegmentsTakesTheDriftOnEverySegment) {
    for (int numSeg : {300, 700}) {
        DriftRun run(numSeg, "100.0");
        ASSERT_TRUE(run.folder.exists("limnex.ok"))
            << numSeg << run.result.output << run.folder.read("run.ERR");
        EXPECT_NEAR(run.drift(), 0.8, 1e-12) << numSeg;
        EXPECT_EQ(run.folder.read("run.WRN").find("Mass balance error"), std::string::npos)
            << numSeg;
    }
}

TEST(DriftStretch, EndBeyondTheDitchOfManySegmentsIsRefused) {
    DriftRun run(300, "100.5");
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    const std::string error = run.folder.read("run.ERR");
    EXPECT_NE(error.find("End of stretch of loadings in table Events  100.5 m  > length of "
                         "waterbody"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace limnex::e2e
