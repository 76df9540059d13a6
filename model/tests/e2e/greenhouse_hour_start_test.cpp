// The greenhouse ditch at the start of an hour: the first water step starts from the state at
// the start of the run, and every hour's steps ramp the upstream discharge from its value at
// the start of the hour. Found by the seeded sweep of valid inputs:
// - an initial concentration was booked with the volume after the first water step, while
//   the scheme starts from the volume before it (1.09 % of balance error from the first hour);
// - the upstream discharge of the hour started from the hour's new value and ran on beyond it
//   by the hour's change: where the discharge from the greenhouse stopped it ran to
//   -0.011 m3.s-1, and the water course emptied upstream with mass no term booked.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The greenhouse example over two days with the water layer's mass and every balance term
// printed to every digit.
std::string greenhouseWithBalance() {
    std::string text = RunFolder::example("greenhouse.lmx");
    std::string prints = "Yes print_AmaWatLay\n";
    for (const char* term : waterLayerTerms) prints += "Yes print_" + std::string(term) + "\n";
    const std::string last = "print_CntSedTgt\n";
    text.insert(text.find(last) + last.size(), prints);
    text = withRecord(text, "RealFormat", "e24.15");
    return withRecord(text, "TimEnd", "03-Jan-2000");
}

// The example's upstream discharge with 0 in the records from 23h00 of the first day to
// 13h00 of the second.
std::string dischargeWithGap() {
    std::istringstream discharge(RunFolder::example("Westland_C.s2l"));
    std::string result;
    for (std::string line; std::getline(discharge, line);) {
        std::istringstream words(line);
        double time = 0.0;
        std::string date;
        if (line[0] != '*' && words >> time >> date && time > 0.95 && time < 1.55)
            line = "  " + std::to_string(time) + "  " + date + "  0.0";
        result += line + "\n";
    }
    return result;
}

struct GreenhouseRun {
    RunFolder folder;
    RunResult result;
    GreenhouseRun(const std::string& input, const std::string& discharge) {
        folder.write("greenhouse.lmx", input);
        folder.write("greenhouse.q2l", RunFolder::example("greenhouse.q2l"));
        folder.write("Westland_C.s2l", discharge);
        folder.write("Westland.met", RunFolder::example("Westland.met"));
        result = folder.run({"greenhouse.lmx"}, 120);
    }
};

void expectCompletesBalanced(GreenhouseRun& run) {
    ASSERT_TRUE(run.folder.exists("limnex.ok"))
        << run.result.output << run.folder.read("greenhouse.ERR");
    const std::string warnings = run.folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error of substance: "), std::string::npos) << warnings;
}

TEST(GreenhouseInitialConcentration, IsBookedWithTheVolumeTheFirstStepStartsFrom) {
    GreenhouseRun run(
        withRecord(greenhouseWithBalance(), "ConSysWatIni", "0.01 ConSysWatIni (g.m-3)"),
        RunFolder::example("Westland_C.s2l"));
    expectCompletesBalanced(run);
    auto values = outValues(run.folder, "greenhouse.out", "Sub");
    // The depths of the four segments at the start, as printed (the first DepWat line).
    std::vector<double> depth;
    for (const std::string& line : run.folder.lines("greenhouse.out")) {
        std::istringstream words(line);
        std::string time, date, label;
        if (line.empty() || line[0] == '*' || !(words >> time >> date >> label) ||
            label != "DepWat")
            continue;
        for (double d = 0.0; words >> d;) depth.push_back(d);
        break;
    }
    ASSERT_EQ(depth.size(), 4u);
    // Total concentration of the initial state: 0.01 g.m-3 dissolved plus what sorbs to 15
    // g.m-3 of solids with 9 % organic matter, Kom 100 L.kg-1 = 1e-4 m3.g-1, on a Freundlich
    // isotherm of exponent 0.9 at 1 mg.L-1: 0.01 x (1 + 15 x 0.09 x 1e-4 x 0.01^-0.1).
    const double total = 0.01 * (1.0 + 15.0 * 0.09 * 1e-4 * std::pow(0.01, -0.1));
    // Segments of 25 m of a trapezium 1 m wide at the bottom with side slopes 1.
    double volume = 0.0;
    for (int i = 0; i < 4; ++i) volume += 25.0 * (depth[i] + depth[i] * depth[i]);
    const double initial = total * volume;
    // Depths 0.0125 to 0.0875 m at the start: 5.328 m3 (0.0533 g); after the first step of
    // 60 s the water stands 0.6 mm higher (0.0540 g).
    EXPECT_NEAR(initial, 0.05329, 1e-5);
    // What the water layer holds at the end is the initial mass and what the terms brought.
    double sumOfTerms = 0.0, turnover = initial;
    for (const char* term : waterLayerTerms) {
        for (double x : values[term]) {
            sumOfTerms += x;
            turnover += std::abs(x);
        }
    }
    ASSERT_FALSE(values["AmaWatLay"].empty());
    EXPECT_NEAR(values["AmaWatLay"].back() - sumOfTerms, initial, 1e-9 * turnover);
    // The summary books the same initial mass: the annual row's AmaIni.
    bool booked = false;
    for (const std::string& line : run.folder.lines("greenhouse.sum")) {
        std::istringstream words(line);
        std::string year, delAma, amaIni;
        if (words >> year >> delAma >> amaIni && year == "2000" && delAma != "BalWatLay") {
            EXPECT_EQ(amaIni, "0.0533") << line;
            booked = true;
            break;
        }
    }
    EXPECT_TRUE(booked) << run.folder.read("greenhouse.sum");
}

TEST(GreenhouseDischargeGap, RunsThroughHoldingTheWaterLayersMass) {
    GreenhouseRun run(greenhouseWithBalance(), dischargeWithGap());
    expectCompletesBalanced(run);
    auto values = outValues(run.folder, "greenhouse.out", "Sub");
    expectClosing(values, "AmaWatLay", waterLayerTerms);
    // The water that entered upstream: each hour's 60 steps of 60 s ramp the discharge from
    // the hydrology record at its start (q0) to that at its end (q1), the step adding its
    // discharge at its end: 3600 x (q0 + (q1 - q0) x 61 / 120) m3 an hour.
    std::vector<double> upstream;
    for (const std::string& line : run.folder.lines("greenhouse.hyd")) {
        std::istringstream words(line);
        std::string time, date;
        double q = 0.0;
        if (!line.empty() && line[0] != '*' && words >> time >> date >> q) upstream.push_back(q);
    }
    ASSERT_EQ(upstream.size(), 73u);  // 0h00 of the first day to 0h00 of the fourth
    double expected = 0.0;
    for (std::size_t k = 1; k < upstream.size(); ++k)
        expected += 3600.0 * (upstream[k - 1] + (upstream[k] - upstream[k - 1]) * 61.0 / 120.0);
    double volUps = -1.0;
    for (const std::string& line : run.folder.lines("greenhouse.sum")) {
        std::istringstream words(line);
        std::string year, label;
        double delSto, volPrc, volDra, volRun;
        if (words >> year >> label && year == "2000" && label == "BalWatLay")
            words >> delSto >> volPrc >> volDra >> volRun >> volUps;
    }
    EXPECT_NEAR(volUps, expected, 1e-4);
}

}  // namespace
}  // namespace limnex::e2e
