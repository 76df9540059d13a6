// The water-balance volumes of the hydrology (what entered and left the water body in a step)
// and the restart of the cumulative hydrology stores.
#include <gtest/gtest.h>

#include <string>

#include "../waterbody/waterbody_harness.h"

namespace limnex::test {
namespace {

// Four segments of 25 m with constant flow, hydrology only with hourly shell steps, an
// upstream catchment of 2 ha. The greenhouse programs' table holds the bottom depth too.
std::string fourSegments(const std::string& systemKind, CallingProgram program) {
    const bool bottom = program == CallingProgram::Velmor || program == CallingProgram::Soram;
    const std::string table =
        bottom ? "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
                 "(m) (-) (m) (-) (m) (m)\n100 4 1 1.5 0.1 0.1\nend_table\n"
               : waterBody(100, "4", 1.0, 1.5, 0.1);
    return baseInput("Only") + table + "All OptOutputDistances\n" + kSedimentProfile +
           "Constant OptFloWat\n" + systemKind +
           " OptWaterSystemType\nDriftOnly OptLoa\n600 TimStpHyd (s)\n"
           "864 VelWatFlwBas (m.d-1)\n2.0 DepWat (m)\n2 AreaUpsWatCrsInp (ha)\n"
           "8640 QBasWatCrsInp (m3.d-1)\n";
}

struct VolumeCase {
    const char* name;
    CallingProgram program;
    const char* systemKind;
    double drained, upstream;  // m3 in the hour of 3600 s
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterVolumes : public ::testing::TestWithParam<VolumeCase> {};

// One step of 3600 s with drainage of 1, 2, 3 and 4 x 1e-7 m.s-1 in the segments (sum x 25 m
// = 2.5e-5 m2.s-1), 0.07 m3.s-1 leaving downstream and 2e-8 m.s-1 of rain on segment 1:
// - drained into a course over a drained strip of 10 m: 3600 x 10 x 2.5e-5 = 0.9 m3; into a
//   pond of 5000 m2 (Zentro): 3600 x 5000 x 1e-6 = 18 m3 (per m of rate, not per m of length);
// - upstream of a course: the catchment's 2e4 m2 x 1e-7 (segment 1) plus 0.05 m3.s-1, times
//   3600 s = 7.2 + 180 m3; of a pond its base flow 0.002 m3.s-1 x 3600 = 7.2 m3;
// - downstream 0.07 x 3600 = 252 m3; rain 3600 x 2e-8 = 7.2e-5 (per m2).
TEST_P(WaterVolumes, OneStepAddsWhatEnteredAndLeft) {
    const VolumeCase& e = GetParam();
    TempFolder dir;
    WaterBodyRun run(fourSegments(e.systemKind, e.program), e.program);
    run.sediment.GETSEDIMENTPROFILE();
    HYDROLOGY& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    ASSERT_EQ(run.timer.GETDELTIMWAT(), 3600.0);
    WATERLAYER& w = run.waterLayer;
    for (int i = 1; i <= 4; ++i) w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, i * 1e-7);
    w.SETWATERLAYERPROPERTY(h.wl.QBOU, 4, 0.07);
    w.SETWATERLAYERPROPERTY(h.wl.FLVWATLAYPRC, 1, 2e-8);
    w.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 10.0);
    w.SETWATERSYSTEMPROPERTY(h.ws.AREASURPND, 5000.0);
    w.SETWATERSYSTEMPROPERTY(h.ws.QBASPND, 0.002);
    w.SETWATERSYSTEMPROPERTY(h.ws.QBOUUPSWATCRS, 0.05);
    // Volumes left from start-up.
    h.VolUps = 1.0;
    h.VolDwn = 2.0;
    h.VolDra = 3.0;
    h.VolPrc = 4.0;
    h.UPDATECUMWATBAL();
    EXPECT_NEAR(h.VolDra, 3.0 + e.drained, 1e-9);
    EXPECT_NEAR(h.VolUps, 1.0 + e.upstream, 1e-9);
    EXPECT_NEAR(h.VolDwn, 2.0 + 252.0, 1e-9);
    EXPECT_NEAR(h.VolPrc, 4.0 + 7.2e-5, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Hydrology, WaterVolumes,
    ::testing::Values(VolumeCase{"velmorCourse", CallingProgram::Velmor, "WaterCourse", 0.9, 187.2},
                      VolumeCase{"soramCourse", CallingProgram::Soram, "WaterCourse", 0.9, 187.2},
                      VolumeCase{"zentroPond", CallingProgram::Zentro, "Pond", 18.0, 7.2},
                      VolumeCase{"marelaPond", CallingProgram::Marela, "Pond", 0.0, 7.2}),
    [](const auto& info) { return std::string(info.param.name); });

// A restart sets every cumulative store of every boundary and segment back to 0 and their
// integration back to the start of the run.
TEST(HydrologyCumulatives, RestartClearsEveryStore) {
    TempFolder dir;
    WaterBodyRun run(fourSegments("WaterCourse", CallingProgram::Velmor), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    HYDROLOGY& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    WATERLAYER& w = run.waterLayer;
    WATERLAYERPROPERTY* stores[] = {&h.wl.QBOUCUM, &h.wl.COFDISPHSCUM, &h.wl.VVRLIQDRACUM,
                                    &h.wl.VVRLIQRNFCUM};
    for (WATERLAYERPROPERTY* p : stores) {
        for (int i = p == &h.wl.QBOUCUM ? 0 : 1; i <= 4; ++i)
            w.SETWATERLAYERPROPERTY(*p, i, 10.0 + i);
        p->timeStamp = run.shell.TIMSTART() + 3.0;
    }
    h.RESETHYDCUM();
    for (WATERLAYERPROPERTY* p : stores) {
        for (int i = p == &h.wl.QBOUCUM ? 0 : 1; i <= 4; ++i)
            EXPECT_EQ(w.GETWATERLAYERPROPERTY(*p, i), 0.0) << i;
        EXPECT_EQ(p->timeStamp, run.shell.TIMSTART());
    }
}

}  // namespace
}  // namespace limnex::test
