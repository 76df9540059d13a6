// The dissolved concentration averaged over the water body and over the target stretch, each
// weighted with the volume of a segment (cross-section area times length).
#include <gtest/gtest.h>

#include "../integration/scheme_fixture.h"
#include "exposure/exposure.h"

namespace limnex::test {
namespace {

// Four segments of 5 m with 1, 2, 3 and 4 g.m-3 over 0.5, 1, 2 and 4 m2. The stretch from 0 to
// 15 m holds segments 1 to 3: (1 x 0.5 + 2 x 1 + 3 x 2) / 3.5 = 2.428571 there and
// 24.5 / 7.5 = 3.266667 over all; weighted with the length alone both would be plain means
// (2 and 2.5).
TEST(TargetAverage, MeansAreWeightedWithAreaTimesLength) {
    SchemeSetup setup;
    setup.numSeg = 4;
    setup.len = 20.0;
    setup.extra = "0 StaDstTgtCon (m)\n15 EndDstTgtCon (m)\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.startWater();
    const double area[] = {0.5, 1.0, 2.0, 4.0};
    for (int i = 1; i <= 4; ++i) {
        s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.CROSECAREA, i, area[i - 1]);
        s.setWater(i, i);
    }
    ASSERT_EQ(s.run.waterLayer.GETNUMSTATGT(), 1);
    ASSERT_EQ(s.run.waterLayer.GETNUMENDTGT(), 3);
    s.run.modules.exposure->UPDATETGTEXPCON();
    EXPECT_NEAR(s.run.conc.CONLIQWATNLAVG(1), 8.5 / 3.5, 1e-14);
    EXPECT_NEAR(s.run.conc.CONLIQWATAVG(1), 24.5 / 7.5, 1e-14);
}

}  // namespace
}  // namespace limnex::test
