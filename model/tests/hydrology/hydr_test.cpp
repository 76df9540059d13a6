// Hydrology: driver, flow of the system kinds, hydrology file, cumulatives and outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../waterbody/waterbody_harness.h"

namespace limnex::test {
namespace {

std::string constantFlow(const std::string& extra = "", const std::string& optInp = "Hourly",
                         const std::string& timStpHyd = "600") {
    return baseInput("Only", optInp) + waterBody(100, "4", 1.0, 1.5, 0.1) +
           "All OptOutputDistances\n" + kSedimentProfile +
           "Constant OptFloWat\nConstant OptWaterSystemType\nDriftOnly OptLoa\n" + timStpHyd +
           " TimStpHyd (s)\n864 VelWatFlwBas (m.d-1)\n2.0 DepWat (m)\n" + extra;
}

TEST(Hydrology, ConstantFlowGeometry) {
    TempFolder dir;
    WaterBodyRun run(constantFlow());
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    auto& h = run.hydrology;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(h.DEPWAT(i), 2.0);
        EXPECT_DOUBLE_EQ(h.CROSECAREA(i), 8.0);
        EXPECT_DOUBLE_EQ(h.WIDWATSYSSUR(i), 7.0);
        EXPECT_DOUBLE_EQ(h.QBOU(i), 0.01 * 8.0);
    }
    // The upstream end lets in what flows through the first segment.
    EXPECT_DOUBLE_EQ(h.QBOU(0), 0.01 * 8.0);
    EXPECT_NEAR(h.LENWETPERSUR(), 1.0 + 4.0 * std::sqrt(3.25), 1e-12);
    // The old level's surface width, every segment: 1 m + 2 x 1.5 x 2 m.
    h.UPDATEWIDWATSYSSUROLD();
    for (int i = 1; i <= 4; ++i) EXPECT_DOUBLE_EQ(h.WIDWATSYSSUROLD(i), 7.0) << i;
    EXPECT_DOUBLE_EQ(h.TIMNXTRDHYDR(), run.shell.TIMSTART());

    // Water steps leave a constant flow unchanged.
    h.UPDATEDELDEPWAT(6);
    h.UPDATEDELQBOU(6);
    for (int k = 0; k < 6; ++k) h.UPDATEWATERSYSTEM();
    EXPECT_DOUBLE_EQ(h.DEPWAT(2), 2.0);
    EXPECT_DOUBLE_EQ(h.QBOUTIMPLUSHLF(2), 0.08);
    EXPECT_DOUBLE_EQ(h.VELWATFLW(2), 0.01);
}

TEST(Hydrology, ConstantFlowRunEndsWithoutHydrologyRecords) {
    TempFolder dir;
    WaterBodyRun run(constantFlow("Yes print_QBou\nYes print_DepWat\n"));
    run.hydrologyPhase();
    EXPECT_FALSE(std::filesystem::exists("run.hyd"));
    EXPECT_FALSE(std::filesystem::exists("run.hyd.part"));
    const auto out = run.out();
    // Unit lines once, then one row per print time (start and every hour).
    EXPECT_EQ(std::count(out.begin(), out.end(), "* Unit for QBou is (m3.s-1)"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "* Unit for DepWat is (m)"), 1);
    int qRows = 0, dRows = 0;
    for (const auto& line : out) {
        if (line[0] == '*') continue;
        if (line.find(" QBou ") != std::string::npos) {
            ++qRows;
            EXPECT_NE(line.find("QBou   0.80000E-01  0.80000E-01  0.80000E-01  0.80000E-01"),
                      std::string::npos)
                << line;
        }
        if (line.find(" DepWat ") != std::string::npos) ++dRows;
    }
    EXPECT_EQ(qRows, 25);
    EXPECT_EQ(dRows, 25);
    const std::string first = "    0.000  01-Jan-2000       QBou   0.80000E-01";
    EXPECT_NE(std::find_if(out.begin(), out.end(),
                           [&](const std::string& l) { return l.rfind(first, 0) == 0; }),
              out.end());
}

struct SubSteps {
    std::string optInp, timStpHyd;
    int count;
    double step;
};

TEST(Hydrology, SubStepsCoverTheShellStep) {
    const SubSteps cases[] = {{"Hourly", "600", 6, 600},   {"Hourly", "60", 60, 60},
                              {"Hourly", "120", 30, 120},  {"Hourly", "10", 360, 10},
                              {"Hourly", "3600", 1, 3600}, {"Hourly", "700", 6, 600},
                              {"Hourly", "480", 8, 450},   {"Daily", "60", 1, 86400}};
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(constantFlow("", c.optInp, c.timStpHyd));
        run.sediment.GETSEDIMENTPROFILE();
        run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
        run.hydrology.GETHYDROLOGICALSTATUS(Status::Advance);
        EXPECT_EQ(run.hydrology.numSubSteps, c.count) << c.timStpHyd;
        EXPECT_DOUBLE_EQ(run.hydrology.GETDELTIMHYD(), c.step) << c.timStpHyd;
        EXPECT_NEAR(run.hydrology.numSubSteps * run.hydrology.GETDELTIMHYD(),
                    run.shell.DELTIMSHELL() * 86400.0, 1e-6);
    }
}

// A weir-controlled water course of calling program VELMOR fed by a steady base flow.
std::string weirCourse(const std::string& optHyd, const std::string& compounds = "",
                       const std::string& timEnd = "01-Jan-2000") {
    std::string input = baseInput(optHyd, "Hourly", compounds);
    input.replace(input.find("01-Jan-2000   TimEnd"), 11, timEnd);
    return input +
           "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
           "(m) (-) (m) (-) (m) (m)\n100 4 1.0 1.0 0.1 0.5\nend_table\n"
           "All OptOutputDistances\n" +
           kSedimentProfile +
           "Variable OptFloWat\nWaterCourse OptWaterSystemType\nDriftOnly OptLoa\n"
           "60 TimStpHyd (s)\n8640 QBasWatCrsInp (m3.d-1)\n0 AreaUpsWatCrsInp (ha)\n"
           "100 DstWeiWatCrs (m)\n1.0 WidCreWatCrs (m)\n0.3 HgtCreWatCrs (m)\n"
           "0.001 SloBotWatCrs (-)\n";
}

std::vector<std::vector<double>> records(const std::vector<std::string>& lines, std::size_t skip) {
    std::vector<std::vector<double>> result;
    for (std::size_t k = skip; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        std::string time, date;
        in >> time >> date;
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        result.push_back(values);
    }
    return result;
}

TEST(Hydrology, WeirCourseWritesRecordsThatFollowTheWeirLaw) {
    TempFolder dir;
    WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
    // Start-up opens <run id>.hyd emptied on unit 26; the phase's file replaces it.
    run.shell.units().OpenNew(files::UnitHydrology, "run.hyd");
    run.hydrologyPhase();
    EXPECT_FALSE(run.shell.units().IsOpen(files::UnitHydrology));
    ASSERT_TRUE(std::filesystem::exists("run.hyd"));
    EXPECT_FALSE(std::filesystem::exists("run.hyd.part"));
    const auto lines = readLines("run.hyd");
    ASSERT_EQ(lines.size(), 2u + 25u);
    EXPECT_EQ(lines[0], "*  Time   Date                  QBouUpsWatCrs  QCre       DepWatCre");
    EXPECT_EQ(lines[1], "*                              (m3.s-1)        (m3.s-1)        (m)");
    EXPECT_EQ(lines[0].size(), 67u);
    EXPECT_EQ(lines[2].substr(0, 29), "    0.000 01-Jan-2000        ");
    EXPECT_EQ(lines[3].substr(0, 29), "    0.042 01-Jan-2000-01h00  ");
    for (const auto& r : records(lines, 2)) {
        ASSERT_EQ(r.size(), 3u);
        EXPECT_DOUBLE_EQ(r[0], 0.1);
        // Both numbers carry 5 significant digits: allow for that rounding.
        const double head = r[2] - 0.3;
        const double tolerance = 1.7 * 1.5 * std::sqrt(head) * 5e-6 + 5e-6 * r[1];
        EXPECT_NEAR(r[1], 1.7 * 1.0 * std::pow(head, 1.5), tolerance);
    }
    // After a day of steady inflow the weir carries the inflow at the steady head.
    const double steady = 0.3 + std::pow(0.1 / (1.7 * 1.0), 2.0 / 3.0);
    EXPECT_NEAR(run.hydrology.DEPWATCREWATCRS(), steady, 1e-6);
    EXPECT_NEAR(run.hydrology.QCREWATCRS(), 0.1, 1e-6);
}

// Two shell steps of 60 sub-steps of 60 s from the start-up state. The depth at the weir
// follows dd/dt = (QDra/Wm + Q/(L Wm) - 1.7 b (d - hc)^1.5 / (L Wm)), Wm = W + 2 s d - s S L,
// with L = 200 m (DstWeiWatCrs + Len), Q = 0.1 m3/s, b = 1 m, hc = 0.3 m, W = s = 1, S = 0.001
// (0 at start-up, before it is read); explicit Euler steps, worked out by a short script:
// start-up 0.31875 m, after the first hour 0.45125037236898535 m, after the second
// 0.45125185825932324 m.
TEST(Hydrology, WeirDepthAdvancesEverySubStepOfTheShellStep) {
    TempFolder dir;
    WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    EXPECT_DOUBLE_EQ(h.DEPWATCREWATCRS(), 0.31875);
    const double start = h.wl.QBOUCUM.timeStamp;
    const double hours[] = {0.45125037236898535, 0.45125185825932324};
    for (double expected : hours) {
        h.GETHYDROLOGICALSTATUS(Status::Advance);
        run.shell.UPDATESHELLTIM();
        ASSERT_EQ(h.numSubSteps, 60);
        EXPECT_NEAR(h.DEPWATCREWATCRS(), expected, 1e-15);
        EXPECT_NEAR(h.QCREWATCRS(), 1.7 * std::pow(expected - 0.3, 1.5), 1e-15);
        // The segment depths follow the bottom slope from the depth at the weir.
        const double centres[] = {12.5, 37.5, 62.5, 87.5};
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(h.DEPWATNEW(i), expected - 0.001 * (200.0 - centres[i - 1]), 1e-15);
        // The segments keep their depth and geometry in this phase.
        EXPECT_DOUBLE_EQ(h.DEPWAT(2), 0.31875);
        EXPECT_DOUBLE_EQ(h.CROSECAREA(2), 0.31875 + 0.31875 * 0.31875);
        EXPECT_DOUBLE_EQ(h.WIDWATSYSSUR(2), 1.0 + 2.0 * 0.31875);
    }
    // Every sub-step stamps the cumulatives with the shell step (the interval means divide
    // by the same sum): 120 x 1/24 d.
    EXPECT_NEAR(h.wl.QBOUCUM.timeStamp - start, 5.0, 1e-9);
    EXPECT_NEAR(h.COFDISCALCCUM.timeStamp - start, 5.0, 1e-9);
}

// A weir reach that falls dry after the start: drainage lifts the start-up 0.05 m above the
// crest of 0.175 m (60 s x 1.125e-4 m/s x 10 m / 1.35 m), and then stops with no base flow,
// so the water runs off over the crest. The bottom of segment 1 lies 0.001 x (200 - 12.5) =
// 0.1875 m above the bottom at the weir. The hour's 60 explicit steps of the weir balance,
// worked out by a short script, leave 0.17810507741122772 m at the weir: segment 1 is
// 0.0094 m below its bottom at the end of the hour, and the hydrology stops there.
TEST(Hydrology, WeirReachFallingBelowASegmentBottomStopsAtTheEndOfTheHour) {
    TempFolder dir;
    std::string input = weirCourse("Only");
    input.replace(input.find("8640 QBasWatCrsInp"), 4, "0");
    input.replace(input.find("0.3 HgtCreWatCrs"), 3, "0.175");
    WaterBodyRun run(input, CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    run.waterLayer.GETWATERBODY();
    auto& h = run.hydrology;
    // What a drainage file would have put in: 1.125e-4 m/s from a strip of 10 m.
    h.ws.WIDFLDDRA.value = 10.0;
    h.ws.WIDFLDDRA.created = true;
    run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, 1, 1.125e-4);
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    EXPECT_NEAR(h.DEPWATCREWATCRS(), 0.225, 1e-15);
    EXPECT_NEAR(h.DEPWATNEW(1), 0.0375, 1e-15);
    run.waterLayer.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, 1, 0.0);
    EXPECT_EQ(run.errorOf([&] { h.GETHYDROLOGICALSTATUS(Status::Advance); }),
              (std::vector<std::string>{
                  " Segment   1 lies dry at 01-Jan-2000-01h00: its water depth is -0.0094 m",
                  " Its bottom lies  0.1875 m above the bottom at the weir, where the water "
                  "stands  0.1781 m deep (crest  0.1750 m) with an inflow of  0.0000 m3.s-1",
                  " Set HgtCreWatCrs above  0.1875 m (the water at the weir never stands below "
                  "the crest), or lower SloBotWatCrs, DstWeiWatCrs or Len"}));
    EXPECT_NEAR(h.DEPWATCREWATCRS(), 0.17810507741122772, 1e-15);
}

// A constant flow of SORAM in the weir course's channel (bottom 1 m, sides 1:1) 2 m deep at
// 864 m/d: 0.01 m/s x 6 m2 = 0.06 m3/s through every boundary, 60 sub-steps an hour, each
// adding 1/24 d x 0.06 m3/s x 86400 s/d = 216 m3 to the cumulative discharge.
TEST(Hydrology, ConstantFlowSubStepsAddToTheCumulatives) {
    TempFolder dir;
    std::string input = weirCourse("Only");
    input.replace(input.find("Variable OptFloWat"), 8, "Constant");
    WaterBodyRun run(input + "864 VelWatFlwBas (m.d-1)\n2.0 DepWat (m)\n", CallingProgram::Soram);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    const double start = h.wl.QBOUCUM.timeStamp;
    // A stamp of its own advances as much.
    h.COFDISCALCCUM.timeStamp = start - 1.0;
    for (int hour = 1; hour <= 3; ++hour) {
        h.GETHYDROLOGICALSTATUS(Status::Advance);
        run.shell.UPDATESHELLTIM();
        ASSERT_EQ(h.numSubSteps, 60);
        for (int i = 0; i <= 4; ++i) EXPECT_NEAR(h.QBOUCUM(i), hour * 12960.0, 1e-8) << i;
        // No drainage: its cumulative stays 0.
        EXPECT_EQ(h.VVRLIQDRACUM(2), 0.0);
        EXPECT_DOUBLE_EQ(h.QBOU(3), 0.06);
        EXPECT_DOUBLE_EQ(h.VELWATFLW(3), 0.01);
    }
    EXPECT_NEAR(h.wl.QBOUCUM.timeStamp - start, 180.0 / 24.0, 1e-9);
    EXPECT_NEAR(h.wl.VVRLIQRNFCUM.timeStamp - start, 180.0 / 24.0, 1e-9);
    EXPECT_NEAR(h.COFDISCALCCUM.timeStamp - (start - 1.0), 180.0 / 24.0, 1e-9);
}

struct ConstantLevelCase {
    const char* name;
    CallingProgram program;
    bool weirCourseInput;  // else the Constant system kind of constantFlow()
    double discharge;      // m3.s-1, worked out below
};

void PrintTo(const ConstantLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class ConstantFlowLevels : public ::testing::TestWithParam<ConstantLevelCase> {};

// Under constant flow the level at the end of a shell step (which the calculated water step
// reads) is the constant state itself: 2 m deep everywhere and 864 m/d = 0.01 m/s through
// every boundary. The weir course (bottom 1 m, sides 1:1) holds 1 x 2 + 1 x 2^2 = 6 m2, so
// 0.06 m3/s; the course of constantFlow() (bottom 1 m, sides 1:1.5) 1 x 2 + 1.5 x 2^2 = 8 m2,
// so 0.08 m3/s. No weir moves the depth of a constant flow: the weir course's depth at the
// crest is never computed, and its bottom slope (0.001 over the 200 m to the weir) would put
// every segment below 0 m.
TEST_P(ConstantFlowLevels, NewLevelIsTheConstantState) {
    const ConstantLevelCase& c = GetParam();
    TempFolder dir;
    std::string input = constantFlow();
    if (c.weirCourseInput) {
        input = weirCourse("Only", "", "02-Jan-2000");
        input.replace(input.find("Variable OptFloWat"), 8, "Constant");
        input += "864 VelWatFlwBas (m.d-1)\n2.0 DepWat (m)\n";
    }
    WaterBodyRun run(input, c.program);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    for (int hour = 1; hour <= 3; ++hour) {
        h.GETHYDROLOGICALSTATUS(Status::Advance);
        run.shell.UPDATESHELLTIM();
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(h.DEPWATNEW(i), 2.0) << "segment " << i;
        for (int i = 0; i <= 4; ++i)
            EXPECT_NEAR(h.QBOUNEW(i), c.discharge, 1e-15) << "boundary " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hydrology, ConstantFlowLevels,
    ::testing::Values(ConstantLevelCase{"velmorWeirCourse", CallingProgram::Velmor, true, 0.06},
                      ConstantLevelCase{"soramWeirCourse", CallingProgram::Soram, true, 0.06},
                      ConstantLevelCase{"zentroCourse", CallingProgram::Zentro, false, 0.08}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hydrology, OffLineRunReplaysTheHydrologyFile) {
    TempFolder dir;
    {
        WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
        run.hydrologyPhase();
    }
    const auto recs = records(readLines("run.hyd"), 2);
    WaterBodyRun run(weirCourse("OffLine", "Sub1\n"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    h.GETHYDROLOGICALSTATUS(Status::Reinitialise);
    auto& w = run.waterLayer;
    const double D = 200.0;
    auto depth = [&](double dCre, int i) { return dCre - 0.001 * (D - w.X(i)); };
    auto discharge = [&](const std::vector<double>& r, int i) {
        return r[0] + w.XBOU(i) / D * (r[1] - r[0]);
    };
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(h.DEPWAT(i), depth(recs[0][2], i), 1e-12);
        EXPECT_NEAR(h.QBOU(i), discharge(recs[0], i), 1e-12);
    }
    EXPECT_DOUBLE_EQ(h.QBOU(0), 0.1);
    EXPECT_DOUBLE_EQ(h.TIMNXTRDHYDR(), run.shell.TIMSTART());

    // Status 3 at the start time reads the second record as the end of the first hour.
    h.GETHYDROLOGICALSTATUS(Status::ReadNext);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(h.DEPWATOLD(i), depth(recs[0][2], i), 1e-12);
        EXPECT_NEAR(h.DEPWATNEW(i), depth(recs[1][2], i), 1e-12);
        EXPECT_NEAR(h.QBOUNEW(i), discharge(recs[1], i), 1e-12);
    }
    EXPECT_NEAR(h.TIMNXTRDHYDR(), run.shell.TIMSTART() + 1.0 / 24.0, 1e-12);

    // Six water steps carry the current level from OLD to NEW.
    for (int i = 1; i <= 4; ++i) w.SETWATERLAYERPROPERTY(h.wl.DEPWAT, i, h.DEPWATOLD(i));
    for (int i = 0; i <= 4; ++i) w.SETWATERLAYERPROPERTY(h.wl.QBOU, i, h.QBOUOLD(i));
    h.UPDATEDELDEPWAT(6);
    h.UPDATEDELQBOU(6);
    for (int k = 0; k < 6; ++k) h.UPDATEWATERSYSTEM();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(h.DEPWAT(i), h.DEPWATNEW(i), 1e-12);
        EXPECT_NEAR(h.QBOU(i), h.QBOUNEW(i), 1e-12);
        EXPECT_DOUBLE_EQ(h.CROSECAREATIMPLUSHLF(i), h.CROSECAREAOLD(i));
    }
}

// A replay that starts without an earlier phase (the substance phase of a run with OptHyd and
// OptTem OffLine) has the sediment perimeters before its first record is read: the bank
// 1.0 m wide, sides 1:1, the perimeter defined up to 0.1 m, the top layer 0.005 m thick.
TEST(Hydrology, ReplayStartsWithTheSedimentPerimeters) {
    TempFolder dir;
    {
        WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
        run.hydrologyPhase();
    }
    WaterBodyRun run(weirCourse("OffLine", "Sub1\n"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    h.GETHYDROLOGICALSTATUS(Status::Reinitialise);
    const double root2 = std::sqrt(2.0), halfAngle = root2 - 1.0;  // tan(pi / 8)
    EXPECT_NEAR(h.LENPERSEDBOU(0), 1.0 + 2 * 0.1 * root2, 1e-12);
    EXPECT_NEAR(h.LENPERSEDBOU(1), 1.0 + 2 * 0.005 * halfAngle + 2 * 0.105 * root2, 1e-12);
    EXPECT_NEAR(h.LENPERSED(1), 1.0 + 2 * 0.0025 * halfAngle + 2 * 0.1025 * root2, 1e-12);
    EXPECT_NEAR(h.LENPERSED(4), 1.0 + 2 * 0.04 * halfAngle + 2 * 0.14 * root2, 1e-12);
}

// The stored file is read through the run's unit table: CR LF line ends read as LF, and a
// later phase starts again at the first record.
TEST(Hydrology, ReplayReadsCrLfLinesAndRestartsAtTheFirstRecord) {
    TempFolder dir;
    {
        WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
        run.sediment.GETSEDIMENTPROFILE();
        run.hydrologyPhase();
    }
    const auto lines = readLines("run.hyd");
    const auto recs = records(lines, 2);
    {
        std::ofstream crlf("run.hyd", std::ios::binary);
        for (const auto& line : lines) crlf << line << "\r\n";
    }
    WaterBodyRun run(weirCourse("OffLine", "Sub1\n"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    for (int phase = 0; phase < 2; ++phase) {
        h.GETHYDROLOGICALSTATUS(Status::Reinitialise);
        EXPECT_DOUBLE_EQ(h.QBOUUPSWATCRS(), recs[0][0]) << phase;
        EXPECT_DOUBLE_EQ(h.DEPWATCREWATCRS(), recs[0][2]) << phase;
        h.GETHYDROLOGICALSTATUS(Status::ReadNext);
        EXPECT_DOUBLE_EQ(h.DEPWATCREWATCRS(), recs[1][2]) << phase;
    }
}

TEST(Hydrology, ShortHydrologyFileIsRefusedWhenOpened) {
    TempFolder dir;
    {
        WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
        run.hydrologyPhase();
    }
    auto lines = readLines("run.hyd");
    {
        std::ofstream cut("run.hyd");
        for (std::size_t k = 0; k < 3; ++k) cut << lines[k] << '\n';
    }
    WaterBodyRun run(weirCourse("OffLine", "Sub1\n"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    // Refused when it is opened: it cannot cover the period.
    EXPECT_EQ(run.errorOf([&] { run.hydrology.GETHYDROLOGICALSTATUS(Status::Reinitialise); }),
              (std::vector<std::string>{
                  "Error end of simulation period not in file run.hyd",
                  "The run needs 25 records (the start and one per step), the file holds 1",
                  "Try remove hyd file run.hyd"}));
}

// The values of a stored record are read whole (a decimal comma or a repeat makes no number
// of a word, neither 0 nor two values) and must lie within their ranges: discharges -10000 to 10000
// m3.s-1, the depth 0 to 1000 m. Otherwise the file is refused when it is opened, naming the
// record, what was expected and the line.
TEST(Hydrology, StoredValuesAreReadWholeAndWithinTheirRanges) {
    TempFolder dir;
    {
        WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
        run.hydrologyPhase();
    }
    const auto lines = readLines("run.hyd");
    const std::string depth = "Water depth must be 0 to 1000 (m); it is ";
    const std::string discharge = "Discharge must be -10000 to 10000 (m3.s-1); it is ";
    struct Case {
        int word;  // 3 the inflow, 5 the depth at the weir
        const char* text;
        double read;         // the value read, for a sound record
        std::string damage;  // else what the message says of it
    } cases[] = {
        {5, "0,24550E+00", 0, "value 3 is not a number: 0,24550E+00"},
        {3, "0,1", 0, "value 1 is not a number: 0,1"},
        // A repeat is no number either: read as two values it would shift the record.
        {5, "2*0.2", 0, "value 3 is not a number: 2*0.2"},
        {3, "2*0.1", 0, "value 1 is not a number: 2*0.1"},
        {5, "-0.10000E-04", 0, depth + "-0.10000E-04"},
        {5, "1000.01", 0, depth + "1000.01"},
        {5, "0.10000E+301", 0, depth + "1e+300"},
        {3, "0.10001E+05", 0, discharge + "10001."},
        {3, "-10000.5", 0, discharge + "-10000.5"},
        {5, "0.00000E+00", 0.0, ""},
        {5, "0.10000E+04", 1000.0, ""},
        {3, "-0.10000E+05", -10000.0, ""},
        {3, "10000", 10000.0, ""},
    };
    for (const Case& c : cases) {
        // Line 4: the record of 01-Jan-2000-01h00.
        std::istringstream in(lines[3]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        words[static_cast<std::size_t>(c.word - 1)] = c.text;
        std::string record;
        for (const std::string& w : words) record += (record.empty() ? "" : " ") + w;
        {
            std::ofstream file("run.hyd");
            for (std::size_t k = 0; k < lines.size(); ++k)
                file << (k == 3 ? record : lines[k]) << '\n';
        }
        WaterBodyRun run(weirCourse("OffLine", "Sub1\n"), CallingProgram::Velmor);
        run.sediment.GETSEDIMENTPROFILE();
        auto& h = run.hydrology;
        h.GETHYDROLOGICALSTATUS(Status::Initialise);
        if (c.damage.empty()) {
            h.GETHYDROLOGICALSTATUS(Status::Reinitialise);
            h.GETHYDROLOGICALSTATUS(Status::ReadNext);
            EXPECT_EQ(c.word == 3 ? h.QBOUUPSWATCRS() : h.DEPWATCREWATCRS(), c.read) << c.text;
            continue;
        }
        EXPECT_EQ(run.errorOf([&] { h.GETHYDROLOGICALSTATUS(Status::Reinitialise); }),
                  (std::vector<std::string>{
                      "Error while reading file run.hyd, record of 01-Jan-2000-01h00: " + c.damage,
                      "Line 4 of file run.hyd: " + record,
                      "The file is damaged: run the hydrology again (OptHyd OnLine or "
                      "Automatic)"}))
            << c.text;
    }
}

TEST(Hydrology, StoppedPhaseLeavesNoHydrologyFile) {
    TempFolder dir;
    std::ofstream("run.hyd") << "stale\n";
    WaterBodyRun run(weirCourse("Only"), CallingProgram::Velmor);
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    run.hydrology.WRITEHYDFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Advance);
    // The run stops here: neither the stale file nor the half-written one is run.hyd.
    EXPECT_FALSE(std::filesystem::exists("run.hyd"));
}

std::string zentroPond(const std::string& defPer = "0.1") {
    return baseInput("Only") + waterBody(100, "1", 1.0, 1.0, std::stod(defPer)) +
           "All OptOutputDistances\n" + kSedimentProfile +
           "Variable OptFloWat\nPond OptWaterSystemType\nDriftOnly OptLoa\n600 TimStpHyd (s)\n"
           "1 AreaSurPndInp (ha)\n43.2 QBasPndInp (m3.d-1)\n0.5 HgtCrePnd (m)\n"
           "0.2 WidCrePnd (m)\n0.5 AreaErsSurPndInp (ha)\n";
}

TEST(Hydrology, ZentroPondStartsAtTheSteadyHeadOverItsCrest) {
    TempFolder dir;
    WaterBodyRun run(zentroPond());
    run.hydrologyPhase();
    const double q = 43.2 / 86400.0;
    const double head = std::pow(q / (1.7 * 0.2), 2.0 / 3.0);
    auto& h = run.hydrology;
    EXPECT_NEAR(h.DEPWAT(1), 0.5 + head, 1e-12);
    EXPECT_NEAR(h.QBOU(0), q, 1e-15);
    EXPECT_NEAR(h.QBOU(1), q, 1e-12);
    const auto lines = readLines("run.hyd");
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[0], "*  Time   Date                   Qbou(0)    QBou(1)      DepWat");
    EXPECT_EQ(lines[1], "*                               (m3.s-1)   (m3.s-1)        (m)");
    EXPECT_EQ(lines[2], "    0.000 01-Jan-2000          0.5000E-03   0.5000E-03  0.51293    ");
}

// The pond of zentroPond set 0.05 m over its crest: its storage is (1 + 2 x 0.512932) m x 100 m
// = 202.586 m2, and the head falls by dt (q - 0.34 h^1.5) / 202.586 a step from the outflow
// the step starts at (the base flow, 5e-4 m3.s-1, in the first). An hour is 6 steps of 600 s
// (dt k = 600 x 1.5 x 0.34 x sqrt(0.05) / 202.586 = 0.338, one step each): 0.05, 0.0402225,
// 0.0335802, 0.0288646, 0.0254072, 0.0228100 m. A day under daily input is one step of 86400 s
// (dt k = 48.64): 49 sub-steps fall to the steady head 0.0129319 m, where the single step
// would have left 0.05 m and swung the next day. Worked by a short script.
TEST(Hydrology, ZentroPondHeadFollowsItsStepsFromAboveTheSteadyHead) {
    struct Case {
        const char* optInp;
        double head, outflow;
    };
    const double steady = 0.012931851976935825;
    const Case cases[] = {{"Hourly", 0.022810006937682849, 0.0011712970327659711},
                          {"Daily", steady, 5e-4}};
    for (const auto& c : cases) {
        TempFolder dir;
        std::string input = zentroPond();
        input.replace(input.find("Hourly        OptInp"), 6, c.optInp);
        WaterBodyRun run(input);
        run.sediment.GETSEDIMENTPROFILE();
        auto& h = run.hydrology;
        h.GETHYDROLOGICALSTATUS(Status::Initialise);
        ASSERT_NEAR(h.DEPWATCREPND(), steady, 1e-15) << c.optInp;
        h.ws.DEPWATCREPND.value = 0.05;
        h.GETHYDROLOGICALSTATUS(Status::Advance);
        EXPECT_NEAR(h.DEPWATCREPND(), c.head, 1e-15) << c.optInp;
        EXPECT_NEAR(h.DEPWAT(1), 0.5 + c.head, 1e-15) << c.optInp;
        EXPECT_NEAR(h.QBOU(1), c.outflow, 1e-17) << c.optInp;
    }
}

TEST(Hydrology, FaultsOfTheFlow) {
    struct Case {
        std::string input;
        CallingProgram callingProgram;
        std::vector<std::string> message;
    };
    std::string velmorPond = weirCourse("Only");
    velmorPond.replace(velmorPond.find("WaterCourse OptWaterSystemType"), 11, "Pond");
    std::string tooMuchErosion = zentroPond();
    tooMuchErosion.replace(tooMuchErosion.find("0.5 AreaErsSurPndInp"), 3, "1.5");
    std::string constantSystem = zentroPond();
    constantSystem.replace(constantSystem.find("Pond OptWaterSystemType"), 4, "Constant");
    std::string marelaCourse = weirCourse("Only");
    const Case cases[] = {
        {velmorPond,
         CallingProgram::Velmor,
         {"OptWaterSystemType Pond with OptFloWat Variable is not possible for CallingProgram "
          "VELMOR or SORAM",
          "No crest width of the pond weir is read for these calling programs",
          "Choose OptWaterSystemType WaterCourse, or OptFloWat Constant (with VelWatFlwBas and "
          "DepWat)"}},
        {tooMuchErosion,
         CallingProgram::Zentro,
         {" Area contributing erosion fluxes,  1.5 ha (AreaErsSurPndInp 1.5)",
          " exceeds area contributing runoff fluxes,  1.0 ha (AreaSurPndInp 1)",
          "Set AreaErsSurPndInp to at most AreaSurPndInp"}},
        {constantSystem,
         CallingProgram::Zentro,
         {"OptWaterSystemType Constant needs OptFloWat Constant; OptFloWat is Variable",
          "A system without pond or weir hydraulics has no variable flow: its water depth and "
          "discharge would stay 0",
          "Choose OptFloWat Constant (with VelWatFlwBas and DepWat), or OptWaterSystemType Pond "
          "or WaterCourse"}},
        {marelaCourse,
         CallingProgram::Marela,
         {"OptWaterSystemType WaterCourse with OptFloWat Variable is not possible for "
          "CallingProgram Marela",
          "No water depth of such a water course is computed for this calling program: it would "
          "stay 0",
          "Choose OptWaterSystemType Pond (with NumSeg 1), or OptFloWat Constant (with "
          "VelWatFlwBas and DepWat)"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(c.input, c.callingProgram);
        run.sediment.GETSEDIMENTPROFILE();
        EXPECT_EQ(run.errorOf([&] { run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise); }),
                  c.message);
    }
}

TEST(Hydrology, DepthBelowTheExchangingPerimeterStopsAtTheSecondRecord) {
    TempFolder dir;
    WaterBodyRun run(zentroPond("0.6"));
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    run.hydrology.WRITEHYDFILE();  // the initial record is not checked
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Advance);
    run.shell.UPDATESHELLTIM();
    EXPECT_EQ(run.errorOf([&] { run.hydrology.WRITEHYDFILE(); }),
              (std::vector<std::string>{"Water depth  0.513 m in waterbody < depth defining the",
                                        "exchanging perimeter of  0.600 m",
                                        "Adjust DepWatDefPer (depth exchanging perimeter) in "
                                        "table WaterBody"}));
}

// A state whose record the later phases would refuse stops the hydrology when it is written,
// naming the value as the reader would and what a hydrology file holds.
TEST(Hydrology, RecordTheReaderWouldRefuseStopsTheHydrology) {
    struct Case {
        const char* name;
        bool depth;    // the depth is set, else the inflow
        double value;  // m or m3.s-1
        std::string fault;
    };
    const Case cases[] = {
        {"deep", true, 1500.0, "Water depth must be 0 to 1000 (m); it is 1500.0"},
        {"dry", true, -0.25, "Water depth must be 0 to 1000 (m); it is -0.25000"},
        {"flood", false, 2.0e4, "Discharge must be -10000 to 10000 (m3.s-1); it is 20000."},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(zentroPond("0"));
        run.sediment.GETSEDIMENTPROFILE();
        run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
        if (c.depth)
            run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.DEPWAT, 1, c.value);
        else
            run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.QBOU, 0, c.value);
        EXPECT_EQ(run.errorOf([&] { run.hydrology.WRITEHYDFILE(); }),
                  (std::vector<std::string>{
                      "The hydrology of 01-Jan-2000 cannot be stored in file run.hyd: " + c.fault,
                      "A hydrology file holds discharges of -10000 to 10000 m3.s-1, water depths "
                      "of 0 to 1000 m and water fluxes of -0.01 to 0.01 m.s-1",
                      "Check the inflows of the discharge and loading files and the keywords "
                      "that scale them, and the size of table WaterBody"}))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists("run.hyd")) << c.name;
    }
}

TEST(Hydrology, RoughnessOfTheRepresentativeChannel) {
    TempFolder dir;
    WaterBodyRun run(constantFlow("30 CofRghRef (-)\n"));
    EXPECT_NEAR(run.hydrology.RGHMAN(0.05), 0.01 + (30 * 0.4641588833612779 - 0.01) / 0.09 * 0.04,
                1e-12);
    EXPECT_NEAR(run.hydrology.RGHMAN(0.05), 6.19434, 5e-6);
    EXPECT_NEAR(run.hydrology.RGHMAN(0.1), 30 * std::cbrt(0.1), 1e-12);
    EXPECT_DOUBLE_EQ(run.hydrology.RGHMAN(0.01), 0.01);
}

TEST(Hydrology, SedimentPerimetersAndLayerCounts) {
    struct Case {
        double width, slope, defPer;
        double p0, p1, p2;
        // the perimeters once the defining depth is 0.2 m deeper
        double q0, q1, q2;
    };
    const double t = std::tan(0.5 * std::atan(1.0));
    const double r = std::sqrt(2.0);
    const Case cases[] = {
        {2.0, 0.0, 0.3, 2.6, 3.0, 3.4, 3.0, 3.4, 3.8},
        {2.0, 0.0, 0.0, 2.0, 2.0, 2.0, 2.4, 2.8, 3.2},
        {1.0, 1.0, 0.5, 1.0 + 2 * 0.5 * r, 1.0 + 0.2 * t + 2 * 0.6 * r, 1.0 + 0.4 * t + 2 * 0.7 * r,
         1.0 + 2 * 0.7 * r, 1.0 + 0.2 * t + 2 * 0.8 * r, 1.0 + 0.4 * t + 2 * 0.9 * r},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        std::ostringstream body;
        body << "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) "
                "(m)\n100 1 "
             << c.width << " " << c.slope << " " << c.defPer << "\nend_table\n";
        WaterBodyRun run(
            baseInput() + body.str() +
            "None OptOutputDistances\ntable SedimentProfile\nThiHor NumLay\n(m)\n0.3 3\nend_table\n"
            "None OutputDepths\n0.3 ThiLayErs (m)\n0.3 ThiLayTgt (m)\n0.00864 FlwWatSpg "
            "(m3.m-2.d-1)\n");
        run.sediment.GETSEDIMENTPROFILE();
        run.waterLayer.GETWATERBODY();
        auto& h = run.hydrology;
        EXPECT_EQ(h.FLVSED(1), 0.0);  // read before its first update: zero, not out of range
        h.UPDATELENPERSEDBOU();
        h.UPDATELENPERSED();
        EXPECT_NEAR(h.LENPERSEDBOU(0), c.p0, 1e-12);
        EXPECT_NEAR(h.LENPERSEDBOU(1), c.p1, 1e-12);
        EXPECT_NEAR(h.LENPERSEDBOU(2), c.p2, 1e-12);
        EXPECT_EQ(h.LENPERSEDBOU(3), 0.0);
        // A changed cross-section gives new perimeters, not the ones of the last one.
        run.waterLayer.DepWatDefPer = c.defPer + 0.2;
        h.UPDATELENPERSEDBOU();
        EXPECT_NEAR(h.LENPERSEDBOU(0), c.q0, 1e-12);
        EXPECT_NEAR(h.LENPERSEDBOU(1), c.q1, 1e-12);
        EXPECT_NEAR(h.LENPERSEDBOU(2), c.q2, 1e-12);
        run.waterLayer.DepWatDefPer = c.defPer;
        h.UPDATELENPERSEDBOU();
        EXPECT_NEAR(h.LENPERSEDBOU(0), c.p0, 1e-12);
        // 0.3 m lies on the third boundary only up to rounding: accepted for both layers.
        EXPECT_EQ(h.GETNUMLAYERS(), 3);
        EXPECT_EQ(h.GETNUMLAYTGT(), 3);
        h.UPDATEFLVSED();
        EXPECT_EQ(h.FLVSED(0), 0.0);
        EXPECT_NEAR(h.FLVSED(1), 1e-7, 1e-20);
        EXPECT_NEAR(h.FLVSED(3), 1e-7, 1e-20);
    }
}

// The erosion layer is whole numerical layers too: a ThiLayErs inside a layer names it, its
// value and the boundaries around it; one below the sediment the sediment's thickness. Profile:
// 0.3 m in three layers of 0.1 m.
TEST(Hydrology, ErosionLayerThatIsNoWholeNumberOfLayersIsFatal) {
    const std::string what =
        "Thickness of sediment layers to which erosion mass is added ThiLayErs ";
    const struct {
        const char* thickness;
        std::vector<std::string> error;
    } cases[] = {
        {"0.25",
         {what + "0.25 m must end on a layer boundary",
          "It lies inside sediment layer 3, between the boundaries at 0.2 m and 0.3 m",
          "Set ThiLayErs to the depth of a layer boundary, or divide table SedimentProfile so "
          "that one lies there"}},
        {"0.05",
         {what + "0.05 m must end on a layer boundary",
          "It lies inside sediment layer 1, between the boundaries at 0 m and 0.1 m",
          "Set ThiLayErs to the depth of a layer boundary, or divide table SedimentProfile so "
          "that one lies there"}},
        {"0.35",
         {what + "0.35 m is greater than", "the total thickness of the sediment, 0.3 m",
          "Set ThiLayErs to the depth of a layer boundary in table SedimentProfile"}},
        {"0.2", {}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(baseInput() + waterBody(100, "1") +
                         "None OptOutputDistances\ntable SedimentProfile\nThiHor "
                         "NumLay\n(m)\n0.3 3\nend_table\nNone OutputDepths\n" +
                         c.thickness + " ThiLayErs (m)\n");
        run.sediment.GETSEDIMENTPROFILE();
        if (c.error.empty()) {
            EXPECT_EQ(run.hydrology.GETNUMLAYERS(), 2) << c.thickness;
            continue;
        }
        EXPECT_EQ(run.errorOf([&] { run.hydrology.GETNUMLAYERS(); }), c.error) << c.thickness;
    }
}

// The target layer is whole numerical layers: a ThiLayTgt inside a layer names that layer and
// the boundaries around it, one below the sediment the sediment's thickness. Profiles: one
// layer of 0.05 m (the greenhouse example's row "0.05 4" has four of 0.0125 m), and 0.3 m in
// three layers of 0.1 m over 0.2 m in two.
TEST(Hydrology, TargetLayerOffALayerBoundaryIsNamed) {
    const std::string advice =
        "Set ThiLayTgt to the depth of a layer boundary, or divide table SedimentProfile so that "
        "one lies there";
    const struct {
        const char *profile, *thickness;
        std::vector<std::string> error;
    } cases[] = {
        {"0.05 1\n",
         "0.01",
         {"Thickness of target layer in sediment ThiLayTgt 0.01 m must end on a layer boundary",
          "It lies inside sediment layer 1, between the boundaries at 0 m and 0.05 m", advice}},
        {"0.05 4\n",
         "0.01",
         {"Thickness of target layer in sediment ThiLayTgt 0.01 m must end on a layer boundary",
          "It lies inside sediment layer 1, between the boundaries at 0 m and 0.0125 m", advice}},
        {"0.3 3\n0.2 2\n",
         "0.35",
         {"Thickness of target layer in sediment ThiLayTgt 0.35 m must end on a layer boundary",
          "It lies inside sediment layer 4, between the boundaries at 0.3 m and 0.4 m", advice}},
        {"0.3 3\n0.2 2\n",
         "0.45",
         {"Thickness of target layer in sediment ThiLayTgt 0.45 m must end on a layer boundary",
          "It lies inside sediment layer 5, between the boundaries at 0.4 m and 0.5 m", advice}},
        {"0.05 1\n",
         "0.06",
         {"Thickness of target layer in sediment ThiLayTgt 0.06 m is greater than",
          "the total thickness of the sediment, 0.05 m",
          "Set ThiLayTgt to the depth of a layer boundary in table SedimentProfile"}},
        {"0.3 3\n0.2 2\n", "0.5", {}},
        {"0.3 3\n0.2 2\n", "0.1", {}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(baseInput() + waterBody(100, "1") +
                         "None OptOutputDistances\ntable SedimentProfile\nThiHor NumLay\n(m)\n" +
                         c.profile + "end_table\nNone OutputDepths\n" + c.thickness +
                         " ThiLayTgt (m)\n");
        run.sediment.GETSEDIMENTPROFILE();
        const std::string name = std::string(c.profile) + " / " + c.thickness;
        if (c.error.empty()) {
            EXPECT_EQ(run.hydrology.GETNUMLAYTGT(), std::string(c.thickness) == "0.5" ? 5 : 1)
                << name;
            continue;
        }
        EXPECT_EQ(run.errorOf([&] { run.hydrology.GETNUMLAYTGT(); }), c.error) << name;
    }
}

TEST(Hydrology, InterpolatedLateralFluxes) {
    TempFolder dir;
    WaterBodyRun run(constantFlow());
    run.waterLayer.GETWATERBODY();
    auto& h = run.hydrology;
    auto& w = run.waterLayer;
    for (int i = 1; i <= 4; ++i) {
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRAOLD, i, 2e-7);
        w.SETWATERLAYERPROPERTY(h.wl.VVRLIQDRA, i, 8e-7);
    }
    h.SETDELVVRLIQLAT(3, OptLoa::Macro);
    const double expected[] = {4e-7, 6e-7, 8e-7};
    for (int k = 1; k <= 3; ++k) {
        h.UPDATEVVRLIQLAT(k, OptLoa::Macro);
        EXPECT_NEAR(h.VVRLIQDRA(2), expected[k - 1], 1e-20);
    }
    EXPECT_DOUBLE_EQ(h.VVRLIQDRAHR(2), 8e-7);
    EXPECT_EQ(h.VVRLIQRNF(2), 0.0);  // PRZM's run-off is left alone by a MACRO source
}

TEST(Hydrology, CumulativeDischargeAndItsIntervalMean) {
    TempFolder dir;
    WaterBodyRun run(constantFlow("Yes print_QBou\n", "Daily"));
    run.sediment.GETSEDIMENTPROFILE();
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    auto& h = run.hydrology;
    EXPECT_DOUBLE_EQ(h.wl.QBOUCUM.timeStamp, run.shell.TIMSTART());
    run.hydrology.GETHYDROLOGICALSTATUS(Status::Advance);
    EXPECT_NEAR(h.QBOUCUM(1), 86400.0 * 0.08, 1e-9);
    EXPECT_EQ(h.COFDISPHSCUM(0), 0.0);
    EXPECT_DOUBLE_EQ(h.wl.QBOUCUM.timeStamp, run.shell.TIMSTART() + 1.0);
    const int last = run.waterLayer.GETNUMSEG();
    EXPECT_GT(h.QBOUCUM(last), 0.0);
    h.RESETHYDCUM();
    EXPECT_EQ(h.QBOUCUM(1), 0.0);
    EXPECT_EQ(h.QBOUCUM(last), 0.0);  // the downstream boundary too
    EXPECT_DOUBLE_EQ(h.wl.QBOUCUM.timeStamp, run.shell.TIMSTART());
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

// A ZENTRO water course at the upstream end of a representative channel with a weir.
std::string zentroCourse(const std::string& optHyd, const std::string& numSeg,
                         const std::string& compounds = "") {
    return baseInput(optHyd, "Hourly", compounds) + waterBody(100, numSeg, 1.0, 1.0, 0.1) +
           "None OptOutputDistances\n" + kSedimentProfile +
           "Variable OptFloWat\nWaterCourse OptWaterSystemType\nDriftOnly OptLoa\n"
           "600 TimStpHyd (s)\n864 QBasWatCrsInp (m3.d-1)\n0 AreaUpsWatCrsInp (ha)\n"
           "8640 QBasRepCha (m3.d-1)\n0 AreaUpStrRepCha (ha)\n1.0 WidCreRepCha (m)\n"
           "0.5 HgtCreRepCha (m)\n2.0 WidBotRepCha (m)\n0.005 SloSidRepCha (-)\n"
           "0.001 SloBotRepCha (-)\n30 CofRghRef (-)\n1.1 CofVelHea (-)\n100 LenRepCha (m)\n";
}

TEST(Hydrology, ZentroCourseFollowsTheBackwaterCurve) {
    TempFolder dir;
    WaterBodyRun run(zentroCourse("Only", "98"));
    run.hydrologyPhase();
    auto& h = run.hydrology;
    const double hc = 0.5 + std::pow(0.1 / 1.7, 2.0 / 3.0);
    EXPECT_NEAR(h.DEPWATCRE(), hc, 1e-12);
    // Subcritical uniform flow below the weir depth, the water body's depth between them.
    EXPECT_LT(h.NUMFRO(), 0.9);
    EXPECT_LT(h.DEPWATREPCHAUNI(), h.DEPWATREPCHAUPS());
    EXPECT_LT(h.DEPWATREPCHAUPS(), hc);
    for (int i = 1; i <= 98; ++i) EXPECT_DOUBLE_EQ(h.DEPWAT(i), h.DEPWATREPCHAUPS());
    EXPECT_NEAR(h.QBOU(98), 0.01, 1e-12);  // steady: the base flow passes every boundary

    // 99 boundaries and the depth: 100 values, 99 on the first line and one on the next.
    const auto lines = readLines("run.hyd");
    ASSERT_EQ(lines.size(), 2u + 2u * 25u);
    EXPECT_EQ(lines[0], "*  Time   Date                   Qbou(0)    QBou(1)      DepWat");
    EXPECT_EQ(lines[2].size(), 28u + 99u * 13u);
    EXPECT_EQ(lines[3].size(), 13u);

    WaterBodyRun replay(zentroCourse("OffLine", "98", "Sub1\n"));
    replay.sediment.GETSEDIMENTPROFILE();
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::Reinitialise);
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::ReadNext);
    EXPECT_NEAR(replay.hydrology.DEPWATNEW(50), std::stod(lines[5].substr(1)), 1e-12);
    EXPECT_NEAR(replay.hydrology.QBOUNEW(98), 0.01, 1e-12);
}

// One segment less: 98 boundaries and the depth, 99 values, fill one line, and the replay
// takes each record from its one line.
TEST(Hydrology, ZentroCourseOf97SegmentsWritesARecordOnOneLine) {
    TempFolder dir;
    WaterBodyRun run(zentroCourse("Only", "97"));
    run.hydrologyPhase();
    const auto lines = readLines("run.hyd");
    ASSERT_EQ(lines.size(), 2u + 25u);
    EXPECT_EQ(lines[3].size(), 28u + 99u * 13u);

    WaterBodyRun replay(zentroCourse("OffLine", "97", "Sub1\n"));
    replay.sediment.GETSEDIMENTPROFILE();
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::Initialise);
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::Reinitialise);
    replay.hydrology.GETHYDROLOGICALSTATUS(Status::ReadNext);
    EXPECT_NEAR(replay.hydrology.DEPWATNEW(50), std::stod(lines[3].substr(lines[3].size() - 13)),
                1e-12);
    EXPECT_NEAR(replay.hydrology.QBOUNEW(97), 0.01, 1e-12);
}

// The start row of a hydrology-only run prints the velocity of the starting discharge, as
// every later row does: QBasWatCrsInp 864 m3.d-1 = 0.01 m3.s-1 through the trapezium of
// WidWatSys 1 m and SloSidWatSys 1 at the course's depth h, area h + h^2.
TEST(Hydrology, ZentroCourseStartsAtTheVelocityOfItsDischarge) {
    TempFolder dir;
    std::string input = zentroCourse("Only", "1") + "Yes print_VelWatFlw\n";
    input.replace(input.find("None OptOutputDistances"), 4, "All");
    WaterBodyRun run(input);
    run.hydrologyPhase();
    const double h = run.hydrology.DEPWATREPCHAUPS();  // steady: the depth of every sub-step
    ASSERT_GT(h, 0.0);
    const double expected = 0.01 / (h + h * h) * 86400.0;  // m.d-1
    const auto out = run.out();
    const auto start = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l[0] != '*' && l.find(" VelWatFlw ") != std::string::npos;
    });
    ASSERT_NE(start, out.end());
    std::istringstream row(*start);
    std::string time, date, name;
    double printed = -1.0;
    row >> time >> date >> name >> printed;
    EXPECT_EQ(time, "0.000") << *start;
    EXPECT_NEAR(printed, expected, 1e-4 * expected) << *start;
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(Hydrology, EveryOutputVariableOfAHydrologyOnlyRunWritesItsRows) {
    TempFolder dir;
    WaterBodyRun run(constantFlow(
        "Yes print_VelWatFlw\nYes print_VvrLiqDra\nYes print_VvrLiqRnf\nYes print_VolErrWatLay\n"
        "Yes print_DepWatRepCha\nNo print_QBou\n"));
    run.hydrologyPhase();
    const auto out = run.out();
    auto rows = [&](const std::string& name) {
        return std::count_if(out.begin(), out.end(), [&](const std::string& l) {
            return l[0] != '*' && l.find(" " + name + " ") != std::string::npos;
        });
    };
    const std::pair<std::string, std::string> units[] = {{"VelWatFlw", "(m.d-1)"},
                                                         {"VvrLiqDra", "(m.hr-1)"},
                                                         {"VvrLiqRnf", "(m.hr-1)"},
                                                         {"VolErrWatLay", "(m3)"},
                                                         {"DepWatRepCha", "(m)"}};
    for (const auto& [name, unit] : units) {
        EXPECT_EQ(std::count(out.begin(), out.end(), "* Unit for " + name + " is " + unit), 1)
            << name;
        EXPECT_EQ(rows(name), 25) << name;
    }
    EXPECT_EQ(rows("QBou"), 0);
    EXPECT_EQ(run.hydrology.switchQBou(), PrintSwitch::No);
    const auto velocity = std::find_if(out.begin(), out.end(), [](const std::string& l) {
        return l.find(" VelWatFlw ") != std::string::npos && l[0] != '*';
    });
    ASSERT_NE(velocity, out.end());
    EXPECT_NE(velocity->find("VelWatFlw    864.00       864.00"), std::string::npos) << *velocity;
}

TEST(Hydrology, FaultsOfTheChannelAndTheWeir) {
    struct Case {
        std::string input;
        CallingProgram callingProgram;
        std::vector<std::string> message;
    };
    std::string shortChannel = zentroCourse("Only", "4");
    shortChannel.replace(shortChannel.find("100 LenRepCha"), 3, "99.9");
    std::string wideCrest = zentroCourse("Only", "4");
    wideCrest.replace(wideCrest.find("1.0 WidCreRepCha"), 3, "1.6");
    std::string unstableWeir = weirCourse("Only");
    unstableWeir.replace(unstableWeir.find("60 TimStpHyd"), 2, "3600");
    unstableWeir.replace(unstableWeir.find("1.0 WidCreWatCrs"), 3, "10");
    const Case cases[] = {
        {shortChannel,
         CallingProgram::Zentro,
         {"Length representative channel,  99.9 m", "< length watercourse, 100.0 m",
          "Set LenRepCha to at least Len of table WaterBody"}},
        // 1.6 + 0.5 = 2.1 m against 2.0 + 2 x 0.5 x 0.005 = 2.005 m.
        {wideCrest,
         CallingProgram::Zentro,
         {"Dimensions representative channel not correct",
          "Width of the crest + 0.50 m is larger than channel width at crest height",
          "WidCreRepCha 1.6 m + 0.50 m is not below WidBotRepCha 2 m + 2 x HgtCreRepCha 0.5 m x "
          "SloSidRepCha 0.005"}},
        // A flat channel, whose search for the uniform depth would rise forever without its
        // bound, is run as a process with a time limit: UniformDepthSearch.
        // The longest sub-step: see WeirStepAdvice below; 60.827 s for this reach.
        {unstableWeir,
         CallingProgram::Velmor,
         {" Calculated water depth lower then height of weir",
          " Numerical solution becomes unstable, take smaller time step for hydrology "
          "(TimStpHyd)",
          " The reach (Len + DstWeiWatCrs 200 m, WidWatSys 1 m) takes an inflow of    0.1000 "
          "m3.s-1 (QBasWatCrsInp) over WidCreWatCrs 10 m: set TimStpHyd to at most 60.827 s"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(c.input, c.callingProgram);
        EXPECT_EQ(run.errorOf([&] { run.hydrologyPhase(); }), c.message);
    }
}

// A sub-step of the depth at the weir that overshoots the crest stops the run with the
// longest TimStpHyd that does not: S / (1.5 x 1.7 b sqrt(H)), S the water the reach holds per
// metre of depth at the crest, (Len + DstWeiWatCrs) (WidWatSys + 2 SloSidWatSys HgtCreWatCrs
// - SloSidWatSys SloBotWatCrs (Len + DstWeiWatCrs)), and H = (q / (1.7 b))^(2/3) the head at
// which the crest of width b passes the inflow q. By hand, with q = 8640 m3.d-1 = 0.1 m3.s-1
// and b = 10 m: H = 0.0325862 m and 1.5 x 17 x sqrt(H) = 4.60316 m2.s-1.
//   Len 100 + DstWeiWatCrs 100 m: S = 200 (1 + 0.6 - 0.2) = 280 m2, 60.8276 s.
//   Len 0.01, DstWeiWatCrs 0: S = 0.01 (1 + 0.6 - 0.00001) = 0.0159999 m2, 0.00347584 s, so
//   0.003 s in thousandths; with it the hour runs through.
//   Len 0.004: S = 0.004 (1 + 0.6 - 0.000004) = 0.0064 m2, 0.00139034 s, so 0.001 s, the
//   least TimStpHyd.
//   Len 0.001: S = 0.0016 m2, 0.000347586 s, below the least TimStpHyd of 0.001 s.
// The steps that fail, 0.1, 0.04 and 0.01 s, raise the head from the crest by q dt / S = 0.625 m in
// their first sub-step, and the weir's 17 x 0.625^1.5 = 8.4 m3.s-1 takes it below the crest in
// the next.
TEST(Hydrology, WeirStepAdviceIsTheLongestStepThatHoldsTheWater) {
    struct Case {
        const char* len;
        const char* timStpHyd;
        std::vector<std::string> message;  // none: the hydrology runs through
    };
    const std::string head = " Calculated water depth lower then height of weir";
    const std::string reach = " The reach (Len + DstWeiWatCrs ";
    const std::string inflow =
        " m, WidWatSys 1 m) takes an inflow of    0.1000 m3.s-1 (QBasWatCrsInp) over "
        "WidCreWatCrs 10 m";
    const Case cases[] = {
        {"0.01",
         "0.1",
         {head,
          " Numerical solution becomes unstable, take smaller time step for hydrology "
          "(TimStpHyd)",
          reach + "0.01" + inflow + ": set TimStpHyd to at most 0.003 s"}},
        {"0.01", "0.003", {}},
        {"0.004",
         "0.04",
         {head,
          " Numerical solution becomes unstable, take smaller time step for hydrology "
          "(TimStpHyd)",
          reach + "0.004" + inflow + ": set TimStpHyd to at most 0.001 s"}},
        {"0.001",
         "0.01",
         {head,
          " No time step for hydrology (TimStpHyd) of 0.001 s or more keeps the water at the "
          "weir up to the crest",
          reach + "0.001" + inflow +
              ", which needs a step of at most 0.000347586 s: lengthen or widen the reach, "
              "narrow the crest or lower the inflow"}},
    };
    for (const auto& c : cases) {
        std::string input = weirCourse("Only");
        input.replace(input.find("100 4 1.0"), 3, c.len);
        input.replace(input.find("60 TimStpHyd"), 2, c.timStpHyd);
        input.replace(input.find("100 DstWeiWatCrs"), 3, "0");
        input.replace(input.find("1.0 WidCreWatCrs"), 3, "10");
        TempFolder dir;
        WaterBodyRun run(input, CallingProgram::Velmor);
        if (c.message.empty())
            EXPECT_NO_THROW(run.hydrologyPhase()) << c.len << " m, " << c.timStpHyd << " s";
        else
            EXPECT_EQ(run.errorOf([&] { run.hydrologyPhase(); }), c.message)
                << c.len << " m, " << c.timStpHyd << " s";
    }
}

TEST(Hydrology, ErosionWiderThanRunoffIsFatal) {
    TempFolder dir;
    std::string input = zentroCourse("Only", "4");
    input.replace(input.find("DriftOnly OptLoa"), 9, "PRZM");
    WaterBodyRun run(input + "10 WidFldRnf (m)\n12.5 WidFldErs (m)\n");
    run.waterLayer.GETWATERBODY();
    // Status 1 would first open the PRZM file; the flow checks the widths on its own.
    EXPECT_EQ(run.errorOf([&] { run.hydrology.UPDATEWATERFLOW(); }),
              (std::vector<std::string>{
                  " Width field contributing erosion fluxes,  12.5 m (WidFldErs 12.5)",
                  " exceeds width field contributing runoff fluxes,  10.0 m (WidFldRnf 10)",
                  "Set WidFldErs to at most WidFldRnf"}));
}

TEST(Hydrology, MarelaPondWithoutLoadingKeepsItsDepthAndSeeps) {
    TempFolder dir;
    // Weather without rain and evaporation: only the seepage moves the water.
    std::ofstream("Pondside.met") << "Pondside 1999 12 31 2500 4.0 0.85 0.6 3.5 101.3 0 0\n"
                                     "Pondside 2000 1 1 2600 5.0 0.84 0.6 3.8 101.3 0 0\n"
                                     "Pondside 2000 1 2 2400 4.5 0.86 0.7 4.0 101.2 0 0\n";
    WaterBodyRun run(baseInput("Only") + waterBody(50, "1", 1.0, 1.0, 0.1) + kSedimentProfile +
                         "Variable OptFloWat\nPond OptWaterSystemType\nDriftOnly OptLoa\n"
                         "0.5 AreaSurPndInp (ha)\n0 QBasPndInp (m3.d-1)\n0.5 HgtCrePnd (m)\n"
                         "0.8 DepWatIni (m)\n1.0 DepPnd (m)\n0.0864 CofRatSpgInp (d-1)\n"
                         "1.0 DepWatSpgMin (m)\nPondside MeteoStation\nDaily OptMetInp\n"
                         "1 TimZone (-)\n52.0 LocLat (Degrees)\n4.3 LocLong (Degrees)\n"
                         "10 MetLvlRef (m)\n2 MetLvlObs (m)\n",
                     CallingProgram::Marela);
    run.hydrologyPhase();
    auto& h = run.hydrology;
    EXPECT_DOUBLE_EQ(h.DEPWAT(1), 0.8);
    EXPECT_EQ(h.QBOU(1), 0.0);
    EXPECT_DOUBLE_EQ(h.WIDFLDDRA(), 5000.0 / 50.0);
    EXPECT_NEAR(h.FLWWATSPG(), 1e-6 * (0.8 - 1.0), 1e-18);
    const auto lines = readLines("run.hyd");
    ASSERT_EQ(lines.size(), 1u + 25u);
    EXPECT_EQ(lines[0].size(), 100u);
    // The record of step k carries the seepage of step k - 1 (none before the first step).
    EXPECT_NE(lines[1].find(" 0.8000        0.000    "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" 0.8000        0.000    "), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(" 0.8000      -0.2000E-06"), std::string::npos) << lines[3];
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(Hydrology, BoundaryWeightsOfTheTransportScheme) {
    for (const std::string numSeg : {"1", "4"}) {
        TempFolder dir;
        std::string input = constantFlow();
        input.replace(input.find("100 4 1 1.5"), 5, "100 " + numSeg);
        WaterBodyRun run(input);
        run.waterLayer.GETWATERBODY();
        auto& h = run.hydrology;
        EXPECT_EQ(h.WLDDCAP(2 % (run.waterLayer.GETNUMSEG() + 1)), 0.0);  // untouched: zero
        h.UPDATEFACNUMWATLAYBOU();
        const double inner = numSeg == "1" ? 1.0 : 0.5;
        EXPECT_DOUBLE_EQ(h.FACNUMWATLAYBOU(0), inner);
        EXPECT_DOUBLE_EQ(h.FACNUMWATLAYBOU(1), inner);
        EXPECT_DOUBLE_EQ(h.FACNUMWATLAYBOU(run.waterLayer.GETNUMSEG()), inner);
    }
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

TEST(Hydrology, AppliedDispersionIsPrintedAsItsIntervalMean) {
    TempFolder dir;
    std::string input = constantFlow("Yes print_CofDisCalc\n");
    input.replace(input.find("table compounds\n"), 16, "table compounds\nSub1\n");
    WaterBodyRun run(input);
    COMPOUNDS& compounds = run.compounds;
    compounds.GETCOMPOUNDLIST();
    run.sediment.GETSEDIMENTPROFILE();
    auto& h = run.hydrology;
    h.GETHYDROLOGICALSTATUS(Status::Initialise);
    EXPECT_DOUBLE_EQ(h.COFDISCALCCUM.timeStamp, run.shell.TIMSTART());
    run.shell.UPDATESHELLTIM();
    run.timer.SYNCHRONIZETIMLMX();
    h.PRINTCOFDISCALC();  // first print: the current value, which no step writes
    // The balance adds an hour of 0.5 x i m2.s-1 to boundary i; the hydrology moves the stamp.
    for (int i = 1; i <= 4; ++i)
        compounds.SETWATERLAYERCOMPOUNDPROPERTY(h.COFDISCALCCUM, i, 1, 3600.0 * 0.5 * i);
    h.UPDATEHYDCUM();
    EXPECT_DOUBLE_EQ(h.COFDISCALCCUM.timeStamp, run.shell.TIMSTART() + 1.0 / 24.0);
    run.shell.UPDATESHELLTIM();
    run.timer.SYNCHRONIZETIMLMX();
    h.PRINTCOFDISCALC();
    std::vector<std::string> rows;
    for (const auto& line : run.out())
        if (line.find("CofDisCalc") != std::string::npos) rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "* Unit for CofDisCalc is (m2.s-1)");
    EXPECT_NE(rows[1].find("0.0000       0.0000       0.0000       0.0000"), std::string::npos)
        << rows[1];
    EXPECT_NE(rows[2].find("0.50000       1.0000       1.5000       2.0000"), std::string::npos)
        << rows[2];
}

}  // namespace
}  // namespace limnex::test
