// The TWA of a target is the mean of the concentration over its period of time, whatever the
// shell step (an hour, or a day under daily input) and whether or not the period is a whole
// number of steps. The expected means were worked out apart from the model: the mean over
// [t - P, t] of a concentration that is c_i over step i and 0 before the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exposure/exposure.h"

namespace limnex {
namespace {

constexpr double kHour = 1.0 / 24.0;

struct MeanCase {
    const char* name;
    double step;               // d
    std::vector<double> conc;  // per step, oldest first; the last is the step just ended
    double period;             // d
    double mean;
};

void PrintTo(const MeanCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<double> rising(int n) {
    std::vector<double> c;
    for (int i = 1; i <= n; ++i) c.push_back(i);
    return c;
}

class TrailingMean : public ::testing::TestWithParam<MeanCase> {};

TEST_P(TrailingMean, IsTheMeanOverThePeriodOfTime) {
    const MeanCase& c = GetParam();
    // The time integral at the end of every step, as the balance keeps it.
    std::vector<double> integral;
    double sum = 0.0;
    for (double value : c.conc) integral.push_back(sum += value * c.step);
    const int n = static_cast<int>(integral.size());
    const EXPOSURE::IntegralAt at = [&](int k) {
        const int i = n - k;  // k - 1 steps ago
        return i >= 0 ? integral[static_cast<std::size_t>(i)] : 0.0;
    };
    EXPECT_NEAR(EXPOSURE::trailingMean(at, c.period, c.step), c.mean, 1e-12 * c.mean);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TrailingMean,
    ::testing::Values(
        // Hours 7 to 30 of a concentration that is h in hour h.
        MeanCase{"HourlyWholeDay", kHour, rising(30), 1.0, 18.5},
        MeanCase{"HourlyDayAndAHalf", kHour, rising(40), 1.5, 22.5},
        // 24.48 hours: 24 whole hours and 0.48 of hour 16.
        MeanCase{"HourlyFractionOfAnHour", kHour, rising(40), 1.02, 28.254901960784313},
        MeanCase{"HourlyJustUnderADay", kHour, std::vector<double>(48, 20.51), 0.999, 20.51},
        // Ten hours into the run: the time before the start counts as 0.
        MeanCase{"HourlyBeforeAWholePeriod", kHour, rising(10), 1.02, 2.246732026143791},
        MeanCase{"DailyWholeDay", 1.0, std::vector<double>(9, 20.51), 1.0, 20.51},
        // Half of day 4 and day 5 over 1.5 days: (2 + 5) / 1.5.
        MeanCase{"DailyDayAndAHalf", 1.0, rising(5), 1.5, 4.666666666666667},
        MeanCase{"DailyQuarterDays", 1.0, rising(6), 2.25, 5.333333333333333},
        MeanCase{"DailyBeforeAWholePeriod", 1.0, rising(2), 4.0, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrailingMean, HistoryHoldsTheStepsOfTheLongestPeriodAndOneMore) {
    const struct {
        double period, step;
        int slots;
    } cases[] = {
        {1.0, kHour, 25},   {28.0, kHour, 673}, {1.5, kHour, 37}, {1.02, kHour, 26},
        {0.999, kHour, 25}, {1.0, 1.0, 2},      {1.5, 1.0, 3},    {100.0, 1.0, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " d, step " + std::to_string(c.step));
        EXPECT_EQ(EXPOSURE::historySlots(c.period, c.step), c.slots);
    }
}

// The history holds the integral at every hour: a shell step of whole hours is cut into
// them, one shorter than an hour (or of no whole number of hours) is a slot of its own.
TEST(TrailingMean, SlotsOfTheHistoryAreHoursOrShorterSteps) {
    const struct {
        double step;
        int slots;
    } cases[] = {{1.0, 24},        {kHour, 1},       {2.0 * kHour, 2},
                 {1.0 / 144.0, 1}, {1.5 * kHour, 1}, {0.5, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step) + " d");
        EXPECT_EQ(EXPOSURE::slotsPerStep(c.step), c.slots);
    }
}

}  // namespace
}  // namespace limnex
