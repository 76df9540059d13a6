// Ranking of the yearly peaks and the value at the target percentile.
#include "balance/balance_percentile.h"

#include <gtest/gtest.h>

#include "balance/balance_report_text.h"

namespace limnex {
namespace {

// Twenty years whose peaks are the rank numbers times 10 (ug/L), given in reverse order.
std::vector<YearPeak> twentyYears() {
    std::vector<YearPeak> peaks;
    for (int k = 20; k >= 1; --k) peaks.push_back({10.0 * k, "01-Jul-" + std::to_string(1980 + k)});
    balpct::sortPeaks(peaks);
    return peaks;
}

TEST(Percentile, HazenPositionsOfTwentyYears) {
    EXPECT_DOUBLE_EQ(balpct::percentile(1, 20), 2.5);
    EXPECT_DOUBLE_EQ(balpct::percentile(19, 20), 92.5);
    EXPECT_DOUBLE_EQ(balpct::percentile(20, 20), 97.5);
}

TEST(Percentile, ClosestRankPrefersTheHigherOfTwoAtTheSameDistance) {
    struct Case {
        double t;
        int rank;
    } cases[] = {{90.0, 19}, {50.0, 11}, {0.0, 1}, {100.0, 20}, {2.5, 1}, {96.0, 20}};
    for (const auto& c : cases) EXPECT_EQ(balpct::closestRank(20, c.t), c.rank) << c.t;
}

TEST(Percentile, SoramInterpolatesBetweenTheRanksAroundTheTarget) {
    const auto peaks = twentyYears();
    // t = 90: ranks 18 (87.5) and 19 (92.5), halfway: (180 + 190) / 2.
    EXPECT_EQ(balpct::lowerRank(20, 90.0), 18);
    EXPECT_DOUBLE_EQ(balpct::interpolate(peaks, 18, 90.0), 185.0);
    // t = 92.2: int(92.5) = 92 <= 92.2 selects rank 19; extrapolated below v(19):
    // 190 + 10 x (92.2 - 92.5) / 5 = 189.4.
    EXPECT_EQ(balpct::lowerRank(20, 92.2), 19);
    EXPECT_NEAR(balpct::interpolate(peaks, 19, 92.2), 189.4, 1e-12);
    // Outside the percentiles of the series.
    EXPECT_EQ(balpct::rangeOf(20, 1.0), balpct::Range::Below);
    EXPECT_EQ(balpct::rangeOf(20, 99.0), balpct::Range::Above);
    EXPECT_EQ(balpct::rangeOf(20, 50.0), balpct::Range::Inside);
    // The highest rank has no rank above it.
    EXPECT_DOUBLE_EQ(balpct::interpolate(peaks, 20, 99.0), 200.0);
}

TEST(Percentile, SortKeepsEveryDateWithItsValue) {
    std::vector<YearPeak> peaks = {{2.0, "A"}, {2.0, "B"}, {1.0, "C"}};
    balpct::sortPeaks(peaks);
    EXPECT_EQ(peaks[0].day, "C");
    EXPECT_EQ(peaks[1].day, "B");
    EXPECT_EQ(peaks[2].day, "A");
    EXPECT_DOUBLE_EQ(peaks[0].value, 1.0);
}

TEST(ReportTexts, ScratchTableNamesPutTheNumberBeforeTheUnderscoreFromTen) {
    EXPECT_EQ(balreport::schemeA("balsum", 9), "balsum_9.tmp");
    EXPECT_EQ(balreport::schemeA("balsum", 10), "balsum10_.tmp");
    EXPECT_EQ(balreport::schemeB("persum", 9), "persum9.tmp");
    EXPECT_EQ(balreport::schemeB("persum", 10), "persum10.tmp");
}

TEST(ReportTexts, ValueTextsOfTheLateralEntryRows) {
    EXPECT_EQ(balreport::valueField12(0.0), "< 1e-6      ");
    EXPECT_EQ(balreport::valueField12(12.345), "      12.35 ");
    EXPECT_EQ(balreport::valueText(0.005), "0.005000");
}

TEST(ReportTexts, WholeDaysTakeTheDayBoundaryWithinTheTolerance) {
    EXPECT_DOUBLE_EQ(balreport::wholeDays(36525.0 - 1e-11), 36525.0);
    EXPECT_DOUBLE_EQ(balreport::wholeDays(36525.5), 36525.0);
    EXPECT_DOUBLE_EQ(balreport::wholeDays(36524.999), 36524.0);
}

}  // namespace
}  // namespace limnex
