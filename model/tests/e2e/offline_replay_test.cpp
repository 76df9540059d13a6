// A run that replays the hydrology and temperature files of an earlier run (OptHyd and OptTem
// OffLine) gives the substance results of that earlier run, digit for digit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct ReplayCase {
    const char* optHyd;
    const char* optTem;
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << "OptHyd " << c.optHyd << ", OptTem " << c.optTem;
}

// Runs the input on line, then again with the options of the case in the same folder, and
// compares the substance results of the two runs; returns the replay's summary.
std::string replayGivesTheOnLineResults(const RunFolder& folder, const std::string& input,
                                        const ReplayCase& replayCase) {
    folder.write("greenhouse.lmx", input);
    const RunResult onLine = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << onLine.output << folder.read("greenhouse.ERR");
    const char* results[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                             "greenhouse.WRN"};
    std::vector<std::string> expected;
    for (const char* name : results) expected.push_back(withoutRunClock(folder.read(name)));
    const std::string hyd = folder.read("greenhouse.hyd"), tem = folder.read("greenhouse.tem");

    std::filesystem::remove(folder.path() / "limnex.ok");
    folder.write("greenhouse.lmx", withRecord(withRecord(input, "OptHyd", replayCase.optHyd),
                                              "OptTem", replayCase.optTem));
    const RunResult replay = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << replay.output << folder.read("greenhouse.ERR");
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(withoutRunClock(folder.read(results[k])), expected[k]) << results[k];
    // The stored files stay as the first run wrote them.
    EXPECT_EQ(folder.read("greenhouse.hyd"), hyd);
    if (std::string(replayCase.optTem) == "OffLine") EXPECT_EQ(folder.read("greenhouse.tem"), tem);
    return folder.read("greenhouse.sum");
}

class GreenhouseReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(GreenhouseReplay, GivesTheSubstanceResultsOfTheOnLineRun) {
    RunFolder folder;
    for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
    replayGivesTheOnLineResults(folder, RunFolder::example("greenhouse.lmx"), GetParam());
}

// Hourly run-off and erosion from a soil file, and a drift at the start: both are booked in
// the first step, before any record of the stored files is read. The eroded soil goes into
// the sediment's top layer (ThiLayErs 0.01 m), the drift onto the water surface of the start.
TEST_P(GreenhouseReplay, BooksTheFirstStepsErosionAndDriftOnTheStartingWaterBody) {
    RunFolder folder;
    for (const char* name : {"Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
    std::string soil =
        "* run-off and erosion\n*  Chemical: Sub\n#NumApp  1\n* No  Date  Mass\n"
        "#App 1 01-Jan-2000 0.8\n";
    for (int hour = 1; hour <= 72; ++hour) {
        char date[32];
        std::snprintf(date, sizeof date, "%02d-Jan-2000", 1 + hour / 24);
        soil += date;
        if (hour % 24 != 0)
            soil +=
                "-" + std::string(hour % 24 < 10 ? "0" : "") + std::to_string(hour % 24) + "h00";
        soil += " 4.6 0.0002 8.8 4.2 2.3\n";
    }
    folder.write("soil.r2l", soil);
    std::string input =
        withRecord(withRecord(RunFolder::example("greenhouse.lmx"), "TimEnd", "03-Jan-2000"),
                   "OptLoa", "PRZM");
    const std::string noLoads = "table Loadings\nend_table\n";
    input.replace(input.find(noLoads), noLoads.size(),
                  "table Loadings\n01-Jan-2000 Drift 5000 0 100\nend_table\n");
    input +=
        "table Soil\nsoil.r2l\nend_table\n0.05 WidFldRnf (m)\n0.05 WidFldErs (m)\n"
        "0 RatInfDir (-)\n";
    const std::string summary = replayGivesTheOnLineResults(folder, input, GetParam());
    // The weir holds 0.2 m at the end of the 100 m at a slope of 0.001: the four segments
    // stand 0.0125 to 0.0875 m deep, 0.05 m on average, and with side slopes 1 the surface is
    // 1 + 2 x 0.05 = 1.1 m wide. 5000 mg.m-2 on 110 m2 is 550 g.
    std::istringstream lines(summary);
    std::string line, annual;
    while (std::getline(lines, line))
        if (line.find("Annual mass balance terms") != std::string::npos) {
            for (int k = 0; k < 2; ++k) std::getline(lines, line);
            std::getline(lines, annual);
            break;
        }
    std::istringstream words(annual);
    std::string year, delAma, amaIni, amaDrf;
    words >> year >> delAma >> amaIni >> amaDrf;
    EXPECT_EQ(year, "2000") << annual;
    EXPECT_EQ(amaDrf, "550.0000") << annual;
}

INSTANTIATE_TEST_SUITE_P(OffLineOptions, GreenhouseReplay,
                         ::testing::Values(ReplayCase{"OffLine", "OffLine"},
                                           ReplayCase{"OnLine", "OffLine"},
                                           ReplayCase{"OffLine", "OnLine"}),
                         [](const auto& info) {
                             return ParamName("Hyd", info.param.optHyd, "Tem", info.param.optTem);
                         });

}  // namespace
}  // namespace limnex::e2e
