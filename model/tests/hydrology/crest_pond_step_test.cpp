// The step of the head over a pond's crest: a step that damps a departure from the head that
// passes the inflow is the single explicit step; a longer one is divided so that the head
// approaches that head without passing it.
#include "hydrology/crest_pond_step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace limnex {
namespace {

// A pond of 666.2 m2 over a crest 0.3442 m wide, fed 48.15 m3.d-1: the weir passes it at a
// head of (q / 1.7 b)^(2/3) = 0.0096801445178966 m, where a step of dt multiplies a departure
// by 1 - dt x 1.5 x 1.7 b sqrt(h) / 666.2 = 1 - dt x 1.29625e-4 s-1 (a day: 1 - 11.1996).
constexpr double kWidth = 0.3442, kStorage = 666.2, kInflow = 48.15 / 86400.0;
constexpr double kSteady = 0.0096801445178966005;

double weirAt(double head) {
    return head > 0 ? 1.7 * kWidth * std::pow(head, 1.5) : 0.0;
}

struct StepCase {
    const char* name;
    double dt, head, inflow;
    int subSteps;
    double headAfter;
};

// Worked by a short script from the formula: n = 1 while dt k < 2 (k at the larger of the head
// and the steady head), else the smallest n with dt / n x k <= 1; then n times h += dt / n x
// (q - W(h)) / 666.2 and W(h) = 1.7 b h^1.5, from the outflow at the head the step starts at.
TEST(CrestPondStep, SubStepsAndTheHeadAfterTheStep) {
    const StepCase cases[] = {
        // An hour: dt k = 0.6708 at 0.02 m, one step, 0.02 + 3600 (q - W(0.02)) / 666.2.
        {"HourFromAbove", 3600, 0.02, kInflow, 1, 0.014068083080176602},
        // dt k = 1.3999 at the steady head: the single step passes it (0.010247 m) but damps.
        {"ThreeHoursFromBelow", 10800, 0.008, kInflow, 1, 0.010246885780065733},
        // Either side of dt k = 2: 1.90004 keeps the single step, 2.09992 takes 3.
        {"JustBelowTwo", 14658, 0.008, kInflow, 1, 0.011049523311500326},
        {"JustAboveTwo", 16200, 0.008, kInflow, 3, 0.0096277941928365317},
        // A day at the steady head: dt k = 11.1996, 12 sub-steps of 7200 s keep it.
        {"DayAtTheSteadyHead", 86400, kSteady, kInflow, 12, kSteady},
        // A day from 0.05 m: k at 0.05 m, dt k = 25.45, 26 sub-steps fall to just above it.
        {"DayFromAbove", 86400, 0.05, kInflow, 26, 0.0096801498806679837},
        // A day from 1 cm below the crest: k at the steady head, 12 sub-steps rise to it.
        {"DayFromBelowTheCrest", 86400, -0.01, kInflow, 12, 0.0096801445177806585},
        // Twice the inflow: its steady head 0.0153663 m, dt k = 14.11, 15 sub-steps reach it.
        {"DayToTwiceTheInflow", 86400, kSteady, 2 * kInflow, 15, 0.015366271590913264},
        // No inflow and no head: nothing moves.
        {"DayOfNoWater", 86400, 0.0, 0.0, 1, 0.0},
    };
    for (const auto& c : cases) {
        const CrestPondStep step{c.inflow, kStorage, kWidth, c.dt};
        EXPECT_EQ(step.subSteps(c.head), c.subSteps) << c.name;
        double head = c.head, outflow = weirAt(c.head);
        step.advance(head, outflow);
        EXPECT_NEAR(head, c.headAfter, 1e-15) << c.name;
        EXPECT_NEAR(outflow, weirAt(c.headAfter), 1e-15) << c.name;
    }
}

// A month of days at a steady inflow stays at its head: the single day's step would multiply
// the round-off by -10.2 a day and swing the pond below its crest within a fortnight.
TEST(CrestPondStep, DailyStepsHoldTheSteadyHead) {
    const CrestPondStep step{kInflow, kStorage, kWidth, 86400};
    EXPECT_NEAR(step.steadyHead(), kSteady, 1e-17);
    double head = kSteady, outflow = kInflow;
    for (int day = 1; day <= 30; ++day) {
        step.advance(head, outflow);
        ASSERT_NEAR(head, kSteady, 1e-15) << "day " << day;
        ASSERT_NEAR(outflow, kInflow, 1e-15) << "day " << day;
    }
}

// Steps of 6 h to twice the inflow take 4 sub-steps (dt k = 3.53 at 0.0153663 m) and rise to
// its head without passing it: 0.0153640222, 0.0153662712, 0.0153662716 m (the single step
// would swing to 0.02775, -0.02381, 0.01233 m).
TEST(CrestPondStep, StepsApproachANewInflowsHeadFromOneSide) {
    const CrestPondStep step{2 * kInflow, kStorage, kWidth, 21600};
    const double steady = 0.015366271590913264;
    const double expected[] = {0.015364022212197896, 0.015366271153346071, 0.015366271590828167,
                               0.015366271590913243};
    double head = kSteady, outflow = kInflow;
    for (double want : expected) {
        EXPECT_EQ(step.subSteps(head), 4);
        const double before = head;
        step.advance(head, outflow);
        EXPECT_NEAR(head, want, 1e-15);
        EXPECT_GE(head, before);
        EXPECT_LE(head, steady + 1e-15);
    }
}

}  // namespace
}  // namespace limnex
