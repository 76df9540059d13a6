// Hourly weather is read one record per step: a phase that steps a day at a time (OptInp Daily)
// would take one hour of each day and lose the others (their precipitation among them). A run
// whose substance phase, or whose Marela hydrology phase, steps daily refuses hourly weather
// before its first phase, naming both keywords; the temperature phase always steps hourly, and
// a hydrology phase of the other programs reads no weather, so runs of those phases alone go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

struct StepCase {
    const char* name;
    const char* input;  // run id
    std::vector<std::pair<const char*, const char*>> records;
    bool refused;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyStepsWithHourlyWeather : public ::testing::TestWithParam<StepCase> {};

TEST_P(DailyStepsWithHourlyWeather, AreRefusedWhereAPhaseReadsTheWeatherDaily) {
    const StepCase& c = GetParam();
    RunFolder folder;
    const std::string id = c.input;
    std::string input;
    if (id == "example") {
        input = RunFolder::example("example.lmx");
        folder.write("Westland.met", hourly(RunFolder::example("Westland.met")));
    } else {
        const auto pond = fs::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" / "marela";
        std::ifstream lmx(pond / "pond.lmx"), met(pond / "Pondside.met");
        std::ostringstream lmxText, metText;
        lmxText << lmx.rdbuf();
        metText << met.rdbuf();
        input = lmxText.str();
        folder.write("Pondside.met", hourly(metText.str()));
    }
    input = withRecord(input, "OptMetInp", "Hourly");
    for (const auto& [keyword, value] : c.records) input = withRecord(input, keyword, value);
    folder.write(id + ".lmx", input);

    const RunResult result = folder.run({id + ".lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    if (!c.refused) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read(id + ".ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines(id + ".ERR"),
              (std::vector<std::string>{
                  "OptMetInp Hourly cannot be used with OptInp Daily",
                  "A daily step reads one weather record a day: the other hours would be lost",
                  "Use OptInp Hourly, or daily weather (OptMetInp Daily)"}))
        << result.output;
    // Refused before the first phase.
    EXPECT_EQ(result.output.find("simulated"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyStepsWithHourlyWeather,
    ::testing::Values(
        StepCase{
            "SubstancePhase", "example", {{"OptInp", "Daily"}, {"TimEnd", "10-Jan-2000"}}, true},
        // A stored temperature file replayed: the substance phase alone reads the weather.
        StepCase{"SubstancePhaseAlone",
                 "example",
                 {{"OptInp", "Daily"}, {"TimEnd", "10-Jan-2000"}, {"OptTem", "OffLine"}},
                 true},
        StepCase{"MarelaHydrologyPhase", "pond", {{"OptInp", "Daily"}}, true},
        StepCase{"TemperaturePhaseAlone",
                 "example",
                 {{"OptInp", "Daily"}, {"TimEnd", "10-Jan-2000"}, {"OptTem", "Only"}},
                 false},
        StepCase{"HydrologyPhaseAlone",
                 "example",
                 {{"OptInp", "Daily"}, {"TimEnd", "10-Jan-2000"}, {"OptHyd", "Only"}},
                 false},
        StepCase{
            "HourlySteps", "example", {{"OptInp", "Hourly"}, {"TimEnd", "10-Jan-2000"}}, false},
        StepCase{"MarelaHourlySteps", "pond", {{"OptInp", "Hourly"}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
