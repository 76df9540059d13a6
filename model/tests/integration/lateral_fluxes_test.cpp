// The lateral substance loads of the loading files: conversions of each source, the linear
// rise over the water steps of a shell step, and the mean flux over a print interval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "integration/watlayflux.h"
#include "shell/lmxtim.h"
#include "tests/loadings/loadings_harness.h"

namespace limnex::test {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures";

class LateralRun : public LoadingRun {
  public:
    LateralRun(const std::string& input, CallingProgram callingProgram)
        : LoadingRun(input, callingProgram) {}
    WATERLAYERFLUXES& fluxes = waterLayerFluxes;
};

TEST(LateralFluxes, SoilLeachingRecordGivesDrainageAndRunoffPerSquareMetreOfField) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\nMet\n", "KORVA OptLoa\n"), CallingProgram::Zentro);
    std::filesystem::copy_file(kFixtures / "korva/run_1.k2l", "run_1.k2l");
    std::filesystem::copy_file(kFixtures / "korva/run_2.k2l", "run_2.k2l");
    run.open(&HYDROLOGY::OPENKORVAFILE, 13);
    run.open(&HYDROLOGY::OPENKORVAFILE, 12);
    run.fluxes.UPDATEKORVAFLUXES();  // creates only
    EXPECT_EQ(run.fluxes.FLMDRA(1, 1), 0.0);
    run.fluxes.UPDATEKORVAFLUXES();
    // Hour 1: run-off 0.00864, matrix 0.01728 and bypass 0.02592 m.d-1 at 1, 2 and 3 kg.m-3.
    const double k = 1000.0 / 86400.0;
    EXPECT_NEAR(run.fluxes.FLMDRA(2, 1), (2 * 0.01728 + 3 * 0.02592) * k, 1e-15);
    EXPECT_NEAR(run.fluxes.FLMRNF(3, 2), 1 * 0.00864 * k, 1e-15);
    // The water flux of every segment, the last one included.
    for (int seg = 1; seg <= 3; ++seg)
        EXPECT_NEAR(run.hydrology.VVRLIQDRA(seg), 0.05184 / 86400, 1e-20) << seg;
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATEKORVAFLUXES();
    EXPECT_NEAR(run.fluxes.FLMDRAOLD(2, 1), (2 * 0.01728 + 3 * 0.02592) * k, 1e-15);
    EXPECT_NEAR(run.fluxes.FLMDRA(2, 1), (4 * 0.03456 + 6 * 0.05184) * k, 1e-15);
    // The second compound's file holds the same hours: its fluxes move on alike.
    EXPECT_NEAR(run.fluxes.FLMDRAOLD(2, 2), (2 * 0.01728 + 3 * 0.02592) * k, 1e-15);
    EXPECT_NEAR(run.fluxes.FLMDRA(2, 2), (4 * 0.03456 + 6 * 0.05184) * k, 1e-15);
}

TEST(LateralFluxes, SoilLeachingInTheGreenhouseChainIsThePointSourceOfTheGreenhouseArea) {
    TempFolder folder;
    LateralRun run(
        loadingInput("Sub\nMet\n", "SORAM OptLoa\nSoil_bound OptSys\n", CallingProgram::Soram),
        CallingProgram::Soram);
    std::filesystem::copy_file(kFixtures / "korva/run_1.k2l", "run_1.k2l");
    std::filesystem::copy_file(kFixtures / "korva/run_2.k2l", "run_2.k2l");
    run.waterLayer.SETWATERSYSTEMPROPERTY(run.hydrology.ws.AREAPNTINP, 20000.0);  // 2 ha
    run.open(&HYDROLOGY::OPENKORVAFILE, 13);
    run.open(&HYDROLOGY::OPENKORVAFILE, 12);
    run.fluxes.UPDATEKORVAFLUXES();  // creates only
    run.fluxes.UPDATEKORVAFLUXES();
    // Hour 1: matrix 0.01728 and bypass 0.02592 m.d-1 at 2 and 3 kg.m-3 on 2 ha; the run-off
    // (0.00864 m.d-1 at 1 kg.m-3) does not reach the water course.
    const double k = 1000.0 / 86400.0;
    EXPECT_NEAR(run.fluxes.FLMPNT(1, 2), 20000.0 * (2 * 0.01728 + 3 * 0.02592) * k, 1e-11);
    EXPECT_EQ(run.fluxes.FLMPNT(2, 2), 0.0);  // only the first segment
    EXPECT_EQ(run.fluxes.FLMRNF(1, 2), 0.0);
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATEKORVAFLUXES();
    EXPECT_NEAR(run.fluxes.FLMPNTOLD(1, 1), 20000.0 * (2 * 0.01728 + 3 * 0.02592) * k, 1e-11);
    EXPECT_NEAR(run.fluxes.FLMPNT(1, 1), 20000.0 * (4 * 0.03456 + 6 * 0.05184) * k, 1e-11);
}

// The greenhouse chain's calling program with the soil files as the loading option: the field
// drains along every segment, as in any soil-file run, and no point source is fed (the scheme
// and the balance take the drainage for this option).
TEST(LateralFluxes, SoilFilesAsLoadingOptionOfTheGreenhouseChainDrainTheField) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\nMet\n", "KORVA OptLoa\n", CallingProgram::Soram),
                   CallingProgram::Soram);
    std::filesystem::copy_file(kFixtures / "korva/run_1.k2l", "run_1.k2l");
    std::filesystem::copy_file(kFixtures / "korva/run_2.k2l", "run_2.k2l");
    run.waterLayer.SETWATERSYSTEMPROPERTY(run.hydrology.ws.AREAPNTINP, 20000.0);
    run.open(&HYDROLOGY::OPENKORVAFILE, 13);
    run.open(&HYDROLOGY::OPENKORVAFILE, 12);
    run.fluxes.UPDATEKORVAFLUXES();  // creates only
    run.fluxes.UPDATEKORVAFLUXES();
    // Hour 1: matrix 0.01728 and bypass 0.02592 m.d-1 at 2 and 3 kg.m-3, per m2 of field.
    const double k = 1000.0 / 86400.0;
    for (int seg = 1; seg <= 3; ++seg)
        EXPECT_NEAR(run.fluxes.FLMDRA(seg, 2), (2 * 0.01728 + 3 * 0.02592) * k, 1e-15) << seg;
    EXPECT_EQ(run.fluxes.FLMPNT(1, 2), 0.0);
}

TEST(LateralFluxes, GreenhousePointSourceOverAShellStepFollowsTheLinearRise) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "", CallingProgram::Soram), CallingProgram::Soram);
    writeFile("run.q2l",
              "* greenhouse\n*  Number of substances:   1\n*  Substance names:  Sub\n"
              " 0.04 01-Jan-2000-01h00 0.0036 0.002\n 0.08 01-Jan-2000-02h00 0.0036 0.005\n"
              " 0.12 01-Jan-2000-03h00 0.0036 0.008\n");
    run.waterLayer.SETWATERSYSTEMPROPERTY(run.hydrology.ws.AREAPNTINP, 20000.0);  // 2 ha
    run.open(&HYDROLOGY::OPENSORAMFILE, 15);
    run.fluxes.UPDATESORAMFLUXES();  // creates only
    run.fluxes.UPDATESORAMFLUXES();  // 0.002 g.m-2.h-1
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATESORAMFLUXES();  // 0.005 g.m-2.h-1
    const int n = 6;
    double input = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (i == 1) run.fluxes.UPDATEDELFLMLAT(n, OptLoa::Soram);
        run.fluxes.UPDATEFLMLAT(i, OptLoa::Soram);
        input += run.fluxes.FLMPNTTIMPLUSHLF(1, 1) * 3600.0 / n;
        EXPECT_EQ(run.fluxes.FLMPNTTIMPLUSHLF(2, 1), 0.0);  // only the first segment
    }
    // AreaPnt x 3600 x [F_prev + (F_new - F_prev)(N - 1)/(2N)], F per m2 of greenhouse per s.
    const double previous = 0.002 / 3600, next = 0.005 / 3600;
    EXPECT_NEAR(input, 20000.0 * 3600.0 * (previous + (next - previous) * (n - 1) / (2.0 * n)),
                1e-12);
    EXPECT_NEAR(run.fluxes.FLMPNT(1, 1), 20000.0 * next, 1e-12);  // the new record at the end
    // The next shell step starts again from its old level: 0.005 rising to 0.008 g.m-2.h-1.
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATESORAMFLUXES();
    input = 0.0;
    for (int i = 1; i <= n; ++i) {
        if (i == 1) run.fluxes.UPDATEDELFLMLAT(n, OptLoa::Soram);
        run.fluxes.UPDATEFLMLAT(i, OptLoa::Soram);
        input += run.fluxes.FLMPNTTIMPLUSHLF(1, 1) * 3600.0 / n;
    }
    const double third = 0.008 / 3600;
    EXPECT_NEAR(input, 20000.0 * 3600.0 * (next + (third - next) * (n - 1) / (2.0 * n)), 1e-12);
    EXPECT_NEAR(run.fluxes.FLMPNTOLD(1, 1), 20000.0 * (next + (third - next) * (n - 1) / n), 1e-12);
    EXPECT_NEAR(run.fluxes.FLMPNT(1, 1), 20000.0 * third, 1e-12);
}

// ---- The ramp over the water steps of a shell step ----

struct RampStepCase {
    const char* name;
    double start, delta, target;
    bool lastStep;
    double expected;  // by hand
};

TEST(LateralFluxes, AWaterStepOfTheRampNeverPassesTheRecordsValueAndEndsOnIt) {
    const RampStepCase cases[] = {
        {"rising", 0.25, 0.125, 1.0, false, 0.375},
        {"falling", 0.75, -0.25, 0.0, false, 0.5},
        {"rising past the record", 0.75, 0.5, 1.0, false, 1.0},
        {"falling past the record", 0.75, -0.5, 0.5, false, 0.5},
        {"falling past zero", 1e-17, -1.5e-17, 0.0, false, 0.0},
        {"held", 0.5, 0.0, 0.5, false, 0.5},
        {"a change too small to show", 0.5, 0.0, 0.5000000000000001, false, 0.5},
        {"the last step, short of the record", 0.5, 0.25, 0.8, true, 0.8},
        {"the last step of a pulse, short of zero", 0.25, -0.125, 0.0, true, 0.0},
    };
    for (const RampStepCase& c : cases)
        EXPECT_EQ(rampedFlux(c.start, c.delta, c.target, c.lastStep), c.expected) << c.name;
}

// One flux of the shell step's ramp: its value in a segment, the record values (per second)
// that the ramp goes from and to, and its time-weighted value in a segment if it is checked.
struct RampedFluxCheck {
    std::function<double(int)> value;
    double start, end;
    std::function<double(int)> weighted = {};
};

// Runs the n water steps of a shell step whose records have been read and checks each flux in
// segments 1 to numSeg at every step: start + k (end - start) / n (the rounding of the sum of
// the changes aside), never below zero, and the record's value itself at the last step.
void expectRamp(LateralRun& run, OptLoa optLoa, int n, int numSeg,
                const std::vector<RampedFluxCheck>& fluxes) {
    for (int k = 1; k <= n; ++k) {
        if (k == 1) run.fluxes.UPDATEDELFLMLAT(n, optLoa);
        run.fluxes.UPDATEFLMLAT(k, optLoa);
        for (const RampedFluxCheck& f : fluxes) {
            const double byHand = f.start + k * (f.end - f.start) / n;
            for (int seg = 1; seg <= numSeg; ++seg) {
                const double value = f.value(seg);
                EXPECT_NEAR(value, byHand, 1e-12 * std::max(f.start, f.end)) << k << " " << seg;
                EXPECT_GE(value, 0.0) << "step " << k << " segment " << seg;
                if (f.weighted) {
                    EXPECT_GE(f.weighted(seg), 0.0) << k << " " << seg;
                }
            }
        }
    }
    for (const RampedFluxCheck& f : fluxes)
        for (int seg = 1; seg <= numSeg; ++seg) EXPECT_EQ(f.value(seg), f.end) << seg;
}

struct GreenhouseRampCase {
    const char* name;
    std::vector<double> loads;  // g.m-2.h-1 on the records of 01h00, 02h00, ...
    int n;                      // water steps per shell step
};

void PrintTo(const GreenhouseRampCase& c, std::ostream* os) {
    *os << c.name;
}

class GreenhouseRamp : public ::testing::TestWithParam<GreenhouseRampCase> {};

// The point source of 1 ha over the hours of the records, each hour starting where the one
// before ended.
TEST_P(GreenhouseRamp, FollowsTheLineBetweenTheRecordsAndEndsOnEach) {
    const GreenhouseRampCase& c = GetParam();
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "", CallingProgram::Soram), CallingProgram::Soram);
    std::string file = "* greenhouse\n*  Number of substances:   1\n*  Substance names:  Sub\n";
    for (std::size_t h = 1; h <= c.loads.size(); ++h) {
        char record[80];
        std::snprintf(record, sizeof record, " %.4f 01-Jan-2000-%02zuh00 0.0036 %.6f\n",
                      static_cast<double>(h) / 24.0, h, c.loads[h - 1]);
        file += record;
    }
    writeFile("run.q2l", file);
    run.waterLayer.SETWATERSYSTEMPROPERTY(run.hydrology.ws.AREAPNTINP, 10000.0);  // 1 ha
    run.open(&HYDROLOGY::OPENSORAMFILE, 15);
    run.fluxes.UPDATESORAMFLUXES();  // creates only
    run.fluxes.UPDATESORAMFLUXES();
    for (std::size_t h = 1; h < c.loads.size(); ++h) {
        SCOPED_TRACE("hour " + std::to_string(h + 1));
        run.shell.UPDATESHELLTIM();
        run.fluxes.UPDATESORAMFLUXES();
        const double start = 10000.0 * c.loads[h - 1] / 3600.0;
        const double end = 10000.0 * c.loads[h] / 3600.0;
        expectRamp(run, OptLoa::Soram, c.n, 1,
                   {{[&](int seg) { return run.fluxes.FLMPNT(seg, 1); }, start, end,
                     [&](int seg) { return run.fluxes.FLMPNTTIMPLUSHLF(seg, 1); }}});
    }
}

const GreenhouseRampCase greenhouseRamps[] = {
    // Summed changes ended the pulse's hour at -1.3e-17 g.s-1 and the next started there.
    {"PulseOf60Steps", {0.0, 0.01, 0.0, 0.0}, 60},
    {"PulseOf10Steps", {0.0, 0.01, 0.0}, 10},
    {"TheExamplesLoads", {0.000001, 0.000002, 0.000001, 0.000001}, 60},
    {"Constant", {0.003, 0.003, 0.003}, 60},
    {"Nothing", {0.0, 0.0, 0.0}, 60},
    // Rises whose changes per step, summed, end short of the record by rounding (worked out in
    // double precision by a script): the last step lands on the record all the same.
    {"RiseSummedShortOfTheRecord", {0.001, 0.002, 0.005}, 60},
    {"RiseOf10StepsSummedShortOfTheRecord", {0.002, 0.009}, 10},
};

INSTANTIATE_TEST_SUITE_P(Cases, GreenhouseRamp, ::testing::ValuesIn(greenhouseRamps),
                         [](const auto& info) { return std::string(info.param.name); });

// Over the hours to 02h00 and 03h00 (records read by read, 60 water steps each) a pulse rises
// from nothing to the record of 02h00 and falls back to nothing; checks(from, to) gives the fluxes
// to check with their shares of the pulse at the start and end of the hour.
template <class Read, class Checks>
void expectPulse(LateralRun& run, OptLoa optLoa, Read read, Checks checks) {
    const std::pair<double, double> hours[] = {{0.0, 1.0}, {1.0, 0.0}};
    for (const auto& [from, to] : hours) {
        run.shell.UPDATESHELLTIM();
        read();
        expectRamp(run, optLoa, 60, 3, checks(from, to));
    }
}

// A pulse of the drainage model on every segment: 7.2 mg.m-2.h-1 in the hour to 02h00.
TEST(LateralFluxes, DrainagePulseRampsBackToZeroOnEverySegment) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "table Soil\ndrain.m2l\nend_table\n"),
                   CallingProgram::Zentro);
    writeFile("drain.m2l",
              "* drainage\n*   Compound : Sub\n01-Jan-2000-01h00 360 0\n"
              "01-Jan-2000-02h00 360 7.2\n01-Jan-2000-03h00 360 0\n");
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    run.fluxes.UPDATEMACROFLUXES();
    const double pulse = 7.2 * 2.7777779097151425e-7;
    auto drainage = [&](int seg) { return run.fluxes.FLMDRA(seg, 1); };
    expectPulse(
        run, OptLoa::Macro, [&] { run.fluxes.UPDATEMACROFLUXES(); },
        [&](double from, double to) {
            return std::vector<RampedFluxCheck>{{drainage, from * pulse, to * pulse}};
        });
}

// A pulse of the run-off model: 7.2 mg.m-2.h-1 run-off and 1.8 erosion in the hour to 02h00.
TEST(LateralFluxes, RunoffAndErosionPulsesRampBackToZeroOnEverySegment) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "table Soil\nrunoff.r2l\nend_table\n0.5 RatInfDir (-)\n"),
                   CallingProgram::Zentro);
    writeFile("runoff.r2l",
              "* run-off\n*  Chemical: Sub\n01-Jan-2000-01h00 3.6 0 5 0 1.44\n"
              "01-Jan-2000-02h00 3.6 7.2 5 1.8 1.44\n01-Jan-2000-03h00 3.6 0 5 0 1.44\n");
    run.open(&HYDROLOGY::OPENPRZMFILE, 19);
    run.fluxes.UPDATEPRZMFLUXES();
    const double runoff = 7.2 / 3600000, erosion = 1.8 / 3600000;
    auto runoffFlux = [&](int seg) { return run.fluxes.FLMRNF(seg, 1); };
    auto erosionFlux = [&](int seg) { return run.fluxes.FLMERS(seg, 1); };
    expectPulse(
        run, OptLoa::Przm, [&] { run.fluxes.UPDATEPRZMFLUXES(); },
        [&](double from, double to) {
            return std::vector<RampedFluxCheck>{{runoffFlux, from * runoff, to * runoff},
                                                {erosionFlux, from * erosion, to * erosion}};
        });
}

TEST(LateralFluxes, DrainageFluxOfTheDrainageModelUsesTheSinglePrecisionFactor) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "table Soil\ndrain.m2l\nend_table\n"),
                   CallingProgram::Zentro);
    writeFile("drain.m2l",
              "* drainage\n*   Compound : Sub\n01-Jan-2000-01h00 360 7.2\n"
              "01-Jan-2000-02h00 72 3.6\n");
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    run.fluxes.UPDATEMACROFLUXES();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(1), 1.0000000474974513e-4);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMDRA(3, 1), 7.2 * 2.7777779097151425e-7);
    // The next record: the previous flux becomes the old level of every segment.
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATEMACROFLUXES();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(2), 72 * 2.7777779097151425e-7);
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQDRA(3), 72 * 2.7777779097151425e-7);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMDRAOLD(3, 1), 7.2 * 2.7777779097151425e-7);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMDRA(1, 1), 3.6 * 2.7777779097151425e-7);
}

TEST(LateralFluxes, RunoffModelGivesRunoffAndErosionAndTheDirectShare) {
    TempFolder folder;
    LateralRun run(
        loadingInput("Met\nSub\n", "table Soil\nrunoff.r2l\nend_table\n0.5 RatInfDir (-)\n"),
        CallingProgram::Zentro);
    writeFile("runoff.r2l",
              "* run-off\n*  Chemical: Sub\n01-Jan-2000-01h00 3.6 7.2 5 1.8 1.44\n"
              "01-Jan-2000-02h00 7.2 0.9 5 0.36 2.88\n");
    run.open(&HYDROLOGY::OPENPRZMFILE, 19);
    run.fluxes.UPDATEPRZMFLUXES();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQRNF(2), (3.6 + 0.5 * 1.44) / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMRNF(2, 2), 7.2 / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMERS(1, 2), 1.8 / 3600000);
    EXPECT_EQ(run.fluxes.FLMRNF(2, 1), 0.0);  // a compound without a solute file
    // The next record: run-off and erosion each keep the previous flux as their old level.
    run.shell.UPDATESHELLTIM();
    run.fluxes.UPDATEPRZMFLUXES();
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQRNF(1), (7.2 + 0.5 * 2.88) / 3600000);
    EXPECT_DOUBLE_EQ(run.hydrology.VVRLIQRNF(3), (7.2 + 0.5 * 2.88) / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMRNFOLD(2, 2), 7.2 / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMRNF(2, 2), 0.9 / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMERSOLD(3, 2), 1.8 / 3600000);
    EXPECT_DOUBLE_EQ(run.fluxes.FLMERS(3, 2), 0.36 / 3600000);
}

TEST(LateralFluxes, PrintedDrainageIsTheMeanOverThePrintIntervalPerHour) {
    TempFolder folder;
    LateralRun run(loadingInput("Sub\n", "table Soil\ndrain.m2l\nend_table\nYes print_FlmDra\n"),
                   CallingProgram::Zentro);
    std::string file = "* drainage\n*   Compound : Sub\n";
    for (int h = 1; h <= 24; ++h)
        file +=
            (h < 24 ? "01-Jan-2000-" + std::string(h < 10 ? "0" : "") + std::to_string(h) + "h00"
                    : std::string("02-Jan-2000-00h00")) +
            " 0.36 36\n";
    writeFile("drain.m2l", file);
    run.open(&HYDROLOGY::OPENMACROFILE, 17);
    run.timer.SYNCHRONIZETIMLMX();
    run.fluxes.PRINTFLMDRA();  // the first print: the current flux, zero
    for (int h = 0; h < 3; ++h) {
        run.fluxes.UPDATEMACROFLUXES();
        run.fluxes.UPDATEFLMLATCUM();
        run.shell.UPDATESHELLTIM();
    }
    run.timer.SYNCHRONIZETIMLMX();
    run.fluxes.PRINTFLMDRA();
    const auto out = run.out();
    // 36 mg.m-2.h-1 (as g.m-2 per hour in the file's own unit) is 36 x 2.7777779e-7 per second,
    // written per hour: 36 x 2.7777779097151425e-7 x 3600 = 0.0360000017.
    ASSERT_FALSE(out.empty());
    EXPECT_NE(std::find(out.begin(), out.end(), "* Unit for FlmDra is (g.m-2.hr-1)"), out.end());
    EXPECT_EQ(out.back(),
              "    0.104  01-Jan-2000-02h30 FlmDra_Sub   0.36000E-01  0.36000E-01  0.36000E-01");
}

}  // namespace
}  // namespace limnex::test
