// What the exposure file and the TWA block of the summary report write when the values are
// not ordinary: a window whose TWAs are all zero, and concentrations so small that their
// exponent takes three digits.
#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../main/in_process_run.h"

namespace limnex::e2e {
namespace {

std::string ditch(const std::vector<std::pair<const char*, const char*>>& records,
                  const std::string& drift, const std::string& targets) {
    std::string input = RunFolder::fixture("drift_on_ditch.lmx");
    input = testing::withValue(input, "ExposureReport", "Yes");
    for (const auto& [keyword, value] : records) {
        EXPECT_NE(input.find(std::string(" ") + keyword), std::string::npos) << keyword;
        input = testing::withValue(input, keyword, value);
    }
    const std::string drift2 = "02-Jan-2000 Drift 5.0 0.0 100.0\n";
    input.replace(input.find(drift2), drift2.size(), drift);
    const std::string fish = "table Targets\nFish     1      01-Jan    31-Dec\n";
    input.replace(input.find(fish), fish.size(), "table Targets\n" + targets);
    return input;
}

// The drift on 3 January 0:00, the end of a run of 1 to 3 January: no TWA of 2 January is
// above zero. The row says so, where it gave the date of the day before the run.
TEST(ExposureFileValues, WindowWithoutATwaAboveZeroSaysSo) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("ditch.lmx", ditch({{"TimEnd", "03-Jan-2000"}}, "03-Jan-2000 Drift 5.0 0 100\n",
                                    "Fish 1 02-Jan 02-Jan\n"));
    const RunResult result = folder.run({"ditch.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("ditch.ERR");
    const auto sum = folder.lines("ditch.sum");
    const auto at = std::find(sum.begin(), sum.end(), "* Results for substance: Sub");
    ASSERT_NE(at, sum.end());
    ASSERT_NE(at + 1, sum.end());
    EXPECT_EQ(words(*(at + 1)), (std::vector<std::string>{"Fish", "1.00", "no", "TWA", "above",
                                                          "zero", "in", "its", "time", "window"}));
}

// Water that runs through the ditch in 0.05 d washes the drift of 2 January out: two days
// later the concentration is below 1e-99 ug/L. Every value of the file reads as a number,
// exponents of three digits included.
TEST(ExposureFileValues, EveryValueReadsAsANumber) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write(
        "ditch.lmx",
        ditch({{"TimEnd", "05-Jan-2000"}, {"VelWatFlwBas", "2000"}, {"CofDisPhsInp", "100"}},
              "02-Jan-2000 Drift 5.0 0 100\n", "Fish 1 01-Jan 31-Dec\n"));
    const RunResult result = folder.run({"ditch.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("ditch.ERR");
    int rows = 0, tiny = 0;
    for (const auto& line : folder.lines("ditch_1.xpo")) {
        const auto w = words(line);
        if (w.empty() || line[0] == '*') continue;
        ASSERT_EQ(w.size(), 4u) << line;
        ++rows;
        for (std::size_t k = 2; k < 4; ++k) {
            double value = -1.0;
            const auto [end, error] =
                std::from_chars(w[k].data(), w[k].data() + w[k].size(), value);
            ASSERT_TRUE(error == std::errc() && end == w[k].data() + w[k].size())
                << "not a number: " << w[k] << " in " << line;
            EXPECT_GE(value, 0.0) << line;
            if (value > 0.0 && value < 1e-99) ++tiny;
        }
    }
    EXPECT_EQ(rows, 5 * 24);  // 1 to 5 January
    EXPECT_GT(tiny, 10);
}

}  // namespace
}  // namespace limnex::e2e
