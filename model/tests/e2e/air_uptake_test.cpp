// Clean water under a constant flow takes up substance from the air only while the Henry
// coefficient at the water temperature lies above the threshold of the air exchange (1e-12,
// compared with the shell's tolerance of 1e-9). Hourly input gives each hour the temperature
// of its own record of the .tem file; daily input gives each day the mean of its 24 records.
// The fixture's substance passes the threshold in a few warm evening hours only, which the
// day means do not reach: the hourly run takes up substance in those hours, the daily run
// none. With twice its vapour pressure the second day's mean passes it too. Every expected
// mass is worked out here from the two-film formulas and the temperatures of the run's own
// .tem file.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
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
constexpr double TemRefVap = 7.053 + 273.15;  // K
constexpr double MolEntVap = 397.3e3;         // J.mol-1
constexpr double SlbWatRef = 24840.0;         // g.m-3
constexpr double TemRefSlb = 2.328 + 273.15;  // K
constexpr double MolEntSlb = 27.0e3;          // J.mol-1
constexpr double ConAir = 4.937e-07 * 0.001;  // the input (kg.m-3) times 0.001, as stored
constexpr double SurfaceArea = 300.0 * (0.8579 + 2.0 * 0.602 * 0.895);  // m2, depth 0.895 m
constexpr double HenryThreshold = 1e-12 + 1e-9;

double henry(double t, double preVapRef) {
    const double p = preVapRef * std::exp(-(MolEntVap / GasConstant) * (1.0 / t - 1.0 / TemRefVap));
    const double s = SlbWatRef * std::exp(-(MolEntSlb / GasConstant) * (1.0 / t - 1.0 / TemRefSlb));
    return p * MolMas / (GasConstant * t * s);
}

// Mass taken up from the air over seconds at water temperature t (g), for water whose own
// concentration is negligible beside ConAir / henry: the transfer coefficient
// 1 / (1/kLiq + 1/(H kGas)) times ConAir / H.
double uptake(double t, double preVapRef, double seconds) {
    const double h = henry(t, preVapRef);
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

struct Case {
    const char* name;
    double preVapRef;     // Pa
    int hoursWithUptake;  // of the 48 hours of the run
    int daysWithUptake;   // of its two days
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Hours counted from the .tem file's temperatures: from 24-Aug 21h to 25-Aug 2h with the
// fixture's vapour pressure, from 24-Aug 14h to 25-Aug 17h with twice it.
const Case cases[] = {{"WarmHoursOnly", 0.01, 5, 0}, {"WarmSecondDay", 0.02, 27, 1}};

class AirUptake : public ::testing::TestWithParam<Case> {};

std::vector<double> runUptake(const RunFolder& folder, double preVapRef, const std::string& optInp,
                              const std::string& optDelTimPrn) {
    std::string text = RunFolder::fixture("air_uptake_warm_hours.lmx");
    text = withRecord(text, "PreVapRef_Sub", std::to_string(preVapRef) + " PreVapRef_Sub (Pa)");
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

TEST_P(AirUptake, HourlyInputTakesUpInTheHoursAboveTheHenryThreshold) {
    const Case& c = GetParam();
    RunFolder folder;
    const std::vector<double> printed = runUptake(folder, c.preVapRef, "Hourly", "Hour");
    const std::vector<double> temperatures = hourlyTemperatures(folder);
    ASSERT_EQ(temperatures.size(), 48u);
    ASSERT_EQ(printed.size(), temperatures.size());
    int hoursWithUptake = 0;
    for (std::size_t k = 0; k < printed.size(); ++k) {
        const double expected = uptake(temperatures[k], c.preVapRef, 3600.0);
        if (expected > 0.0) ++hoursWithUptake;
        EXPECT_NEAR(printed[k], expected, 1e-5 * expected + 1e-18)
            << "hour " << k << " at " << temperatures[k] << " K";
    }
    // Each about 3.28e-5 g.
    EXPECT_EQ(hoursWithUptake, c.hoursWithUptake);
}

TEST_P(AirUptake, DailyInputTakesUpAtTheDayMeanTemperature) {
    const Case& c = GetParam();
    RunFolder folder;
    const std::vector<double> printed = runUptake(folder, c.preVapRef, "Daily", "Day");
    const std::vector<double> temperatures = hourlyTemperatures(folder);
    ASSERT_EQ(temperatures.size(), 48u);
    ASSERT_EQ(printed.size(), 2u);
    int daysWithUptake = 0;
    for (std::size_t day = 0; day < printed.size(); ++day) {
        double mean = 0.0;
        bool warmHour = false;
        for (std::size_t k = 24 * day; k < 24 * day + 24; ++k) {
            mean += temperatures[k] / 24.0;
            warmHour = warmHour || henry(temperatures[k], c.preVapRef) > HenryThreshold;
        }
        // Every day holds warm hours.
        EXPECT_TRUE(warmHour) << "day " << day;
        const double expected = uptake(mean, c.preVapRef, 86400.0);
        if (expected > 0.0) ++daysWithUptake;
        // About 7.88e-4 g on a day whose mean passes the threshold.
        EXPECT_NEAR(printed[day], expected, 1e-5 * expected + 1e-18)
            << "day " << day << " at " << mean << " K";
    }
    EXPECT_EQ(daysWithUptake, c.daysWithUptake);
}

INSTANTIATE_TEST_SUITE_P(Exchange, AirUptake, ::testing::ValuesIn(cases));

}  // namespace
}  // namespace limnex::e2e
