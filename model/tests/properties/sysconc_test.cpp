#include <gtest/gtest.h>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(DriftLoad, StretchCoversTheSegmentsItTouches) {
    const std::vector<double> xBou = {0.0, 10.0, 20.0, 30.0};
    struct Case {
        double start, end;
        int32_t first, last;
    } cases[] = {
        {10.0, 20.0, 2, 2},  // on boundaries: downstream start, upstream end
        {5.0, 25.0, 1, 3},  {10.0, 10.0, 2, 2},
        {0.0, 30.0, 1, 3},  // the whole water body
        {0.0, 0.0, 1, 1},   {29.0, 30.0, 3, 3},
        {30.0, 30.0, 3, 3},  // at the very end: still the last segment
    };
    for (const Case& c : cases) {
        const auto [first, last] = loadedSegments(xBou, c.start, c.end);
        EXPECT_EQ(first, c.first) << c.start << "-" << c.end;
        EXPECT_EQ(last, c.last) << c.start << "-" << c.end;
    }
}

TEST(DriftLoad, NothingHappensBeforeTheFirstEvent) {
    PropsRun run("table compounds\nSUB\nend_table\n" + waterBodyInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.conc.ADDLOAWATLAY();
    for (int seg = 1; seg <= 3; ++seg) EXPECT_DOUBLE_EQ(run.hydrology.LOADRF(seg), 0.0);
}

TEST(ConcentrationLevels, ReadBeforeWrittenAreZero) {
    PropsRun run("table compounds\nSUB\nMET\nend_table\n" + waterBodyInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    EXPECT_DOUBLE_EQ(run.conc.CONLIQSEDNEW(4, 3, 2), 0.0);
    EXPECT_DOUBLE_EQ(run.conc.CONLIQWATLAYPRV(3, 2), 0.0);
    EXPECT_DOUBLE_EQ(run.conc.CONLIQWATAVG(2), 0.0);
    // No integration connected: a step cannot silently do nothing.
    run.conc.INTEGRATECONLIQSED = nullptr;
    EXPECT_NE(run.errorOf([&] { run.conc.UPDATECONLIQSED(); })
                  .find("No integration of the sediment available"),
              std::string::npos);
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(ConcentrationLevels, ExchangeAveragesSumTheWaterStepsAndResetAfterASedimentStep) {
    PropsRun run("table compounds\nSUB\nend_table\nOnLine OptHyd\nHourly OptInp\n" +
                 waterBodyInput() + "Input OptTimStp\n600 TimStpWat (s)\n1800 TimStpSed (s)\n");
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.timer.GETNUMTIMSTPWAT();
    const double share = run.timer.GETDELTIMWAT() / run.timer.GETDELTIMSED();
    ASSERT_GT(share, 0.0);
    COMPOUNDS& c = run.compounds;
    SYSTEMCONCENTRATION& conc = run.conc;
    run.conc.UPDATECONLIQWATLAYEXCSED(
        ExchangeAverage::CreateOnly);  // first call: only creates them
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSED(2, 1), 0.0);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv);
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 2, 1, 1.0);
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 2, 1, 3.0);
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 2, 1, 3.0);
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 2, 1, 5.0);
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSEDPRV(2, 1), (1.0 + 3.0) * share);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSED(2, 1), (3.0 + 5.0) * share);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSED(1, 1), 0.0);
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Reset);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSED(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(conc.CONLIQWATLAYEXCSEDPRV(2, 1), 0.0);
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

// What the seepage across the interface carries from the water layer over a sediment step:
// each water step adds its seepage times the water's concentration at the start (and the
// end) of the step, times its share of the sediment step. Seepage upward carries nothing from
// the water.
TEST(ConcentrationLevels, SeepageAveragesTakeTheSeepageOfEachWaterStep) {
    PropsRun run("table compounds\nSUB\nend_table\nOnLine OptHyd\nHourly OptInp\n" +
                 waterBodyInput() + "Input OptTimStp\n600 TimStpWat (s)\n1800 TimStpSed (s)\n");
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.timer.GETNUMTIMSTPWAT();
    ASSERT_DOUBLE_EQ(run.timer.GETDELTIMWAT() / run.timer.GETDELTIMSED(), 1.0 / 3.0);
    COMPOUNDS& c = run.compounds;
    SYSTEMCONCENTRATION& conc = run.conc;
    HYDROLOGY& h = run.hydrology;
    run.sediment.CREATESEDIMENTPROPERTY(h.sd.FLVSED);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv);
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::CreateOnly);
    // Water step: seepage (m.s-1), the concentration of segment 2 at its start and its end.
    struct Step {
        double seepage, start, end;
    };
    auto accumulate = [&](const Step& s) {
        run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, 0, s.seepage);
        c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLayPrv, 2, 1, s.start);
        c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 2, 1, s.end);
        conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Accumulate);
    };
    // No seepage in the first water step, 3e-6 in the second, upward in the third:
    // (0 x 2 + 3e-6 x 4 + 0) / 3 = 4e-6 at the starts, (3e-6 x 8) / 3 = 8e-6 at the ends.
    for (const Step& s : {Step{0.0, 2.0, 4.0}, Step{3e-6, 4.0, 8.0}, Step{-1e-6, 8.0, 1.0}})
        accumulate(s);
    EXPECT_TRUE(conc.SEEPAGEVARIEDEXCSED());
    EXPECT_NEAR(conc.FLMSPGEXCSEDPRV(2, 1), 4e-6, 1e-20);
    EXPECT_NEAR(conc.FLMSPGEXCSED(2, 1), 8e-6, 1e-20);
    EXPECT_DOUBLE_EQ(conc.FLMSPGEXCSEDPRV(1, 1), 0.0);  // segment 1 holds no water
    conc.UPDATECONLIQWATLAYEXCSED(ExchangeAverage::Reset);
    EXPECT_FALSE(conc.SEEPAGEVARIEDEXCSED());
    EXPECT_DOUBLE_EQ(conc.FLMSPGEXCSEDPRV(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(conc.FLMSPGEXCSED(2, 1), 0.0);
    // The same seepage in every water step of the next sediment step: not varied.
    // (2e-6 x 5 + 2e-6 x 7) / 3 = 8e-6 at the starts.
    for (const Step& s : {Step{2e-6, 5.0, 7.0}, Step{2e-6, 7.0, 1.0}}) accumulate(s);
    EXPECT_FALSE(conc.SEEPAGEVARIEDEXCSED());
    EXPECT_NEAR(conc.FLMSPGEXCSEDPRV(2, 1), 8e-6, 1e-20);
    // A change in the last water step of the step counts too.
    accumulate(Step{1e-6, 1.0, 1.0});
    EXPECT_TRUE(conc.SEEPAGEVARIEDEXCSED());
}

}  // namespace
}  // namespace limnex::test
