// A pond whose seepage carries the substance down through sediment layers of unequal thickness:
// where a thin layer lies on a thick one, the scheme's correction for its own numerical
// dispersion outweighs the physical dispersion at their boundary, and the layer below falls
// under zero. No step length changes that; the stop names the boundary and the table to change.
#include <gtest/gtest.h>

#include <string>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

const char* const kWeather =
    "* Daily weather of the pond\n"
    "Lakeside 2014 12 31 14515 0.8 0.81 0.04 4.9 101.3 0.0 2.9\n"
    "Lakeside 2015 1 1 696 -0.8 0.91 0.90 6.1 101.3 0.0 1.1\n"
    "Lakeside 2015 1 2 14903 1.0 0.76 0.91 4.2 101.3 1.1 3.0\n"
    "Lakeside 2015 1 3 810 -1.8 0.46 0.19 2.0 101.3 0.0 0.8\n";

const char* const kUnequalProfile = "0.01787 1\n0.03482 37\n15.27 11\n";

std::string pondInput(const std::string& profile) {
    std::string input = RunFolder::fixture("pond_unequal_layers.lmx");
    input.replace(input.find(kUnequalProfile), std::string(kUnequalProfile).size(), profile);
    return input;
}

TEST(SeepageThroughUnequalLayers, StopNamesTheBoundaryAndTheProfile) {
    RunFolder folder;
    folder.write("Lakeside.met", kWeather);
    folder.write("pond.lmx", pondInput(kUnequalProfile));
    const RunResult result = folder.run({"pond.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok")) << result.output;
    // Layer 38 is the last of the 37 layers of 0.03482 / 37 = 0.000941081 m, layer 39 the
    // first of the 11 of 15.27 / 11 = 1.38818 m.
    EXPECT_NE(folder.read("pond.ERR")
                  .find(" Negative concentration of compound encountered in sediment layer  39\n"
                        " under water layer segment   1\n"
                        " Dispersion between sediment layers  38 and  39 is below zero: seepage "
                        "crosses layers of unequal thickness (0.000941081 m and 1.38818 m); make "
                        "the layers at the horizon boundaries of table SedimentProfile equally "
                        "thick\n"),
              std::string::npos)
        << folder.read("pond.ERR");
}

// What the stop advises: the same pond on layers alike (0.01787 / 19 = 0.00094 m above the 37
// of 0.000941 m) runs to its end.
TEST(SeepageThroughUnequalLayers, LayersAlikeRunToTheEnd) {
    RunFolder folder;
    folder.write("Lakeside.met", kWeather);
    folder.write("pond.lmx", pondInput("0.01787 19\n0.03482 37\n"));
    const RunResult result = folder.run({"pond.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");
}

}  // namespace
}  // namespace limnex::e2e
