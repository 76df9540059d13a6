// The HTML report of an assessment: its sections from the database and the library, the
// stored text, escaping, and the page's name and folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "QORDialogs.h"
#include "QORException.h"
#include "TDTG_unit.h"
#include "TOrvantoReport2_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TfrmReports_Unit.h"
#include "Utils.h"
#include "chain/FakeSubstanceLibrary.h"
#include "datamodel/DataModelFixture.h"

namespace {

// A body line as the page holds it.
QString Body(QString aText) {
    return aText.replace(QLatin1Char(' '), QStringLiteral("&nbsp;")) + QStringLiteral("<BR>");
}

class ReportTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        ASSERT_TRUE(FTmp.isValid());
        FOldTmp = qgetenv("TMP");
        qputenv("TMP", FTmp.path().toLocal8Bit());
        FLibrary.AddSubstance("{P}", {"SubstanceCode=Sub", "Name=Sub & <Co>"});
        FSources.Library = &FLibrary;
        FSources.ApplicationTitle = QStringLiteral("Soram");
        FSources.ProgramVersion = QStringLiteral("3.3.2");
        FSources.BuildDate = QStringLiteral("05-Mar-2026");
        FSources.DBVersion = 3;
        FSources.VoxaVersion = QStringLiteral("1.0.4");
        FSources.VersionFolder = FTmp.path();
        FSources.Now = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5));
        QFile versions(FTmp.filePath(QStringLiteral("versionnum.dat")));
        ASSERT_TRUE(versions.open(QIODevice::WriteOnly));
        versions.write("water=1.1\nsubstance = 2.2\nlimnex=3.3\nkorva=4.4\nsolvar=5.5\n");
        versions.close();
        // Reference rows of the test's own: captions, a crop with pots, a crop group.
        Sql("update APPLICATIONTYPES set CAPTION='Dosing' where APPLICATIONTYPEID=1");
        Sql("update APPLICATIONTYPES set CAPTION='Spraying on the crop' where "
            "APPLICATIONTYPEID=5");
        Sql("update APPLICATIONTYPES set CAPTION='Soil injection' where APPLICATIONTYPEID=7");
        Sql("insert into CROP_SCENARIOS values (991, '99.1', 1, 1, 1, 1, 77, 2.5, 2000, 2000)");
        Sql("insert into CROPINTERCEPTIONS values (991, 5, 77, 0.7, 0.05, -99, '01-Jan', "
            "'31-Dec')");
        Sql("insert into CROPINTERCEPTIONS values (992, 1, 77, 0, 0, 0.4, '01-Jan', '31-Dec')");
        Sql("insert into DTG_TeeltGroepen values (99, 'Test crops', 'True', '12')");
        Sql("insert into DTG_GewasGroepen values (99, 1, 'Test crop group', 'True', '12')");
        ASSERT_TRUE(CreateDTG_List());
        FPrevious = SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            FBoxes << aText;
            return mrOk;
        });
        FPreviousOpener = TOrvantoReport2::FileOpener;
        TOrvantoReport2::FileOpener = [this](const QString& aFile, const QString& aDir,
                                             const std::function<void()>&) {
            FOpened << aFile;
            FOpenedDirs << aDir;
            return FOpenSucceeds;
        };
    }

    void TearDown() override {
        TOrvantoReport2::FileOpener = FPreviousOpener;
        SetMessageDlgHandler(FPrevious);
        RemoveDTG_List();
        if (FOldTmp.isNull())
            qunsetenv("TMP");
        else
            qputenv("TMP", FOldTmp);
        DataModelTest::TearDown();
    }

    // A project of a cultivation type and nutrient emission period with one assessment.
    TdciAssessments* MakeAssessment(int aCultivationType, int aNutrientEmission,
                                    const QString& aCaption, const QString& aCropCode) {
        ++FProjectID;
        Sql(QStringLiteral("insert into PROJECTS (PROJECTID, CAPTION, CULTIVATIONTYPE, "
                           "NUTRIENTEMISSIONID, BUSY, LOCKED) values (%1, 'P', %2, %3, 'False', "
                           "'False')")
                .arg(FProjectID)
                .arg(aCultivationType)
                .arg(aNutrientEmission));
        Sql(QStringLiteral(
                "insert into ASSESSMENTS (ASSESSMENTID, CAPTION, DESCRIPTION, PROJECTID, "
                "SUBSTANCEGUID, CROPCODE, ENABLEINTERVAL, INTERVAL, "
                "SELECTEDFOREXECUTION, VALIDRESULTS, LOCKED, PERCENTILESOILLESS) values "
                "(%1, '%2', 'd & e', %3, '{P}', '%4', 'True', 4, 'False', 'True', "
                "'False', 90)")
                .arg(FProjectID * 10)
                .arg(aCaption, QString::number(FProjectID), aCropCode));
        FLists.push_back(std::make_unique<TdcAssessments>());
        TdcAssessments* list = FLists.back().get();
        list->SetCultivationType(GetCultivationType(aCultivationType));
        list->SetFilter(QStringLiteral("ASSESSMENTID=%d"), {FProjectID * 10});
        list->Open();
        return list->Item();
    }

    void AddApplication(int aAssessmentID, int aID, int aType, const char* aDate, double aDosage,
                        double aParameter) {
        Sql(QStringLiteral("insert into APPLICATIONS values (%1, %2, %3, '%4 00:00:00', %5, %6, "
                           "'True', 1)")
                .arg(aID)
                .arg(aAssessmentID)
                .arg(aType)
                .arg(QLatin1String(aDate))
                .arg(aDosage)
                .arg(aParameter));
    }

    QStringList Page(TdciAssessments* aAssessment) {
        TOrvantoReport2 report(ReportFileName(aAssessment), QStringLiteral("Soram - report"));
        AddAssessmentReport(report, aAssessment, FSources);
        return report.Lines();
    }

    QTemporaryDir FTmp;
    QByteArray FOldTmp;
    TFakeSubstanceLibrary FLibrary;
    TReportSources FSources;
    TMessageDlgHandler FPrevious;
    decltype(TOrvantoReport2::FileOpener) FPreviousOpener;
    QStringList FBoxes, FOpened, FOpenedDirs;
    bool FOpenSucceeds = true;
    int FProjectID = 0;
    std::vector<std::unique_ptr<TdcAssessments>> FLists;
};

TEST_F(ReportTest, SoillessReportHoldsEverySectionInOrder) {
    TdciAssessments* a = MakeAssessment(1, 3, "<script>alert(1)</script>", "99.1");
    const int id = a->GetASSESSMENTID();
    AddApplication(id, 501, 7, "2001-06-15", 0.5, 0.1);
    AddApplication(id, 502, 1, "2001-01-05", 1.5, 0.2);
    AddApplication(id, 503, 5, "2001-03-01", 2.25, 0.7);
    AddApplication(id, 504, 42, "2001-07-20", 1.0, 0.0);
    Sql(QStringLiteral("insert into MITIGATION values (601, %1, 'Sub', '{P}', 0.75)").arg(id));
    a->SetAssessmentReport(QStringLiteral("a@b@@c"));

    const QStringList page = Page(a);
    const QString dashes102 = Body(QString(102, '-'));
    const QString dashes46 = Body(QString(46, '-'));
    const QStringList expected{
        "<P class=\"FontTitle1\">Assessment report: Soram</P>",
        "<P class=\"FontTitle2\">General assessment information</P>",
        Body("Report generated on                : 15-12-2026 09:30:05"),
        Body("Project ID                         : 1"),
        Body("Assessment ID and Caption          : 10 &lt;script&gt;alert(1)&lt;/script&gt;, (d "
             "&amp; e)"),
        Body("Cultivation - assessment type      : Soilless   - surface water"),
        Body("Nutrient emission reference period : 2015-2017 (filter water reused)"),
        Body("Substance code                     : Sub"),
        Body("Substance name                     : Sub &amp; &lt;Co&gt;"),
        Body("Selected Crop from the DTG list    : Test crop group"),
        Body("Minimal interval between application and discharges : 4 days"),
        Body(""),
        Body("Application scheme: "),
        // The table is as wide as its header, wider than 97 here.
        dashes102,
        Body("Nr  Application type      Target application date  Dosage (kg/ha)  Depth (m)  "
             "Fraction intercepted (-)"),
        dashes102,
        Body(" 1  Dosing                05-Jan                             1.50         NA     "
             "                   NA"),
        Body(" 2  Spraying on the crop  01-Mar                             2.25         NA     "
             "                 0.70"),
        Body(" 3  Soil injection        15-Jun                             0.50       0.10     "
             "                   NA"),
        Body(" 4  unknown               20-Jul                             1.00         NA     "
             "                   NA"),
        dashes102,
        Body(""),
        "<P class=\"FontTitle2\">Model versions</P>",
        Body("Soram version                      : 3.3.2"),
        Body("Build date                       : 05-Mar-2026"),
        Body("Database version                 : 3"),
        Body("VOXA version                     : 1.0.4"),
        Body("HYDROVANMODEL version        : 1.1"),
        Body("(also referred to as WATERMODEL)"),
        Body("SUBSTANCE EMISSION model version : 2.2"),
        Body("LIMNEX version                   : 3.3"),
        Body("KORVA version                    : 4.4"),
        Body("Solvar version                     : 5.5"),
    };
    const qsizetype head = 18;
    ASSERT_GE(page.size(), head + expected.size());
    EXPECT_EQ(page.mid(head, expected.size()), expected);
    const QStringList tail{
        Body(""), Body("Soilless specific"),
        // the first application in date order, type 1, has pots for reference crop 77
        Body("Pots : Yes"), dashes46, Body(" Substance name   End-of-pipe removal fraction"),
        Body(" Sub              0.75"), dashes46, Body("a"), Body("b"), Body("c")};
    EXPECT_EQ(page.mid(page.size() - tail.size()), tail);
    EXPECT_TRUE(page[head + expected.size()].startsWith(Body("Copy rights").chopped(4)));
    for (const QString& line : page) EXPECT_FALSE(line.contains("<script")) << line.toStdString();
}

// The page lines its columns up with blanks: every class of the style sheet takes a font of
// fixed width, and ends with the browser's own one (a Debian machine has no Courier New, and
// a proportional font in its place moves the columns).
TEST_F(ReportTest, EveryFontOfTheStyleSheetHasAFixedWidth) {
    TOrvantoReport2 report(QStringLiteral("Assessment_1"), QStringLiteral("Soram - report"));
    const QString fonts =
        QStringLiteral("font-family: Courier New, Liberation Mono, DejaVu Sans Mono, monospace; ");
    const QStringList expected{
        "<STYLE type=\"text/css\">",
        "<!--",
        ".FontStandard   {" + fonts + "font-size: 8pt}",
        ".FontTitle1     {" + fonts + "font-size: 14pt}",
        ".FontTitle2     {" + fonts + "font-size: 12pt}",
        ".FontTitle3     {" + fonts + "font-size: 8pt}",
        ".TableHeaderRow {" + fonts +
            "font-size: 8pt; font-weight: bold; background-color: #B2B7CA}",
        ".TableFirstCell {" + fonts + "font-size: 8pt; background-color: #F0F0F0}",
        ".Table          {" + fonts + "font-size: 8pt}",
        ".PageBreak      {page-break-after:always}",
        "-->",
        "</STYLE>",
    };
    EXPECT_EQ(report.Lines().mid(4, expected.size()), expected);
    // No proportional family anywhere in the sheet.
    for (const QString& line : report.Lines().mid(4, expected.size())) {
        EXPECT_FALSE(line.contains(QStringLiteral("Helvetica"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("sans-serif"))) << line.toStdString();
    }
}

// The colon of every label line stands in its column (counted from 1), as each label is
// written: the general block at 36; in the versions block "Soram version" and "Solvar
// version" at 36, the water-flow model at 30, the others at 34.
TEST_F(ReportTest, TheColonsOfTheLabelLinesStandInTheirColumns) {
    TdciAssessments* a = MakeAssessment(1, 3, "Cap", "99.1");
    const QStringList page = Page(a);
    const struct {
        const char* Label;
        qsizetype Column;
    } cases[] = {
        {"Report generated on", 36},
        {"Project ID", 36},
        {"Assessment ID and Caption", 36},
        {"Cultivation - assessment type", 36},
        {"Nutrient emission reference period", 36},
        {"Substance code", 36},
        {"Substance name", 36},
        {"Selected Crop from the DTG list", 36},
        {"Soram version", 36},
        {"Build date", 34},
        {"Database version", 34},
        {"VOXA version", 34},
        {"HYDROVANMODEL version", 30},
        {"SUBSTANCE EMISSION model version", 34},
        {"LIMNEX version", 34},
        {"KORVA version", 34},
        {"Solvar version", 36},
        {"Copy rights", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const QString label = Body(QLatin1String(c.Label)).chopped(4);
        qsizetype found = 0;
        for (QString line : page) {
            if (!line.startsWith(label + QStringLiteral("&nbsp;"))) continue;
            ++found;
            line.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            EXPECT_EQ(line.indexOf(QLatin1Char(':')) + 1, c.Column) << line.toStdString();
            EXPECT_EQ(line.mid(c.Column - 2, 3), QStringLiteral(" : ")) << line.toStdString();
        }
        EXPECT_EQ(found, 1);
    }
}

// The description stands in parentheses behind the caption, as the line is formatted, also
// when it is empty.
TEST_F(ReportTest, TheDescriptionStandsInParenthesesBehindTheCaption) {
    const struct {
        const char* Description;
        const char* Shown;
    } cases[] = {
        {"", "Soil spray, ()"},
        {"   ", "Soil spray, (   )"},
        {"Roses (2026)", "Soil spray, (Roses (2026))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Description);
        TdciAssessments* a = MakeAssessment(2, 1, "Soil spray", "1");
        a->SetDescription(QLatin1String(c.Description));
        const QStringList page = Page(a);
        EXPECT_TRUE(page.contains(Body(QStringLiteral("Assessment ID and Caption          : %1 %2")
                                           .arg(a->GetASSESSMENTID())
                                           .arg(QLatin1String(c.Shown)))))
            << page.join('\n').toStdString();
    }
}

// An application date has no year: the table gives the day and month. Each column holds its
// longest value, a type of 33 characters too, so that every value stands under its heading;
// the dash lines are 97 long, or as long as a wider table.
TEST_F(ReportTest, TheApplicationTableHoldsItsLongestValuesUnderItsHeadings) {
    Sql("update APPLICATIONTYPES set CAPTION='Dosing into the nutrient solution' where "
        "APPLICATIONTYPEID=1");
    const struct {
        const char* Name;
        QList<std::tuple<int, const char*, double, double>> Applications;  // type, date, ...
        QStringList Lines;  // after the first dash line
    } cases[] = {
        {"a long type",
         {{7, "2001-02-28", 0.5, 0.1}, {1, "2001-01-01", 12.5, 0.0}},
         {"Nr  Application type                   Application date  Dosage (kg/ha)  Depth (m)  "
          "Fraction intercepted (-)",
          QString(108, '-'),
          " 1  Dosing into the nutrient solution  01-Jan                     12.50         NA    "
          "                    NA",
          " 2  Soil injection                     28-Feb                      0.50       0.10    "
          "                    NA",
          QString(108, '-')}},
        {"a narrow table",
         {{7, "2001-12-31", 1000.0, 0.99}},
         {"Nr  Application type  Application date  Dosage (kg/ha)  Depth (m)  Fraction "
          "intercepted (-)",
          QString(97, '-'),
          " 1  Soil injection    31-Dec                   1000.00       0.99                     "
          "   NA",
          QString(97, '-')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TdciAssessments* a = MakeAssessment(2, 1, "Table", "1.1.1.1");
        int id = 700 + FProjectID * 10;
        for (const auto& [type, date, dosage, parameter] : c.Applications)
            AddApplication(a->GetASSESSMENTID(), ++id, type, date, dosage, parameter);
        const QStringList lines = ApplicationLines(a, false);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), c.Lines.last());
        EXPECT_EQ(lines.mid(1), c.Lines);
    }
}

TEST_F(ReportTest, SoilBoundReportHasNoNutrientLineAndNoSoillessSection) {
    TdciAssessments* a = MakeAssessment(2, 1, "Field", "9999.1");
    // A failed run: its results are invalid.
    a->SetValidResults(false);
    a->SetErrorMessage(QStringLiteral("\"Error in model: LIMNEX\",\"FATAL: value > maximum\""));
    a->SetAssessmentReport(QStringLiteral("not shown@"));
    const QString page = Page(a).join('\n');
    EXPECT_FALSE(page.contains("Nutrient"));
    EXPECT_FALSE(page.contains("Soilless&nbsp;specific"));
    EXPECT_FALSE(page.contains("Minimal&nbsp;interval"));
    EXPECT_TRUE(
        page.contains(Body("Cultivation - assessment type      : Soil-bound - surface water")));
    EXPECT_TRUE(page.contains(Body("Selected Crop from the DTG list    : empty")));
    EXPECT_TRUE(
        page.contains(Body("Nr  Application type  Application date  Dosage (kg/ha)  "
                           "Depth (m)  Fraction intercepted (-)")));
    // The error text stands in for the report text.
    EXPECT_TRUE(page.endsWith(
        Body("&quot;Error in model: LIMNEX&quot;,&quot;FATAL: value &gt; maximum&quot;")));
    EXPECT_FALSE(page.contains("not&nbsp;shown"));
}

// A valid run whose minimal interval could not be checked keeps its report text; the note it
// left in its Status follows it.
TEST_F(ReportTest, AValidRunsStatusNoteFollowsItsReport) {
    TdciAssessments* a = MakeAssessment(1, 3, "Roses", "99.1");
    a->SetAssessmentReport(QStringLiteral("a@b@"));
    a->SetErrorMessage(QStringLiteral("The water-model file \"W\" has no discharge days."));
    const QStringList page = Page(a);
    const QStringList tail{Body("a"), Body("b"),
                           Body("The water-model file &quot;W&quot; has no discharge days.")};
    EXPECT_EQ(page.mid(page.size() - tail.size()), tail);
}

// The soilless section says whether the crop grows in pots: yes at the first application (in
// date order) whose interception row for the crop's reference crop has a pot fraction other
// than -99. The fixture's reference crop 77 has -99 for type 5 and 0.4 for type 1; here type 3
// gets 0, which counts as pots, and type 2 has no row.
TEST_F(ReportTest, PotsFollowTheInterceptionRowsOfTheApplicationsInDateOrder) {
    Sql("insert into CROPINTERCEPTIONS values (993, 3, 77, 0, 0, 0, '01-Jan', '31-Dec')");
    const struct {
        const char* Crop;
        QList<int> Types;  // of the applications on 1, 2, 3 ... March
        const char* Pots;
    } cases[] = {
        {"99.1", {5}, "No"},         // the row says -99
        {"99.1", {2}, "No"},         // no row for the type
        {"99.1", {}, "No"},          // no applications
        {"99.1", {5, 2, 1}, "Yes"},  // the third has pots
        {"99.1", {3}, "Yes"},        // a pot fraction of 0
        {"9999.1", {1}, "No"},       // a crop without a scenario row
    };
    for (const auto& c : cases) {
        TdciAssessments* a = MakeAssessment(1, 3, "Pots", c.Crop);
        const int id = a->GetASSESSMENTID();
        for (int i = 0; i < c.Types.size(); ++i) {
            const QString date = QStringLiteral("2001-03-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            AddApplication(id, id * 10 + i, c.Types[i], date.toLatin1().constData(), 1.0, 0.0);
        }
        const QStringList page = Page(a);
        const qsizetype soilless = page.indexOf(Body("Soilless specific"));
        ASSERT_GE(soilless, 0);
        EXPECT_EQ(page.value(soilless + 1), Body(QStringLiteral("Pots : ") + c.Pots))
            << c.Crop << " " << c.Types.size();
    }
}

TEST_F(ReportTest, StoredTextSplitsAtEveryAtSignAndDropsNulCharacters) {
    const struct {
        QString Text;
        QStringList Lines;
    } cases[] = {
        {"a@b@@c", {"a", "b", "c"}},
        {QString("a") + QChar(0) + "@" + QChar(0) + "b@c" + QChar(0) + "d", {"a", "b", "cd"}},
        {"  indented  @\r\n* LIMNEX REPORT: Header@\r\n",
         {"indented", "* LIMNEX REPORT: Header", ""}},
        {"first\r\nsecond\nthird", {"first", "second", "third"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredTextLines(c.Text), c.Lines) << c.Text.toStdString();
}

TEST_F(ReportTest, PageIsNamedByTheAssessmentIdInTheUsersOwnFolder) {
    TdciAssessments* first = MakeAssessment(2, 1, "a/b:c", "1");
    TdciAssessments* second = MakeAssessment(2, 1, "a/b:c", "1");
    const QString folder = FTmp.path() + QStringLiteral("/SoramDesk-%1/").arg(getuid());
    for (TdciAssessments* a : {first, second}) {
        TOrvantoReport2 report(ReportFileName(a), QStringLiteral("Soram - report"));
        AddAssessmentReport(report, a, FSources);
        report.SaveToFile();
        report.ViewReport();
    }
    EXPECT_EQ(FOpened, QStringList({folder + "Assessment_10.htm", folder + "Assessment_20.htm"}));
    EXPECT_EQ(FOpenedDirs, QStringList({folder, folder}));
    QFile page(folder + "Assessment_20.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.startsWith("<HTML>\n<HEAD>\n<TITLE>Soram - report</TITLE>\n"));
    EXPECT_TRUE(html.endsWith("</BODY>\n</HTML>\n"));
    EXPECT_TRUE(html.contains("20&nbsp;a/b:c,"));
    EXPECT_EQ(QFile::permissions(folder.chopped(1)) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    EXPECT_TRUE(FBoxes.isEmpty());
    // When no program opens it, the box names the page's full path, so that the user can
    // open it.
    FOpenSucceeds = false;
    TOrvantoReport2 report(ReportFileName(first), QStringLiteral("Soram - report"));
    report.SaveToFile();
    report.ViewReport();
    EXPECT_EQ(FBoxes, QStringList({"Could not start " + folder +
                                   "Assessment_10.htm\rOpen this file with a web browser."}));
    EXPECT_TRUE(folder.startsWith(QLatin1Char('/'))) << folder.toStdString();
}

// On a desktop whose handler is still at work after its wait (a busy machine, a handler
// trying one program after the other), a handler that then finds no program is heard of as
// one that fails at once; one that opens the page says nothing.
TEST_F(ReportTest, AHandlerThatFailsLateIsToldAsOneThatFailsAtOnce) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + oldPath);
    TOrvantoReport2::FileOpener = FPreviousOpener;  // the desktop's
    SetDesktopHandlerWaitMs(100);
    const auto restore = qScopeGuard([&] {
        SetDesktopHandlerWaitMs(cDesktopHandlerWaitMs);
        qputenv("PATH", oldPath);
    });
    const QString ended = bin.filePath(QStringLiteral("ended"));
    TOrvantoReport2 report(QStringLiteral("Assessment_0"), QStringLiteral("Soram - report"));
    report.SaveToFile();
    const QString page = report.FilePath();
    for (const int exitCode : {3, 0}) {
        SCOPED_TRACE(exitCode);
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QStringLiteral("#!/bin/sh\nsleep 1\ntouch '%1'\nexit %2\n")
                         .arg(ended)
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::remove(ended);
        FBoxes.clear();
        report.ViewReport();
        EXPECT_TRUE(FBoxes.isEmpty());
        if (exitCode != 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !FBoxes.isEmpty(); }, 20000));
            EXPECT_EQ(FBoxes, QStringList({"Could not start " + page +
                                           "\rOpen this file with a web browser."}));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ended); }, 20000));
            QTest::qWait(500);
            EXPECT_TRUE(FBoxes.isEmpty()) << FBoxes.join('|').toStdString();
        }
    }
}

TEST_F(ReportTest, FolderThatIsALinkIsRefused) {
    QTemporaryDir elsewhere;
    const QString folder = FTmp.path() + QStringLiteral("/SoramDesk-%1").arg(getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    EXPECT_THROW(TOrvantoReport2(QStringLiteral("Assessment_1"), QStringLiteral("t")), EInOutError);
    EXPECT_THROW(TOrvantoReport2(QStringLiteral(" "), QStringLiteral("t")), EAssertionFailed);
}

// A file of the user's elsewhere, which a link named as a report page points to.
struct TVictim {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("notes.txt"));
    TVictim() {
        QFile f(Path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
    }
    QByteArray Bytes() const {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A folder that others could write (or could have written before it was reset) may hold
// links planted in it: it is refused before anything is written, whatever is in it.
TEST_F(ReportTest, AFolderThatOthersCouldWriteIsRefused) {
    const QString folder = FTmp.path() + QStringLiteral("/SoramDesk-%1").arg(getuid());
    const struct {
        const char* Name;
        QFile::Permissions Mode;
        bool Refused;
    } cases[] = {
        {"everyone", QFile::Permissions(0x7777), true},
        {"group",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
             QFile::WriteGroup | QFile::ExeGroup,
         true},
        {"others",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther |
             QFile::ExeOther,
         true},
        // Readable by others only: nothing could have been put into it; it is made private.
        {"readable",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther,
         false},
    };
    for (const auto& c : cases) {
        TVictim victim;
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, c.Mode));
        ASSERT_TRUE(QFile::link(victim.Path, folder + QStringLiteral("/Assessment_77.htm")));
        QString message;
        try {
            TOrvantoReport2 report(QStringLiteral("Assessment_77"), QStringLiteral("t"));
            report.AddBodyText(QStringLiteral("page"));
            report.SaveToFile();
        } catch (const EInOutError& e) {
            message = e.Message();
        }
        if (c.Refused) {
            EXPECT_EQ(message, QStringLiteral("The report folder %1 can be written by other "
                                              "users, so its files cannot be trusted: remove "
                                              "the folder and try again")
                                   .arg(folder))
                << c.Name;
        } else {
            EXPECT_EQ(message, QString()) << c.Name;
            EXPECT_EQ(
                QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                << c.Name;
        }
        EXPECT_EQ(victim.Bytes(), QByteArray("keep me\n")) << c.Name;
    }
}

// The user's own private folder with a link in the page's place: the page replaces the link
// and the file it pointed to stays as it was.
TEST_F(ReportTest, ThePageNeverWritesThroughALink) {
    TVictim victim;
    TOrvantoReport2 first(QStringLiteral("Assessment_77"), QStringLiteral("t"));
    const QString page = first.FilePath();
    ASSERT_TRUE(QFile::link(victim.Path, page));
    first.AddBodyText(QStringLiteral("first"));
    first.SaveToFile();
    EXPECT_EQ(victim.Bytes(), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("first<BR>"));
    file.close();
    EXPECT_EQ(QFile::permissions(page) &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    // A page that is there already is replaced; nothing else is left in the folder.
    TOrvantoReport2 second(QStringLiteral("Assessment_77"), QStringLiteral("t"));
    second.AddBodyText(QStringLiteral("second"));
    second.SaveToFile();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("second<BR>"));
    EXPECT_FALSE(html.contains("first<BR>"));
    EXPECT_EQ(QDir(second.Dir())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"Assessment_77.htm"}));
}

// A page that cannot be written (a folder in its place) fails with the reason and leaves no
// scratch file behind.
TEST_F(ReportTest, APageThatCannotBeWrittenNamesTheReason) {
    TOrvantoReport2 report(QStringLiteral("Assessment_5"), QStringLiteral("t"));
    ASSERT_TRUE(QDir().mkdir(report.FilePath()));
    ASSERT_TRUE(QFile::copy(FTmp.filePath(QStringLiteral("versionnum.dat")),
                            report.FilePath() + QStringLiteral("/inside")));
    try {
        report.SaveToFile();
        ADD_FAILURE() << "saved";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot write the report %1: ").arg(report.FilePath())))
            << e.Message().toStdString();
    }
    EXPECT_EQ(QDir(report.Dir())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"Assessment_5.htm"}));
}

// The page as written: no control byte but tab and line feed reaches the .htm file. A caption
// with NUL, SOH, ESC, DEL or a C1 control shows it as \xHH; tab and line feed stay, a CR
// is a line break.
TEST_F(ReportTest, ControlCharactersOfACaptionNeverReachThePageRaw) {
    const struct {
        const char* Name;
        QString Character;
        QByteArray Html;
    } cases[] = {
        {"NUL", QString(QChar(0x00)), "\\x00"},
        {"SOH", QString(QChar(0x01)), "\\x01"},
        {"ESC", QStringLiteral("\x1b[2J"), "\\x1B[2J"},
        {"unit separator", QString(QChar(0x1f)), "\\x1F"},
        {"form feed", QString(QChar(0x0c)), "\\x0C"},
        {"DEL", QString(QChar(0x7f)), "\\x7F"},
        {"C1 CSI", QString(QChar(0x9b)), "\\x9B"},
        {"tab", QStringLiteral("\t"), "\t"},
        {"line feed", QStringLiteral("\n"), "\n"},
        {"CR", QStringLiteral("\r"), "<BR>"},
        {"no-break space", QString(QChar(0xa0)), "&#160;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TdciAssessments* a = MakeAssessment(2, 1, "x", "1");
        a->SetCaption(QStringLiteral("a") + c.Character + QStringLiteral("b"));
        TOrvantoReport2 report(ReportFileName(a), QStringLiteral("Soram - report"));
        AddAssessmentReport(report, a, FSources);
        report.SaveToFile();
        QFile file(report.FilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        const QByteArray line =
            "\nAssessment&nbsp;ID&nbsp;and&nbsp;Caption&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
            "&nbsp;&nbsp;&nbsp;&nbsp;:&nbsp;" +
            QByteArray::number(a->GetASSESSMENTID()) + "&nbsp;a" + c.Html +
            "b,&nbsp;(d&nbsp;&amp;&nbsp;e)<BR>\n";
        EXPECT_TRUE(html.contains(line)) << html.toStdString();
        for (const char byte : html) {
            const auto u = static_cast<unsigned char>(byte);
            EXPECT_TRUE((u >= 0x20 && u < 0x7f) || u == '\t' || u == '\n') << int(u);
        }
    }
}

// A bidi override in the caption ends with the caption: the description beside it on the
// line, and the number beside a substance's caption, keep their direction.
TEST_F(ReportTest, ABidiOverrideEndsWithTheTextThatOpensIt) {
    TdciAssessments* a = MakeAssessment(1, 3, "x", "99.1");
    const int id = a->GetASSESSMENTID();
    a->SetCaption(QString::fromUtf8("cap\u202Etion"));
    a->SetDescription(QString::fromUtf8("\u2067de\u202Dsc"));
    Sql(QString::fromUtf8("insert into MITIGATION values (601, %1, 'S\u202Eub', '{P}', 0.75)")
            .arg(id));
    const QStringList page = Page(a);
    EXPECT_TRUE(page.contains(Body(QStringLiteral("Assessment ID and Caption          : %1 "
                                                  "cap&#8238;tion&#8236;, "
                                                  "(&#8295;de&#8237;sc&#8236;&#8297;)")
                                       .arg(id))))
        << page.join('\n').toStdString();
    EXPECT_TRUE(page.contains(Body(QStringLiteral(" S&#8238;ub&#8236;              0.75"))))
        << page.join('\n').toStdString();
}

TEST(HtmlEscapeTest, CharactersAreEscapedByCodePoint) {
    const struct {
        QString Text;
        QString Html;
    } cases[] = {
        // Beyond U+FFFF: one reference of the code point, not two of its surrogates.
        {QString::fromUtf8("a\U0001F600b"), QStringLiteral("a&#128512;b")},
        {QString::fromUtf8("\U0010FFFF"), QStringLiteral("&#1114111;")},
        {QString::fromUtf8("\uFFFF"), QStringLiteral("&#65535;")},
        // The right-to-left override is a reference like any other character beyond ASCII;
        // what a text leaves open is closed at its end (PDF, U+202C; PDI, U+2069), innermost
        // first, so that it cannot turn the rest of the page.
        {QString::fromUtf8("x\u202Ey"), QStringLiteral("x&#8238;y&#8236;")},
        {QString::fromUtf8("x\u202Ey\u202Cz"), QStringLiteral("x&#8238;y&#8236;z")},
        {QString::fromUtf8("\u202A\u202B\u202D"),
         QStringLiteral("&#8234;&#8235;&#8237;&#8236;&#8236;&#8236;")},
        {QString::fromUtf8("\u2067a\u202Eb"), QStringLiteral("&#8295;a&#8238;b&#8236;&#8297;")},
        {QString::fromUtf8("\u2066\u2068\u202Ea\u2069"),
         QStringLiteral("&#8294;&#8296;&#8238;a&#8297;&#8297;")},
        // A closer without its opener closes nothing.
        {QString::fromUtf8("\u202C\u2069\u2066\u202C"),
         QStringLiteral("&#8236;&#8297;&#8294;&#8236;&#8297;")},
        // A surrogate without its pair is no character.
        {QString(QChar(0xD83D)) + QLatin1Char('z'), QStringLiteral("&#65533;z")},
        {QLatin1Char('z') + QString(QChar(0xDE00)), QStringLiteral("z&#65533;")},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEscape(c.Text), c.Html) << c.Html.toStdString();
}

TEST(HtmlEscapeTest, MarkupAndCharactersBeyondAsciiBecomeReferences) {
    EXPECT_EQ(HtmlEscape(QString::fromUtf8("<b>\"x\" & 'y' \u00b5g")),
              QStringLiteral("&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39; &#181;g"));
    // The last printable ASCII character stays as it is; DEL and the C1 controls are shown as
    // \xHH (a browser would read &#128; as the euro sign); the first character after them
    // becomes a reference.
    EXPECT_EQ(
        HtmlEscape(QString(QChar(0x7e)) + QChar(0x7f) + QChar(0x80) + QChar(0x9f) + QChar(0xa0)),
        QStringLiteral("~\\x7F\\x80\\x9F&#160;"));
}

}  // namespace
