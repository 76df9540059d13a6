// Whole runs with two spray drifts of table Loadings: under CallingProgram VELMOR, whose
// atmospheric deposition follows an application for a day, two applications less than 24 h
// apart stop the run naming both rows and their dates; 24 h apart they run, and so do two
// drifts at the same hour under another calling program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

struct IntervalCase {
    const char* name;
    const char* callingProgram;
    const char* first;  // the dates of rows 1 and 2 of table Loadings
    const char* second;
    std::vector<std::string> error;  // the .ERR lines; none: the run completes
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kAdvice =
    "CallingProgram VELMOR takes one application in 24 h: date the rows of table Loadings at "
    "least 24 h apart";

class ApplicationInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(ApplicationInterval, NamesBothRowsOfTableLoadings) {
    const IntervalCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("Westland.met"));
    std::string input =
        withRecord(RunFolder::fixture("minimal.lmx"), "CallingProgram", c.callingProgram);
    input = withRecord(input, "TimEnd", "02-Jan-2000");
    const std::string empty = "table Loadings\nend_table";
    input.replace(input.find(empty), empty.size(),
                  "table Loadings\n" + std::string(c.first) + " Drift 1.0 0 50\n" + c.second +
                      " Drift 2.0 20 60\nend_table");
    // The share of an application that VELMOR's deposition brings down in its first day.
    folder.write("run.lmx", input + "0.01 FraAtmDepCum24h (-)\n");
    const RunResult result = folder.run({"run.lmx"});
    if (c.error.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run.ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines("run.ERR"), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Drifts, ApplicationInterval,
    ::testing::Values(
        IntervalCase{"SameHour",
                     "VELMOR",
                     "01-Jan-2000-05h00",
                     "01-Jan-2000-05h00",
                     {"Time interval between applications < 24 h",
                      "Event number (row) =  2: row 2 of table Loadings, dated 01-Jan-2000-05h00, "
                      "comes 0 h after row 1, dated 01-Jan-2000-05h00",
                      kAdvice}},
        IntervalCase{"TwentyThreeHours",
                     "VELMOR",
                     "01-Jan-2000",
                     "01-Jan-2000-23h00",
                     {"Time interval between applications < 24 h",
                      "Event number (row) =  2: row 2 of table Loadings, dated 01-Jan-2000-23h00, "
                      "comes 23 h after row 1, dated 01-Jan-2000-00h00",
                      kAdvice}},
        // The rows in another order than their dates: row 1 falls second.
        IntervalCase{"LaterRowFirst",
                     "VELMOR",
                     "01-Jan-2000-20h00",
                     "01-Jan-2000-03h00",
                     {"Time interval between applications < 24 h",
                      "Event number (row) =  1: row 1 of table Loadings, dated 01-Jan-2000-20h00, "
                      "comes 17 h after row 2, dated 01-Jan-2000-03h00",
                      kAdvice}},
        IntervalCase{"TwentyFourHours", "VELMOR", "01-Jan-2000", "02-Jan-2000", {}},
        IntervalCase{
            "SameHourOtherProgram", "SORAM", "01-Jan-2000-05h00", "01-Jan-2000-05h00", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
