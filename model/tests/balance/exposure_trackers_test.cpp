// The moving-window TWA tracker, the peak recorder and the names and column heads of the
// exposure files.
#include <gtest/gtest.h>

#include <vector>

#include "../support/param_name.h"
#include "balance/balance_exposure.h"
#include "exposure/exposure.h"
#include "shell/sishell.h"

namespace limnex {
namespace {

constexpr double kStart = 36524.0;  // 1 January 2000 0:00
constexpr std::size_t kDay = 0, kTwoDays = 1, kWeek = 3, kHundredDays = 9;

// Feeds one compound hour by hour: hour h (1-based) has the mean means[h - 1].
MovingWindowTwa track(const std::vector<double>& means) {
    MovingWindowTwa twa;
    twa.initialise(1);
    for (std::size_t h = 1; h <= means.size(); ++h) {
        twa.sample({means[h - 1]});
        twa.closeHour(kStart + static_cast<double>(h) / 24.0, kStart);
    }
    return twa;
}

TEST(MovingWindowTwa, RunShorterThanADayEvaluatesNoWindow) {
    const auto twa = track(std::vector<double>(23, 1.0));
    for (std::size_t w = 0; w < NumExposureWindows; ++w) EXPECT_EQ(twa.dayNr(1, w), 0);
}

TEST(MovingWindowTwa, WindowIsEvaluatedOnlyWhileItsOldestHourIsPositive) {
    // Hours 1 to 10 hold 2.4, later hours 0: the day windows ending at hours 24 to 33 all
    // average 24 / 24 = 1; the first keeps the maximum; from hour 34 none is evaluated.
    std::vector<double> means(60, 0.0);
    for (int h = 0; h < 10; ++h) means[static_cast<std::size_t>(h)] = 2.4;
    const auto twa = track(means);
    EXPECT_NEAR(twa.twaMax(1, kDay), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kDay), kStart + 1.0);
    // The window ends at midnight after the first day: the day ordinal counts the day after.
    EXPECT_EQ(twa.dayNr(1, kDay), 2);
    // The two-day window of hours 1 to 48 averages 24 / 48; so do those ending up to hour 57.
    EXPECT_NEAR(twa.twaMax(1, kTwoDays), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kTwoDays), kStart + 2.0);
    EXPECT_EQ(twa.dayNr(1, kWeek), 0);
}

TEST(MovingWindowTwa, ADayOrdinalCountsTheDayItsDateTextNames) {
    // A shell clock that sums its steps may end the first day a hair before midnight: the row
    // prints that moment as 02-Jan-2000, so its ordinal is 2, as at midnight itself.
    for (double offset : {-1e-9, 0.0, 1e-9}) {
        MovingWindowTwa twa;
        twa.initialise(1);
        for (int h = 1; h <= 24; ++h) {
            twa.sample({1.0});
            twa.closeHour(kStart + (h == 24 ? 1.0 + offset : h / 24.0), kStart);
        }
        EXPECT_EQ(SISHELLLMX::DAYTOSTR(twa.dateTwa(1, kDay)).substr(0, 11), "02-Jan-2000")
            << offset;
        EXPECT_EQ(twa.dayNr(1, kDay), 2) << offset;
    }
}

TEST(MovingWindowTwa, AWindowAfterOneThatIsSkippedStillSumsItsNewestHours) {
    // Hour 1 holds 4.8, hours 2 to 25 nothing, hours 26 to 48 hold 1. At hour 48 the day
    // window (hours 25 to 48) is skipped, its oldest hour being 0; the two-day window sums
    // 4.8 + 23 over 48 hours. The only day window evaluated is that of hours 1 to 24.
    std::vector<double> means(48, 0.0);
    means[0] = 4.8;
    for (std::size_t h = 26; h <= 48; ++h) means[h - 1] = 1.0;
    const auto twa = track(means);
    EXPECT_NEAR(twa.twaMax(1, kTwoDays), 27.8 / 48.0, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kTwoDays), kStart + 2.0);
    EXPECT_NEAR(twa.twaMax(1, kDay), 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kDay), kStart + 1.0);
}

TEST(MovingWindowTwa, LateArrivalCountsOnlyWindowsAfterIt) {
    // Zero up to hour 5, then 1: the first day window is that of hours 6 to 29.
    std::vector<double> means(40, 1.0);
    for (int h = 0; h < 5; ++h) means[static_cast<std::size_t>(h)] = 0.0;
    const auto twa = track(means);
    EXPECT_NEAR(twa.twaMax(1, kDay), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kDay), kStart + 29.0 / 24.0);
    EXPECT_EQ(twa.dayNr(1, kDay), 2);  // ends at 05:00 on the second day
}

TEST(MovingWindowTwa, RisingSeriesPeaksInTheLastWindow) {
    // Hour h holds h: the day window ending at hour 48 averages 25..48 = 36.5, the two-day
    // window 1..48 = 24.5.
    std::vector<double> means;
    for (int h = 1; h <= 48; ++h) means.push_back(h);
    const auto twa = track(means);
    EXPECT_NEAR(twa.twaMax(1, kDay), 36.5, 1e-12);
    EXPECT_NEAR(twa.twaMax(1, kTwoDays), 24.5, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kTwoDays), kStart + 2.0);
    EXPECT_EQ(twa.dayNr(1, kWeek), 0);
}

TEST(MovingWindowTwa, HundredDayWindowNeedsTwoThousandFourHundredHours) {
    EXPECT_EQ(track(std::vector<double>(2399, 1.0)).dayNr(1, kHundredDays), 0);
    const auto twa = track(std::vector<double>(2400, 1.0));
    EXPECT_NEAR(twa.twaMax(1, kHundredDays), 1.0, 1e-12);
    EXPECT_EQ(twa.dayNr(1, kHundredDays), 101);
}

// After 100 days the ring of hourly means starts over: the windows that end after that
// sum their newest hours and then the older ones stored at the other end of the ring. Hours
// 1 to 2400 hold their own number, hours 2401 to 2410 hold 10000; every window rises to its
// last, which ends at hour 2410: the day window is (10 x 10000 + 2387 + ... + 2400) / 24, the
// two-day window (10 x 10000 + 2363 + ... + 2400) / 48, the hundred-day window
// (10 x 10000 + 11 + ... + 2400) / 2400.
TEST(MovingWindowTwa, WindowsAfterTheRingStartsOverSumTheHoursAtItsOtherEnd) {
    std::vector<double> means;
    for (int h = 1; h <= 2400; ++h) means.push_back(h);
    means.insert(means.end(), 10, 10000.0);
    const auto twa = track(means);
    const double end = kStart + 2410.0 / 24.0;
    EXPECT_NEAR(twa.twaMax(1, kDay), 5562.875, 1e-9);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kDay), end);
    EXPECT_NEAR(twa.twaMax(1, kTwoDays), 3968.6875, 1e-9);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kTwoDays), end);
    EXPECT_NEAR(twa.twaMax(1, kHundredDays), 1242.14375, 1e-9);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, kHundredDays), end);
}

TEST(MovingWindowTwa, HourlyMeanIsThePlainMeanOfItsSamplesPerCompound) {
    MovingWindowTwa twa;
    twa.initialise(2);
    for (int h = 1; h <= 24; ++h) {
        // Three samples per hour: compound 1 gets 1, 2, 6 (mean 3), compound 2 gets 0, 0, 3.
        twa.sample({1.0, 0.0});
        twa.sample({2.0, 0.0});
        twa.sample({6.0, 3.0});
        twa.closeHour(kStart + h / 24.0, kStart);
    }
    EXPECT_NEAR(twa.twaMax(1, kDay), 3.0, 1e-12);
    EXPECT_NEAR(twa.twaMax(2, kDay), 1.0, 1e-12);
}

TEST(PeakRecorder, HigherPeakDiscardsTheValuesCapturedAfterTheLowerOne) {
    PeakRecorder peak;
    peak.initialise(1, kStart);
    auto at = [](int hour) { return kStart + hour / 24.0; };
    peak.update(1, at(1), 0.5);
    peak.update(1, at(10), 5.0);
    peak.update(1, at(34), 3.0);  // one day after the peak
    EXPECT_DOUBLE_EQ(peak.afterMax(1, kDay), 3.0);
    peak.update(1, at(40), 6.0);
    EXPECT_DOUBLE_EQ(peak.afterMax(1, kDay), 0.0);
    peak.update(1, at(64), 2.0);  // one day after the new peak
    peak.update(1, at(88), 1.0);  // two days after
    peak.update(1, at(90), 6.0);  // an equal peak later keeps the first one
    EXPECT_DOUBLE_EQ(peak.globalMax(1), 6.0);
    EXPECT_DOUBLE_EQ(peak.timeOfMax(1), at(40));
    EXPECT_DOUBLE_EQ(peak.afterMax(1, kDay), 2.0);
    EXPECT_DOUBLE_EQ(peak.afterMax(1, kTwoDays), 1.0);
    EXPECT_DOUBLE_EQ(peak.afterMax(1, 2), 0.0);  // four days: not reached
}

TEST(PeakRecorder, ValueNeverAboveZeroKeepsTheFirstTime) {
    PeakRecorder peak;
    EXPECT_DOUBLE_EQ(peak.globalMax(1), 0.0);  // before any call
    peak.initialise(2, kStart + 1.0 / 24.0);
    peak.update(2, kStart + 1.0 / 24.0, 0.0);
    peak.update(2, kStart + 2.0 / 24.0, 0.0);
    EXPECT_DOUBLE_EQ(peak.globalMax(2), 0.0);
    EXPECT_DOUBLE_EQ(peak.timeOfMax(2), kStart + 1.0 / 24.0);
}

struct HeadCase {
    double period;
    const char* head;
};

void PrintTo(const HeadCase& c, std::ostream* os) {
    *os << "TWA period " << c.period << " d";
}

class TwaHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(TwaHead, TellsThePeriodRightAlignedInThirteenColumns) {
    EXPECT_EQ(EXPOSURE::twaHead(GetParam().period), GetParam().head);
}

// Whole days as they always were; a period of part of a day with its decimals (up to four,
// three from 100 d on), so that 0.999 d, 1 d and 1.02 d head three columns apart.
INSTANTIATE_TEST_SUITE_P(
    Exposure, TwaHead,
    ::testing::Values(HeadCase{7, "       TWA-7d"}, HeadCase{28, "      TWA-28d"},
                      HeadCase{100, "     TWA-100d"}, HeadCase{999, "     TWA-999d"},
                      HeadCase{1, "       TWA-1d"}, HeadCase{2.5, "     TWA-2.5d"},
                      HeadCase{9.6, "     TWA-9.6d"}, HeadCase{0.4, "     TWA-0.4d"},
                      HeadCase{1.5, "     TWA-1.5d"}, HeadCase{0.999, "   TWA-0.999d"},
                      HeadCase{1.02, "    TWA-1.02d"}, HeadCase{1.0 / 24.0, "  TWA-0.0417d"},
                      HeadCase{12.3456, " TWA-12.3456d"}, HeadCase{123.4567, " TWA-123.457d"}),
    [](const auto& aInfo) { return ParamName("period", aInfo.param.period); });

// The start of a maximum TWA to the minute; whole and half hours as the model's dates are.
TEST(MinuteText, GivesTheMinuteOfTheMoment) {
    constexpr double kJan1 = 36524.0;  // 1 January 2000 0:00
    constexpr double kMinute = 1.0 / 1440.0;
    const struct {
        double time;
        const char* text;
    } cases[] = {
        {kJan1 + 157 * kMinute, "01-Jan-2000-02h37"},
        {kJan1 + 302 * kMinute, "01-Jan-2000-05h02"},
        {kJan1 + 1.0 - 1.02 + 1.0, "01-Jan-2000-23h31"},  // 2 January 0:00 less 1.02 d, plus 1 d
        {kJan1 + 14.0 / 24.0, "01-Jan-2000-14h00"},
        {kJan1 + 14.5 / 24.0, "01-Jan-2000-14h30"},
        {kJan1, "01-Jan-2000      "},
        {kJan1 + 1439.8 * kMinute, "02-Jan-2000      "},
        {kJan1 - 0.02, "31-Dec-1999-23h31"},
    };
    for (const auto& c : cases) EXPECT_EQ(EXPOSURE::minuteText(c.time), c.text) << c.text;
}

// Never cut: a name of more than 32 characters keeps its number and its ending.
TEST(ExposureFileName, IsTheWholeRunIdUnderscoreNumber) {
    EXPECT_EQ(EXPOSURE::exposureFileName("ditch1", 3), "ditch1_3.xpo");
    EXPECT_EQ(EXPOSURE::exposureFileName("ditch1  ", 12), "ditch1_12.xpo");
    const std::string longId(30, 'r');
    EXPECT_EQ(EXPOSURE::exposureFileName(longId, 5), longId + "_5.xpo");
    const std::string longestId(32, 'r');
    EXPECT_EQ(EXPOSURE::exposureFileName(longestId, 12), longestId + "_12.xpo");
    EXPECT_EQ(EXPOSURE::expconName(3), "expcon3.tmp");
    EXPECT_EQ(EXPOSURE::expconName(12), "expcon12.tmp");
}

}  // namespace
}  // namespace limnex
