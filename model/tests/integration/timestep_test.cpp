#include <gtest/gtest.h>

#include "scheme_fixture.h"

namespace limnex::test {
namespace {

struct Limits {
    double water, sediment;       // s
    int numStpWat, numStpSed;     // per hour
    double delTimWat, delTimSed;  // s
};

class CalculatedSteps : public ::testing::TestWithParam<Limits> {};

// A whole number of sediment steps fills the hour, a whole number of water steps each
// sediment step, neither longer than its limit.
TEST_P(CalculatedSteps, FillTheHourWithinTheLimits) {
    const Limits& l = GetParam();
    int numStpWat = 0, numStpSed = 0;
    double delTimWat = 0.0, delTimSed = 0.0;
    combineStepLimits(l.water, l.sediment, numStpWat, numStpSed, delTimWat, delTimSed);
    EXPECT_EQ(numStpWat, l.numStpWat);
    EXPECT_EQ(numStpSed, l.numStpSed);
    EXPECT_DOUBLE_EQ(delTimWat, l.delTimWat);
    EXPECT_DOUBLE_EQ(delTimSed, l.delTimSed);
}

INSTANTIATE_TEST_SUITE_P(Integral, CalculatedSteps,
                         ::testing::Values(Limits{100, 1000, 40, 4, 90, 900},
                                           Limits{2000, 1000, 4, 4, 900, 900},
                                           Limits{3600, 720, 5, 5, 720, 720},
                                           Limits{3600, 3600, 1, 1, 3600, 3600},
                                           Limits{-5, 3600, 360000, 1, 0.01, 3600},
                                           Limits{1000.0000000001, 1000, 4, 4, 900, 900}));

struct InputCase {
    double wat, sed;
    int numStpWat;
    double delTimWat;
    int numStpWatInStpSed;
};

class InputSteps : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputSteps, CoverTheHourExactly) {
    SchemeSetup setup;
    setup.timStpWat = GetParam().wat;
    setup.timStpSed = GetParam().sed;
    SchemeRun s(setup);
    TIMER& timer = s.run.timer;
    EXPECT_EQ(timer.GETNUMTIMSTPWAT(), GetParam().numStpWat);
    EXPECT_DOUBLE_EQ(timer.GETDELTIMWAT(), GetParam().delTimWat);
    EXPECT_EQ(timer.GETNUMSTPWATINTIMSTPSED(), GetParam().numStpWatInStpSed);
    EXPECT_NEAR(timer.GETDELTIMSED(), GetParam().numStpWatInStpSed * GetParam().delTimWat, 1e-12);
    EXPECT_NEAR(timer.GETNUMTIMSTPWAT() * timer.GETDELTIMWAT(), 3600.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Integral, InputSteps,
                         ::testing::Values(InputCase{600, 1800, 6, 600, 3},
                                           InputCase{600, 600, 6, 600, 1},
                                           // 7 s does not divide the hour: 515 steps
                                           InputCase{7, 7, 515, 3600.0 / 515, 1},
                                           // accepted although fmod(0.3, 0.1) is not 0
                                           InputCase{0.1, 0.3, 36000, 0.1, 3}));

TEST(InputSteps, SedimentStepNotAMultipleOfTheWaterStepIsFatal) {
    SchemeSetup setup;
    setup.timStpWat = 900;
    setup.timStpSed = 600;
    const std::string err = [&] {
        PropsRun run(schemeInput(setup));
        run.compounds.GETCOMPOUNDLIST();
        run.buildWaterBody();
        return run.errorOf([&] { run.timer.GETNUMTIMSTPWAT(); });
    }();
    EXPECT_NE(err.find("DelTimWat should be equal to DelTimSed or x times DelTimSed"),
              std::string::npos);
    EXPECT_NE(err.find("Reset TimStpWat or TimStpSed"), std::string::npos);
}

TEST(DailySteps, AreAlways144StepsOf600Seconds) {
    SchemeSetup setup;
    setup.timStpWat = 900;  // ignored with daily input, as is the step option
    setup.timStpSed = 600;
    std::string input = schemeInput(setup);
    input.replace(input.find("Hourly OptInp"), 13, "Daily OptInp");
    PropsRun run(input);
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    EXPECT_EQ(run.timer.GETNUMTIMSTPWAT(), 144);
    EXPECT_DOUBLE_EQ(run.timer.GETDELTIMWAT(), 600.0);
    EXPECT_DOUBLE_EQ(run.timer.GETDELTIMSED(), 600.0);
    EXPECT_EQ(run.timer.GETNUMSTPWATINTIMSTPSED(), 1);
}

// The sediment flag rises on every third water step, across shell steps.
TEST(SedimentStepFlag, RisesEveryNthWaterStep) {
    SchemeSetup setup;
    setup.timStpWat = 900;
    setup.timStpSed = 2700;
    SchemeRun s(setup);
    std::string flags;
    for (int i = 0; i < 9; ++i) {
        s.run.integral.UPDATESEDIMENTTIMESTEP();
        flags += s.run.integral.FLGSEDSTP ? '1' : '0';
    }
    EXPECT_EQ(flags, "001001001");
}

}  // namespace
}  // namespace limnex::test
