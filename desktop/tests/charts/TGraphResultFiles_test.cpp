// What the graphs window reads of the chain's result files: print times and compound lines
// of the .out, series of the .xpo, exposure periods of the .sum and days of the .soram.
#include "TGraphResultFiles.h"

#include <gtest/gtest.h>

#include "GraphFixtures.h"
#include "QORException.h"

namespace {

// Each test gets its own folder, message recorder and reader. Within a test the one reader is used
// for file after file, so what an earlier file left in it can show up in later checks.
class GraphResultFilesTest : public ::testing::Test {
  protected:
    QString Path(const QString& aName) const { return FDir.filePath(aName); }

    QTemporaryDir FDir;
    // Answers the boxes in place of a user, so a failing read does not wait for a click, and keeps
    // their texts for the tests to compare.
    TMessageRecorder FBoxes;
    TGraphResultFiles FFiles;
};

// aCount compound lines, the compounds cycling through aCompounds, one print time per round.
QStringList OutLines(int aCount, const QStringList& aCompounds) {
    // The lines of one round share a time because of the integer division: with three compounds, i
    // = 0 to 2 give 1.000 and i = 3 to 5 give 2.000. If aCount is no multiple of the number of
    // compounds, the last round is incomplete. The date word stays the same throughout; only the
    // time column advances.
    QStringList lines = OutHead();
    for (int i = 0; i < aCount; ++i) {
        const int time = i / int(aCompounds.size());
        lines << QStringLiteral("%1 01-Jan-2000-01h00  ConLiqWatNLAvg_%2 0.1000E-02")
                     .arg(1.0 + time, 9, 'f', 3)
                     .arg(aCompounds[i % aCompounds.size()]);
    }
    return lines;
}

// The header read counts the compound lines and divides by the number of compounds. Halves go to
// the even neighbour, so 365.5 goes up and 364.5 goes down; rounding halves up would give 365 for
// the latter.
TEST_F(GraphResultFilesTest, PrintTimesAreTheCompoundLinesPerCompoundRoundedHalfToEven) {
    const struct {
        int Lines;
        QStringList Compounds;
        int PrintTimes;
    } cases[] = {
        {730, {"A", "B", "C"}, 243},  // 243.33
        {731, {"A", "B"}, 366},       // 365.5: the even neighbour is 366
        {729, {"A", "B"}, 364},       // 364.5: the even neighbour is 364
        {12, {"A"}, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lines);
        WriteFile(Path("run.out"), OutLines(c.Lines, c.Compounds));
        ASSERT_TRUE(FFiles.ReadHeaderOUT(Path("run.out"), c.Compounds));
        EXPECT_EQ(FFiles.nrOfValuesOUT, c.PrintTimes);
        // One series more than there are compounds: series 0 holds the times.
        EXPECT_EQ(FFiles.FAvgConc15.size(), c.Compounds.size() + 1);
    }
    // An incomplete last print time is not read past the arrays.
    WriteFile(Path("run.out"), OutLines(730, {"A", "B", "C"}));
    // 730 lines of three compounds are 243 full rounds and one line of A. That line would belong
    // to index 243, one past the end of arrays of 243 values, so it has to be dropped.
    ASSERT_TRUE(FFiles.ReadHeaderOUT(Path("run.out"), {"A", "B", "C"}));
    ASSERT_TRUE(FFiles.ReadOUT(Path("run.out"), {"A", "B", "C"}));
    EXPECT_EQ(FFiles.nrOfValuesOUT, 243);
    EXPECT_EQ(FFiles.FAvgConc15[0].size(), 243);
    EXPECT_TRUE(FBoxes.FMessages.isEmpty());
}

TEST_F(GraphResultFilesTest, CompoundLinesGoToTheCompoundTheirLabelNames) {
    // The order in the file (Met, Sub) is the reverse of the order asked for (Sub, Met). Filling
    // the series by position would swap the two compounds, so the label has to decide.
    QStringList lines = OutHead();
    // The file lists the metabolite first; its start line is the third DepWat line's successor.
    lines << "    0.042 01-Jan-2000-01h00  ConLiqWatNLAvg_Met 0.2000E-02"
          << "    0.042 01-Jan-2000-01h00  ConLiqWatNLAvg_Sub 0.5000E-03"
          << "    0.083 01-Jan-2000-02h00  DepWat_1 0.1000E+00"
          << "    0.083 01-Jan-2000-02h00  ConLiqWatNLAvg_Met 0.3000E-02"
          << "    0.083 01-Jan-2000-02h00  ConLiqWatNLAvg_Sub 0.7500E-03"
          << "    0.125 01-Jan-2000-03h00  ConLiqWatNLAvg_Met 0.4000E-02"
          << "    0.125 01-Jan-2000-03h00  ConLiqWatNLAvg_Sub 0.1250E-02";
    WriteFile(Path("run.out"), lines);
    const QStringList substances{"Sub", "Met"};
    ASSERT_TRUE(FFiles.ReadHeaderOUT(Path("run.out"), substances));
    ASSERT_TRUE(FFiles.ReadOUT(Path("run.out"), substances));
    // Start line: first numeric line (DepWat_1), two lines on, the next numeric line (the
    // Met line at 0.042).
    EXPECT_DOUBLE_EQ(FFiles.StartDateOUT, 0.042);
    ASSERT_EQ(FFiles.nrOfValuesOUT, 3);
    // Times count from the start line: 0.083 - 0.042 = 0.041 and 0.125 - 0.042 = 0.083. The
    // DepWat_1 line at 0.083 adds no value.
    const TDoubleArray time{0.0, 0.041, 0.083};
    const TDoubleArray sub{0.5, 0.75, 1.25};  // g.m-3 times 1000: ug/L
    const TDoubleArray met{2.0, 3.0, 4.0};
    for (int j = 0; j < 3; ++j) {
        // The differences of decimal fractions are not exact in binary, hence the tolerance.
        EXPECT_NEAR(FFiles.FAvgConc15[0][j], time[j], 1e-12) << j;
        EXPECT_NEAR(FFiles.FAvgConc15[1][j], sub[j], 1e-12) << j;
        EXPECT_NEAR(FFiles.FAvgConc15[2][j], met[j], 1e-12) << j;
    }
    // One flag per compound in the order of the list asked for, without an entry for the time
    // series.
    EXPECT_EQ(FFiles.FAvgConcFound, QList<bool>({true, true}));
}

TEST_F(GraphResultFilesTest, OutFileFailuresShowTheirBoxAndLeaveItNotValid) {
    EXPECT_FALSE(FFiles.ReadHeaderOUT(Path("missing.out"), {"A"}));
    // A file with only a comment line counts as empty, since it has no numeric line to start from.
    WriteFile(Path("empty.out"), {"* Option PrintCumulatives was set to false"});
    EXPECT_FALSE(FFiles.ReadHeaderOUT(Path("empty.out"), {"A"}));
    // Here there are numeric lines, but none of a compound, which gives a different message from
    // that of the empty file.
    WriteFile(Path("none.out"), OutHead() << "    0.083 01-Jan-2000-02h00  DepWat_1 0.1E+00");
    EXPECT_FALSE(FFiles.ReadHeaderOUT(Path("none.out"), {"A"}));
    // The three boxes are compared together, which also checks that each failure shows exactly one
    // box and in this order.
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"Failed to read output file " + Path("missing.out") +
                               ", \n\r(Is the output option: 'All needed for viewing graphical "
                               "output with GUI' selected?)",
                           "Failure reading output file " + Path("empty.out") + ", file is empty?",
                           "No values found in file " + Path("none.out")}));
}

TEST_F(GraphResultFilesTest, ALabelWithoutTheCompoundPrefixFillsNoSeries) {
    QStringList lines = OutHead();
    // Counting and filling treat labels differently. All four lines count, so 4 / 2 gives two
    // print times, but a value is stored only where the label is the prefix, an underscore and a
    // compound's name. The second label has no name, and the fourth has an X before the prefix.
    lines << "    0.042 01-Jan-2000-01h00  ConLiqWatNLAvg_Sub 0.5000E-03"
          << "    0.042 01-Jan-2000-01h00  ConLiqWatNLAvg 0.9000E-02"
          << "    0.083 01-Jan-2000-02h00  ConLiqWatNLAvg_Sub 0.7500E-03"
          << "    0.083 01-Jan-2000-02h00  XConLiqWatNLAvg_Met 0.8000E-02";
    WriteFile(Path("run.out"), lines);
    const QStringList substances{"Sub", "Met"};
    ASSERT_TRUE(FFiles.ReadHeaderOUT(Path("run.out"), substances));
    ASSERT_TRUE(FFiles.ReadOUT(Path("run.out"), substances));
    ASSERT_EQ(FFiles.nrOfValuesOUT, 2);  // four counted lines of two compounds
    EXPECT_EQ(FFiles.FAvgConc15[1], TDoubleArray({0.5, 0.75}));
    // The series of Met keeps its zeros. FAvgConcFound is what tells a compound without lines from
    // one whose concentration is really zero.
    EXPECT_EQ(FFiles.FAvgConc15[2], TDoubleArray({0.0, 0.0}));
    EXPECT_EQ(FFiles.FAvgConcFound, QList<bool>({true, false}));
}

TEST_F(GraphResultFilesTest, OutDataWithoutCompoundLinesIsNotValid) {
    // The file was replaced by one without compound lines after its header was read.
    WriteFile(Path("run.out"), OutLines(4, {"A", "B"}));
    // The header read leaves two print times (four lines of two compounds). The failing read after
    // it has to set that number back to 0, so that no values are announced that were never read.
    ASSERT_TRUE(FFiles.ReadHeaderOUT(Path("run.out"), {"A", "B"}));
    WriteFile(Path("run.out"), OutHead() << "    0.083 01-Jan-2000-02h00  DepWat_1 0.1E+00");
    EXPECT_FALSE(FFiles.ReadOUT(Path("run.out"), {"A", "B"}));
    EXPECT_EQ(FFiles.nrOfValuesOUT, 0);
}

// A data line needs a number and a date. The date gives no series of its own, so a line of n words
// gives n - 1 series: two words give the time alone, three the time and one concentration.
TEST_F(GraphResultFilesTest, XpoNeedsANumberLineWithADate) {
    const struct {
        QStringList DataLines;
        bool Valid;
        int Series;
    } cases[] = {
        {{}, false, 0},
        {{"* 0.0417 only a note"}, false, 0},
        {{"   0.0417"}, false, 0},
        {{"   0.0417  01-Jan-2003-01h00"}, true, 1},
        {{"   0.0417  01-Jan-2003-01h00  1.5"}, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DataLines.join('|').toStdString());
        // The recorder collects over the whole test, so it is emptied for each case; otherwise the
        // boxes of earlier cases would be counted again.
        FBoxes.FMessages.clear();
        WriteFile(Path("run_1.xpo"),
                  QStringList{XpoHeader("Sub", 2003), "* Key lines"} + c.DataLines);
        EXPECT_EQ(FFiles.ReadHeaderXPO(Path("run_1.xpo")), c.Valid);
        EXPECT_EQ(FFiles.FAvgConc.size(), c.Series);
        EXPECT_EQ(FFiles.nrOfValues, c.Valid ? 1 : 0);
        EXPECT_EQ(
            FBoxes.FMessages,
            c.Valid ? QStringList() : QStringList{"No values found in file " + Path("run_1.xpo")});
    }
}

TEST_F(GraphResultFilesTest, XpoLineOfNineWordsGivesEightSeries) {
    // Word 1 is the time (series 0) and word 2 the date. From word 3 on, word n fills series n -
    // 2, so the ninth word ends up in series 7. The empty last line is not counted as a value.
    WriteFile(Path("run_1.xpo"),
              {XpoHeader("Sub", 2003), "* Key lines", "* Time Date ConWatTgt TWA-1d ...",
               "   0.0417  01-Jan-2003-01h00  1.5  1.1  1.2  1.3  1.4  1.5  1.6",
               "   1.0417  02-Jan-2003-01h00  2.5  2.1  2.2  2.3  2.4  2.5  2.6",
               "   2.0417  03-Jan-2003-01h00  0.5  0.1  0.2  0.3  0.4  0.5  0.6", ""});
    ASSERT_TRUE(FFiles.ReadHeaderXPO(Path("run_1.xpo")));
    FFiles.ReadXPO(Path("run_1.xpo"));
    // The year comes from the text of the first line ("in the target year 2003"), not from the
    // dates of the data lines.
    EXPECT_EQ(FFiles.percentileYear, 2003);
    EXPECT_EQ(FFiles.nrOfColumns, 9);
    EXPECT_EQ(FFiles.nrOfValues, 3);
    ASSERT_EQ(FFiles.FAvgConc.size(), 8);
    EXPECT_DOUBLE_EQ(FFiles.StartDate, 0.0417);
    EXPECT_EQ(FFiles.FAvgConc[0], TDoubleArray({0.0, 1.0, 2.0}));
    EXPECT_EQ(FFiles.FAvgConc[1], TDoubleArray({1.5, 2.5, 0.5}));  // ConWatTgt, unscaled
    EXPECT_EQ(FFiles.FAvgConc[7], TDoubleArray({1.6, 2.6, 0.6}));  // the sixth TWA column
}

TEST_F(GraphResultFilesTest, XpoOfACompoundIsFoundByTheNameInItsFirstLine) {
    WriteFile(Path("run_1.xpo"), {XpoHeader("Sub", 2001)});
    WriteFile(Path("run_2.xpo"), {XpoHeader("Met", 2001)});
    // The second argument is the highest file number tried. With 3, run_1 is read and passed over
    // and run_2 matches, so the missing run_3 is never reached and no box appears. With 1, the
    // search ends before run_2 and gives an empty name, also without a box.
    EXPECT_EQ(TGraphResultFiles::CreateCorrectFileName(Path("run"), 3, "Met"), Path("run_2.xpo"));
    EXPECT_EQ(TGraphResultFiles::CreateCorrectFileName(Path("run"), 1, "Met"), QString());
    EXPECT_TRUE(FBoxes.FMessages.isEmpty());
    // The search ends at the first missing file, with its box.
    EXPECT_EQ(TGraphResultFiles::CreateCorrectFileName(Path("run"), 3, "Other"), QString());
    EXPECT_EQ(FBoxes.FMessages, QStringList({"Failed to read output file " + Path("run_3.xpo")}));
}

TEST_F(GraphResultFilesTest, ExposurePeriodsKeepTheRelevantPeriodOfTheirOwnTarget) {
    // The report header before the targets part checks that the reader looks for that part and
    // does not start at the first line.
    WriteFile(Path("run.sum"), QStringList({"* LIMNEX REPORT: Header", "text"}) << SumTargets());
    FFiles.ReadSUM(Path("run.sum"));
    ASSERT_EQ(FFiles.slTWAs.size(), 2);
    EXPECT_EQ(FFiles.slTWAs[0].Name, QStringLiteral("TWA_7d"));
    EXPECT_EQ(FFiles.slTWAs[0].TWA, 7);
    // The time windows in the file have only a day and a month; the reader puts them in the year
    // 2001.
    EXPECT_EQ(FFiles.slTWAs[0].StartRelevantPeriod, EncodeDateTime(2001, 1, 1));
    EXPECT_EQ(FFiles.slTWAs[0].EndRelevantPeriod, EncodeDateTime(2001, 12, 31));
    EXPECT_EQ(FFiles.slTWAs[1].Name, QStringLiteral("Fish"));
    EXPECT_EQ(FFiles.slTWAs[1].TWA, 21);  // nearest integer to 20.6
    EXPECT_EQ(FFiles.slTWAs[1].StartRelevantPeriod, EncodeDateTime(2001, 3, 1));
    EXPECT_EQ(FFiles.slTWAs[1].EndRelevantPeriod, EncodeDateTime(2001, 9, 30));
    // Without the targets part there are no periods.
    WriteFile(Path("none.sum"), {"* LIMNEX REPORT: Header", "TWA_7d 7.0 x y"});
    // The same reader still holds the two periods of run.sum, so this read must clear them. The
    // TWA_7d line looks like a table row but stands outside a targets part and must not be taken.
    FFiles.ReadSUM(Path("none.sum"));
    EXPECT_TRUE(FFiles.slTWAs.isEmpty());
}

TEST_F(GraphResultFilesTest, SoramTimestampsOfElevenAndSeventeenCharacters) {
    // The month is recognised in lower and upper case alike. The form of 17 characters adds hour
    // and minutes; the one of 11 stands for midnight.
    EXPECT_EQ(TGraphResultFiles::ConvertToTimeStamp("05-mar-2002"), EncodeDateTime(2002, 3, 5));
    EXPECT_EQ(TGraphResultFiles::ConvertToTimeStamp("31-DEC-2006-23h45"),
              EncodeDateTime(2006, 12, 31, 23, 45));
    // One case per reason: a word of ten characters, an unknown month (quoted in upper case), and
    // a word of the right length and month whose day does not exist.
    const struct {
        QString Text;
        QString Error;
    } refused[] = {
        {"5-Mar-2002", "Unable to decode timestamp \"5-Mar-2002\" in limnex out file"},
        {"05-Mrt-2002", "Unable to decode month \"MRT\" in limnex out file"},
        {"31-Feb-2002", "Unable to decode timestamp \"31-Feb-2002\" in limnex out file"},
    };
    for (const auto& r : refused) {
        try {
            TGraphResultFiles::ConvertToTimeStamp(r.Text);
            // Reached only if the call did not throw; without it, an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << r.Text.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), r.Error);
        }
    }
}

TEST_F(GraphResultFilesTest, SoramFileGivesTheDailyMassesInKilogramsPerHectare) {
    WriteFile(Path("run_sub.soram"),
              {"* Daily emission", "* Number of substances: 2", "* Substance 1: Sub",
               "* Substance 2: Rec1", "* Day  Date  Emission", "0  01-Jan-2000-12h00  0.1  0.0",
               "1  02-Jan-2000-12h00  0.25  0.01", "2  03-Jan-2000-12h00  0.0  0.002"});
    ASSERT_TRUE(FFiles.ReadHeaderSoram(Path("run_sub.soram")));
    ASSERT_TRUE(FFiles.ReadSoram(Path("run_sub.soram")));
    EXPECT_EQ(FFiles.SoramSubstances, QStringList({"Sub", "Rec1"}));
    // The number counts from 0 and is case-sensitive, with -1 for an unknown name. The masses of
    // substance number n are in FMasOut[n + 1], because series 0 holds the days.
    EXPECT_EQ(FFiles.GetSubNr("Rec1"), 1);
    EXPECT_EQ(FFiles.GetSubNr("rec1"), -1);
    EXPECT_EQ(FFiles.nrOfValuesSoram, 3);
    EXPECT_EQ(FFiles.StartDateSoram, EncodeDateTime(2000, 1, 1, 12));
    EXPECT_EQ(FFiles.FMasOut[0], TDoubleArray({0, 1, 2}));
    // For example, 0.25 g.m-2 on the second day becomes 2.5 kg.ha-1.
    EXPECT_EQ(FFiles.FMasOut[1], TDoubleArray({1.0, 2.5, 0.0}));  // g.m-2 times 10
    EXPECT_EQ(FFiles.FMasOut[2], TDoubleArray({0.0, 0.1, 0.02}));
    // Two data lines are too few; without the count line the substances are not found.
    WriteFile(Path("short.soram"), {"* Number of substances: 1", "* Substance 1: Sub",
                                    "0  01-Jan-2000-12h00  0.1", "1  02-Jan-2000-12h00  0.1"});
    EXPECT_FALSE(FFiles.ReadHeaderSoram(Path("short.soram")));
    WriteFile(Path("nocount.soram"), {"* Substances: 1", "0  01-Jan-2000-12h00  0.1"});
    EXPECT_FALSE(FFiles.ReadHeaderSoram(Path("nocount.soram")));
    EXPECT_FALSE(FFiles.ReadHeaderSoram(Path("missing.soram")));
    // Only the three failing header reads show a box; the good file at the start of the test shows
    // none.
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"No values found in file " + Path("short.soram"),
                           "Failure reading substance(s) in file " + Path("nocount.soram"),
                           "Failed to read output file " + Path("missing.soram")}));
}

// Comment and blank lines between the days are no days: each series holds the data lines only.
TEST_F(GraphResultFilesTest, SoramLinesThatAreNoDataBetweenTheDaysArePassedOver) {
    WriteFile(Path("gaps.soram"),
              {"* Number of substances: 1", "* Substance 1: Sub", "0  01-Jan-2000-12h00  0.1",
               "* a comment", "", "1  02-Jan-2000-12h00  0.2", "   ", "2  03-Jan-2000-12h00  0.3",
               "* the end"});
    ASSERT_TRUE(FFiles.ReadHeaderSoram(Path("gaps.soram")));
    // From the first day to the last there are six lines, of which three are data. The header read
    // must count just those, and ReadSoram must pass over the same lines, or the values would
    // shift against the days.
    EXPECT_EQ(FFiles.nrOfValuesSoram, 3);
    ASSERT_TRUE(FFiles.ReadSoram(Path("gaps.soram")));
    EXPECT_EQ(FFiles.StartDateSoram, EncodeDateTime(2000, 1, 1, 12));
    EXPECT_EQ(FFiles.FMasOut[0], TDoubleArray({0, 1, 2}));
    EXPECT_EQ(FFiles.FMasOut[1], TDoubleArray({1.0, 2.0, 3.0}));
    EXPECT_TRUE(FBoxes.FMessages.isEmpty());
}

}  // namespace
