// A spray drift dated at the start time is found before the first shell step. Its load must
// enter the water once and be booked once, as drift, the same as a drift at a later hour: the
// initial mass of the balance must not hold it as well, and no balance warning may follow.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "e2e_balance.h"
#include "e2e_run.h"
#include "hydrology/hydr.h"
#include "properties/partitioning.h"
#include "waterbody/watlay.h"

namespace limnex::e2e {
namespace {

// The minimal ditch (100 m, 1 m wide at the bottom, side slopes 1, water 0.3 m deep) with one
// drift row and every printed number in full.
std::string driftInput(const std::string& row, const std::string& timEnd, int numSeg) {
    std::string text = RunFolder::fixture("minimal.lmx");
    const std::string water = "100   4       1.0";
    text.replace(text.find(water), water.size(), "100   " + std::to_string(numSeg) + "       1.0");
    const std::string loadings = "table Loadings\nend_table";
    text.replace(text.find(loadings), loadings.size(), "table Loadings\n" + row + "\nend_table");
    text = withRecord(text, "TimEnd", timEnd);
    text = withRecord(text, "RealFormat", "e24.15");
    return text + "Yes print_AmaDrfWatLay\n";
}

// The words of the year row of the annual mass balance of the water layer in the summary:
// year, DelAma, AmaIni, AmaDrf, ...
std::vector<std::string> annualWaterBalance(const RunFolder& folder, const std::string& sum) {
    bool inTable = false;
    for (const std::string& line : folder.lines(sum)) {
        if (line.find("Annual mass balance terms (g) in water system") != std::string::npos)
            inTable = true;
        if (!inTable || line.empty() || line[0] == '*') continue;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        return words;
    }
    return {};
}

// The drift mass the .out books over the run (g).
double bookedDrift(const RunFolder& folder) {
    return sum(outValues(folder, "run.out", "Sub").at("AmaDrfWatLay"));
}

struct DriftCase {
    const char* name;
    const char* row;
    const char* timEnd;
    int numSeg;
    double mass;  // g
    const char* sumMass;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

// 5 mg.m-2 = 0.005 g.m-2 on a surface 1 + 2 x 1 x 0.3 = 1.6 m wide: 0.008 g per metre. With 4
// segments of 25 m the stretch 0-50 m is segments 1 and 2 (50 m): 0.4 g. A single segment
// takes the load over its whole 100 m: 0.8 g. A drift at the start time needs no second day;
// a later one does (an event time is accepted up to one day before the end).
const DriftCase kCases[] = {
    {"AtTheStartTime", "01-Jan-2000 Drift 5.0 0.0 50.0", "01-Jan-2000", 4, 0.4, "0.4000"},
    {"AtTheStartTimeOnOneSegment", "01-Jan-2000 Drift 5.0 0.0 50.0", "01-Jan-2000", 1, 0.8,
     "0.8000"},
    {"AtTheFirstHour", "01-Jan-2000-01h00 Drift 5.0 0.0 50.0", "02-Jan-2000", 4, 0.4, "0.4000"},
    {"AtSixInTheMorning", "01-Jan-2000-06h00 Drift 5.0 0.0 50.0", "02-Jan-2000", 4, 0.4, "0.4000"},
};

class DriftRun : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DriftRun, IsBookedOnceAsDriftAndTheBalanceCloses) {
    const DriftCase& c = GetParam();
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run.lmx", driftInput(c.row, c.timEnd, c.numSeg));
    const RunResult result = folder.run({"run.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run.ERR");
    EXPECT_EQ(folder.read("run.WRN").find("Mass balance error"), std::string::npos)
        << folder.read("run.WRN");
    EXPECT_NEAR(bookedDrift(folder), c.mass, 1e-12);
    // Nothing was in the water at the start: the drift is not an initial mass.
    const std::vector<std::string> row = annualWaterBalance(folder, "run.sum");
    ASSERT_GE(row.size(), 4u) << folder.read("run.sum");
    EXPECT_EQ(row[0], "2000");
    EXPECT_EQ(row[2], "0.0000");
    EXPECT_EQ(row[3], c.sumMass);
}

INSTANTIATE_TEST_SUITE_P(Drift, DriftRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The target-stretch concentration (ug/L) that the exposure file gives for the hour ending at
// the date, or -1 without that row.
double exposureAt(const RunFolder& folder, const std::string& date) {
    for (const std::string& line : folder.lines("run_1.xpo")) {
        std::istringstream words(line);
        std::string time, day;
        double value = 0.0;
        if (words >> time >> day >> value && day == date) return value;
    }
    return -1.0;
}

// The hour of a drift ends with the drift in the target concentration. Over the whole ditch every
// segment holds 0.005 x 1.6 g per metre of its 0.39 m2 cross-section: 0.0205128 g.m-3 in all,
// of which the suspended solids hold 0.015 x 0.009 x c^0.9 at the dissolved concentration c,
// whatever segments the target stretch takes. A short iteration gives c = 0.0205087 g.m-3.
TEST(DriftRunExposure, HourOfTheDriftEndsWithItsConcentration) {
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run.lmx", driftInput("01-Jan-2000-06h00 Drift 5.0 0.0 100.0", "02-Jan-2000", 4));
    const RunResult result = folder.run({"run.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run.ERR");
    EXPECT_EQ(exposureAt(folder, "01-Jan-2000-05h00"), 0.0);
    // The file shows four significant digits.
    EXPECT_NEAR(exposureAt(folder, "01-Jan-2000-06h00"), 20.5087, 0.005);
}

// The mass in the water layer (g): total concentration x cross-section x length.
double waterMass(Modules& m) {
    double mass = 0.0;
    for (int seg = 1; seg <= m.waterLayer->GETNUMSEG(); ++seg)
        mass += m.partitioning->CONSYSWATLAY(seg, 1) * m.hydrology->CROSECAREA(seg) *
                m.waterLayer->LENSEG(seg);
    return mass;
}

struct StartCase {
    const char* name;
    const char* conSysWatIni;
    double initial;  // g
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// The ditch holds 100 m x (1 x 0.3 + 1 x 0.3 x 0.3) m2 = 39 m3. At 0.01 g.m-3 dissolved, the
// suspended solids (15 g.m-3 = 0.015 kg.m-3) hold Kf x 1 g.m-3 x (0.01 / 1)^0.9 with Kf = 100
// L.kg-1 x 0.09 = 0.009 m3.kg-1: total 0.01 + 0.015 x 0.009 x 0.01^0.9 g.m-3.
const StartCase kStartCases[] = {
    {"CleanWater", "0", 0.0},
    {"WaterHoldingSubstance", "0.01", 39.0 * (0.01 + 0.015 * 0.009 * std::pow(0.01, 0.9))},
};

class DriftAtStart : public ::testing::TestWithParam<StartCase> {};

// The water just after the event holds what was there plus the drift (0.4 g, as above), the
// balance books the one as initial mass and the other as drift.
TEST_P(DriftAtStart, WaterHoldsTheDriftOnTopOfTheInitialMass) {
    const StartCase& c = GetParam();
    std::string input = driftInput("01-Jan-2000 Drift 5.0 0.0 50.0", "01-Jan-2000", 4);
    input = testing::withValue(input, "ConSysWatIni", c.conSysWatIni);
    testing::InProcessRun model(input);
    Modules& m = model.run.modules();
    double afterEvent = -1.0;
    model.run.SETCALLRECORDER([&](std::string_view name) {
        if (afterEvent < 0.0 && name == "LIMNEX.GETCOMPOUNDSTATUS(2)") afterEvent = waterMass(m);
    });
    ASSERT_EQ(model.start(), "");
    EXPECT_NEAR(afterEvent, c.initial + 0.4, 1e-9 * (c.initial + 0.4));
    EXPECT_NEAR(m.balance->AMAINIWATLAYCUM(1), c.initial, 1e-9 * c.initial + 1e-15);
    EXPECT_NEAR(m.balance->WATLAYCUM(BALANCE::WatTerm::Drf, 1), 0.4, 1e-12);
    EXPECT_EQ(model.folder.read("run1.WRN").find("Mass balance error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Drift, DriftAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
