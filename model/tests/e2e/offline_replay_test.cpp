// A run that replays the hydrology and temperature files of an earlier run (OptHyd and OptTem
// OffLine) gives the substance results of that earlier run, digit for digit.
#include <gtest/gtest.h>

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

class GreenhouseReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(GreenhouseReplay, GivesTheSubstanceResultsOfTheOnLineRun) {
    RunFolder folder;
    for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
        folder.write(name, RunFolder::example(name));
    const std::string input = RunFolder::example("greenhouse.lmx");
    folder.write("greenhouse.lmx", input);
    const RunResult onLine = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << onLine.output;
    const char* results[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                             "greenhouse.WRN"};
    std::vector<std::string> expected;
    for (const char* name : results) expected.push_back(withoutRunClock(folder.read(name)));
    const std::string hyd = folder.read("greenhouse.hyd"), tem = folder.read("greenhouse.tem");

    std::filesystem::remove(folder.path() / "limnex.ok");
    folder.write("greenhouse.lmx", withRecord(withRecord(input, "OptHyd", GetParam().optHyd),
                                              "OptTem", GetParam().optTem));
    const RunResult replay = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << replay.output << folder.read("greenhouse.ERR");
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(withoutRunClock(folder.read(results[k])), expected[k]) << results[k];
    // The stored files stay as the first run wrote them.
    EXPECT_EQ(folder.read("greenhouse.hyd"), hyd);
    if (std::string(GetParam().optTem) == "OffLine") EXPECT_EQ(folder.read("greenhouse.tem"), tem);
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
