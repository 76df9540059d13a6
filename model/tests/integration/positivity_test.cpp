#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scheme_fixture.h"

// The positivity checks after the assembly of either scheme: the first failing condition of a
// cell is reported, only the first report of the run reaches the warning file, and every
// report marks the run as warned.

namespace limnex::test {
namespace {

const std::string openLine = " ###### Warning " + std::string(56, '#');
const std::string closeLine = " " + std::string(71, '#');

// A run at 01-Jan-2000 10h00 with its warning and summary files open; every cell of both
// schemes holds a capacity of 1 on both sides and nothing else.
struct CheckedRun {
    explicit CheckedRun(double timStpWat = 600.0, double timStpSed = 600.0,
                        const char* optTimStp = "Input", const char* optInp = "Hourly")
        : s([&] {
              SchemeSetup setup;
              setup.optInp = optInp;
              setup.numSeg = 3;
              setup.len = 3.0;
              setup.timStpWat = timStpWat;
              setup.timStpSed = timStpSed;
              setup.optTimStp = optTimStp;
              setup.extra =
                  "01-Jan-2000 TimStart\n31-Dec-2000 TimEnd\nDay OptDelTimPrn\n1 "
                  "DelTimPrn (d)\n";
              // Calculated steps, with these as their upper bounds.
              if (std::string(optTimStp) == "Calc")
                  setup.extra += std::to_string(timStpWat) + " MaxTimStpWat (s)\n" +
                                 std::to_string(timStpSed) + " MaxTimStpSed (s)\n";
              return setup;
          }()) {
        SISHELLLMX& shell = s.run.shell;
        shell.units().OpenNew(files::UnitWarnings, "run.WRN");
        shell.units().OpenNew(files::UnitSummary, "run.sum");
        shell.RDTIMERS();
        shell.SETDELTIMSHELL(1.0 / 24.0);
        for (int hour = 0; hour < 10; ++hour) shell.UPDATESHELLTIM();
        s.run.timer.SYNCHRONIZETIMLMX();
        s.hydraulics(1.0, 0.0);
        HYDROLOGY& h = s.run.hydrology;
        for (int i = 1; i <= 3; ++i) {
            water(h.wl.WLDDCAP, i, 1.0);
            water(h.wl.WRDDCAP, i, 1.0);
        }
        for (int l = 1; l <= s.run.sediment.GETNUMLAY(); ++l) {
            sediment(h.sd.SLDDCAP, l, 1.0);
            sediment(h.sd.SRDDCAP, l, 1.0);
        }
    }
    void water(WATERLAYERPROPERTY& p, int i, double v) {
        if (!p.created) s.run.waterLayer.CREATEWATERLAYERPROPERTY(p);
        s.run.waterLayer.SETWATERLAYERPROPERTY(p, i, v);
    }
    void sediment(SEDIMENTPROPERTY& p, int l, double v) {
        if (!p.created) s.run.sediment.CREATESEDIMENTPROPERTY(p);
        s.run.sediment.SETSEDIMENTPROPERTY(p, l, v);
    }
    std::string warnings() {
        s.run.shell.units().Flush(files::UnitWarnings);
        return readFile(s.run.folder() / "run.WRN");
    }
    SchemeRun s;
};

struct Failure {
    const char* name;
    double timStp;  // s, water or sediment step of the run
    void (*set)(CheckedRun&);
    const char* lines;  // the three lines of the warning
};

void PrintTo(const Failure& c, std::ostream* os) {
    *os << c.name << ", step " << c.timStp << " s";
}

class WaterPositivity : public ::testing::TestWithParam<Failure> {};

// The three lines of the first failure, framed, are the whole warning file.
TEST_P(WaterPositivity, FirstFailingConditionIsReported) {
    CheckedRun run(GetParam().timStp);
    GetParam().set(run);
    run.s.run.integral.MATRIXELEMENTS();
    EXPECT_EQ(run.warnings(), openLine + "\n" + GetParam().lines + closeLine + "\n");
    EXPECT_TRUE(run.s.run.shell.WARNINGSISSUED);
}

HYDROLOGY& hyd(CheckedRun& r) {
    return r.s.run.hydrology;
}

INSTANTIATE_TEST_SUITE_P(
    Integral, WaterPositivity,
    ::testing::Values(
        Failure{"lbd", 600, [](CheckedRun& r) { r.water(hyd(r).wl.WLBDADV, 2, 0.5); },
                "Positivity condition 1 (lbd =< 0) not fulfilled\n"
                "At segment:   2 lbd is  0.50E+00 at time 01-Jan-2000-10h00\n"
                "Segment lengths of waterbody too long\n"},
        // A step below half a second is written as it is, as the sediment's: not as 0 s.
        Failure{"ldd", 0.4, [](CheckedRun& r) { r.water(hyd(r).wl.WLDDCAP, 1, -2.0); },
                "Positivity condition 2 (ldd >= 0) not fulfilled\n"
                "At segment:   1 ldd is -0.20E+01 at time 01-Jan-2000-10h00\n"
                "Time step of    0.400 s is too large\n"},
        Failure{"lddOfAHalfSecond", 12.5,
                [](CheckedRun& r) { r.water(hyd(r).wl.WLDDCAP, 1, -2.0); },
                "Positivity condition 2 (ldd >= 0) not fulfilled\n"
                "At segment:   1 ldd is -0.20E+01 at time 01-Jan-2000-10h00\n"
                "Time step of   12.500 s is too large\n"},
        Failure{"lod", 600, [](CheckedRun& r) { r.water(hyd(r).wl.WLODDIS, 3, -0.25); },
                "Positivity condition 3 (lod =< 0) not fulfilled\n"
                "At segment:   3 lod is  0.25E+00 at time 01-Jan-2000-10h00\n"
                "Segment lengths of waterbody too long\n"},
        Failure{"rbd", 600, [](CheckedRun& r) { r.water(hyd(r).wl.WRBDADV, 1, 0.75); },
                "Positivity condition 4 (rbd >= 0) not fulfilled\n"
                "At segment:   1 rbd is -0.75E+00 at time 01-Jan-2000-10h00\n"
                "Segment lengths of waterbody too long\n"},
        // An inner segment losing 1.5 of its capacity 1 across its downstream boundary.
        Failure{"rdd", 600, [](CheckedRun& r) { r.water(hyd(r).wl.WRDDADVXPLUSHLF, 2, 1.5); },
                "Positivity condition 5 (rdd >= 0) not fulfilled\n"
                "At segment:   2 rdd is -0.50E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"},
        Failure{"rod", 600, [](CheckedRun& r) { r.water(hyd(r).wl.WRODADV, 3, -0.3); },
                "Positivity condition 6 (rod >= 0) not fulfilled\n"
                "At segment:   3 rod is -0.30E+00 at time 01-Jan-2000-10h00\n"
                "Segment lengths of waterbody too long\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class SedimentPositivity : public ::testing::TestWithParam<Failure> {};

TEST_P(SedimentPositivity, FirstFailingConditionIsReported) {
    CheckedRun run(GetParam().timStp, GetParam().timStp);
    GetParam().set(run);
    run.s.run.integral.SEDMATRIXELEMENTS(1, 1);
    EXPECT_EQ(run.warnings(), openLine + "\n" + GetParam().lines + closeLine + "\n");
    EXPECT_TRUE(run.s.run.shell.WARNINGSISSUED);
}

// The sediment column has four layers; the time step is written with three decimals.
INSTANTIATE_TEST_SUITE_P(
    Integral, SedimentPositivity,
    ::testing::Values(
        Failure{"lbd", 600, [](CheckedRun& r) { r.sediment(hyd(r).sd.SLBDADV, 2, 0.5); },
                "Positivity condition 1 (lbd =< 0) not fulfilled\n"
                "At layer:   2 lbd is  0.50E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"},
        Failure{"ldd", 0.25, [](CheckedRun& r) { r.sediment(hyd(r).sd.SLDDCAP, 1, -2.0); },
                "Positivity condition 2 (ldd >= 0) not fulfilled\n"
                "At layer:   1 ldd is -0.20E+01 at time 01-Jan-2000-10h00\n"
                "Time step of    0.250 s is too large\n"},
        Failure{"lod", 600, [](CheckedRun& r) { r.sediment(hyd(r).sd.SLODDIS, 3, -0.25); },
                "Positivity condition 3 (lod =< 0) not fulfilled\n"
                "At layer:   3 lod is  0.25E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"},
        Failure{"rbd", 600, [](CheckedRun& r) { r.sediment(hyd(r).sd.SRBDADV, 1, 0.75); },
                "Positivity condition 4 (rbd >= 0) not fulfilled\n"
                "At layer:   1 rbd is -0.75E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"},
        // The bottom layer transforming 1.5 of its capacity 1; no blank before "not".
        Failure{"rdd", 600, [](CheckedRun& r) { r.sediment(hyd(r).sd.SRDDTRA, 4, 1.5); },
                "Positivity condition 5 (rdd >= 0)not fulfilled\n"
                "At layer:   4 rdd is -0.50E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"},
        Failure{"rod", 600, [](CheckedRun& r) { r.sediment(hyd(r).sd.SRODADV, 3, -0.3); },
                "Positivity condition 6 (rod >= 0) not fulfilled\n"
                "At layer:   3 rod is -0.30E+00 at time 01-Jan-2000-10h00\n"
                "Time step of  600.000 s is too large\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A segment failing two conditions reports the first only; later failures, in the same call
// or in a later call of either scheme, reach the file no more, but the run stays marked as
// warned: at the end the warning file is kept and the log says so.
TEST(Positivity, OnlyTheFirstOfTheRunIsWrittenYetTheRunIsWarned) {
    CheckedRun run;
    HYDROLOGY& h = run.s.run.hydrology;
    run.water(h.wl.WRBDADV, 1, 0.75);         // condition 4 in segment 1
    run.water(h.wl.WRDDADVXPLUSHLF, 1, 2.0);  // and condition 5 there
    run.water(h.wl.WRDDADVXPLUSHLF, 2, 1.5);  // condition 5 in segment 2
    run.s.run.integral.MATRIXELEMENTS();
    run.sediment(h.sd.SRDDTRA, 4, 1.5);
    run.s.run.integral.SEDMATRIXELEMENTS(1, 1);
    EXPECT_EQ(run.warnings(), openLine +
                                  "\nPositivity condition 4 (rbd >= 0) not fulfilled\n"
                                  "At segment:   1 rbd is -0.75E+00 at time 01-Jan-2000-10h00\n"
                                  "Segment lengths of waterbody too long\n" +
                                  closeLine + "\n");
    SISHELLLMX& shell = run.s.run.shell;
    EXPECT_TRUE(shell.WARNINGSISSUED);
    shell.PRINTWARNING(Warning::RunEnd);
    shell.units().Close(files::UnitWarnings);
    EXPECT_TRUE(std::filesystem::exists(run.s.run.folder() / "run.WRN"));
    EXPECT_NE(run.s.run.log().find(closeLine +
                                   "\n ### Warning(s) during simulaton. See runID.WRN file for "
                                   "warning(s). ###\n" +
                                   closeLine),
              std::string::npos);
}

// Flow at Courant number 0.5 without dispersion leaves rbd < 0 in every pass of every step.
// The first step writes the warning; whatever changed the record or the mark of the run after
// it, a later step marks the run as warned by the water scheme again, writing nothing more.
TEST(Positivity, LaterStepsMarkTheRunAgain) {
    struct Disturbance {
        const char* name;
        void (*apply)(SISHELLLMX&);
    };
    const Disturbance cases[] = {
        {"none", [](SISHELLLMX&) {}},
        {"code", [](SISHELLLMX& s) { s.ERRORRECORD.code = 1; }},
        {"routine", [](SISHELLLMX& s) { s.ERRORRECORD.routine = "SedMatrixElements"; }},
        {"mark", [](SISHELLLMX& s) { s.WARNINGSISSUED = false; }}};
    for (const Disturbance& d : cases) {
        SCOPED_TRACE(d.name);
        CheckedRun run;
        run.s.hydraulics(1.0, 0.5 / 600.0);
        run.s.startWater();
        run.s.setWater(1, 1.0);
        run.s.run.conc.UPDATECONLIQWATLAY();
        const std::string written = run.warnings();
        EXPECT_EQ(
            written.rfind(openLine + "\nPositivity condition 4 (rbd >= 0) not fulfilled\n", 0), 0u);
        SISHELLLMX& shell = run.s.run.shell;
        d.apply(shell);
        run.s.run.conc.UPDATECONLIQWATLAY();
        EXPECT_EQ(shell.ERRORRECORD.code, -2);
        EXPECT_EQ(shell.ERRORRECORD.routine, "MatrixElements");
        EXPECT_TRUE(shell.WARNINGSISSUED);
        EXPECT_EQ(run.warnings(), written);
    }
}

// Cells whose totals meet every condition write nothing, and a run without warnings loses
// its warning file at the end.
TEST(Positivity, SoundTotalsWarnNothing) {
    CheckedRun run;
    run.s.run.integral.MATRIXELEMENTS();
    run.s.run.integral.SEDMATRIXELEMENTS(1, 1);
    EXPECT_EQ(run.warnings(), "");
    SISHELLLMX& shell = run.s.run.shell;
    EXPECT_FALSE(shell.WARNINGSISSUED);
    shell.PRINTWARNING(Warning::RunEnd);
    EXPECT_FALSE(std::filesystem::exists(run.s.run.folder() / "run.WRN"));
}

// What the report of a concentration below zero in a segment of the water layer says of the
// totals of the step: every cell (of 1 m) holds a capacity of 1 on both sides and diagonals of
// 1 unless set.
struct NegativeCause {
    const char* name;
    int seg;                      // the segment reported
    double timStpWat, timStpSed;  // s (the upper bounds of calculated steps)
    const char* optTimStp;        // Input or Calc
    void (*set)(CheckedRun&);
    const char* line;
    const char* optInp = "Hourly";
};

void PrintTo(const NegativeCause& c, std::ostream* os) {
    *os << c.name;
}

class NegativeWaterCause : public ::testing::TestWithParam<NegativeCause> {};

TEST_P(NegativeWaterCause, NamesTheInputToChange) {
    const NegativeCause& c = GetParam();
    CheckedRun run(c.timStpWat, c.timStpSed, c.optTimStp, c.optInp);
    run.s.run.integral.MATRIXELEMENTS();  // the sound totals of the capacities alone
    c.set(run);
    EXPECT_EQ(run.s.run.integral.negativeWaterCause(c.seg), c.line);
}

void setRdd2(CheckedRun& r, double rdd) {
    r.water(hyd(r).wl.WRDD, 2, rdd);
}

// The limits, worked out by hand from dt cap / (cap - total), total the diagonal less what
// negative weights of the neighbours carry in (-rbd(i-1) and -rod(i+1), all segments 1 m),
// the smallest over the segments; then the first of TimStpSed / k (k = 1, 2 ...) at or below
// the limit that thousandths of a second write exactly enough, or for calculated steps the
// limit in whole seconds (thousandths below one second).
INSTANTIATE_TEST_SUITE_P(
    Integral, NegativeWaterCause,
    ::testing::Values(
        NegativeCause{"NoConditionFails", 2, 600, 600, "Input", [](CheckedRun&) {},
                      " This error should not occur - please report"},
        // 600 / 1.7 = 352.9; 600 / 2 = 300.
        NegativeCause{"RddStepThatFitsTheSedimentStep", 2, 600, 600, "Input",
                      [](CheckedRun& r) { setRdd2(r, -0.7); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
                      "to at most  300 s"},
        // 400 / 2 = 200 = 400 / 2.
        NegativeCause{"RddOtherStep", 1, 400, 400, "Input",
                      [](CheckedRun& r) { r.water(hyd(r).wl.WRDD, 1, -1.0); },
                      " Time step of  400.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
                      "to at most  200 s"},
        // 60 / 1.7 = 35.29; 600 / 17 = 35.294 (600 / 35.294 = 17.00006), 33.333, 31.579 (as
        // far as they are at or below the limit) and
        // then 600 / 20 = 30.
        NegativeCause{"SedimentStepOfTenWaterSteps", 2, 60, 600, "Input",
                      [](CheckedRun& r) { setRdd2(r, -0.7); },
                      " Time step of   60.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
                      "to at most   30 s"},
        // 600 / 1.25 = 480 (segment 1, reported) and 600 / 1.5 = 400; 600 / 2 = 300.
        NegativeCause{"ReportedSegmentWithTheSmallestLimitOfAll", 1, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRDD, 1, -0.25);
                          r.water(hyd(r).wl.WRDD, 3, -0.5);
                      },
                      " Time step of  600.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
                      "to at most  300 s"},
        // Segment 2 reported, whose diagonals are sound: the segment of the smallest limit is
        // named, downstream or upstream (600 / 1.5 = 400 against 600 / 1.25 = 480).
        NegativeCause{"SegmentOfTheSmallestLimitUpstream", 2, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRDD, 1, -0.5);
                          r.water(hyd(r).wl.WRDD, 3, -0.25);
                      },
                      " Time step of  600.000 s is too large for segment   1 (rdd < 0): set TimStpWat "
                      "to at most  300 s"},
        NegativeCause{"SegmentOfTheSmallestLimit", 2, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRDD, 1, -0.25);
                          r.water(hyd(r).wl.WRDD, 3, -0.5);
                      },
                      " Time step of  600.000 s is too large for segment   3 (rdd < 0): set TimStpWat "
                      "to at most  300 s"},
        // Segment 2: -0.5 less 0.1 that segment 1's rbd carries in, 600 / 1.6 = 375; segment 3
        // with a capacity of 2: 600 2 / 5 = 240; 600 / 3 = 200.
        NegativeCause{"TheCapacityOfTheSegment", 3, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRBD, 1, -0.1);
                          setRdd2(r, -0.5);
                          r.water(hyd(r).wl.WRDDCAP, 3, 2.0);
                          r.water(hyd(r).wl.WRDD, 3, -3.0);
                      },
                      " Time step of  600.000 s is too large for segment   3 (rdd < 0): set TimStpWat "
                      "to at most  200 s"},
        // 600 / 1.2 = 500 (ldd, lCap 1); 600 / 2 = 300.
        NegativeCause{"Ldd", 2, 600, 600, "Input",
                      [](CheckedRun& r) { r.water(hyd(r).wl.WLDD, 2, -0.2); },
                      " Time step of  600.000 s is too large for segment   2 (ldd < 0): set TimStpWat "
                      "to at most  300 s"},
        // rdd 1 less 0.6 (rbd of segment 1) and 0.5 (rod of segment 3): 600 / 1.1 = 545.45;
        // 1800 / 4 = 450.
        NegativeCause{"LowOrderDiagonal", 2, 600, 1800, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRBD, 1, -0.6);
                          r.water(hyd(r).wl.WROD, 3, -0.5);
                      },
                      " Time step of  600.000 s is too large for segment   2 (low-order rdd < 0): set "
                      "TimStpWat to at most  450 s"},
        // rdd 0 is not below zero: 0 less 0.2 (rbd of segment 1), 600 / 1.2 = 500; 600 / 2.
        NegativeCause{"LowOrderDiagonalBesideRddOfZero", 2, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRBD, 1, -0.2);
                          setRdd2(r, 0.0);
                      },
                      " Time step of  600.000 s is too large for segment   2 (low-order rdd < 0): set "
                      "TimStpWat to at most  300 s"},
        // rdd -0.5 less 0.3 (rbd of segment 1): 600 / 1.8 = 333.3 (not 400 of rdd alone);
        // 1800 / 6 = 300 (not 360).
        NegativeCause{"RddLessWhatNegativeWeightsCarryIn", 2, 600, 1800, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRBD, 1, -0.3);
                          setRdd2(r, -0.5);
                      },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
                      "to at most  300 s"},
        // 600 / 1001 = 0.5994; of 600 / k only 600 / 1200 = 0.5 below it has thousandths.
        NegativeCause{"InputStepBelowASecond", 2, 600, 600, "Input",
                      [](CheckedRun& r) { setRdd2(r, -1000.0); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set TimStpWat "
                      "to at most 0.5 s"},
        // A step below half a second is written as it is, not rounded to 0 s: 0.4 / 1.7 =
        // 0.235; 0.4 / 2 = 0.2.
        NegativeCause{"StepBelowHalfASecond", 2, 0.4, 0.4, "Input",
                      [](CheckedRun& r) { setRdd2(r, -0.7); },
                      " Time step of    0.400 s is too large for segment   2 (rdd < 0): set "
                      "TimStpWat to at most 0.2 s"},
        // 600 / 1000001 = 0.0006, below the shortest input step.
        NegativeCause{"InputStepBelowTheShortest", 2, 600, 600, "Input",
                      [](CheckedRun& r) { setRdd2(r, -1.0e6); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0); no TimStpWat "
                      "of at least 0.001 s that fits TimStpSed is short enough"},
        // 352.9, in whole seconds: the calculated steps need not fit the sediment step.
        NegativeCause{"CalculatedSteps", 2, 600, 600, "Calc",
                      [](CheckedRun& r) { setRdd2(r, -0.7); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set "
                      "MaxTimStpWat to at most  352 s"},
        // 0.5994, in thousandths.
        NegativeCause{"CalculatedStepBelowASecond", 2, 600, 600, "Calc",
                      [](CheckedRun& r) { setRdd2(r, -1000.0); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set "
                      "MaxTimStpWat to at most 0.599 s"},
        // 600 / 50001 = 0.01199976, just above the shortest calculated step: 0.011 in
        // thousandths.
        NegativeCause{"CalculatedStepJustAboveTheShortest", 2, 600, 600, "Calc",
                      [](CheckedRun& r) { setRdd2(r, -5.0e4); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0): set "
                      "MaxTimStpWat to at most 0.011 s"},
        // 600 / 100001 = 0.006: the calculated steps are at least 0.01 s.
        NegativeCause{"CalculatedStepBelowTheShortest", 2, 600, 600, "Calc",
                      [](CheckedRun& r) { setRdd2(r, -1.0e5); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0); the "
                      "calculated steps are not shorter than 0.01 s"},
        // Daily input has steps of 600 s that no input changes.
        NegativeCause{"DailyInput", 2, 600, 600, "Input", [](CheckedRun& r) { setRdd2(r, -0.7); },
                      " Time step of  600.000 s is too large for segment   2 (rdd < 0); the water "
                      "step of daily input is fixed",
                      "Daily"},
        // No step helps a segment without water, whatever fails beside it.
        NegativeCause{"SegmentWithoutWater", 1, 600, 600, "Input",
                      [](CheckedRun& r) {
                          setRdd2(r, -0.5);
                          r.water(hyd(r).wl.WRDDCAP, 2, -0.081);
                      },
                      " Segment   2 holds no water (capacity not above zero): no time step helps"},
        NegativeCause{"SegmentWithoutWaterAtTheOldLevel", 1, 600, 600, "Input",
                      [](CheckedRun& r) { r.water(hyd(r).wl.WRDDCAP, 1, 0.0); },
                      " Segment   1 holds no water (capacity not above zero): no time step helps"},
        NegativeCause{"SegmentWithoutWaterAtTheNewLevel", 3, 600, 600, "Input",
                      [](CheckedRun& r) { r.water(hyd(r).wl.WLDDCAP, 3, 0.0); },
                      " Segment   3 holds no water (capacity not above zero): no time step helps"},
        // Negative weights whose gains leave every low-order diagonal above zero explain
        // nothing: the limiter lifts what they undershoot (0.9 left of segment 3's 1).
        NegativeCause{"RbdBesideSoundDiagonals", 2, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WRBD, 2, -0.1);
                          r.water(hyd(r).wl.WRDD, 1, 0.0);
                          r.water(hyd(r).wl.WLDD, 3, 0.5);
                      },
                      " This error should not occur - please report"},
        NegativeCause{"RodBesideSoundDiagonals", 2, 600, 600, "Input",
                      [](CheckedRun& r) { r.water(hyd(r).wl.WROD, 2, -0.1); },
                      " This error should not occur - please report"},
        // lbd and lod are 0 with the old level at full weight: they explain nothing either.
        NegativeCause{"LbdAndLod", 2, 600, 600, "Input",
                      [](CheckedRun& r) {
                          r.water(hyd(r).wl.WLBD, 2, 0.1);
                          r.water(hyd(r).wl.WLOD, 3, 0.1);
                      },
                      " This error should not occur - please report"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test
