// The graphs window: its substance list, what it enables, and the four graphs it builds from
// small result files.
#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QChart>
#include <QComboBox>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>

#include "GraphFixtures.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TfrmShowGraphs.h"
#include "chain/FakeSubstanceLibrary.h"
#include "datamodel/DataModelFixture.h"
#include "frmGraphs_Unit.h"

namespace {

// What a built chart showed.
struct TShownChart {
    QString Title;
    QString ChartTitle;
    QString LeftTitle;
    bool LegendVisible = false;
    QList<QList<QPointF>> Lines;  // the line series, in order
    QStringList LineNames;
    QList<QList<QPointF>> Areas;  // the upper lines of the area series
    double LeftMin = 0, LeftMax = 0, LeftIncrement = 0;
    QList<QPair<double, QString>> BottomLabels;
    double BottomIncrement = 0;
    bool ShowYears = false;
};

class GraphsWindowTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        for (const char* code : {"Sub", "Met", "R1", "W1", "S1", "S2", "L1"}) {
            FLibrary.AddSubstance(QStringLiteral("{%1}").arg(QLatin1String(code)),
                                  {QStringLiteral("SubstanceCode=") + QLatin1String(code)});
        }
        FProjects.Open();
        FProjects.Insert();
        FProjects.Item()->SetCaption(QStringLiteral("P"));
        ASSERT_TRUE(FProjects.Item()->Save());
        FAssessments = FProjects.Item()->Assessments();
        FAssessments->SetCultivationType(ctSubstrate);
        FAssessments->Open();
        FAssessments->Insert();
        FAssessment = FAssessments->Item();
        FAssessment->SetCaption(QStringLiteral("A"));
        FAssessment->SetCropCode(QStringLiteral("T.1"));
        FAssessment->SetSubstanceGUID(QStringLiteral("{Sub}"));
        FAssessment->SetPercentileSoilless(90.0);
        ASSERT_TRUE(FAssessment->Save());
        FPath = FData.filePath(QStringLiteral("LIMNEX/")) +
                QString::number(FAssessment->GetASSESSMENTID());
        WriteResults();
    }

    // Two compounds; the percentile year 2000 with four output times.
    void WriteResults() {
        QStringList out = OutHead() << QStringLiteral("    1.000 x  QBou 0.0");
        for (double day : {1.5, 366.0, 731.0}) {
            out << QStringLiteral("%1 x  ConLiqWatNLAvg_Sub 0.%2000E-02")
                       .arg(day, 9, 'f', 3)
                       .arg(int(day) % 7)
                << QStringLiteral("%1 x  ConLiqWatNLAvg_Met 0.1000E-03").arg(day, 9, 'f', 3);
        }
        WriteFile(FPath + ".out", out);
        WriteFile(FPath + ".sum", SumTargets());
        WriteFile(FPath + "_1.xpo", {XpoHeader("Sub", 2000), "* Time Date ConWatTgt TWA-7d TWA-21d",
                                     "  0.5 x 1.0 0.5 0.2", "100.5 x 3.0 0.6 0.2",
                                     "200.5 x 2.0 0.7 0.2", "364.5 x 0.0 0.1 0.1"});
        WriteFile(FPath + "_2.xpo", {XpoHeader("Met", 2000), "* Time Date ConWatTgt TWA-7d TWA-21d",
                                     "  0.5 x 0.01 0.0 0.0", "  1.5 x 0.02 0.0 0.0"});
        WriteFile(FData.filePath(QStringLiteral("SUBSTANCE/")) +
                      QString::number(FAssessment->GetASSESSMENTID()) + "_sub.soram",
                  {"* Number of substances: 1", "* Substance 1: Sub", "0 01-Jan-2000-12h00 0.1",
                   "1 02-Jan-2000-12h00 0.3", "2 03-Jan-2000-12h00 0.2"});
    }

    void MakeWindow(TCultivationType aType) {
        FForm = std::make_unique<TfrmGraphs>(nullptr, &FLibrary);
        FForm->SetCurrentAssessment(FAssessment, FData.path());
        FForm->SetSubstanceCode(QStringLiteral("Sub"));
        FForm->SetCultivationType(aType);
        FForm->ShowChart = [this](TfrmShowGraph& aChart) { Record(aChart); };
        FForm->Activate();
    }

    template <class T>
    T* Child(const char* aName) const {
        return FForm->findChild<T*>(QLatin1String(aName));
    }

    QStringList SubstanceList() const {
        QStringList list;
        auto* box = Child<QComboBox>("cbxSubstances");
        for (int i = 0; i < box->count(); ++i) list << box->itemText(i);
        return list;
    }

    void Record(TfrmShowGraph& aChart) {
        FShown = TShownChart();
        FShown.Title = aChart.Title();
        FShown.ChartTitle = aChart.ChartTitle();
        FShown.LeftTitle = aChart.LeftAxis().Title();
        FShown.LegendVisible = aChart.Chart()->legend()->isVisible();
        for (QAbstractSeries* series : aChart.Chart()->series()) {
            if (auto* area = qobject_cast<QAreaSeries*>(series)) {
                FShown.Areas << area->upperSeries()->points();
            } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
                FShown.Lines << line->points();
                FShown.LineNames << line->name();
            }
        }
        FShown.LeftMin = aChart.LeftAxis().Minimum();
        FShown.LeftMax = aChart.LeftAxis().Maximum();
        FShown.LeftIncrement = aChart.LeftAxis().Increment();
        FShown.BottomLabels = aChart.BottomAxis().Labels();
        FShown.BottomIncrement = aChart.BottomAxis().Increment();
        FShown.ShowYears = aChart.ShowYears();
        ++FCharts;
    }

    void Show(const char* aRadio) {
        Child<QRadioButton>(aRadio)->setChecked(true);
        Child<QPushButton>("btnShowGraph")->click();
    }

    QTemporaryDir FData;
    TFakeSubstanceLibrary FLibrary;
    TdcProjects FProjects;
    TdcAssessments* FAssessments = nullptr;
    TdciAssessments* FAssessment = nullptr;
    QString FPath;
    TMessageRecorder FBoxes;
    std::unique_ptr<TfrmGraphs> FForm;
    TShownChart FShown;
    int FCharts = 0;
};

TEST_F(GraphsWindowTest, SubstanceListWalksTheMetabolitesDepthFirstPerCompartment) {
    FLibrary.AddMetabolite("{Sub}", 1, "{L1}", "0.1");
    FLibrary.AddMetabolite("{Sub}", 3, "{S1}", "0.1");
    FLibrary.AddMetabolite("{Sub}", 2, "{W1}", "0.1");
    FLibrary.AddMetabolite("{Sub}", 4, "{R1}", "0.1");
    FLibrary.AddMetabolite("{Sub}", 4, "{W1}", "0.1");
    FLibrary.AddMetabolite("{W1}", 3, "{S2}", "0.1");
    FLibrary.AddMetabolite("{S2}", 2, "{W1}", "0.1");   // a cycle ends at a listed compound
    FLibrary.AddMetabolite("{S1}", 2, "{Sub}", "0.1");  // also one back to the parent
    MakeWindow(ctSubstrate);
    EXPECT_EQ(SubstanceList(), QStringList({"Sub", "R1", "W1", "S2", "S1"}));
    MakeWindow(ctSurfaceWater);
    EXPECT_EQ(SubstanceList(), QStringList({"Sub", "W1", "S2", "S1", "L1"}));
    EXPECT_EQ(Child<QComboBox>("cbxSubstances")->currentIndex(), 0);
}

TEST_F(GraphsWindowTest, SoilBoundReadsNoSoramAndOffersNoDailyMass) {
    QFile::remove(FData.filePath(QStringLiteral("SUBSTANCE/%1_sub.soram"))
                      .arg(FAssessment->GetASSESSMENTID()));
    MakeWindow(ctSurfaceWater);
    EXPECT_TRUE(FBoxes.FMessages.isEmpty()) << FBoxes.FMessages.join('\n').toStdString();
    EXPECT_TRUE(FForm->ValidOutput());
    EXPECT_FALSE(Child<QRadioButton>("rbDailyMass")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>("rbPercentile")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("btnShowGraph")->isEnabled());
    EXPECT_EQ(Child<QRadioButton>("rbPercentile")->text(),
              QStringLiteral("Average substance concentration for the 90th percentile year: 2000"));
    auto* twa = Child<QComboBox>("cmbTWA");
    ASSERT_EQ(twa->count(), 2);
    EXPECT_EQ(twa->itemText(1), QStringLiteral("Fish - TWA-21d"));
    // Soilless without its result file: the later files are not read and nothing is shown.
    MakeWindow(ctSubstrate);
    EXPECT_FALSE(FForm->ValidOutput());
    EXPECT_FALSE(Child<QPushButton>("btnShowGraph")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>("rbTotal")->isEnabled());
    ASSERT_EQ(FBoxes.FMessages.size(), 1);
    EXPECT_TRUE(FBoxes.FMessages[0].startsWith("Failed to read output file "));
}

// Without a graph chosen no empty chart appears: the window says what to choose.
TEST_F(GraphsWindowTest, ShowGraphWithoutAChoiceSaysWhatToChoose) {
    MakeWindow(ctSubstrate);
    ASSERT_TRUE(Child<QPushButton>("btnShowGraph")->isEnabled());
    Child<QPushButton>("btnShowGraph")->click();
    EXPECT_EQ(FCharts, 0);
    EXPECT_EQ(FBoxes.FMessages, QStringList{"Choose a graph under Select first."});
    // Once chosen, the graph shows.
    Show("rbTotal");
    EXPECT_EQ(FCharts, 1);
    EXPECT_EQ(FBoxes.FMessages.size(), 1);
}

TEST_F(GraphsWindowTest, PercentileGraphScalesTheMaximumAndTicksTheLeftAxis) {
    MakeWindow(ctSubstrate);
    Show("rbPercentile");
    ASSERT_EQ(FCharts, 1);
    EXPECT_EQ(FShown.Title,
              QStringLiteral("Average substance concentration for the 90th percentile year: 2000"));
    EXPECT_EQ(FShown.ChartTitle, QStringLiteral("Average concentration of Sub over 100m of "
                                                "evaluation ditch, for the 90th percentile year."));
    ASSERT_EQ(FShown.Lines.size(), 1);
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0, 1.0}, {100, 3.0}, {200, 2.0}, {364, 0.0}}));
    // 3.0 times 1.1; range 0 to 3.3 gives the tick 0.5
    EXPECT_DOUBLE_EQ(FShown.LeftMin, 0.0);
    EXPECT_NEAR(FShown.LeftMax, 3.3, 1e-12);
    EXPECT_DOUBLE_EQ(FShown.LeftIncrement, 0.5);
    EXPECT_EQ(FShown.BottomIncrement, 40.0);
    EXPECT_FALSE(FShown.LegendVisible);
    EXPECT_EQ(FShown.LeftTitle, QString::fromUtf8("Concentration [\u00b5g L-1]"));
    // The chart window and the information box do not read the files again.
    Child<QPushButton>("btnInfo")->click();
    ASSERT_EQ(FBoxes.FMessages.size(), 1);
    EXPECT_TRUE(
        FBoxes.FMessages[0].startsWith("Each graph gives the concentration of the "
                                       "substance dissolved in the water layer"));
    QFile::remove(FPath + "_1.xpo");
    FForm->Activate();
    Show("rbPercentile");
    EXPECT_EQ(FShown.Lines[0].size(), 4);
}

TEST_F(GraphsWindowTest, TwaGraphGreysTheYearOutsideItsOwnRelevantPeriod) {
    MakeWindow(ctSubstrate);
    auto* twa = Child<QComboBox>("cmbTWA");
    twa->setCurrentIndex(0);  // 1 January to 31 December: no area
    Show("rbTWA");
    EXPECT_TRUE(FShown.Areas.isEmpty());
    EXPECT_EQ(FShown.LineNames, QStringList({"instantaneous", "TWA_7d - TWA-7d"}));
    EXPECT_EQ(FShown.Lines[1], QList<QPointF>({{0, 0.5}, {100, 0.6}, {200, 0.7}, {364, 0.1}}));
    EXPECT_TRUE(FShown.LegendVisible);
    EXPECT_EQ(FShown.Title,
              QStringLiteral("TWA: - TWA_7d - TWA-7d, for the90th percentile year: 2000"));

    twa->setCurrentIndex(1);  // Fish: 1 March (day 60) to 30 September (day 273)
    Show("rbTWA");
    ASSERT_EQ(FShown.Areas.size(), 1);
    const double max = 3.3;
    const QList<QPointF> expected{{0, max}, {60, max}, {60, 0}, {273, 0}, {273, max}, {364, max}};
    ASSERT_EQ(FShown.Areas[0].size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(FShown.Areas[0][i].x(), expected[i].x()) << i;
        EXPECT_NEAR(FShown.Areas[0][i].y(), expected[i].y(), 1e-12) << i;
    }
    EXPECT_EQ(FShown.Lines[1], QList<QPointF>({{0, 0.2}, {100, 0.2}, {200, 0.2}, {364, 0.1}}));

    // A summary without exposure periods offers none and says so.
    WriteFile(FPath + ".sum", {"* LIMNEX REPORT: Header", "* End of LIMNEX REPORT: Header"});
    MakeWindow(ctSubstrate);
    EXPECT_EQ(Child<QComboBox>("cmbTWA")->count(), 0);
    FCharts = 0;
    Show("rbTWA");
    EXPECT_EQ(FCharts, 0);
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"No exposure periods found in file " + FPath + ".sum"}));
}

TEST_F(GraphsWindowTest, AnExposureFileWithoutTheTargetsColumnShowsNoGraph) {
    // Two targets in the summary, the TWA column of the first only in the exposure file.
    WriteFile(FPath + "_1.xpo", {XpoHeader("Sub", 2000), "* Time Date ConWatTgt TWA-7d",
                                 "  0.5 x 1.0 0.5", "100.5 x 3.0 0.6"});
    MakeWindow(ctSubstrate);
    Child<QComboBox>("cmbTWA")->setCurrentIndex(1);
    Show("rbTWA");
    EXPECT_EQ(FCharts, 0);
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"The exposure file of Sub has no column for Fish - TWA-21d"}));
}

TEST_F(GraphsWindowTest, TotalGraphLabelsItsBottomAxisInYears) {
    MakeWindow(ctSubstrate);
    Show("rbTotal");
    EXPECT_TRUE(FShown.ShowYears);
    EXPECT_EQ(FShown.Title, QStringLiteral("Average substance concentration (2000-2006)"));
    // print times at days 1.5, 366 and 731 of the run, the .out's values starting at day 1
    // (its QBou line); g.m-3 times 1000. The axis starts at the start of the values.
    ASSERT_EQ(FShown.Lines.size(), 1);
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0.5, 1.0}, {365, 2.0}, {730, 3.0}}));
    const QList<QPair<double, QString>> years{{0, "2000"}, {365, "2001"}, {730, "2002"}};
    EXPECT_EQ(FShown.BottomLabels, years);
    EXPECT_EQ(FShown.BottomIncrement, 365.0);
    // The left axis is fixed to the data range, without the 1.1 margin.
    EXPECT_DOUBLE_EQ(FShown.LeftMax, 3.0);
}

TEST_F(GraphsWindowTest, DailyMassOfAShortFileIsPlottedAsFarAsItGoesAndSaysSo) {
    MakeWindow(ctSubstrate);
    Show("rbDailyMass");
    ASSERT_EQ(FCharts, 1);
    EXPECT_EQ(FShown.LeftTitle, QStringLiteral("Discharged mass (kg ha-1 d-1)"));
    // 12:00 on 1 January 2000 is the file's start: day i is plotted at i, g.m-2 times 10.
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0, 1.0}, {1, 3.0}, {2, 2.0}}));
    EXPECT_NEAR(FShown.LeftMax, 3.3, 1e-12);
    const QString soram = FData.filePath(QStringLiteral("SUBSTANCE/%1_sub.soram"))
                              .arg(FAssessment->GetASSESSMENTID());
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"The result file " + soram +
                           " does not hold the whole percentile year 2000: the graph shows the "
                           "days it holds."}));
}

// A .soram file that holds the whole percentile year, from 12:00 on 1 January to 12:00 on
// 31 December (2000 has 366 days), or a day more on either side, is plotted without a box.
TEST_F(GraphsWindowTest, DailyMassOfAWholeYearSaysNothing) {
    const QString soram = FData.filePath(QStringLiteral("SUBSTANCE/%1_sub.soram"))
                              .arg(FAssessment->GetASSESSMENTID());
    const struct {
        const char* Name;
        const char* FirstDate;
        int Lines;
        int FirstPlotted;  // the file's line plotted at day 0
    } cases[] = {{"1 Jan to 31 Dec", "01-Jan-2000-12h00", 366, 0},
                 {"31 Dec before to 1 Jan after", "31-Dec-1999-12h00", 368, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines{"* Number of substances: 1", "* Substance 1: Sub"};
        // Line k holds the mass k/1000 g m-2: plotted times 10, k/100.
        for (int k = 0; k < c.Lines; ++k)
            lines
                << QStringLiteral("%1 %2 %3").arg(k).arg(QLatin1String(c.FirstDate)).arg(k * 0.001);
        WriteFile(soram, lines);
        FBoxes.FMessages.clear();
        FCharts = 0;
        MakeWindow(ctSubstrate);
        Show("rbDailyMass");
        ASSERT_EQ(FCharts, 1);
        EXPECT_TRUE(FBoxes.FMessages.isEmpty()) << FBoxes.FMessages.join('\n').toStdString();
        const QList<QPointF>& points = FShown.Lines[0];
        ASSERT_EQ(points.size(), 366);
        EXPECT_DOUBLE_EQ(points.first().x(), 0.0);
        EXPECT_NEAR(points.first().y(), c.FirstPlotted / 100.0, 1e-12);
        EXPECT_DOUBLE_EQ(points.last().x(), 365.0);
        EXPECT_NEAR(points.last().y(), (c.FirstPlotted + 365) / 100.0, 1e-12);
    }
}

// Only the compound's own lines in the .out: the number of print times is not halved by a
// compound that is not listed.
TEST_F(GraphsWindowTest, TotalGraphOfAnOutWithOnlyTheListedCompound) {
    QStringList out = OutHead();
    for (const char* line : {"    1.000 x  ConLiqWatNLAvg_Sub 0.1000E-02",
                             "    2.000 x  ConLiqWatNLAvg_Sub 0.2000E-02",
                             "    3.000 x  ConLiqWatNLAvg_Sub 0.4000E-02"})
        out << QLatin1String(line);
    WriteFile(FPath + ".out", out);
    MakeWindow(ctSubstrate);
    Show("rbTotal");
    ASSERT_EQ(FCharts, 1);
    EXPECT_TRUE(FBoxes.FMessages.isEmpty()) << FBoxes.FMessages.join('\n').toStdString();
    // times from the first print time 1.000; g.m-3 times 1000
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0, 1.0}, {1, 2.0}, {2, 4.0}}));
}

// A listed metabolite without lines in the .out: the graph says so, and draws no values.
TEST_F(GraphsWindowTest, TotalGraphOfACompoundMissingFromTheOutSaysSo) {
    FLibrary.AddMetabolite("{Sub}", 2, "{W1}", "0.5");
    WriteFile(FPath + "_2.xpo", {XpoHeader("W1", 2000), "* Time Date ConWatTgt TWA-7d TWA-21d",
                                 "  0.5 x 0.01 0.0 0.0", "  1.5 x 0.02 0.0 0.0"});
    MakeWindow(ctSubstrate);
    Show("rbTotal");  // the parent is in the file
    EXPECT_TRUE(FBoxes.FMessages.isEmpty()) << FBoxes.FMessages.join('\n').toStdString();
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0.5, 1.0}, {365, 2.0}, {730, 3.0}}));
    Child<QComboBox>("cbxSubstances")->setCurrentIndex(1);
    EXPECT_TRUE(FBoxes.FMessages.isEmpty()) << FBoxes.FMessages.join('\n').toStdString();
    Show("rbTotal");
    EXPECT_EQ(FBoxes.FMessages, QStringList({"No values of W1 found in file " + FPath + ".out"}));
    EXPECT_EQ(FShown.Lines[0], QList<QPointF>({{0.5, 0.0}, {365, 0.0}, {730, 0.0}}));
}

TEST_F(GraphsWindowTest, MetaboliteGetsItsOwnSeriesOrNone) {
    FLibrary.AddMetabolite("{Sub}", 2, "{Met}", "0.5");
    FLibrary.AddMetabolite("{Sub}", 2, "{W1}", "0.5");
    MakeWindow(ctSubstrate);
    auto* box = Child<QComboBox>("cbxSubstances");
    box->setCurrentIndex(1);
    EXPECT_EQ(FForm->Results().FAvgConc[1], TDoubleArray({0.01, 0.02}));
    // Concentrations below 1: the axis ends at 1.1 times their maximum, 0.02.
    Show("rbPercentile");
    ASSERT_EQ(FCharts, 1);
    EXPECT_NEAR(FShown.LeftMax, 0.022, 1e-12);
    FCharts = 0;
    // The substrate model did not calculate the metabolite.
    Show("rbDailyMass");
    EXPECT_EQ(FCharts, 0);
    EXPECT_EQ(FBoxes.FMessages,
              QStringList({"This substance Met is not calculated by the substance model."}));
    // W1 has no exposure file: Met's series are not shown under its name.
    box->setCurrentIndex(2);
    EXPECT_EQ(FForm->Results().nrOfValues, 0);
    EXPECT_EQ(FBoxes.FMessages.last(), "Failed to read output file " + FPath + "_3.xpo");
}

}  // namespace
