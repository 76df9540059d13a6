// The loops of the per-step bookkeeping over contiguous store values.
#include "balance/store_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace limnex::storeloops {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(StoreLoops, NonFiniteMarksOnlyInfinitiesAndNotANumber) {
    struct Case {
        double value;
        std::uint64_t expected;
    };
    const Case cases[] = {{0.0, 0},
                          {-0.0, 0},
                          {1.0, 0},
                          {-2.5e-3, 0},
                          {std::numeric_limits<double>::max(), 0},
                          {-std::numeric_limits<double>::max(), 0},
                          {std::numeric_limits<double>::denorm_min(), 0},
                          {std::numeric_limits<double>::min(), 0},
                          {Inf, 1},
                          {-Inf, 1},
                          {NaN, 1},
                          {-NaN, 1}};
    for (const Case& c : cases) EXPECT_EQ(nonFinite(c.value), c.expected) << c.value;
}

// Expected sums worked out apart: cum + 600 s x value / 86400 s.
TEST(StoreLoops, TimeIntegralAddsTheStepInDaysToEveryValue) {
    std::vector<double> cum = {1.0, 2.0, 0.0, 5.0, -3.0};
    const std::vector<double> values = {86400.0, 43200.0, -1728.0, 0.1, 1e-3};
    EXPECT_TRUE(addTimeIntegral(cum.data(), values.data(), cum.size(), 600.0));
    const std::vector<double> expected = {601.0, 302.0, -12.0, 5.000694444444444,
                                          -2.9999930555555556};
    for (std::size_t i = 0; i < cum.size(); ++i) EXPECT_DOUBLE_EQ(cum[i], expected[i]) << i;
}

TEST(StoreLoops, TimeIntegralReportsASumOutOfRangeWhereverItStands) {
    // 600 x 1e306 overflows before the division by the day; every other value is still added.
    for (std::size_t bad = 0; bad < 5; ++bad) {
        std::vector<double> cum(5, 1.0);
        std::vector<double> values(5, 86400.0);
        values[bad] = 1e306;
        EXPECT_FALSE(addTimeIntegral(cum.data(), values.data(), cum.size(), 600.0)) << bad;
        for (std::size_t i = 0; i < cum.size(); ++i)
            EXPECT_EQ(cum[i], i == bad ? Inf : 601.0) << bad << " " << i;
    }
    // A sum that was already out of range stays reported.
    std::vector<double> cum = {NaN};
    const std::vector<double> values = {0.0};
    EXPECT_FALSE(addTimeIntegral(cum.data(), values.data(), 1, 600.0));
    EXPECT_TRUE(addTimeIntegral(cum.data(), values.data(), 0, 600.0));
}

// Four concentrations and the applied dispersion of three cells in one step of 600 s:
// sum + 600 x value / 86400 for the concentrations, dispersion + 600 x applied.
TEST(StoreLoops, WaterIntegralsAddTheStepToEveryCellOfEachSum) {
    std::vector<std::vector<double>> sums = {
        {1.0, 2.0, -1.0}, {0.0, 0.0, 0.0}, {5.0, -5.0, 0.5}, {10.0, 20.0, 30.0}};
    const std::vector<std::vector<double>> values = {{86400.0, 43200.0, 1728.0},
                                                     {144.0, -288.0, 0.0},
                                                     {-86400.0, 8640.0, 14.4},
                                                     {0.0, 1.44, 2880.0}};
    std::vector<double> dispersion = {0.5, 0.0, 1.0};
    const std::vector<double> applied = {0.001, 2.0, -0.5};
    WaterIntegrals w{};
    for (std::size_t j = 0; j < 4; ++j) {
        w.sum[j] = sums[j].data();
        w.value[j] = values[j].data();
    }
    w.dispersion = dispersion.data();
    w.applied = applied.data();
    EXPECT_TRUE(addWaterIntegrals(w, 3, 600.0));
    const std::vector<std::vector<double>> expected = {
        {601.0, 302.0, 11.0}, {1.0, -2.0, 0.0}, {-595.0, 55.0, 0.6}, {10.0, 20.01, 50.0}};
    for (std::size_t j = 0; j < 4; ++j)
        for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(sums[j][i], expected[j][i]) << j << i;
    const std::vector<double> dispersionExpected = {1.1, 1200.0, -299.0};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(dispersion[i], dispersionExpected[i]);
}

// A sum out of range in any of the five, in any cell, is reported; no cell past n is touched.
TEST(StoreLoops, WaterIntegralsReportASumOutOfRangeInAnyOfThem) {
    for (std::size_t which = 0; which < 5; ++which) {
        for (std::size_t cell = 0; cell < 3; ++cell) {
            std::vector<std::vector<double>> sums(5, std::vector<double>(4, 0.0));
            std::vector<std::vector<double>> values(5, std::vector<double>(4, 1.0));
            values[which][cell] = which == 4 ? 1e306 : NaN;
            WaterIntegrals w{};
            for (std::size_t j = 0; j < 4; ++j) {
                w.sum[j] = sums[j].data();
                w.value[j] = values[j].data();
            }
            w.dispersion = sums[4].data();
            w.applied = values[4].data();
            EXPECT_FALSE(addWaterIntegrals(w, 3, 600.0)) << which << " " << cell;
            for (std::size_t j = 0; j < 5; ++j) EXPECT_EQ(sums[j][3], 0.0) << j;
        }
    }
}

TEST(StoreLoops, AllFiniteLooksAtEveryValueAndNoFurther) {
    std::vector<double> values = {0.0, 1.0, -1.0, 1e300, -1e-300, 7.0};
    EXPECT_TRUE(allFinite(values.data(), values.size()));
    for (std::size_t bad = 0; bad < values.size(); ++bad) {
        std::vector<double> v = values;
        v[bad] = bad % 2 == 0 ? -Inf : NaN;
        EXPECT_FALSE(allFinite(v.data(), v.size())) << bad;
        // The value just past the end is not read as one of them.
        EXPECT_TRUE(allFinite(v.data(), bad)) << bad;
    }
    EXPECT_TRUE(allFinite(values.data(), 0));
}

// Two columns of three layers, held in stores whose columns are 4 (concentrations) and 5
// (rates) values apart; the values between the columns (X) are not cells. Per layer the
// perimeter 2, 3, 5 m and thickness 0.1, 0.2, 0.5 m (area 0.2, 0.6, 2.5 m2); the columns are
// 10 and 100 m long; the step is 60 s. Worked out cell by cell:
//   mass  = sys x perimeter x thickness x length
//   volume = area x length: 2, 6, 25 and 20, 60, 250 m3
//   transformed = 60 x vmrTra x volume, formed = 60 x vmrFor x volume.
TEST(StoreLoops, SedimentCellTermsTakeEachCellsLayerAndColumn) {
    constexpr double X = 1.0e6;
    const std::vector<double> sys = {1.0, 2.0, 3.0, X, 4.0, 5.0, 6.0, X};
    const std::vector<double> vmrTra = {1.0, -1.0, 2.0, X, X, 0.5, 3.0, -2.0, X, X};
    const std::vector<double> vmrFor = {2.0, 0.0, 1.0, X, X, -1.0, 1.0, 4.0, X, X};
    const std::vector<double> perimeter = {2.0, 3.0, 5.0};
    const std::vector<double> thickness = {0.1, 0.2, 0.5};
    const std::vector<double> area = {0.2, 0.6, 2.5};
    const std::vector<double> length = {10.0, 100.0};
    const std::vector<double> massExpected = {2.0, 12.0, 75.0, 80.0, 300.0, 1500.0};
    const std::vector<double> traExpected = {120.0, -360.0, 3000.0, 600.0, 10800.0, -30000.0};
    const std::vector<double> forExpected = {240.0, 0.0, 1500.0, -1200.0, 3600.0, 60000.0};
    for (const bool step : {true, false}) {
        SedimentCells cells{};
        cells.sys = sys.data();
        cells.stride = 4;
        if (step) {
            cells.vmrTra = vmrTra.data();
            cells.vmrFor = vmrFor.data();
            cells.stepStride = 5;
        }
        cells.perimeter = perimeter.data();
        cells.thickness = thickness.data();
        cells.area = area.data();
        cells.length = length.data();
        std::vector<double> mass(7, -7.0), transformed(7, -7.0), formed(7, -7.0);
        sedimentCellTerms(cells, 2, 3, 60.0, mass.data(), transformed.data(), formed.data());
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_DOUBLE_EQ(mass[k], massExpected[k]) << step << k;
            // Without rates the step terms are left alone.
            EXPECT_DOUBLE_EQ(transformed[k], step ? traExpected[k] : -7.0) << step << k;
            EXPECT_DOUBLE_EQ(formed[k], step ? forExpected[k] : -7.0) << step << k;
        }
        // Nothing is written past the cells.
        EXPECT_EQ(mass[6], -7.0);
        EXPECT_EQ(transformed[6], -7.0);
        EXPECT_EQ(formed[6], -7.0);
    }
}

}  // namespace
}  // namespace limnex::storeloops
