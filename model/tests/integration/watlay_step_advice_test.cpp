// The pieces of the advice after a concentration below zero in the water layer: the diagonal
// less what the neighbours' negative weights carry in, and the step of the input that the
// sediment step accepts. Every expected value is worked out by hand in the comment of its case.
#include "integration/watlay_step_advice.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>
#include <string>

#include "integration/integral.h"

namespace limnex::stepadvice {
namespace {

// Three segments of 10, 20 and 5 m. Segment 1's rod and segment 3's rbd (-9) are not read: the
// ends have no neighbour there.
TEST(LowOrderDiagonal, TakesWhatNegativeWeightsOfTheNeighboursCarryIn) {
    const std::array<double, 4> length{99, 10, 20, 5};
    const std::array<double, 4> rdd{99, 1.0, 2.0, 3.0};
    const std::array<double, 4> rod{99, -9.0, -0.5, -0.2};
    const std::array<double, 4> rbd{99, -0.4, 0.3, -9.0};
    // Segment 1: segment 2's rod -0.5 carries 0.5 x 20 / 10 = 1 in: 1 - 1 = 0.
    EXPECT_EQ(lowOrderDiagonal(3, 1, rdd.data(), rod.data(), rbd.data(), length.data()), 0.0);
    // Segment 2: segment 1's rbd carries 0.4 x 10 / 20 = 0.2 in, segment 3's rod 0.2 x 5 / 20 =
    // 0.05: 2 - 0.25 = 1.75.
    EXPECT_DOUBLE_EQ(lowOrderDiagonal(3, 2, rdd.data(), rod.data(), rbd.data(), length.data()),
                     1.75);
    // Segment 3: segment 2's rbd is positive and carries nothing in.
    EXPECT_EQ(lowOrderDiagonal(3, 3, rdd.data(), rod.data(), rbd.data(), length.data()), 3.0);
    // One segment has no neighbours.
    EXPECT_EQ(lowOrderDiagonal(1, 1, rdd.data(), rod.data(), rbd.data(), length.data()), 1.0);
}

// 600 x 1 / (1 + 0.7) = 352.94...; 400 x 2 / (2 + 2) = 200.
TEST(StepKeepingDiagonal, TakesTheTermsInProportionToTheStep) {
    EXPECT_DOUBLE_EQ(stepKeepingDiagonal(1.0, -0.7, 600.0), 600.0 / 1.7);
    EXPECT_DOUBLE_EQ(stepKeepingDiagonal(2.0, -2.0, 400.0), 200.0);
}

struct InputStepCase {
    std::string name;
    double limit, sed;  // s
    double expected;    // s
};

void PrintTo(const InputStepCase& c, std::ostream* os) {
    *os << c.name;
}

const double nan = std::numeric_limits<double>::quiet_NaN();

const InputStepCase inputCases[] = {
    // The sediment step itself where it is within the limit.
    {"SedimentStepWithinTheLimit", 3600.0, 600.0, 600.0},
    // 600 / 7 = 85.714 (600 / 85.714 = 7.00002, not whole), then 600 / 8 = 75.
    {"NextWholePartInThousandths", 93.0, 600.0, 75.0},
    // 600 / 35.29 = 17.002: 600 / 18 = 33.333 and 600 / 19 = 31.579 do not divide 600 in
    // thousandths; 600 / 20 = 30.
    {"SeveralPartsPassedOver", 35.29, 600.0, 30.0},
    // A limit that is a whole part itself.
    {"LimitThatIsAWholePart", 300.0, 600.0, 300.0},
    // 600 / k for k = 1001 ... 1199 has more than three decimals; 600 / 1200 = 0.5.
    {"BelowASecond", 0.5994, 600.0, 0.5},
    // 7 / 3 = 2.333 does not divide 7; 7 / 4 = 1.75.
    {"ThirdOfSevenSeconds", 3.0, 7.0, 1.75},
    // 0.003 / 2 = 0.0015 rounds to 0.002 in thousandths, above the limit; 0.003 / 3 = 0.001.
    {"ThousandthsAboveTheLimitPassedOver", 0.0015, 0.003, 0.001},
    // 1.2345 / k is never whole thousandths (1234.5 / k is not whole): 1.2345 / 2 = 0.61725.
    {"SedimentStepWithMoreDecimals", 0.7, 1.2345, 0.61725},
    // A limit of the shortest step of the input itself: 0.003 / 3.
    {"LimitOfTheShortestStep", 0.001, 0.003, 0.001},
    // 0.0015 / 2 = 0.00075 is a part, but below the shortest step.
    {"PartBelowTheShortestStep", 0.001, 0.0015, 0.0},
    // Below the shortest step of the input, or no limit at all.
    {"BelowTheShortestStep", 0.0009, 600.0, 0.0},
    {"LimitNotANumber", nan, 600.0, 0.0},
};

class InputStepWithin : public ::testing::TestWithParam<InputStepCase> {};

TEST_P(InputStepWithin, IsAPartOfTheSedimentStepWithinTheLimit) {
    const InputStepCase& c = GetParam();
    const double step = inputStepWithin(c.limit, c.sed);
    EXPECT_DOUBLE_EQ(step, c.expected);
    if (step > 0.0) {
        EXPECT_LE(step, c.limit);
        EXPECT_TRUE(sedimentStepHoldsWaterSteps(step, c.sed));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InputStepWithin, ::testing::ValuesIn(inputCases),
                         [](const auto& info) { return info.param.name; });

// The sediment step of the input for a layer whose diagonal needs a step of at most limit:
// the longest whole number of water steps wat within it.
const InputStepCase sedimentCases[] = {
    // 455.7 / 60 = 7.6: 7 x 60 = 420.
    {"WholeWaterStepsWithinTheLimit", 455.7, 60.0, 420.0},
    // A limit that is a whole number of water steps itself.
    {"LimitOfWholeWaterSteps", 360.0, 60.0, 360.0},
    // 1 / 0.3 = 3.33: 3 x 0.3 = 0.9 (0.8999999999999999 before the thousandths).
    {"InThousandths", 1.0, 0.3, 0.9},
    // 100 / 75 = 1.33: one water step.
    {"OneWaterStep", 100.0, 75.0, 75.0},
    // Below the water step: none.
    {"BelowTheWaterStep", 59.9, 60.0, 0.0},
    {"LimitNotANumber", nan, 60.0, 0.0},
};

class InputSedimentStepWithin : public ::testing::TestWithParam<InputStepCase> {};

TEST_P(InputSedimentStepWithin, HoldsWholeWaterStepsWithinTheLimit) {
    const InputStepCase& c = GetParam();
    const double step = inputSedimentStepWithin(c.limit, c.sed);
    EXPECT_EQ(step, c.expected);
    if (step > 0.0) EXPECT_TRUE(sedimentStepHoldsWaterSteps(c.sed, step));
}

INSTANTIATE_TEST_SUITE_P(Cases, InputSedimentStepWithin, ::testing::ValuesIn(sedimentCases),
                         [](const auto& info) { return info.param.name; });

// Thousandths of a second, nothing below 0.001 s.
TEST(InputStepsAlikeWithin, ThousandthsDownToTheShortestStep) {
    EXPECT_EQ(inputStepsAlikeWithin(59.9876), 59.987);
    EXPECT_EQ(inputStepsAlikeWithin(0.001), 0.001);
    EXPECT_EQ(inputStepsAlikeWithin(0.0009), 0.0);
    EXPECT_EQ(inputStepsAlikeWithin(nan), 0.0);
}

// Whole seconds from 1 s on, thousandths below, nothing below 0.01 s.
TEST(CalculatedStepWithin, WholeSecondsThenThousandthsDownToTheShortestStep) {
    EXPECT_EQ(calculatedStepWithin(455.7), 455.0);
    EXPECT_EQ(calculatedStepWithin(1.0), 1.0);
    EXPECT_EQ(calculatedStepWithin(0.98765), 0.987);
    EXPECT_EQ(calculatedStepWithin(0.01), 0.01);
    EXPECT_EQ(calculatedStepWithin(0.0099), 0.0);
    EXPECT_EQ(calculatedStepWithin(nan), 0.0);
}

// Whole seconds as i4, others in their shortest form.
TEST(StepText, WholeSecondsInFourColumnsElseShortest) {
    EXPECT_EQ(stepText(360.0), " 360");
    EXPECT_EQ(stepText(0.987), "0.987");
    EXPECT_EQ(stepText(12345.0), "12345");
}

}  // namespace
}  // namespace limnex::stepadvice
