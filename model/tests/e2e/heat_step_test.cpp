// A water temperature that leaves its range says why: water too shallow for the explicit
// hourly heat step (which then swings ever wider), naming the depth from which the step is
// stable, or the weather where the step held. The depths are worked out from the slope of the
// heat loss in model/tests/tools/expected_heat_balance.py (heat_loss): with the example's
// weather (wind 3.5 m.s-1 at 2 m, 4.84 m.s-1 at the reference level of 10 m, humidity 0.85,
// 101.3 kPa, 2 mm of rain a day) the step is stable from 3600 slope / (2 x 4.19e6) m: 0.0193 m
// at 4.7 C (the first day's weather, the largest until the run stops), 0.310 m at 95 C.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The example's weather with every air temperature (field 6) replaced.
std::string weatherWithAirTemperature(const std::string& celsius) {
    std::istringstream in(RunFolder::example("Westland.met"));
    std::string result;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Westland", 0) == 0) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string w; words >> w;) fields.push_back(w);
            fields[5] = celsius;
            line.clear();
            for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
        }
        result += line + "\n";
    }
    return result;
}

struct HeatCase {
    const char* name;
    const char* depth;  // DepWat (m)
    const char* air;    // every day's air temperature (C), or the example's
    std::string cause;  // the third line of the error; empty: the run completes
};

TEST(HeatStep, AWaterTemperatureOutOfRangeNamesItsCause) {
    const HeatCase cases[] = {
        {"Shallow", "0.01", nullptr,
         "The water (DepWat 0.01 m) is too shallow for the hourly heat step in this weather "
         "(air 4.70 C): it is stable from 0.0193 m"},
        // From the depth named on, the run completes (0.02 m did before).
        {"StableDepth", "0.0193", nullptr, ""},
        {"HotAir", "0.1", "95.0",
         "The water (DepWat 0.1 m) is too shallow for the hourly heat step in this weather "
         "(air 95.00 C): it is stable from 0.31 m"},
        // A stable step in air that the water follows below 173.15 K: its long-wave loss keeps
        // it below the air.
        {"ColdAir", "0.3", "-99.5",
         "The weather of file Westland.met leads the water there: the air temperature of this "
         "hour is -99.50 C"},
    };
    for (const HeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunFolder folder;
        folder.copySupportFiles();
        folder.write("Westland.met", c.air != nullptr ? weatherWithAirTemperature(c.air)
                                                      : RunFolder::example("Westland.met"));
        folder.write("drift_on_ditch.lmx",
                     withRecord(RunFolder::fixture("drift_on_ditch.lmx"), "DepWat",
                                std::string(c.depth) + " DepWat (m)"));
        const RunResult result = folder.run({"drift_on_ditch.lmx"});
        if (c.cause.empty()) {
            EXPECT_TRUE(folder.exists("limnex.ok")) << result.output;
            continue;
        }
        EXPECT_FALSE(folder.exists("limnex.ok"));
        const std::vector<std::string> err = folder.lines("drift_on_ditch.ERR");
        ASSERT_EQ(err.size(), 3u) << result.output;
        EXPECT_EQ(err[0].rfind("Water temperature TemWat must be 173.15 to 373.15 (K); it is ", 0),
                  0u)
            << err[0];
        EXPECT_EQ(err[1].rfind("in the water body at ", 0), 0u) << err[1];
        EXPECT_EQ(err[2], c.cause);
    }
}

// Under variable flow the depth is no input of its own: on a weir course (SORAM and VELMOR)
// the message names the crest that holds the water up (in air of 95 C, first hour): the
// greenhouse example, and the VELMOR ditch of the hydrology tests through its temperature phase.
TEST(HeatStep, ShallowWaterOfAWeirCourseNamesTheCrest) {
    for (const char* program : {"SORAM", "VELMOR"}) {
        SCOPED_TRACE(program);
        RunFolder folder;
        std::string id = "greenhouse";
        if (std::string(program) == "SORAM") {
            for (const char* name : {"greenhouse.lmx", "greenhouse.q2l", "Westland_C.s2l"})
                folder.write(name, RunFolder::example(name));
        } else {
            id = "run1";
            folder.copySupportFiles();
            std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" /
                             "weir_velmor.lmx");
            std::ostringstream text;
            text << in.rdbuf();
            std::string input = withRecord(text.str(), "OptHyd", "OnLine");
            folder.write("run1.lmx", withRecord(input, "OptTem", "Only"));
        }
        folder.write("Westland.met", weatherWithAirTemperature("95.0"));
        const RunResult result = folder.run({id + ".lmx"});
        EXPECT_FALSE(folder.exists("limnex.ok"));
        const std::vector<std::string> err = folder.lines(id + ".ERR");
        ASSERT_EQ(err.size(), 3u) << result.output;
        EXPECT_EQ(err[2].rfind("The water (mean depth ", 0), 0u) << err[2];
        EXPECT_NE(err[2].find(" m, held up by the weir of crest height HgtCreWatCrs) is too "
                              "shallow for the hourly heat step in this weather (air 95.00 C): it "
                              "is stable from 0.31 m"),
                  std::string::npos)
            << err[2];
    }
}

// The message names the largest stable depth of the hours so far, with its air temperature:
// the hour in which the temperature leaves its range may be a milder one than the hour the
// step began to swing in. Hourly weather of 60 C up to the first hour of the run and 55 C after
// it, water of 0.05 m starting at 50 C: the step swings from the start (stable from 0.111 m at
// 60 C) and still after (0.0945 m at 55 C; the depths of heat_loss in
// model/tests/tools/expected_heat_balance.py), and leaves the range a day later, in 55 C.
TEST(HeatStep, ShallowWaterNamesTheLargestStableDepthOfTheHoursSoFar) {
    RunFolder folder;
    folder.copySupportFiles();
    std::istringstream in(hourly(RunFolder::example("Westland.met")));
    std::string weather;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Westland", 0) == 0) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string w; words >> w;) fields.push_back(w);
            const bool first = fields[1] == "1999" || (fields[3] == "1" && fields[4] == "1");
            fields[6] = first ? "60.0" : "55.0";
            line.clear();
            for (const std::string& f : fields) line += (line.empty() ? "" : " ") + f;
        }
        weather += line + "\n";
    }
    folder.write("Westland.met", weather);
    std::string input =
        withRecord(RunFolder::fixture("drift_on_ditch.lmx"), "DepWat", "0.05 DepWat (m)");
    input = withRecord(input, "OptMetInp", "Hourly");
    folder.write("drift_on_ditch.lmx", withRecord(input, "TemWatIni", "50.0 TemWatIni (C)"));
    const RunResult result = folder.run({"drift_on_ditch.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const std::vector<std::string> err = folder.lines("drift_on_ditch.ERR");
    ASSERT_EQ(err.size(), 3u) << result.output << folder.read("drift_on_ditch.ERR");
    // Not in the first hours: the range is left in the milder weather.
    EXPECT_EQ(err[1].rfind("in the water body at 02-Jan-2000", 0), 0u) << err[1];
    EXPECT_EQ(err[2],
              "The water (DepWat 0.05 m) is too shallow for the hourly heat step in this weather "
              "(air 60.00 C): it is stable from 0.111 m");
}

}  // namespace
}  // namespace limnex::e2e
