#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "../support/param_name.h"
#include "scheme_fixture.h"

namespace limnex::test {
namespace {

struct Limits {
    double water, sediment;       // s
    int numStpWat, numStpSed;     // per hour
    double delTimWat, delTimSed;  // s
};

void PrintTo(const Limits& c, std::ostream* os) {
    *os << "water " << c.water << " s, sediment " << c.sediment << " s";
}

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

INSTANTIATE_TEST_SUITE_P(
    Integral, CalculatedSteps,
    ::testing::Values(Limits{100, 1000, 40, 4, 90, 900}, Limits{2000, 1000, 4, 4, 900, 900},
                      Limits{3600, 720, 5, 5, 720, 720}, Limits{3600, 3600, 1, 1, 3600, 3600},
                      Limits{-5, 3600, 360000, 1, 0.01, 3600},
                      Limits{1000.0000000001, 1000, 4, 4, 900, 900}),
    [](const auto& aInfo) {
        return ParamName("water", aInfo.param.water, "sediment", aInfo.param.sediment);
    });

struct InputCase {
    double wat, sed;
    int numStpWat;
    double delTimWat;
    int numStpWatInStpSed;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << "water " << c.wat << " s, sediment " << c.sed << " s";
}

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
                                           InputCase{0.1, 0.3, 36000, 0.1, 3}),
                         [](const auto& aInfo) {
                             return ParamName(aInfo.index, "water", aInfo.param.wat, "sediment",
                                              aInfo.param.sed);
                         });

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

// A sediment step that the end of the run cuts short closes with the run's last water step:
// 3 water steps of 900 s make a sediment step of 2700 s. A run that ends one water step into
// its second sediment step closes that step over the one water step (900 s), and the water's
// mean over it is that water step's concentrations (4 at its start, 5 at its end), not a third
// of them. A run that ends with a whole step keeps its step: the mean of the concentrations
// 4, 5, 6 at the starts and 5, 6, 7 at the ends of its three water steps.
struct RunEndCase {
    int waterSteps;  // of the run
    const char* flags;
    double delTimSed;  // s
    double meanAtStarts, meanAtEnds;
};

class SedimentStepAtRunEnd : public ::testing::TestWithParam<RunEndCase> {};

TEST_P(SedimentStepAtRunEnd, ClosesOverTheWaterStepsItHolds) {
    const RunEndCase& c = GetParam();
    SchemeSetup setup;
    setup.timStpWat = 900;
    setup.timStpSed = 2700;
    SchemeRun s(setup);
    COMPOUNDS& compounds = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    compounds.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay);
    compounds.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv);
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::CreateOnly);
    std::string flags;
    for (int step = 1; step <= c.waterSteps; ++step) {
        compounds.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 1, 1, step);
        compounds.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 1, 1, step + 1.0);
        conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
        s.run.integral.UPDATESEDIMENTTIMESTEP(step == c.waterSteps);
        flags += s.run.integral.FLGSEDSTP ? '1' : '0';
        if (s.run.integral.FLGSEDSTP && step < c.waterSteps)
            conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Reset);
    }
    EXPECT_EQ(flags, c.flags);
    EXPECT_DOUBLE_EQ(s.run.timer.GETDELTIMSED(), c.delTimSed);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSEDPRV(1, 1), c.meanAtStarts);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSED(1, 1), c.meanAtEnds);
}

const RunEndCase runEndCases[] = {
    {4, "0011", 900.0, 4.0, 5.0},
    {5, "00101", 1800.0, 4.5, 5.5},
    {6, "001001", 2700.0, 5.0, 6.0},
};

INSTANTIATE_TEST_SUITE_P(Runs, SedimentStepAtRunEnd, ::testing::ValuesIn(runEndCases),
                         [](const auto& info) {
                             return std::to_string(info.param.waterSteps) + "WaterSteps";
                         });

// The water limit is the step at which the right-hand diagonal of the explicit scheme reaches
// zero. 20 segments of 1 m, 0.5 m deep and 1 m wide (A = 0.5 m2), Q = 0.005 m3.s-1 (u = 0.01
// m.s-1) and D = 432 m2.d-1 = 0.005 m2.s-1. With central weights each boundary costs the
// diagonal A Dc dt / L^2 of dispersion, Dc = D + u^2 dt / 2 (the correction for the numerical
// dispersion of the explicit step), and the first segment also Q dt / (2 L) of outflow:
// its limit solves u^2 dt^2 / 2 + (D + u L / 2) dt - L^2 = 0, 73.205 s. The second segment
// takes the upstream coefficient as the first segment's search left it, D + u^2 73.205 / 2,
// and solves u^2 dt^2 / 2 + (D + Dc1) dt - L^2 = 0: 60.020 s, the smallest of all (the inner
// segments further down tend to (sqrt(D^2 + u^2 L^2) - D) / u^2 = 61.8 s). A smaller step
// given is kept.
TEST(WaterStepLimit, KeepsTheRightHandDiagonalOfEverySegmentNonNegative) {
    SchemeSetup setup;
    setup.numSeg = 20;
    setup.len = 20.0;
    setup.cofDisPhsInp = 432.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.005);
    s.startWater();
    HYDROLOGY& h = s.run.hydrology;
    double dt = 3600.0;
    s.run.integral.CALCULATEDELTIMWAT(1, dt, h.wl.QBOU, h.wl.DEPWAT);
    const double D = 0.005, u = 0.01, L = 1.0;
    auto root = [&](double b) {  // of u^2 x^2 / 2 + b x - L^2
        return (-b + std::sqrt(b * b + 2.0 * u * u * L * L)) / (u * u);
    };
    const double first = root(D + 0.5 * u * L);               // 73.205 s
    const double second = root(D + D + 0.5 * u * u * first);  // 60.020 s
    EXPECT_NEAR(dt, second, 1e-3);
    double smaller = 50.0;
    s.run.integral.CALCULATEDELTIMWAT(1, smaller, h.wl.QBOU, h.wl.DEPWAT);
    EXPECT_EQ(smaller, 50.0);
}

// One segment of 100 m, 0.5 m deep, with Q = 0.05 m3.s-1 and sorption to suspended solids:
// the segment loses Q dt (1 + F) of its storage A L (1 + F), so the limit is A L / Q = 1000 s
// whatever the sorption.
TEST(WaterStepLimit, OneSegmentIsFlushedOncePerStep) {
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 100.0;
    setup.conSus = 50.0;
    setup.komSusSol = 1000.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.05);
    s.startWater();
    HYDROLOGY& h = s.run.hydrology;
    double dt = 3600.0;
    s.run.integral.CALCULATEDELTIMWAT(1, dt, h.wl.QBOU, h.wl.DEPWAT);
    EXPECT_NEAR(dt, 1000.0, 1e-6);
}

// Two segments of 1 m, 0.5 m deep and 1 m wide (A = 0.5 m2), still at both ends, with water
// flowing upstream between them (Q(1) = -q = -0.005 m3.s-1, u = -0.01 m.s-1), central
// weights and dispersion D. The first segment's diagonal falls with the step at the rate
// Q(1) / (2 L) + A (D + u^2 dt / 2) / (2 L^2) = -0.0025 + 0.5 D + q^2 dt: the water coming in
// from downstream fills it, and only the dispersion of a longer step takes it to zero, where
// q^2 dt^2 + (0.5 D - 0.0025) dt - 0.5 = 0. By hand (the positive root): D = 0 gives
// dt = 200 s; D = 0.00501 m2.s-1 gives 141.3214 s; D = 0.02 gives 56.1553 s. Its boundary
// keeps the dispersion rate of that step, 0.5 D + q^2 dt (0.005, 0.0060380 and 0.0114039
// m2.s-1), and the second segment, which loses the inflow Q(1) / 2 and that dispersion, limits
// the step to 0.5 / (0.0025 + that rate): 66.6667, 58.5615 and 35.9612 s. Without the
// dispersion the search on the step settles on the negative root (-100 s); with 0.00501 it
// swings about the positive one, narrowing by a thousandth of its swing a pass.
TEST(WaterStepLimit, InflowFromDownstreamTakesThePositiveStep) {
    struct Case {
        double D, boundaryRate, dt;
    };
    const Case cases[] = {{0.0, 0.005, 200.0 / 3.0},
                          {0.00501, 0.006038034789816104, 58.56148543648288},
                          {0.02, 0.011403882032022077, 35.96117967977924}};
    for (const Case& c : cases) {
        SchemeSetup setup;
        setup.numSeg = 2;
        setup.len = 2.0;
        setup.cofDisPhsInp = c.D * 86400.0;
        SchemeRun s(setup);
        s.hydraulics(0.5, 0.0);
        HYDROLOGY& h = s.run.hydrology;
        s.run.waterLayer.SETWATERLAYERPROPERTY(h.wl.QBOU, 1, -0.005);
        s.startWater();
        double dt = 3600.0;
        s.run.integral.CALCULATEDELTIMWAT(1, dt, h.wl.QBOU, h.wl.DEPWAT);
        EXPECT_NEAR(h.WRDDDISXPLUSHLF(1), c.boundaryRate, 1e-8) << c.D;
        EXPECT_NEAR(dt, c.dt, 1e-4) << c.D;
    }
}

// The sediment limit: the top layer (0.005 m, porosity 0.5, capacity 0.5 + 800e3 g.m-3 x 0.05
// x 1e-6 m3.g-1 = 0.54) diffuses into the layer below (conductance 0.5 D / (0.005 x 0.005))
// and into the water over half its thickness (0.5 D / (0.5 x 0.005 x 0.005)); with
// D = 8.64e-4 m2.d-1 = 1e-8 m2.s-1 the rates are 2e-4 and 4e-4 s-1, so the limit is
// 0.54 / 6e-4 = 900 s. A ten times slower diffusion allows more than the hour: 3600 s.
TEST(SedimentStepLimit, TopLayerKeepsItsRightHandDiagonalNonNegative) {
    for (const auto& [cofDif, expected] : {std::pair{8.64e-4, 900.0}, std::pair{8.64e-5, 3600.0}}) {
        SchemeSetup setup;
        setup.komSed = 1.0;
        setup.cofDifWatRef = cofDif;
        SchemeRun s(setup);
        s.hydraulics(0.5, 0.0);
        s.startWater();
        double dtsed = 0.0;
        s.run.integral.CALCULATEDELTIMSED(1, dtsed);
        EXPECT_NEAR(dtsed, expected, 1e-9 * expected) << cofDif;
    }
}

}  // namespace
}  // namespace limnex::test
