// Inputs the model could not honour are refused with their reason instead of a marker beside
// a wrong result: water leaving a single segment at its upstream end by the discharge file,
// and drainage or run-off files under a constant flow, which reads no loading file.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The example's discharge at the upstream end with the given value (m3.s-1, four decimals)
// from 02-Jan-2000 07h00 to 12h00: below 0 the water flows towards the upstream end for six
// hours.
std::string dischargeWithBackflow(const std::string& value) {
    std::istringstream in(RunFolder::example("Westland_C.s2l"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string time, date;
        words >> time >> date;
        if (date.rfind("02-Jan-2000-", 0) == 0) {
            const int hour = std::stoi(date.substr(12, 2));
            if (hour >= 7 && hour <= 12) line = "  " + time + "  " + date + "  " + value;
        }
        text += line + "\n";
    }
    return text;
}

// The example's greenhouse emitting its water as ever, and its substance only in the hour
// before the backflow: 0.01 g.m-2.h-1 to 02-Jan-2000 06h00.
std::string greenhousePulse() {
    std::istringstream in(RunFolder::example("greenhouse.q2l"));
    std::string text;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string time, date, water;
        if (line[0] != '*' && words >> time >> date >> water)
            line = "  " + time + "  " + date + "  " + water + "  " +
                   (date == "02-Jan-2000-06h00" ? "0.01" : "0");
        text += line + "\n";
    }
    return text;
}

// The greenhouse example as one reach of 556.9 m with a level bottom in numSeg segments, to
// 03-Jan-2000, with the pulse and the discharge above.
RunResult backflowRun(RunFolder& folder, int numSeg, const std::string& value = "-0.0030") {
    std::string text = RunFolder::example("greenhouse.lmx");
    text = withRecord(text, "TimEnd", "03-Jan-2000 TimEnd");
    text = withRecord(text, "EndDstTgtCon", "556.9 EndDstTgtCon (m)");
    text = withRecord(text, "SloBotWatCrs", "0 SloBotWatCrs (-)");
    const std::string row = "100   4       1.0        1.0           0.1           0.1";
    text.replace(text.find(row), row.size(),
                 "556.9 " + std::to_string(numSeg) + " 2.33 2.97 0.012 0.1");
    folder.write("greenhouse.lmx", text);
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("greenhouse.q2l", greenhousePulse());
    folder.write("Westland_C.s2l", dischargeWithBackflow(value));
    return folder.run({"greenhouse.lmx"});
}

TEST(UpstreamOutflowFromTheDischargeFile, OfASingleSegmentIsRefusedAtItsRecord) {
    RunFolder folder;
    const RunResult result = backflowRun(folder, 1);
    EXPECT_FALSE(folder.exists("limnex.ok")) << result.output;
    const std::string error = folder.read("greenhouse.ERR");
    for (const char* line :
         {"Discharge below 0 in file Westland_C.s2l (water flowing towards the upstream end) "
          "needs NumSeg 2 or more; the run has NumSeg 1",
          "Line 33 of file Westland_C.s2l: 1.2917  02-Jan-2000-07h00  -0.0030",
          "A single segment lets the water out at its downstream end only"})
        EXPECT_NE(error.find(line), std::string::npos) << error;
}

// A single segment without any inflow at its upstream end for six hours runs to its end, its
// balances closed.
TEST(UpstreamOutflowFromTheDischargeFile, NoneOfASingleSegmentRuns) {
    RunFolder folder;
    const RunResult result = backflowRun(folder, 1, "0.0000");
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    const std::string warnings = folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
}

// With two segments the outflow at the upstream end is booked: the run ends with its marker
// alone and its water layer holds what the booked terms brought.
TEST(UpstreamOutflowFromTheDischargeFile, OfTwoSegmentsIsBooked) {
    RunFolder folder;
    const RunResult result = backflowRun(folder, 2);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    const std::string warnings = folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;
}

struct SourceCase {
    const char* optLoa;
    const char* file;
    std::string content;
    const char* lines[3];
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.optLoa;
}

// Three days of hourly records of 1 mg.m-2.h-1 in 0.36 mm.h-1 of water, with one application.
std::string loadingFile(const std::string& header, const std::string& values) {
    std::string text = header;
    char date[32];
    for (int k = 1; k <= 72; ++k) {
        std::snprintf(date, sizeof date, "%02d-Jan-2000-%02dh00", 1 + k / 24, k % 24);
        text += std::string(date) + " " + values + "\n";
    }
    return text;
}

const SourceCase sources[] = {
    {"MACRO",
     "drain.m2l",
     loadingFile("* drainage\n*   Compound : Sub\n#NumApp  1\n* No Date Mass\n"
                 "#App 1 01-Jan-2000 1.0\n",
                 "0.36 1.0"),
     {"OptLoa MACRO needs OptFloWat Variable: its drainage files (table Soil) are read with a "
      "variable flow only",
      "Under OptFloWat Constant their drainage water and substance would be left out of the run",
      "Choose OptFloWat Variable, or OptLoa DriftOnly for spray drift alone"}},
    {"PRZM",
     "runoff.r2l",
     loadingFile("* run-off\n*  Chemical: Sub\n#NumApp  1\n* No Date Mass\n"
                 "#App 1 01-Jan-2000-09h00 1.0\n",
                 "0.36 1.0 0 0 0"),
     {"OptLoa PRZM needs OptFloWat Variable: its run-off files (table Soil) are read with a "
      "variable flow only",
      "Under OptFloWat Constant their run-off water, eroded soil and substance would be left "
      "out of the run",
      "Choose OptFloWat Variable, or OptLoa DriftOnly for spray drift alone"}},
};

class LoadingFilesUnderConstantFlow : public ::testing::TestWithParam<SourceCase> {};

// The ditch of the drift fixture (constant flow) with the loading option of the case and
// its file in table Soil.
TEST_P(LoadingFilesUnderConstantFlow, AreRefusedWithTheirReason) {
    const SourceCase& c = GetParam();
    RunFolder folder;
    std::string text = RunFolder::fixture("drift_on_ditch.lmx");
    text = withRecord(text, "OptLoa", std::string(c.optLoa) + " OptLoa");
    text += "0 RatInfDir (-)\ntable Soil\n" + std::string(c.file) + "\nend_table\n";
    folder.write("drift.lmx", text);
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write(c.file, c.content);
    const RunResult result = folder.run({"drift.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok")) << result.output;
    const std::string error = folder.read("drift.ERR");
    for (const char* line : c.lines) EXPECT_NE(error.find(line), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Sources, LoadingFilesUnderConstantFlow, ::testing::ValuesIn(sources),
                         [](const auto& info) { return std::string(info.param.optLoa); });

}  // namespace
}  // namespace limnex::e2e
