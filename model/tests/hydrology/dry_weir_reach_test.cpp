// The weir reach's water surface is level with the water at the weir, while its bottom rises
// upstream by SloBotWatCrs per metre. A segment whose bottom lies at or above that surface
// holds no water: the run stops at the hydrology and names the segment, its depth and the
// input that puts it under water.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

std::string readFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The water-body table's row of length, segments and bottom width.
std::string withWaterBody(std::string input, const std::string& row) {
    const std::string table = "100   4       1.0";
    input.replace(input.find(table), table.size(), row);
    return input;
}

struct DryCase {
    const char* name;
    bool greenhouse;        // the SORAM greenhouse example, else the VELMOR weir fixture
    const char* waterBody;  // length, segments and bottom width
    double dischargeFactor;
    const char* crest;               // HgtCreWatCrs (m)
    std::vector<std::string> error;  // the three lines of the report; none: the run ends well
};

void PrintTo(const DryCase& c, std::ostream* os) {
    *os << c.name;
}

class DryWeirReach : public ::testing::TestWithParam<DryCase> {};

TEST_P(DryWeirReach, StopsAtTheHydrologyNamingTheSegment) {
    const DryCase& c = GetParam();
    RunFolder folder;
    std::string input;
    std::string name;
    if (c.greenhouse) {
        name = "greenhouse";
        for (const char* file : {"greenhouse.q2l", "Westland.met"})
            folder.write(file, RunFolder::example(file));
        folder.write("Westland_C.s2l", scaledExampleDischarge(c.dischargeFactor));
        input = RunFolder::example("greenhouse.lmx");
    } else {
        name = "run1";
        folder.copySupportFiles();
        input = readFixture("weir_velmor.lmx");
    }
    input = withWaterBody(input, c.waterBody);
    input = withRecord(input, "HgtCreWatCrs", std::string(c.crest) + " HgtCreWatCrs (m) !");
    input = withRecord(input, "OptHyd", "Only OptHyd");
    folder.write(name + ".lmx", input);
    const RunResult result = folder.run({name + ".lmx"});
    if (c.error.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read(name + ".ERR");
        EXPECT_FALSE(folder.exists(name + ".ERR"));
        // Two header lines, the start and one record per hour.
        EXPECT_EQ(folder.lines(name + ".hyd").size(), 2u + 1u + (c.greenhouse ? 31u * 24u : 48u));
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines(name + ".ERR"), c.error) << result.output;
    // Stopped before the start's record: nothing of the dry state is kept for later phases.
    EXPECT_FALSE(folder.exists(name + ".hyd"));
}

// By hand. The bottom of segment i lies SloBotWatCrs x (DstWeiWatCrs + Len - X(i)) above the
// bottom at the weir, X(i) the distance of its centre from the upstream end; the water
// stands at the crest at the start (SORAM reads no inflow before its first step).
// Greenhouse, 400 m in 1 segment: 0.001 x (100 + 400 - 200) = 0.3 m; depth 0.2 - 0.3 = -0.1 m,
// whatever the discharge. VELMOR, 400 m in 4 segments: 0.001 x (100 + 400 - 50) = 0.45 m; its
// start takes one step of 60 s with the base flow of 0.1 m3.s-1 on the surface of the reach at
// the crest (1 + 2 x 1 x 0.2 = 1.4 m wide, 500 m long; the slope is not read before it):
// 0.2 + 60 x 0.1 / (500 x 1.4) = 0.208571 m, depth 0.208571 - 0.45 = -0.241429 m.
const std::string hundredfoldLine2 =
    " Its bottom lies  0.3000 m above the bottom at the weir, where the water stands  0.2000 m "
    "deep (crest  0.2000 m) with an inflow of  0.0000 m3.s-1";
const std::string hundredfoldLine3 =
    " Set HgtCreWatCrs above  0.3000 m (the water at the weir never stands below the crest), or "
    "lower SloBotWatCrs, DstWeiWatCrs or Len";

INSTANTIATE_TEST_SUITE_P(
    Runs, DryWeirReach,
    ::testing::Values(
        DryCase{"GreenhouseOneSegmentHundredfoldDischarge",
                true,
                "400   1       1.0",
                100.0,
                "0.2",
                {" Segment   1 lies dry at 01-Jan-2000: its water depth is -0.1000 m",
                 hundredfoldLine2, hundredfoldLine3}},
        // With its own discharge the depth at the weir stays near 0.236 m all month: the
        // temperature stopped on a mean depth below zero, after the hydrology had run.
        DryCase{"GreenhouseOneSegmentOwnDischarge",
                true,
                "400   1       1.0",
                1.0,
                "0.2",
                {" Segment   1 lies dry at 01-Jan-2000: its water depth is -0.1000 m",
                 hundredfoldLine2, hundredfoldLine3}},
        // The crest exactly at the bottom of the segment: no water in it.
        DryCase{"CrestAtTheBottom",
                true,
                "400   1       1.0",
                100.0,
                "0.3",
                {" Segment   1 lies dry at 01-Jan-2000: its water depth is  0.0000 m",
                 " Its bottom lies  0.3000 m above the bottom at the weir, where the water "
                 "stands  0.3000 m deep (crest  0.3000 m) with an inflow of  0.0000 m3.s-1",
                 hundredfoldLine3}},
        // Half a nanometre of water is none either (the shell's tolerance of 1e-9).
        DryCase{"CrestWithinToleranceOfTheBottom",
                true,
                "400   1       1.0",
                100.0,
                "0.3000000005",
                {" Segment   1 lies dry at 01-Jan-2000: its water depth is  0.0000 m",
                 " Its bottom lies  0.3000 m above the bottom at the weir, where the water "
                 "stands  0.3000 m deep (crest  0.3000 m) with an inflow of  0.0000 m3.s-1",
                 hundredfoldLine3}},
        // A millimetre above it the hydrology runs through: the water at the weir never falls
        // below the crest.
        DryCase{"CrestAMillimetreAboveTheBottom", true, "400   1       1.0", 1.0, "0.301", {}},
        // The upstream segment is named, and the inflow that the start already takes.
        DryCase{"VelmorFourSegments",
                false,
                "400   4       1.0",
                1.0,
                "0.2",
                {" Segment   1 lies dry at 01-Jan-2000: its water depth is -0.2414 m",
                 " Its bottom lies  0.4500 m above the bottom at the weir, where the water "
                 "stands  0.2086 m deep (crest  0.2000 m) with an inflow of  0.1000 m3.s-1",
                 " Set HgtCreWatCrs above  0.4500 m (the water at the weir never stands below "
                 "the crest), or lower SloBotWatCrs, DstWeiWatCrs or Len"}},
        // The fixture as it stands: its upstream segment is 0.2214 - 0.1875 = 0.0339 m deep.
        DryCase{"VelmorAsItStands", false, "100   4       1.0", 1.0, "0.2", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
