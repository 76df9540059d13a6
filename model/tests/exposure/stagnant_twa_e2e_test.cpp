// A spray drift on still water that keeps all of it: the ditch of 100 m (1 m wide at the
// bottom, sides 1:1, 0.3 m deep) without flow, transformation, volatilisation or sorption
// gets 5 mg.m-2 on its surface of 1.6 m x 100 m and holds it in 0.39 m2 x 100 m of water:
// 5 x 1.6 / 0.39 = 20.513 ug/L from the drift on. Every TWA of a period that lies after the
// drift is that concentration, under hourly and under daily input, for periods of whole
// steps and of parts of a step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../support/exposure_inputs.h"

namespace limnex::e2e {
namespace {

constexpr double kHeld = 5.0 * 1.6 / 0.39;  // ug/L
constexpr double kDrift = 1.0;              // 02-Jan-2000, days after the start

// The input with the value of a record replaced; its unit stays.
std::string withValue(const std::string& input, const std::string& keyword,
                      const std::string& value) {
    std::istringstream in(input);
    std::string line, result;
    bool replaced = false;
    while (std::getline(in, line)) {
        const auto w = words(line);
        if (!replaced && line[0] != '*' && w.size() >= 2 && w[1] == keyword) {
            line = value + " " + line.substr(line.find(keyword));
            replaced = true;
        }
        result += line + "\n";
    }
    EXPECT_TRUE(replaced) << keyword;
    return result;
}

std::string stillDitch(const std::string& program, const std::string& optInp,
                       const std::string& targets) {
    std::string input = RunFolder::fixture("drift_on_ditch.lmx");
    const std::pair<const char*, const char*> records[] = {
        {"CallingProgram", program.c_str()},
        {"OptInp", optInp.c_str()},
        {"ExposureReport", "Yes"},
        {"TimEnd", "10-Jan-2000"},
        {"VelWatFlwBas", "0"},
        {"PreVapRef_Sub", "0"},
        {"DT50WatRef_Sub", "1e6"},
        {"DT50SedRef_Sub", "1e6"},
        {"KomSusSol_Sub", "0"},
        {"KomSed_Sub", "0"},
    };
    for (const auto& [keyword, value] : records) input = withValue(input, keyword, value);
    const std::string rows = "table Targets\nFish     1      01-Jan    31-Dec\n";
    input.replace(input.find(rows), rows.size(), "table Targets\n" + targets);
    return input;
}

struct StillCase {
    const char* name;
    const char* optInp;
    const char* targets;
    std::vector<double> periods;  // d, in the order of the targets
};

void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.name;
}

class StillWaterTwa : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillWaterTwa, EveryTwaAfterTheDriftIsTheConcentrationHeld) {
    const StillCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("still.lmx", stillDitch("SORAM", c.optInp, c.targets));
    const RunResult result = folder.run({"still.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("still.ERR");

    int plateau = 0;
    for (const auto& line : folder.lines("still_1.xpo")) {
        const auto w = words(line);
        if (w.empty() || line[0] == '*') continue;
        ASSERT_EQ(w.size(), 3 + c.periods.size()) << line;
        const double time = std::stod(w[0]);
        if (time > kDrift + 1.0) EXPECT_NEAR(std::stod(w[2]), kHeld, 0.01) << line;
        for (std::size_t t = 0; t < c.periods.size(); ++t) {
            // The whole period after the step of the drift.
            if (time < kDrift + 1.0 + c.periods[t]) continue;
            EXPECT_NEAR(std::stod(w[3 + t]), kHeld, 0.01) << "target " << t + 1 << ": " << line;
            ++plateau;
        }
    }
    EXPECT_GT(plateau, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StillWaterTwa,
    ::testing::Values(
        StillCase{"HourlyWholeAndPartHours",
                  "Hourly",
                  "Day 1 01-Jan 31-Dec\nAlmost 0.999 01-Jan 31-Dec\nLonger 1.02 01-Jan 31-Dec\n",
                  {1.0, 0.999, 1.02}},
        StillCase{"DailyWholeAndPartDays",
                  "Daily",
                  "Day 1 01-Jan 31-Dec\nHalf 1.5 01-Jan 31-Dec\nFour 4 01-Jan 31-Dec\n",
                  {1.0, 1.5, 4.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ZENTRO under daily input: the moving windows of 1 to 7 days fit into the nine days after
// the drift and average the concentration held; those of 14 days and more do not fit.
TEST(StillWaterTwa, ZentroWindowsUnderDailyInputSpanTheirDays) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("still.lmx", asZentroDitch(stillDitch("ZENTRO", "Daily", "")));
    const RunResult result = folder.run({"still.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("still.ERR");
    const struct {
        const char* label;
        bool filled;
    } rows[] = {{"TWAECsw_1_day", true},  {"TWAECsw_2_days", true},   {"TWAECsw_4_days", true},
                {"TWAECsw_7_days", true}, {"TWAECsw_14_days", false}, {"TWAECsw_100_days", false}};
    const auto sum = folder.lines("still.sum");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        bool found = false;
        for (const auto& line : sum) {
            const auto w = words(line);
            if (w.empty() || w[0] != row.label) continue;
            found = true;
            if (row.filled) {
                ASSERT_GE(w.size(), 2u) << line;
                EXPECT_NEAR(std::stod(w[1]), kHeld, 0.01) << line;
            } else {
                EXPECT_EQ(w.size(), 4u) << line;
                EXPECT_EQ(w[1], "-") << line;
            }
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
}  // namespace limnex::e2e
