// Clean water under a constant flow takes up substance from the air only while the Henry
// coefficient at the water temperature lies above the threshold of the air exchange (1e-12,
// compared with the shell's tolerance of 1e-9). Hourly input gives each hour the temperature
// of its own record of the .tem file; daily input gives each day the mean of its 24 records.
// The fixture's substance passes the threshold in a few warm evening hours only, which the
// day means do not reach: the hourly run takes up substance in those hours, the daily run
// none. Every expected mass is worked out here from the two-film formulas and the
// temperatures of the run's own .tem file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The fixture's substance and ditch.
constexpr double GasConstant = 8.31432;       // J.mol-1.K-1
constexpr double MolMas = 1.235;              // g.mol-1
constexpr double PreVapRef = 0.01;            // Pa
constexpr double TemRefVap = 7.053 + 273.15;  // K
constexpr double MolEntVap = 397.3e3;         // J.mol-1
constexpr double SlbWatRef = 24840.0;         // g.m-3
constexpr double TemRefSlb = 2.328 + 273.15;  // K
constexpr double MolEntSlb = 27.0e3;          // J.mol-1
constexpr double ConAir = 4.937e-07 * 0.001;  // the input (kg.m-3) times 0.001, as stored
constexpr double SurfaceArea = 300.0 * (0.8579 + 2.0 * 0.602 * 0.895);  // m2, depth 0.895 m
constexpr double HenryThreshold = 1e-12 + 1e-9;

double henry(double t) {
    const double p = PreVapRef * std::exp(-(MolEntVap / GasConstant) * (1.0 / t - 1.0 / TemRefVap));
    const double s = SlbWatRef * std::exp(-(MolEntSlb / GasConstant) * (1.0 / t - 1.0 / TemRefSlb));
    return p * MolMas / (GasConstant * t * s);
}

// Mass taken up from the air over seconds at water temperature t (g), for water whose own
// concentration is negligible beside ConAir / henry: the transfer coefficient
// 1 / (1/kLiq + 1/(H kGas)) times ConAir / H.
double uptake(double t, double seconds) {
    const double h = henry(t);
    if (h <= HenryThreshold) return 0.0;
    const double kLiq = 0.2 / 3600.0 * std::sqrt(44.0 / MolMas);
    const double kGas = 30.0 / 3600.0 * std::sqrt(18.0 / MolMas);
    const double transfer = 1.0 / (1.0 / kLiq + 1.0 / (h * kGas));
    return transfer * ConAir / h * SurfaceArea * seconds;
}

// The water temperatures of the .tem file, one per hour, in order.
std::vector<double> hourlyTemperatures(const RunFolder& folder) {
    std::vector<double> result;
    for (const std::string& line : folder.lines("run1.tem")) {
        std::istringstream words(line);
        std::string time, date;
        double t = 0.0;
        if (!line.empty() && line[0] != '*' && words >> time >> date >> t) result.push_back(t);
    }
    return result;
}

std::vector<double> runUptake(const RunFolder& folder, const std::string& optInp,
                              const std::string& optDelTimPrn) {
    std::string text = RunFolder::fixture("air_uptake_warm_hours.lmx");
    text = withRecord(text, "OptInp", optInp);
    text = withRecord(text, "OptDelTimPrn", optDelTimPrn);
    text = withRecord(text, "RealFormat", "e24.15");
    folder.write("run1.lmx", text);
    folder.write("Westland.met", RunFolder::fixture("air_uptake_warm_hours.met"));
    const RunResult result = folder.run({"run1.lmx"});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_TRUE(folder.exists("limnex.ok")) << folder.read("run1.ERR");
    return outValues(folder, "run1.out", "Sub")["AmaVolWatLay"];
}

TEST(AirUptake, HourlyInputTakesUpInTheHoursAboveTheHenryThreshold) {
    RunFolder folder;
    const std::vector<double> printed = runUptake(folder, "Hourly", "Hour");
    const std::vector<double> temperatures = hourlyTemperatures(folder);
    ASSERT_EQ(temperatures.size(), 48u);
    ASSERT_EQ(printed.size(), temperatures.size());
    int hoursWithUptake = 0;
    for (std::size_t k = 0; k < printed.size(); ++k) {
        const double expected = uptake(temperatures[k], 3600.0);
        if (expected > 0.0) ++hoursWithUptake;
        EXPECT_NEAR(printed[k], expected, 1e-6 * expected + 1e-18)
            << "hour " << k << " at " << temperatures[k] << " K";
    }
    // 24-Aug 21h-24h and 25-Aug 0h-2h, each about 3.28e-5 g.
    EXPECT_EQ(hoursWithUptake, 5);
}

TEST(AirUptake, DailyInputTakesUpAtTheDayMeanTemperature) {
    RunFolder folder;
    const std::vector<double> printed = runUptake(folder, "Daily", "Day");
    const std::vector<double> temperatures = hourlyTemperatures(folder);
    ASSERT_EQ(temperatures.size(), 48u);
    ASSERT_EQ(printed.size(), 2u);
    for (std::size_t day = 0; day < printed.size(); ++day) {
        double mean = 0.0;
        bool warmHour = false;
        for (std::size_t k = 24 * day; k < 24 * day + 24; ++k) {
            mean += temperatures[k] / 24.0;
            warmHour = warmHour || henry(temperatures[k]) > HenryThreshold;
        }
        // Both days hold warm hours, but neither day's mean passes the threshold.
        EXPECT_TRUE(warmHour) << "day " << day;
        EXPECT_LT(henry(mean), HenryThreshold) << "day " << day << " at " << mean << " K";
        EXPECT_EQ(printed[day], uptake(mean, 86400.0)) << "day " << day;
    }
}

}  // namespace
}  // namespace limnex::e2e
