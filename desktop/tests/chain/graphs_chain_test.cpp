// The graphs window and the report on the files of a real chain run: the stand-in models
// and LIMNEX_M for a soilless assessment.

#include <QChart>
#include <QComboBox>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <map>

#include "ChainFixture.h"
#include "QORDialogs.h"
#include "TGraphResultFiles.h"
#include "TOrvantoReport2_Unit.h"
#include "TfrmReports_Unit.h"
#include "TfrmShowGraphs.h"
#include "frmGraphs_Unit.h"

namespace {

// Words of every line of a file.
QList<QStringList> FileWords(const QString& aPath) {
    // A blank line stays in the result as an empty list, so callers test the size before they take
    // a word. A file that can't be opened gives no lines at all, so callers need a check of their
    // own that something was read.
    QList<QStringList> lines;
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines.append(in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return lines;
}

double Number(const QString& aText) {
    bool ok = false;
    const double value = aText.toDouble(&ok);
    EXPECT_TRUE(ok) << aText.toStdString();
    return value;
}

// Each test gets a fresh chain run of one assessment, with FAssessments open on its record and
// FDataDir set to its output folder. A failed ASSERT in SetUp skips the test body, so the tests
// can count on a completed run with valid results.
class GraphsChainTest : public ChainTest {
  protected:
    void SetUp() override {
        ChainTest::SetUp();
        WriteGraphOutput();
        // Four days of the water-flow model: the substrate model's result file holds a line
        // per day.
        for (const char* name :
             {"FruitVegetables_2015-2017.xml", "FruitVegetables_2015-2017_reused.xml"}) {
            const QString path = FModels + QStringLiteral("WATERMODEL/XML_files/") + name;
            QString xml = QString::fromLatin1(FileBytes(path));
            // Text without a match stays unchanged and gives no error here; the check for at least
            // three days in the emission test guards against that.
            xml.replace(QStringLiteral("<Days>2</Days>"), QStringLiteral("<Days>4</Days>"));
            QFile::remove(path);
            SaveModelLines(path, xml.split(QLatin1Char('\n')));
        }
        // Messages are collected and answered with mrOk, so no dialog waits for a user. It is set
        // before the run, so messages from the run are caught too.
        FPrevious = SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            FBoxes << aText;
            return mrOk;
        });
        TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
        FID = MakeAssessment(project, QStringLiteral("Run"), QStringLiteral("{P}"), {1}, 2);
        FManager->SetCultivationType(1);
        ASSERT_TRUE(FManager->runProject(project));
        FDataDir = DataFolder(project->GetPROJECTID(), FID);
        FAssessments.SetCultivationType(ctSubstrate);
        // The filter leaves the one assessment of this run, which is why Item() can be used
        // without a search.
        FAssessments.SetFilter(QStringLiteral("ASSESSMENTID=%d"), {FID});
        FAssessments.Open();
        ASSERT_EQ(FAssessments.Item()->GetValidResults(), true);
    }
    void TearDown() override {
        FAssessments.Close();
        // The handler holds this fixture's pointer, so it must be replaced before the fixture is
        // destroyed.
        SetMessageDlgHandler(FPrevious);
        ChainTest::TearDown();
    }

    // The run id starts the file name: with FID 7, "LIMNEX" and "_1.xpo" give LIMNEX/7_1.xpo under
    // FDataDir.
    QString File(const QString& aModel, const QString& aSuffix) const {
        return FDataDir + QLatin1Char('/') + aModel + QLatin1Char('/') + QString::number(FID) +
               aSuffix;
    }

    int FID = 0;
    QString FDataDir;
    TdcAssessments FAssessments;
    TMessageDlgHandler FPrevious;
    QStringList FBoxes;
};

TEST_F(GraphsChainTest, StandInsResultFileGivesTheDailySumOfItsHourlyEmission) {
    TGraphResultFiles files;
    const QString soram = File(QStringLiteral("SUBSTANCE"), QStringLiteral("_sub.soram"));
    ASSERT_TRUE(files.ReadHeaderSoram(soram));
    ASSERT_TRUE(files.ReadSoram(soram));
    EXPECT_EQ(files.SoramSubstances, QStringList({"Sub"}));
    // The hourly loads of the loading file (g.m-2.h-1), summed per day; the record at 00h00
    // closes the day before.
    std::map<QDate, double> daily;
    for (const QStringList& w : FileWords(File(QStringLiteral("SUBSTANCE"), "_sub.q2l"))) {
        // Skipping lines of fewer than four words also keeps w[1] and w[3] below in range.
        if (w.size() < 4 || w[0].startsWith('*')) continue;
        QDate day = QDate::fromString(w[1].left(11), QStringLiteral("dd-MMM-yyyy"));
        ASSERT_TRUE(day.isValid()) << w[1].toStdString();
        // A load stamped 00 hours on 3 January counts for 2 January. Without the shift each day's
        // last hour would move to the next day, and a closing midnight record would add a day.
        if (w[1].mid(12, 2) == QStringLiteral("00")) day = day.addDays(-1);
        daily[day] += Number(w[3]);
    }
    // This must stop the test on a difference, because the loop below indexes FMasOut by the
    // number of days counted here.
    ASSERT_EQ(files.nrOfValuesSoram, int(daily.size()));
    ASSERT_GE(daily.size(), 3u);
    EXPECT_EQ(files.StartDateSoram,
              QDateTimeToDateTime(QDateTime(daily.begin()->first, QTime(12, 0))));
    int j = 0;
    double total = 0.0;
    // The map is ordered by date, so j runs through the days in time order, as the result arrays
    // do.
    for (const auto& [day, mass] : daily) {
        EXPECT_EQ(files.FMasOut[0][j], j);
        // A day's sum of 0.02 is expected as 0.2. The tolerance is relative above 1 and a fixed
        // 1e-9 below it, so days with little or no emission don't need an exact match.
        EXPECT_NEAR(files.FMasOut[1][j], mass * 10.0, 1e-9 * std::max(1.0, mass * 10.0))
            << day.toString().toStdString();
        total += mass;
        ++j;
    }
    // Without this, a run with no emission would pass, as zeros equal zeros.
    EXPECT_GT(total, 0.0);
}

TEST_F(GraphsChainTest, PlottedMaximumIsTheMaximumOfTheExposureFile) {
    TfrmGraphs form(nullptr, &FLibrary);
    form.SetCurrentAssessment(FAssessments.Item(), FDataDir);
    form.SetSubstanceCode(QStringLiteral("Sub"));
    form.SetCultivationType(ctSubstrate);
    QList<QList<QPointF>> shown;
    // The callback takes the place of showing the window and copies the points of each line
    // series; other kinds of series are left out. It appends, so shown is cleared before each
    // later graph.
    form.ShowChart = [&](TfrmShowGraph& aChart) {
        for (QAbstractSeries* s : aChart.Chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s)) shown << line->points();
    };
    form.Activate();
    ASSERT_TRUE(form.ValidOutput()) << FBoxes.join('\n').toStdString();

    // The exposure file's ConWatTgt column (word 3 of its data lines), read here.
    double xpoMax = 0.0;
    int xpoLines = 0;
    int year = 0;
    for (const QStringList& w : FileWords(File(QStringLiteral("LIMNEX"), "_1.xpo"))) {
        if (w.isEmpty()) continue;
        if (w[0].startsWith(QLatin1Char('*'))) {
            // The year is the last word of the first comment line that ends in a nonzero whole
            // number; toInt gives 0 for other words, so the search goes on.
            if (year == 0) year = w.last().toInt();
            continue;
        }
        xpoMax = std::max(xpoMax, Number(w[2]));
        ++xpoLines;
    }
    ASSERT_GT(xpoLines, 0);
    ASSERT_GT(xpoMax, 0.0);
    EXPECT_EQ(form.Results().percentileYear, year);

    form.findChild<QRadioButton*>(QStringLiteral("rbPercentile"))->setChecked(true);
    form.findChild<QPushButton*>(QStringLiteral("btnShowGraph"))->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].size(), xpoLines);
    double plotted = 0.0;
    for (const QPointF& p : shown[0]) plotted = std::max(plotted, p.y());
    // No unit factor applies here: the plotted values are those of the file.
    EXPECT_DOUBLE_EQ(plotted, xpoMax);

    // The whole period: the .out's ConLiqWatNLAvg_Sub in g.m-3, shown in ug/L.
    double outMax = 0.0;
    for (const QStringList& w : FileWords(File(QStringLiteral("LIMNEX"), ".out")))
        if (w.size() >= 4 && w[2] == QStringLiteral("ConLiqWatNLAvg_Sub"))
            outMax = std::max(outMax, Number(w[3]));
    // The exposure periods are the targets of the input, each with its TWA column.
    QStringList targets;
    // Rows count only between "table Targets" and "end_table". A row "Tgt1 7" becomes "Tgt1 -
    // TWA-7d", the text expected in the combo box.
    bool inTargets = false;
    for (const QStringList& w : FileWords(File(QStringLiteral("LIMNEX"), ".lmx"))) {
        if (w.size() >= 2 && w[0] == QStringLiteral("table") && w[1] == QStringLiteral("Targets")) {
            inTargets = true;
        } else if (inTargets && !w.isEmpty() && w[0] == QStringLiteral("end_table")) {
            inTargets = false;
        } else if (inTargets && w.size() >= 2) {
            targets << w[0] + QStringLiteral(" - TWA-") + w[1] + QStringLiteral("d");
        }
    }
    auto* twa = form.findChild<QComboBox*>(QStringLiteral("cmbTWA"));
    QStringList offered;
    for (int i = 0; i < twa->count(); ++i) offered << twa->itemText(i);
    // Equal order matters as well as equal text: the combo index is used below to find the column
    // in the exposure file.
    ASSERT_EQ(offered, targets);
    // The TWA columns start at word index 3, so with three targets last is 2 and the value is read
    // from w[5].
    const int last = int(targets.size()) - 1;
    twa->setCurrentIndex(last);
    double twaMax = 0.0;
    for (const QStringList& w : FileWords(File(QStringLiteral("LIMNEX"), "_1.xpo")))
        if (!w.isEmpty() && !w[0].startsWith(QLatin1Char('*')))
            twaMax = std::max(twaMax, Number(w[3 + last]));
    shown.clear();
    form.findChild<QRadioButton*>(QStringLiteral("rbTWA"))->setChecked(true);
    form.findChild<QPushButton*>(QStringLiteral("btnShowGraph"))->click();
    // This graph has two lines; the second is the one compared with the TWA column.
    ASSERT_EQ(shown.size(), 2);
    double plottedTwa = 0.0;
    for (const QPointF& p : shown[1]) plottedTwa = std::max(plottedTwa, p.y());
    EXPECT_DOUBLE_EQ(plottedTwa, twaMax);

    shown.clear();
    form.findChild<QRadioButton*>(QStringLiteral("rbTotal"))->setChecked(true);
    form.findChild<QPushButton*>(QStringLiteral("btnShowGraph"))->click();
    ASSERT_EQ(shown.size(), 1);
    double plottedTotal = 0.0;
    for (const QPointF& p : shown[0]) plottedTotal = std::max(plottedTotal, p.y());
    // 1 g.m-3 is 1000 ug/L, so a maximum of 0.002 in the file is plotted as 2.
    EXPECT_NEAR(plottedTotal, outMax * 1000.0, 1e-9 * outMax * 1000.0);
    // FBoxes has been filling since SetUp, so this covers the chain run as well as the three
    // graphs.
    EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join('\n').toStdString();
}

TEST_F(GraphsChainTest, ReportPageHoldsTheReportBlocksOfTheRun) {
    QTemporaryDir tmp;
    const QByteArray oldTmp = qgetenv("TMP");
    // TMP is changed before the report is built and put back only after SaveToFile, so both steps
    // see the temporary folder.
    qputenv("TMP", tmp.path().toLocal8Bit());
    TReportSources sources;
    sources.Library = &FLibrary;
    sources.ApplicationTitle = QStringLiteral("Soram");
    sources.Now = QDateTime::currentDateTime();
    TOrvantoReport2 report(ReportFileName(FAssessments.Item()), QStringLiteral("Soram - report"));
    AddAssessmentReport(report, FAssessments.Item(), sources);
    report.SaveToFile();
    // A null value means TMP was not set at all, which differs from set but empty; it is then
    // removed again rather than left behind as an empty variable.
    if (oldTmp.isNull())
        qunsetenv("TMP");
    else
        qputenv("TMP", oldTmp);
    // The page is read while tmp is still in scope, since its folder is deleted when the test
    // ends.
    const QString page = QString::fromLatin1(FileBytes(report.FilePath()));
    for (const char* block : {"*&nbsp;SUBSTANCE&nbsp;EMISSION&nbsp;MODEL&nbsp;REPORT:",
                              "*&nbsp;LIMNEX&nbsp;REPORT:&nbsp;Header<BR>",
                              "*&nbsp;LIMNEX&nbsp;REPORT:&nbsp;Substance&nbsp;properties",
                              "Summary&nbsp;output&nbsp;of&nbsp;model:&nbsp;LIMNEX<BR>"})
        EXPECT_TRUE(page.contains(QLatin1String(block))) << block;
}

}  // namespace
