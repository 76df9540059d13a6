// Water body: segmentation, output segments, target stretch, property stores and rows.
#include <gtest/gtest.h>

#include <stdexcept>

#include "waterbody_harness.h"

namespace limnex::test {
namespace {

std::string ditch(const std::string& numSeg,
                  const std::string& extra = "All OptOutputDistances\n") {
    return baseInput() + waterBody(100, numSeg) + extra;
}

TEST(WaterLayer, SegmentationOfFourSegments) {
    TempFolder dir;
    WaterBodyRun run(ditch("4"));
    run.waterLayer.GETWATERBODY();
    auto& w = run.waterLayer;
    ASSERT_EQ(w.GETNUMSEG(), 4);
    const double xbou[] = {0, 25, 50, 75, 100}, x[] = {12.5, 37.5, 62.5, 87.5};
    for (int i = 0; i <= 4; ++i) EXPECT_DOUBLE_EQ(w.XBOU(i), xbou[i]);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(w.X(i), x[i - 1]);
        EXPECT_DOUBLE_EQ(w.LENSEG(i), 25.0);
    }
    for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(w.DELX(i), 25.0);
    EXPECT_EQ(w.GETNAMEWATERBODY(), "MyDitch");
    EXPECT_DOUBLE_EQ(w.DEPWATSYSBOT(), 0.0);

    const auto log = run.log();
    // The heading, then the echo of OptOutputDistances, then one row per segment.
    const std::vector<std::string> expected = {
        std::string(80, '-'),
        "Waterbody: MyDitch",
        "Node       XBou          X       DelX     LenSeg  SegOutput",
        "            (m)        (m)        (m)        (m)",
        std::string(80, '-'),
        "OptOutputDistances                All",
        "   1    25.0000    12.5000    25.0000    25.0000       Yes",
        "   2    50.0000    37.5000    25.0000    25.0000       Yes",
        "   3    75.0000    62.5000    25.0000    25.0000       Yes",
        "   4   100.0000    87.5000               25.0000       Yes",
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.end() - expected.size(), log.end()), expected);
    const auto out = run.out();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], "    0.000 " + std::string(29, ' ') + "X " +
                          "   12.500       37.500       62.500       87.500    ");
}

TEST(WaterLayer, NumSegIsTruncatedAndOneSegmentHasNoDelX) {
    {
        TempFolder dir;
        WaterBodyRun run(ditch("10.9"));
        run.waterLayer.GETWATERBODY();
        EXPECT_EQ(run.waterLayer.GETNUMSEG(), 10);
    }
    {
        TempFolder dir;
        WaterBodyRun run(ditch("1000.5"));  // the upper limit
        run.waterLayer.GETWATERBODY();
        EXPECT_EQ(run.waterLayer.GETNUMSEG(), 1000);
    }
    TempFolder dir;
    WaterBodyRun run(ditch("1"));
    run.waterLayer.GETWATERBODY();
    EXPECT_EQ(run.waterLayer.GETNUMSEG(), 1);
    EXPECT_DOUBLE_EQ(run.waterLayer.X(1), 50.0);
    EXPECT_DOUBLE_EQ(run.waterLayer.XBOU(1), 100.0);
}

TEST(WaterLayer, SegmentNumberOfDistances) {
    TempFolder dir;
    WaterBodyRun run(ditch("4"));
    run.waterLayer.GETWATERBODY();
    const std::pair<double, int> cases[] = {{0, 1},  {-3, 1},  {24.9, 1},
                                            {25, 2}, {100, 4}, {150, 4}};
    for (auto [d, seg] : cases) EXPECT_EQ(run.waterLayer.SEGMENTNUMBER(d), seg) << d;
}

struct TableFault {
    CallingProgram callingProgram;
    std::string table;
    std::string message;
};

TEST(WaterLayer, FaultsInTableWaterBody) {
    const std::string good5 =
        "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n";
    const TableFault cases[] = {
        {CallingProgram::Zentro,
         "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n(m) (-) (m) (-) (m) "
         "(m)\n100 4 1 1 0.1 0\n",
         "Number of columns in table WaterBody must be 5"},
        {CallingProgram::Zentro,
         "len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n100 4 1 1 0.1\n",
         "2nd line in table WaterBody must be: Len NumSeg WidWatSys SloSidWatSys DepWatDefPer"},
        {CallingProgram::Zentro,
         "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-)\n100 4 1 1 0.1\n",
         "Number of dimension identifiers in WaterBody must be 5"},
        {CallingProgram::Zentro,
         "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (m) (m) (-) (m)\n100 4 1 1 0.1\n",
         "3rd line in table WaterBody must be:    (m)  (-)  (m)   (-)  (m)"},
        {CallingProgram::Velmor, good5 + "100 4 1 1 0.1\n",
         "Number of columns in table WaterBody must be 6"},
        {CallingProgram::Soram,
         "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n(m) (-) (m) (-) (m)\n100 4 "
         "1 1 0.1 0\n",
         "Number of dimension identifiers in WaterBody must be 6"},
        {CallingProgram::Zentro, good5 + "100 0.5 1 1 0.1\n",
         "NumSeg in table WaterBody must be >= 1"},
        {CallingProgram::Zentro, good5 + "100 1001 1 1 0.1\n",
         "NumSeg in table WaterBody must be <= 1000"},
        {CallingProgram::Zentro, good5 + "100 2147483648 1 1 0.1\n",
         "NumSeg in table WaterBody must be <= 1000"},
        {CallingProgram::Zentro, good5 + "0 4 1 1 0.1\n", "Len in table WaterBody must be > 0"},
        {CallingProgram::Zentro, good5 + "100 4 1\n",
         "Fatal while reading data row of table WaterBody"},
        {CallingProgram::Zentro, good5 + "-5 4 1 1 0.1\n", "Len in table WaterBody must be > 0"},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(
            baseInput() + "table WaterBody\n" + c.table + "end_table\nAll OptOutputDistances\n",
            c.callingProgram);
        EXPECT_EQ(run.errorOf([&] { run.waterLayer.GETWATERBODY(); }),
                  std::vector<std::string>{c.message})
            << c.table;
    }
}

TEST(WaterLayer, MarelaAcceptsAnyHeadingAndSelectsNoOutput) {
    TempFolder dir;
    WaterBodyRun run(
        baseInput() + "table WaterBody\nwhat ever\n* units\n100 4 1 1 0.1\nend_table\n",
        CallingProgram::Marela);
    run.waterLayer.GETWATERBODY();
    EXPECT_EQ(run.waterLayer.GETNUMSEG(), 4);
    EXPECT_EQ(run.waterLayer.GETNUMOUTPUTNODES(), 0);
    EXPECT_TRUE(run.out().empty());
}

TEST(WaterLayer, OutputDistancesTable) {
    TempFolder dir;
    WaterBodyRun run(ditch(
        "4", "table OptOutputDistances\ntable OutputDistances (m)\n60\n10\n25\n0\nend_table\n"));
    run.waterLayer.GETWATERBODY();
    ASSERT_EQ(run.waterLayer.GETNUMOUTPUTNODES(), 2);
    EXPECT_EQ(run.waterLayer.GETOUTPUTSTATUS(1), 1);
    EXPECT_EQ(run.waterLayer.GETOUTPUTSTATUS(2), 3);
    const auto log = run.log();
    EXPECT_EQ(log[log.size() - 3], "   2    50.0000    37.5000    25.0000    25.0000        No");
}

TEST(WaterLayer, OutputDistanceBeyondTheEndIsFatal) {
    TempFolder dir;
    WaterBodyRun run(
        ditch("4", "table OptOutputDistances\ntable OutputDistances (m)\n100\n100.5\nend_table\n"));
    EXPECT_EQ(run.errorOf([&] { run.waterLayer.GETWATERBODY(); }),
              (std::vector<std::string>{
                  "Distance in table OutputDistances must be less or equal to: 100.00",
                  "Last line read is line-number  2"}));
}

TEST(WaterLayer, NoOutputSegments) {
    TempFolder dir;
    WaterBodyRun run(ditch("4", "None OptOutputDistances\n"));
    run.waterLayer.GETWATERBODY();
    EXPECT_EQ(run.waterLayer.GETNUMOUTPUTNODES(), 0);
    EXPECT_EQ(run.out(), std::vector<std::string>{"    0.000 " + std::string(29, ' ') + "X "});
}

struct Stretch {
    std::string numSeg, len, sta, end;
    int first, last;
};

// The stretch is the segments that hold it, from the one that holds StaDstTgtCon to the one
// that holds EndDstTgtCon; a start on an inner boundary begins with the segment downstream of
// it, an end on one ends with the segment upstream of it, and a distance within 1e-9 m of a
// boundary counts as on it. Segment i of n on a length L holds (i - 1) x L / n to i x L / n.
TEST(WaterLayer, TargetStretch) {
    const Stretch cases[] = {
        {"4", "100", "0", "100", 1, 4},   // the whole water body, last segment included
        {"4", "100", "0", "50", 1, 2},    // an end on boundary 2 ends with segment 2
        {"4", "100", "30", "100", 2, 4},  // a start inside segment 2 begins with it
        {"4", "100", "30", "75", 2, 3},   // ... and an end on boundary 3 ends with segment 3
        {"4", "100", "25", "100", 2, 4},  // a start on boundary 1 begins with segment 2
        {"4", "100", "25.0000001", "100", 2, 4},     // just past boundary 1: segment 2 holds it
        {"4", "100", "24.9999999995", "100", 2, 4},  // within 1e-9 m of boundary 1
        {"4", "100", "24.999999998", "100", 1, 4},   // more than 1e-9 m before it
        {"4", "100", "50", "100", 3, 4},             // a start on boundary 2 begins with segment 3
        {"4", "100", "75", "100", 4, 4},             // a start on boundary 3 begins with segment 4
        {"4", "100", "10", "60", 1, 3},              // a start inside segment 1
        {"4", "100", "30", "45", 2, 2},              // start and end inside segment 2
        {"4", "100", "60", "70", 3, 3},              // start and end inside segment 3
        {"4", "100", "30", "50", 2, 2},    // an end on the boundary of the start's segment
        {"4", "100", "0", "90", 1, 4},     // an end inside the last segment
        {"4", "100", "80", "100", 4, 4},   // wholly in the last segment
        {"4", "100", "100", "100", 4, 4},  // a start at the length
        {"4", "100", "0", "0", 1, 1},
        {"4", "100", "30", "30", 2, 2},             // no length inside segment 2
        {"4", "100", "30", "29.9999999995", 2, 2},  // an end within 1e-9 m before the start
        {"1", "100", "0", "0", 1, 1},
        {"1", "100", "100", "100", 1, 1},
        {"1", "100", "50", "50", 1, 1},
        {"4", "100", "0", "75.0000000005", 1, 3},  // within 1e-9 m of boundary 3
        {"4", "100", "0", "75.0000000012", 1, 4},  // beyond it by more than 1e-9 m
        {"4", "100", "0", "75.00001", 1, 4},
        // Within the tolerance of 1e-9 of the length for its rounding, 1e-7 m.
        {"4", "100", "0", "100.00000008", 1, 4},
        {"1", "100", "0", "100", 1, 1},
        {"1", "100", "30", "60", 1, 1},
        {"3", "300", "150", "250", 2, 3},  // segments of 100 m
        {"3", "300", "100", "200", 2, 2},
        {"7", "100", "0", "100", 1, 7},  // boundary 7 sums to 100.00000000000001
        // 1/3 m segments: boundary 300 sums to 99.99999999999966, boundary 150 to
        // 50.00000000000008.
        {"300", "100", "0", "100", 1, 300},
        {"300", "100", "50", "100", 151, 300},
        {"300", "100", "0", "50", 1, 150},
        {"700", "100", "0", "100", 1, 700},  // boundary 700 sums to 99.99999999999957
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(baseInput() + waterBody(std::stod(c.len), c.numSeg) +
                         "All OptOutputDistances\n" + c.sta + " StaDstTgtCon (m)\n" + c.end +
                         " EndDstTgtCon (m)\n");
        run.waterLayer.GETWATERBODY();
        const std::string name = c.numSeg + " x " + c.len + ": " + c.sta + " " + c.end;
        EXPECT_EQ(run.waterLayer.GETNUMSTATGT(), c.first) << name;
        EXPECT_EQ(run.waterLayer.GETNUMENDTGT(), c.last) << name;
    }
}

// The distances of the stretch are the outer boundaries of its segments.
TEST(WaterLayer, TargetStretchBoundaryDistances) {
    const struct {
        std::string sta, end;
        double xSta, xEnd;
    } cases[] = {{"30", "90", 25.0, 100.0}, {"0", "50", 0.0, 50.0}, {"50", "60", 50.0, 75.0}};
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(ditch("4") + c.sta + " StaDstTgtCon (m)\n" + c.end +
                         " EndDstTgtCon (m)\n");
        run.waterLayer.GETWATERBODY();
        EXPECT_EQ(run.waterLayer.GETXSTATGT(), c.xSta) << c.sta << " " << c.end;
        EXPECT_EQ(run.waterLayer.GETXENDTGT(), c.xEnd) << c.sta << " " << c.end;
    }
}

struct StretchFailure {
    std::string numSeg, sta, end;
    std::vector<std::string> error;
};

// One rule at every NumSeg: a start or end beyond the downstream end, an end before the start
// (also inside one segment, and in a water body of one segment) and a stretch of no length on
// an inner boundary (between two segments) stop the run. A stretch of no length elsewhere,
// at 0 or at the length or inside a segment, is the segment that holds it (TargetStretch).
TEST(WaterLayer, TargetStretchOutsideTheWaterBodyOrEmptyIsFatal) {
    const std::string outside =
        "The target stretch StaDstTgtCon - EndDstTgtCon must lie within the water body";
    const std::string backwards =
        "Target stretch StaDstTgtCon - EndDstTgtCon ends before it starts";
    const std::string adjust = "Adjust StaDstTgtCon or EndDstTgtCon";
    const StretchFailure cases[] = {
        {"4",
         "10",
         "150",
         {"EndDstTgtCon must be at most the length of the water body (100.00 m); it is 150.00",
          outside, "Adjust EndDstTgtCon, or Len in table WaterBody"}},
        // 1.2e-7 m beyond: more than the tolerance of 1e-9 of the length, shown in full.
        {"4",
         "0",
         "100.00000012",
         {"EndDstTgtCon must be at most the length of the water body (100.00 m); it is "
          "100.00000012",
          outside, "Adjust EndDstTgtCon, or Len in table WaterBody"}},
        // A start beyond the end would otherwise move to segment 1.
        {"4",
         "150",
         "100",
         {"StaDstTgtCon must be at most the length of the water body (100.00 m); it is 150.00",
          outside, "Adjust StaDstTgtCon, or Len in table WaterBody"}},
        {"1",
         "150",
         "200",
         {"StaDstTgtCon must be at most the length of the water body (100.00 m); it is 150.00",
          outside, "Adjust StaDstTgtCon, or Len in table WaterBody"}},
        {"1",
         "0",
         "100.5",
         {"EndDstTgtCon must be at most the length of the water body (100.00 m); it is 100.50",
          outside, "Adjust EndDstTgtCon, or Len in table WaterBody"}},
        // An end before the start: across segments, inside one, in a water body of one.
        {"4", "60", "40", {backwards, "StaDstTgtCon is 60.000 m, EndDstTgtCon 40.000 m", adjust}},
        {"4", "45", "30", {backwards, "StaDstTgtCon is 45.000 m, EndDstTgtCon 30.000 m", adjust}},
        {"4", "30", "26", {backwards, "StaDstTgtCon is 30.000 m, EndDstTgtCon 26.000 m", adjust}},
        {"4", "100", "0", {backwards, "StaDstTgtCon is 100.00 m, EndDstTgtCon 0.0000 m", adjust}},
        {"1", "60", "30", {backwards, "StaDstTgtCon is 60.000 m, EndDstTgtCon 30.000 m", adjust}},
        // 2e-9 m before the start: beyond the tolerance.
        {"4",
         "30",
         "29.999999998",
         {backwards, "StaDstTgtCon is 30.000 m, EndDstTgtCon 30.000 m", adjust}},
        // No length on an inner boundary: it begins segment 2 and ends segment 1.
        {"4",
         "25",
         "25",
         {"Target stretch StaDstTgtCon - EndDstTgtCon holds no segment",
          "First segment is    2, last segment is    1", adjust}},
        {"4",
         "50",
         "50.0000000005",
         {"Target stretch StaDstTgtCon - EndDstTgtCon holds no segment",
          "First segment is    3, last segment is    2", adjust}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(ditch(c.numSeg) + c.sta + " StaDstTgtCon (m)\n" + c.end +
                         " EndDstTgtCon (m)\n");
        run.waterLayer.GETWATERBODY();
        EXPECT_EQ(run.errorOf([&] { run.waterLayer.GETNUMENDTGT(); }), c.error)
            << c.numSeg << ": " << c.sta << " " << c.end;
    }
}

TEST(WaterLayer, PropertyStoresCreateOnFirstUse) {
    TempFolder dir;
    WaterBodyRun run(ditch("4"));
    WATERLAYERPROPERTY early;
    run.waterLayer.CREATEWATERLAYERPROPERTY(early);
    EXPECT_EQ(early.SEG.size(), 1u);  // made before the water body: element 0 only
    run.waterLayer.GETWATERBODY();
    WATERLAYERPROPERTY p;
    EXPECT_EQ(run.waterLayer.GETWATERLAYERPROPERTY(p, 3), 0.0);
    EXPECT_TRUE(p.created);
    EXPECT_EQ(p.SEG.size(), 5u);
    run.waterLayer.SETWATERLAYERPROPERTY(p, 3, 2.5);
    run.waterLayer.DESTROYWATERLAYERPROPERTY(p);
    EXPECT_FALSE(p.created);
    EXPECT_EQ(run.waterLayer.GETWATERLAYERPROPERTY(p, 3), 0.0);
    WATERSYSTEMPROPERTY s;
    EXPECT_EQ(run.waterLayer.GETWATERSYSTEMPROPERTY(s), 0.0);
}

TEST(WaterLayer, DirectCellsCoverTheSegmentationOrRefuseTheStore) {
    TempFolder dir;
    WaterBodyRun run(ditch("4"));
    WATERLAYERPROPERTY early;
    run.waterLayer.CREATEWATERLAYERPROPERTY(early);  // element 0 only
    run.waterLayer.GETWATERBODY();
    WATERLAYERPROPERTY p;
    double* cells = run.waterLayer.CELLS(p);
    EXPECT_TRUE(p.created);
    ASSERT_EQ(p.SEG.size(), 5u);
    EXPECT_EQ(cells, p.SEG.data());
    cells[4] = 1.5;
    EXPECT_EQ(run.waterLayer.GETWATERLAYERPROPERTY(p, 4), 1.5);
    EXPECT_THROW(run.waterLayer.CELLS(early), std::out_of_range);
}

TEST(WaterLayer, ScalarConstantsAreReadOnceWithBounds) {
    {
        TempFolder dir;
        WaterBodyRun run(ditch("4") + "15 ConSus (g.m-3)\n");
        EXPECT_DOUBLE_EQ(run.waterLayer.CONSUS(), 15.0);
        std::ofstream("run.lmx") << ditch("4") + "99 ConSus (g.m-3)\n";
        EXPECT_DOUBLE_EQ(run.waterLayer.CONSUS(), 15.0);
    }
    TempFolder dir;
    WaterBodyRun run(ditch("4") + "0.0005 TimStpWat (s)\n1.2 CntOmSusSol (kg.kg-1)\n");
    auto err = run.errorOf([&] { run.waterLayer.TIMSTPWAT(); });
    ASSERT_EQ(err.size(), 3u);
    EXPECT_EQ(err[0], "FATAL: value < minimum");
    EXPECT_EQ(err[2], "Variable name is: TimStpWat");
}

TEST(WaterLayer, PrintRowsOfOutputSegments) {
    TempFolder dir;
    WaterBodyRun run(ditch("4") + "Yes print_DepWat\n");
    run.waterLayer.GETWATERBODY();
    WATERLAYERPROPERTY p;
    for (int i = 1; i <= 4; ++i) run.waterLayer.SETWATERLAYERPROPERTY(p, i, 0.25 * i);
    run.waterLayer.SETWATERLAYERPROPERTY(p, 2, 1e-60);
    PrintSwitch sw = PrintSwitch::NotRead;
    const double t = run.shell.TIMSTART() + 1.0 / 24.0;
    run.waterLayer.PRINTWATERLAYERPROPERTY(t, p, "DepWat", sw, "(m)", "(m)");
    EXPECT_EQ(sw, PrintSwitch::Yes);
    // After the positions line and the PrintCumulatives line: the unit line and the row.
    const auto out = run.out();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], "* Unit for DepWat is (m)");
    EXPECT_EQ(
        out[3],
        "    0.021  01-Jan-2000-00h30 DepWat   0.25000       0.0000      0.75000       1.0000    ");

    WATERLAYERPROPERTY q;
    PrintSwitch sw2 = PrintSwitch::NotRead;
    run.waterLayer.PRINTWATERLAYERPROPERTY(t, q, "VelWatFlw", sw2, "(m.d-1)", "(m.d-1)");
    EXPECT_EQ(sw2, PrintSwitch::NoRecord);
    EXPECT_EQ(run.out().size(), 4u);
}

}  // namespace
}  // namespace limnex::test
