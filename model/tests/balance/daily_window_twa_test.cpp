// The moving windows of the exposure segment under daily input: a shell step of a day holds
// 24 hours of every window, so that the window of N days averages N days.
#include <gtest/gtest.h>

#include "balance/balance_exposure.h"

namespace limnex {
namespace {

constexpr double kStart = 36524.0;  // 1 January 2000 0:00

TEST(DailyWindowTwa, WindowOfNDaysAveragesTheLastNDays) {
    // Day d has the mean d (two samples, d - 1 and d + 1), ten days long.
    MovingWindowTwa twa;
    twa.initialise(1);
    for (int d = 1; d <= 10; ++d) {
        twa.sample({d - 1.0});
        twa.sample({d + 1.0});
        twa.closeHour(kStart + d, kStart, 24);
    }
    // Windows 1, 2, 4 and 7 days, all largest at the last day: 10, (9 + 10) / 2,
    // (7 + 8 + 9 + 10) / 4 and (4 + ... + 10) / 7. Longer windows never filled.
    const struct {
        std::size_t window;
        double twa;
    } filled[] = {{0, 10.0}, {1, 9.5}, {2, 8.5}, {3, 7.0}};
    for (const auto& f : filled) {
        SCOPED_TRACE(ExposureWindowDays[f.window]);
        EXPECT_NEAR(twa.twaMax(1, f.window), f.twa, 1e-12);
        EXPECT_DOUBLE_EQ(twa.dateTwa(1, f.window), kStart + 10.0);
        EXPECT_EQ(twa.dayNr(1, f.window), 11);  // ends at midnight after the tenth day
    }
    for (std::size_t w = 4; w < NumExposureWindows; ++w) EXPECT_EQ(twa.dayNr(1, w), 0);
}

TEST(DailyWindowTwa, FallingSeriesKeepsTheFirstWindow) {
    // 100 days of 100, 99, ... 1: the 100-day window is filled at the last day alone, with
    // the mean 50.5; the 50-day window is largest at day 50: (51 + ... + 100) / 50 = 75.5.
    MovingWindowTwa twa;
    twa.initialise(1);
    for (int d = 1; d <= 100; ++d) {
        twa.sample({101.0 - d});
        twa.closeHour(kStart + d, kStart, 24);
    }
    EXPECT_NEAR(twa.twaMax(1, 9), 50.5, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, 9), kStart + 100.0);
    EXPECT_NEAR(twa.twaMax(1, 8), 75.5, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, 8), kStart + 50.0);
    EXPECT_NEAR(twa.twaMax(1, 0), 100.0, 1e-12);
    EXPECT_DOUBLE_EQ(twa.dateTwa(1, 0), kStart + 1.0);
}

}  // namespace
}  // namespace limnex
