// Whole runs of a ZENTRO ditch whose loading events are the applications of a drainage (MACRO)
// or soil leaching (KORVA) file: both files date their applications at 09:00. A daily step
// ends at midnight only, so each application is applied at the end of the day that holds it,
// and the run takes the same drift mass as under hourly input, where a step ends at 09:00.
// The event report of .sum and the event table of .log list each application as the file
// dates it, the log says when a daily run applies it, and nothing is warned of as lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_balance.h"
#include "../e2e/system_inputs.h"

namespace limnex::e2e {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

enum class Source { Macro, Korva };

// The water body of each source: the drainage file needs a variable flow (a pond of 100 m by 1 m
// with side slopes 1, at the head over its crest that passes its base inflow of 43.2 m3.d-1),
// the soil leaching file is read under the constant flow of the ditch (0.3 m deep).
const char* const kPond =
    "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
    "100 1 1.0 1.0 0.3\nend_table\n"
    "Pond             OptWaterSystemType\nVariable         OptFloWat\nMACRO            OptLoa\n";
const char* const kDitch =
    "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
    "100 4 1.0 1.0 0.3\nend_table\n"
    "WaterCourse      OptWaterSystemType\nConstant         OptFloWat\nKORVA            OptLoa\n";

// Surface width (m) of the loaded water: bottom 1 m plus twice the side slope 1 times the depth.
// The pond's depth is its crest height 0.5 m plus the head at which a crest of 0.2 m passes
// 43.2 m3.d-1, h = (Q / (1.7 x 0.2))^(2/3), as the hydrology file hands it to the substance
// phase: with 5 significant digits (0.51293 m).
double surfaceWidth(Source source) {
    double depth = 0.3;
    if (source == Source::Macro) {
        char stored[32];
        std::snprintf(stored, sizeof stored, "%.5g",
                      0.5 + std::pow(43.2 / 86400.0 / (1.7 * 0.2), 2.0 / 3.0));
        depth = std::stod(stored);
    }
    return 1.0 + 2.0 * 1.0 * depth;
}

// 01-Jan-2000 to 04-Jan-2000, two applications on the whole ditch: 2 mg.m-2 on the first day
// (TimStart) and 3 mg.m-2 on the third.
std::string input(Source source, const std::string& optInp) {
    std::string text = RunFolder::fixture("minimal.lmx");
    text = replaced(text, "SORAM            CallingProgram", "ZENTRO CallingProgram");
    text = replaced(text, "Hourly           OptInp", optInp + " OptInp");
    text = replaced(text, "01-Jan-2000      TimEnd", "04-Jan-2000      TimEnd");
    text = replaced(text, "e12.4            RealFormat", "e24.15 RealFormat");
    const std::string body = text.substr(text.find("table WaterBody"));
    text = replaced(text, body.substr(0, body.find("Soilless         OptSys")),
                    source == Source::Macro ? kPond : kDitch);
    text = replaced(text, "table Loadings\nend_table",
                    "table Loadings\n01-Jan-2000 L 2.0 0.0 100.0\n01-Jan-2000 L 3.0 0.0 100.0\n"
                    "end_table");
    if (source == Source::Macro)
        text +=
            "table Soil\ndrain.m2l\nend_table\n1 AreaSurPndInp (ha)\n43.2 QBasPndInp (m3.d-1)\n"
            "0.5 HgtCrePnd (m)\n0.2 WidCrePnd (m)\n0.5 AreaErsSurPndInp (ha)\n";
    return text + "Greenhouse ApplicationScheme\nYes print_AmaDrfWatLay\n";
}

// The step ends from the start to 05-Jan-2000 00:00, as the files' records date them.
std::vector<std::string> stepEnds(const std::string& optInp) {
    static const char* const kDays[] = {"01", "02", "03", "04", "05"};
    std::vector<std::string> ends;
    for (int day = 0; day < 5; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            if ((day == 0 && hour == 0) || (day == 4 && hour > 0)) continue;
            if (optInp == "Daily" && hour != 0) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%s-Jan-2000-%02dh00", kDays[day], hour);
            ends.push_back(text);
        }
    return ends;
}

// Applications on 1 and 3 January (the MACRO file writes one-digit days), no drainage.
std::string drainageFile(const std::string& optInp) {
    std::string text =
        "* Drainage file\n*   Compound : Sub\n#NumApp  2\n* No  Date  Mass\n"
        "#App 1 1-Jan-2000 0.8\n#App 2 3-Jan-2000 0.9\n";
    for (const auto& end : stepEnds(optInp)) text += end + " 0.0 0.0\n";
    return text;
}

std::string soilLeachingFile(const std::string& optInp) {
    std::string text =
        "* Loading file of the soil leaching model\n*  Number of substances:   1\n"
        "*  NumApp    2\n* No   Date         Mass (kg.ha-1)  Crop cover (-)\n"
        "*Application 1 01-Jan-2000 1.2 0.5\n*Application 2 03-Jan-2000 0.8 0.6\n"
        "* Drain flux and concentration data for substance Sub\n"
        "* Time  Date  Q1 Q2 Q3 (m.d-1)  ConRun ConMic ConByp (kg.m-3)\n";
    int k = 0;
    for (const auto& end : stepEnds(optInp))
        text += " " + std::to_string(++k) + " " + end + " 0 0 0 0 0 0\n";
    return text;
}

struct ApplicationCase {
    const char* name;
    Source source;
    const char* optInp;
};

void PrintTo(const ApplicationCase& c, std::ostream* os) {
    *os << c.name;
}

class FileApplications : public ::testing::TestWithParam<ApplicationCase> {};

TEST_P(FileApplications, AreAppliedAtTheEndOfTheStepThatHoldsThem) {
    const ApplicationCase& c = GetParam();
    const bool daily = std::string(c.optInp) == "Daily";
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("run.lmx", input(c.source, c.optInp));
    if (c.source == Source::Macro)
        folder.write("drain.m2l", drainageFile(c.optInp));
    else
        folder.write("run_1.k2l", soilLeachingFile(c.optInp));
    const RunResult result = folder.run({"run.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run.ERR");

    // 2 and 3 mg.m-2 on 100 m of the surface width. An hourly run applies them at 09:00 of the
    // first and the third day; a daily run at the end of those days, the midnight that begins
    // the second and the fourth day, whose print intervals book them.
    const double width = surfaceWidth(c.source);
    const double first = 0.002 * 100.0 * width, second = 0.003 * 100.0 * width;
    const auto drift = outValues(folder, "run.out", "Sub").at("AmaDrfWatLay");
    const std::vector<double> expected = daily ? std::vector<double>{0.0, first, 0.0, second}
                                               : std::vector<double>{first, 0.0, second, 0.0};
    ASSERT_EQ(drift.size(), expected.size());
    for (std::size_t k = 0; k < drift.size(); ++k)
        EXPECT_NEAR(drift[k], expected[k], 1e-12) << "day " << k + 1;

    // The summary books the same mass in its year of the water layer, and lists the
    // applications as the file dates them.
    const auto sum = folder.lines("run.sum");
    const auto header = std::find_if(sum.begin(), sum.end(), [](const std::string& line) {
        return line.rfind("* Year      DelAma      AmaIni      AmaDrf", 0) == 0;
    });
    ASSERT_NE(header, sum.end());
    ASSERT_LT(header + 2, sum.end());
    std::istringstream year(*(header + 2));
    std::string label;
    double delAma = 0.0, amaIni = 0.0, amaDrf = -1.0;
    year >> label >> delAma >> amaIni >> amaDrf;
    EXPECT_EQ(label, "2000");
    EXPECT_NEAR(amaDrf, first + second, 0.5e-4) << *(header + 2);
    const bool korva = c.source == Source::Korva;
    EXPECT_TRUE(
        contains(sum, korva ? "    1   01-Jan-2000-09h00           1200.0000              2.0000"
                            : "    1   01-Jan-2000-09h00              0.8000              2.0000"));
    EXPECT_TRUE(
        contains(sum, korva ? "    2   03-Jan-2000-09h00            800.0000              3.0000"
                            : "    2   03-Jan-2000-09h00              0.9000              3.0000"));

    // The log's event table dates each application as the file does, with its deposition,
    // stretch, option (2 drainage, 5 soil leaching) and, of the soil leaching model, the mass
    // (kg.ha-1) and crop cover; a daily run says when it applies it, and each application
    // reaches the water body then.
    const auto log = folder.lines("run.log");
    const std::vector<std::vector<double>> rows =
        korva ? std::vector<std::vector<double>>{{2, 0, 100, 5, 1.2, 0.5}, {3, 0, 100, 5, 0.8, 0.6}}
              : std::vector<std::vector<double>>{{2, 0, 100, 2, 0, 0}, {3, 0, 100, 2, 0, 0}};
    const char* const days[] = {"01-Jan-2000", "03-Jan-2000"};
    for (int k = 0; k < 2; ++k) {
        const auto row = std::find_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.rfind(std::string(days[k]) + " ", 0) == 0;
        });
        ASSERT_NE(row, log.end()) << days[k];
        std::istringstream words(row->substr(11));
        std::vector<double> values;
        for (double v = 0.0; words >> v;) values.push_back(v);
        EXPECT_EQ(values, rows[static_cast<std::size_t>(k)]) << *row;
    }
    EXPECT_TRUE(
        contains(log, "* Loading on the waterbody at 01-Jan-2000; loading =     2.0000 mg.m-2"));
    EXPECT_TRUE(
        contains(log, "* Loading on the waterbody at 03-Jan-2000; loading =     3.0000 mg.m-2"));
    EXPECT_EQ(
        contains(log, "* Applied at 02-Jan-2000-00h00, the end of the time step that holds it"),
        daily);
    EXPECT_EQ(
        contains(log, "* Applied at 04-Jan-2000-00h00, the end of the time step that holds it"),
        daily);
    EXPECT_TRUE(contains(log, daily ? " Loading on the waterbody at 02-Jan-2000"
                                    : " Loading on the waterbody at 01-Jan-2000"));
    EXPECT_TRUE(contains(log, " Cumulative substance input from spray drift is 2.000 mg/m2"));
    EXPECT_TRUE(contains(log, daily ? " Loading on the waterbody at 04-Jan-2000"
                                    : " Loading on the waterbody at 03-Jan-2000"));
    EXPECT_TRUE(contains(log, " Cumulative substance input from spray drift is 5.000 mg/m2"));
    EXPECT_EQ(folder.read("run.WRN").find("never applied"), std::string::npos)
        << folder.read("run.WRN");
}

INSTANTIATE_TEST_SUITE_P(
    Loadings, FileApplications,
    ::testing::Values(ApplicationCase{"DrainageDaily", Source::Macro, "Daily"},
                      ApplicationCase{"DrainageHourly", Source::Macro, "Hourly"},
                      ApplicationCase{"SoilLeachingDaily", Source::Korva, "Daily"},
                      ApplicationCase{"SoilLeachingHourly", Source::Korva, "Hourly"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
