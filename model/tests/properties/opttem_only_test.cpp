// LIMNEX_M computing the water temperature only (OptTem Only), run as a process.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/e2e/e2e_run.h"

namespace limnex::test {
namespace {

std::string propertyFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "properties" / "fixtures" / name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(OptTemOnly, WritesTheTemperatureFileAndEndsNormally) {
    e2e::RunFolder folder;
    folder.write("run.lmx", propertyFixture("opttem.lmx"));
    folder.write("Bilt.met", propertyFixture("Bilt.met"));
    const e2e::RunResult result = folder.run({"run.lmx"});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    EXPECT_FALSE(folder.exists("run.ERR"));
    // Scratch files of the weather and the temperature are gone.
    EXPECT_FALSE(folder.exists("WatTem.tmp"));
    EXPECT_FALSE(folder.exists("MeteoDat.tmp"));

    const std::vector<std::string> tem = linesOf(folder.read("run.tem"));
    ASSERT_EQ(tem.size(), 4u + 24u);
    EXPECT_EQ(tem[4].substr(0, 27), "    0.042 01-Jan-2000-01h00");
    EXPECT_EQ(tem[27].substr(0, 27), "    1.000 02-Jan-2000      ");
    // The water warms in the afternoon sun and cools at night, within winter bounds.
    double lowest = 1e9, highest = 0.0;
    for (std::size_t k = 4; k < tem.size(); ++k) {
        const double t = std::stod(tem[k].substr(27, 13));
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
    EXPECT_GT(lowest, 270.0);
    EXPECT_LT(highest, 285.0);
    EXPECT_GT(highest - lowest, 0.5);

    // Only a temperature-only run prints the temperature in this phase: every hour.
    const std::string out = folder.read("run.out");
    EXPECT_NE(out.find("* Unit for TemWat is (K)"), std::string::npos);
    std::size_t temWatRows = 0;
    for (const std::string& line : linesOf(out))
        if (line.find(" TemWat ") != std::string::npos && line[0] != '*') ++temWatRows;
    EXPECT_EQ(temWatRows, 24u) << out;
}

TEST(OptTemOnly, AWeatherFileShortOfThePeriodStopsTheRun) {
    e2e::RunFolder folder;
    folder.write("run.lmx", propertyFixture("opttem.lmx"));
    std::string met = propertyFixture("Bilt.met");
    met = met.substr(0, met.find("Bilt 2000  1  1 24"));
    folder.write("Bilt.met", met);
    const e2e::RunResult result = folder.run({"run.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.read("run.ERR"), "Error end of simulation period not in file Bilt.met\n");
}

// A later run with OptTem OffLine takes the water temperature from the file the first run
// wrote: it ends normally and leaves the file as it was, and a file cut short stops it at
// the first hour that has no record.
TEST(OptTemOnly, OffLineRunReadsTheTemperatureFileBack) {
    e2e::RunFolder folder;
    const std::string onlyInput = propertyFixture("opttem.lmx");
    folder.write("run.lmx", onlyInput);
    folder.write("Bilt.met", propertyFixture("Bilt.met"));
    ASSERT_EQ(folder.run({"run.lmx"}).exitStatus, 0);
    ASSERT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    const std::string tem = folder.read("run.tem");

    folder.write("run.lmx", e2e::withRecord(onlyInput, "OptTem", "OffLine"));
    const e2e::RunResult offLine = folder.run({"run.lmx"});
    EXPECT_EQ(offLine.exitStatus, 0) << offLine.output;
    EXPECT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    EXPECT_EQ(folder.read("run.tem"), tem);

    const std::vector<std::string> lines = linesOf(tem);
    std::string shortTem;
    for (std::size_t k = 0; k < 20; ++k) shortTem += lines[k] + "\n";
    folder.write("run.tem", shortTem);
    const e2e::RunResult cut = folder.run({"run.lmx"});
    EXPECT_EQ(cut.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.read("run.ERR"),
              "Error end of simulation period not in file run.tem\n"
              "The run needs 24 hourly records, the file holds 16\n");
}

}  // namespace
}  // namespace limnex::test
