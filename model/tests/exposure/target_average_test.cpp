// The dissolved concentration averaged over the water body and over the target stretch, each
// weighted with the volume of a segment (cross-section area times length).
#include <gtest/gtest.h>

#include <string>

#include "../integration/scheme_fixture.h"
#include "exposure/exposure.h"

namespace limnex::test {
namespace {

// Four segments of 5 m with 1, 2, 3 and 4 g.m-3 over 0.5, 1, 2 and 4 m2; over all of them
// the mean is 24.5 / 7.5 = 3.266667 (weighted with the length alone it would be the plain mean
// 2.5). The stretch from 0 to 15 m holds segments 1 to 3: (1 x 0.5 + 2 x 1 + 3 x 2) / 3.5 =
// 2.428571 (plain mean 2); one from 0 to 10 m segments 1 and 2: (1 x 0.5 + 2 x 1) / 1.5; one
// from 10 to 15 m segment 3 alone (a start on a boundary begins with the segment after it); one
// from 6 to 12 m segments 2 and 3, the segments that hold its start and its end: (2 x 1 + 3 x 2)
// / 3 (from the end of the start's segment, 10 m, it would be 3); one from 6 to 20 m segments 2
// to 4, the last one included: (2 x 1 + 3 x 2 + 4 x 4) / 7.
struct Stretch {
    const char* name;
    const char* start;
    const char* end;
    int first, last;
    double mean;
};

void PrintTo(const Stretch& c, std::ostream* os) {
    *os << c.name;
}

class TargetAverage : public ::testing::TestWithParam<Stretch> {};

TEST_P(TargetAverage, MeansAreWeightedWithAreaTimesLength) {
    const Stretch& stretch = GetParam();
    SchemeSetup setup;
    setup.numSeg = 4;
    setup.len = 20.0;
    setup.extra =
        std::string(stretch.start) + " StaDstTgtCon (m)\n" + stretch.end + " EndDstTgtCon (m)\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.startWater();
    const double area[] = {0.5, 1.0, 2.0, 4.0};
    for (int i = 1; i <= 4; ++i) {
        s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.CROSECAREA, i, area[i - 1]);
        s.setWater(i, i);
    }
    ASSERT_EQ(s.run.waterLayer.GETNUMSTATGT(), stretch.first);
    ASSERT_EQ(s.run.waterLayer.GETNUMENDTGT(), stretch.last);
    s.run.modules.exposure->UPDATETGTEXPCON();
    EXPECT_NEAR(s.run.conc.CONLIQWATNLAVG(1), stretch.mean, 1e-14);
    EXPECT_NEAR(s.run.conc.CONLIQWATAVG(1), 24.5 / 7.5, 1e-14);
    // A second step with new concentrations gives means of its own.
    for (int i = 1; i <= 4; ++i) s.setWater(i, 2.0 * i);
    s.run.modules.exposure->UPDATETGTEXPCON();
    EXPECT_NEAR(s.run.conc.CONLIQWATNLAVG(1), 2.0 * stretch.mean, 1e-14);
    EXPECT_NEAR(s.run.conc.CONLIQWATAVG(1), 49.0 / 7.5, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Stretches, TargetAverage,
                         ::testing::Values(Stretch{"FirstThree", "0", "15", 1, 3, 8.5 / 3.5},
                                           Stretch{"FirstTwo", "0", "10", 1, 2, 2.5 / 1.5},
                                           Stretch{"ThirdAlone", "10", "15", 3, 3, 3.0},
                                           Stretch{"SecondAndThird", "6", "12", 2, 3, 8.0 / 3.0},
                                           Stretch{"SecondToLast", "6", "20", 2, 4, 24.0 / 7.0}),
                         [](const auto& info) { return info.param.name; });

// A water body of one segment (20 m) averages its segment for every stretch within it, and
// refuses a stretch beyond its end or one that ends before it starts, as at every NumSeg.
TEST(TargetAverage, OneSegmentChecksTheStretchAsEveryWaterBody) {
    const struct {
        const char *start, *end, *error;
    } cases[] = {
        {"0", "20", nullptr},
        {"5", "5", nullptr},
        {"150", "200",
         "StaDstTgtCon must be at most the length of the water body (20.000 m); it "
         "is 150.00"},
        {"15", "10", "Target stretch StaDstTgtCon - EndDstTgtCon ends before it starts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " - " + c.end);
        SchemeSetup setup;
        setup.numSeg = 1;
        setup.extra = std::string(c.start) + " StaDstTgtCon (m)\n" + c.end + " EndDstTgtCon (m)\n";
        SchemeRun s(setup);
        s.hydraulics(0.5, 0.0);
        s.startWater();
        s.setWater(1, 3.0);
        if (c.error == nullptr) {
            s.run.modules.exposure->UPDATETGTEXPCON();
            EXPECT_DOUBLE_EQ(s.run.conc.CONLIQWATNLAVG(1), 3.0);
            continue;
        }
        const std::string err = s.run.errorOf([&] { s.run.modules.exposure->UPDATETGTEXPCON(); });
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace limnex::test
