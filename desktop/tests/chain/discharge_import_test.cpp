// The import of discharge days from the water-flow model's .wat output: the starts of
// discharge, the hardened reading of the file, and the replacement of one file's days as a
// whole.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>

#include "ChainFixture.h"
#include "DischargeImport.h"
#include "TVelmorModelHydrovan.h"
#include "TdcWaterModelFiles_Unit.h"
#include "TfrmWaterModelFiles.h"
#include "WatDischargeReader.h"
#include "param_name.h"

namespace {

// A .wat file: two comment lines, the header (line 3), then aLines from line 4 on.
QString WriteWat(const QTemporaryDir& aDir, const QStringList& aLines,
                 const QString& aHeader = QStringLiteral("WatFlxDat  Time(d)  WatFlx")) {
    const QString path = aDir.filePath(QStringLiteral("flux.wat"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("* Water flux\r\n* per m2 of greenhouse\r\n");
    file.write(aHeader.toLatin1() + "\r\n");
    for (const QString& line : aLines) file.write(line.toLatin1() + "\r\n");
    return path;
}

// A data line: date and hour, a time word, the flux.
QString Hour(const char* aDateHour, const char* aFlux) {
    return QStringLiteral("%1  0.5  %2").arg(QLatin1String(aDateHour), QLatin1String(aFlux));
}

QStringList StartTexts(const std::vector<TDateTime>& aStarts) {
    QStringList texts;
    for (TDateTime s : aStarts)
        texts << DateTimeToQDateTime(s).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return texts;
}

struct StartsCase {
    const char* Name;
    QStringList Lines;
    QStringList Expected;
};

// A case names itself in the test list by its name.
void PrintTo(const StartsCase& aCase, std::ostream* aStream) {
    *aStream << aCase.Name;
}

class WatStartsTest : public ::testing::TestWithParam<StartsCase> {};

TEST_P(WatStartsTest, GivesTheStartsOfDischarge) {
    QTemporaryDir dir;
    const StartsCase& c = GetParam();
    EXPECT_EQ(StartTexts(TWatDischargeReader::ReadDischargeStarts(WriteWat(dir, c.Lines))),
              c.Expected)
        << c.Name;
}

const QStringList cOneDay = {Hour("05-Mar-2003-01h00", "0"), Hour("05-Mar-2003-02h00", "2.5"),
                             Hour("05-Mar-2003-03h00", "3.0"), Hour("05-Mar-2003-04h00", "0"),
                             Hour("05-Mar-2003-05h00", "1.0")};

INSTANTIATE_TEST_SUITE_P(
    Cases, WatStartsTest,
    ::testing::Values(
        // A second positive run on the same day is no new discharge day.
        StartsCase{"one day", cOneDay, {"2003-03-05 02:00"}},
        StartsCase{
            "next day",
            cOneDay + QStringList{Hour("06-Mar-2003-08h00", "0"), Hour("06-Mar-2003-09h00", "1.5")},
            {"2003-03-05 02:00", "2003-03-06 09:00"}},
        StartsCase{"over midnight",
                   {Hour("07-Mar-2003-22h00", "0"), Hour("07-Mar-2003-23h00", "1"),
                    Hour("08-Mar-2003-00h00", "1"), Hour("08-Mar-2003-01h00", "1")},
                   {"2003-03-07 23:00"}},
        // Hour 0 of 1 January 2000 is passed over without changing anything.
        StartsCase{"first hour",
                   {Hour("01-Jan-2000-00h00", "5"), Hour("01-Jan-2000-01h00", "5")},
                   {"2000-01-01 01:00"}},
        StartsCase{"2007",
                   {Hour("31-Dec-2006-23h00", "0"), Hour("01-Jan-2007-00h00", "3"),
                    Hour("01-Jan-2007-01h00", "3"), Hour("02-Feb-2008-01h00", "3")},
                   {}},
        StartsCase{"1999", {Hour("31-Dec-1999-23h00", "3")}, {}},
        // A negative flux neither starts nor ends a discharge.
        StartsCase{"negative",
                   {Hour("10-Jun-2004-01h00", "-1"), Hour("10-Jun-2004-02h00", "2"),
                    Hour("11-Jun-2004-01h00", "-1"), Hour("11-Jun-2004-02h00", "2")},
                   {"2004-06-10 02:00"}},
        // Hour 0 is an hour like any other: it ends one discharge and starts another.
        StartsCase{"midnight ends and starts",
                   {Hour("06-Mar-2003-23h00", "1"), Hour("07-Mar-2003-00h00", "0"),
                    Hour("07-Mar-2003-01h00", "2"), Hour("08-Mar-2003-23h00", "0"),
                    Hour("09-Mar-2003-00h00", "3"), Hour("09-Mar-2003-01h00", "3")},
                   {"2003-03-06 23:00", "2003-03-07 01:00", "2003-03-09 00:00"}},
        // No such day: passed over like a day outside the years.
        StartsCase{"no such day",
                   {Hour("31-Feb-2003-05h00", "5"), Hour("01-Mar-2003-05h00", "5")},
                   {"2003-03-01 05:00"}},
        // A line of exactly the longest length is read.
        StartsCase{"longest line",
                   {Hour("05-Mar-2003-02h00", "1").leftJustified(1000, QLatin1Char(' '))},
                   {"2003-03-05 02:00"}},
        // Lower-case month and blank lines; minutes are ignored.
        StartsCase{"case and blanks",
                   {"", Hour("12-aug-2005-14h30", "0.01"), "   "},
                   {"2005-08-12 14:00"}}),
    [](const auto& aInfo) { return ParamNameOfText(aInfo.param.Name); });

TEST(WatHeaderTest, TheHeaderIsFoundWhateverItsCase) {
    QTemporaryDir dir;
    const QString path =
        WriteWat(dir, {Hour("05-Mar-2003-02h00", "1")}, QStringLiteral("watflxdat x y"));
    EXPECT_EQ(StartTexts(TWatDischargeReader::ReadDischargeStarts(path)),
              QStringList{"2003-03-05 02:00"});
}

struct FaultCase {
    const char* Name;
    QStringList Lines;
    QString Expected;  // after "<file>, line "
};

void PrintTo(const FaultCase& aCase, std::ostream* aStream) {
    *aStream << aCase.Name;
}

class WatFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WatFaultTest, NamesTheFileAndTheLine) {
    QTemporaryDir dir;
    const FaultCase& c = GetParam();
    const QString path = WriteWat(dir, c.Lines);
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              path + QStringLiteral(", line ") + c.Expected)
        << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatFaultTest,
    ::testing::Values(
        FaultCase{"month",
                  {Hour("05-Mar-2003-01h00", "0"), Hour("05-Xyz-2003-02h00", "1")},
                  "5: Unable to decode month \"XYZ\" in *.wat file"},
        FaultCase{"day",
                  {Hour("ab-Mar-2003-01h00", "0")},
                  "4: 'ab-Mar-2003-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        FaultCase{"short word",
                  {Hour("05-Mar-2003", "0")},
                  "4: '05-Mar-2003' is not a date and hour as dd-Mon-yyyy-hh"},
        FaultCase{"flux",
                  {Hour("05-Mar-2003-01h00", "0"), Hour("05-Mar-2003-02h00", "1,5")},
                  "5: '1,5' is not a water flux"},
        FaultCase{
            "no flux", {QStringLiteral("05-Mar-2003-01h00  0.5")}, "4: '' is not a water flux"},
        FaultCase{"not finite", {Hour("05-Mar-2003-01h00", "nan")}, "4: 'nan' is not a water flux"},
        FaultCase{"long line",
                  {Hour("05-Mar-2003-01h00", "0") + QString(1001, QLatin1Char(' ')) + "x"},
                  "4: the line is longer than 1000 characters"},
        // One character too many, ended by a line feed alone.
        FaultCase{"long line ended by LF",
                  {Hour("05-Mar-2003-01h00", "0").leftJustified(1001, QLatin1Char(' ')) + "\n" +
                   Hour("05-Mar-2003-02h00", "0")},
                  "4: the line is longer than 1000 characters"}),
    [](const auto& aInfo) { return ParamNameOfText(aInfo.param.Name); });

TEST(WatFileTest, AFileWithoutTheFluxTableOrMissingIsRefused) {
    QTemporaryDir dir;
    const QString path = WriteWat(dir, {Hour("05-Mar-2003-01h00", "1")}, QStringLiteral("Flux"));
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              path + QStringLiteral(": no water-flux table (a line beginning with WatFlxDat)"));
    const QString missing = dir.filePath(QStringLiteral("none.wat"));
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(missing); }),
              QStringLiteral("File '") + missing + QStringLiteral("' not found"));
}

// The longest file has a million lines, header included; one line more is refused.
TEST(WatFileTest, AMillionLinesAreReadAndOneMoreIsRefused) {
    QTemporaryDir dir;
    QStringList lines{Hour("05-Mar-2003-02h00", "1")};
    for (int i = 0; i < 1000000 - 4; ++i) lines << QString();
    const QString path = WriteWat(dir, lines);
    EXPECT_EQ(StartTexts(TWatDischargeReader::ReadDischargeStarts(path)),
              QStringList{"2003-03-05 02:00"});
    lines << QString();
    WriteWat(dir, lines);
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              path + QStringLiteral(", line 1000001: the file has more than 1000000 lines"));
}

// ---- replacing the discharge days ----

class DischargeImportTest : public ChainTest {
  protected:
    void SetUp() override {
        ChainTest::SetUp();
        // Old days of the water-model files 2 (reused, 2015-2017), 4 (reused, 2018-2020)
        // and 1 (not reused).
        Sql(
            QStringLiteral("insert into WATERMODELDISCHARGE values (1, 2, '2001-04-01 00:00:00');"
                           "insert into WATERMODELDISCHARGE values (2, 2, '2001-05-01 00:00:00');"
                           "insert into WATERMODELDISCHARGE values (3, 4, '2002-06-01 00:00:00');"
                           "insert into WATERMODELDISCHARGE values (4, 1, '2003-07-01 00:00:00')"));
    }
    QString Days(int aWaterModelFilesID) {
        return Sql(QStringLiteral("select DISCHARGEDATE from WATERMODELDISCHARGE where "
                                  "WATERMODELFILESID=%1 order by DISCHARGEDATE")
                       .arg(aWaterModelFilesID));
    }
    // The water-flow model of the file FruitVegetables_2015-2017_reused.xml: a basin of
    // 0.5 mm with 0.2 mm uptake a day from 5 March 2003 on, four days, with rain of 1.2,
    // 0, 0 and 2 mm.
    void InstallFourDayModel() {
        const QString water = FModels + QStringLiteral("WATERMODEL/");
        QFile model(water + QStringLiteral("XML_files/FruitVegetables_2015-2017_reused.xml"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly | QIODevice::Truncate));
        model.write(
            "<model>\n<StartDate>05-Mar-2003</StartDate>\n<Days>4</Days>\n"
            "<BasinCapacity>0.0005</BasinCapacity>\n<Uptake>0.2</Uptake>\n</model>\n");
        model.close();
        QFile meteo(water + QStringLiteral("meteo.dat"));
        ASSERT_TRUE(meteo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        meteo.write("* rain\n05-Mar-2003 1.2\n06-Mar-2003 0\n07-Mar-2003 0\n08-Mar-2003 2.0\n");
    }
    // The window's import button clicked; the texts of the information boxes it showed.
    QStringList ClickImport() {
        QStringList shown;
        const TMessageDlgHandler previous =
            SetMessageDlgHandler([&](const QString& aText, TMsgDlgType aType, int) {
                EXPECT_EQ(aType, mtInformation);
                shown << aText;
                return mrOk;
            });
        {
            TfrmWaterModelFiles form;
            form.SetModelManager(FManager.get());
            form.show();
            form.btnImportWatFiles()->click();
        }
        SetMessageDlgHandler(previous);
        return shown;
    }
    QString RunImport() {
        TVelmorModelHydrovan runner(FModels, &FLibrary);
        TDischargeImport import(runner, FDataPath + QStringLiteral("temp/"));
        TdcWaterModelFiles files;
        return import.Run(files);
    }
    QTemporaryDir FWatDir;
};

TEST_F(DischargeImportTest, TheStartsReplaceTheDaysOfOneFileOnly) {
    TDischargeImport::ReplaceDischargeDays(
        2, {EncodeDateTime(2003, 3, 5, 2), EncodeDateTime(2004, 2, 29, 23)});
    EXPECT_EQ(Days(2), QStringLiteral("2003-03-05 02:00:00\n2004-02-29 23:00:00"));
    EXPECT_EQ(Days(4), QStringLiteral("2002-06-01 00:00:00"));
    EXPECT_EQ(Days(1), QStringLiteral("2003-07-01 00:00:00"));
    // Two new ids from the generator.
    EXPECT_EQ(Sql(QStringLiteral("select count(distinct WATERMODELDISCHARGEID) from "
                                 "WATERMODELDISCHARGE where WATERMODELFILESID = 2 and "
                                 "WATERMODELDISCHARGEID < 9000")),
              QStringLiteral("2"));
}

TEST_F(DischargeImportTest, AWatThatBreaksInTheMiddleLeavesTheOldDays) {
    const QString path =
        WriteWat(FWatDir, {Hour("05-Mar-2003-01h00", "0"), Hour("05-Mar-2003-02h00", "2"),
                           Hour("05-Mar-2003-03h00", "x"), Hour("05-Mar-2003-04h00", "0")});
    EXPECT_EQ(MessageOf([&] { TDischargeImport::ImportWatFile(2, path); }),
              path + QStringLiteral(", line 6: 'x' is not a water flux"));
    EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
}

TEST_F(DischargeImportTest, ADatabaseErrorRollsTheReplacementBack) {
    Sql(
        QStringLiteral("create trigger refuse before insert on WATERMODELDISCHARGE when "
                       "NEW.DISCHARGEDATE like '2004%' begin select raise(abort, 'refused'); end"));
    EXPECT_NE(MessageOf([] {
                  TDischargeImport::ReplaceDischargeDays(
                      2, {EncodeDateTime(2003, 3, 5, 2), EncodeDateTime(2004, 3, 5, 2)});
              }),
              QStringLiteral("<no exception>"));
    EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
    EXPECT_FALSE(DB()->WithinTransaction());
}

TEST_F(DischargeImportTest, TheModelRunsForEveryReusedFileAndFailuresKeepTheirDays) {
    InstallFourDayModel();
    // Only the first reused file has its model file installed; the others are to fail.
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID > 4"));
    const QString report = RunImport();
    EXPECT_EQ(report,
              QStringLiteral("Imported the following xml files:\r\n"
                             "- FruitVegetables_2015-2017_reused.xml\r\n\r\n"
                             "The following xml files could not be imported; their discharge "
                             "days were kept:\r\n"
                             "- FruitVegetables_2018-2020_reused.xml: The water-flow model did "
                             "not end normally\r\n"));
    // Discharge 0.5 mm on the 5th (hours 1 to 24), none on the 6th and 7th, then 1.4 mm
    // from hour 1 of the 8th.
    EXPECT_EQ(Days(2), QStringLiteral("2003-03-05 01:00:00\n2003-03-08 01:00:00"));
    EXPECT_EQ(Days(4), QStringLiteral("2002-06-01 00:00:00"));
    EXPECT_EQ(Days(1), QStringLiteral("2003-07-01 00:00:00"));
    EXPECT_TRUE(QFileInfo::exists(FDataPath + QStringLiteral("temp/WATERMODEL/input.xml")));
}

TEST_F(DischargeImportTest, AnOutputLeftByAnEarlierRunIsNotImportedAgain) {
    InstallFourDayModel();
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    RunImport();
    // The model file goes; the run fails and must not find the earlier output.
    QFile::remove(FModels +
                  QStringLiteral("WATERMODEL/XML_files/FruitVegetables_2015-2017_reused.xml"));
    QFile::remove(FDataPath +
                  QStringLiteral("temp/WATERMODEL/FruitVegetables_2015-2017_reused.xml"));
    Sql(QStringLiteral("update WATERMODELDISCHARGE set DISCHARGEDATE='2005-01-01 00:00:00'"));
    EXPECT_TRUE(RunImport().contains(QStringLiteral("could not be imported")));
    EXPECT_EQ(Days(2), QStringLiteral("2005-01-01 00:00:00\n2005-01-01 00:00:00"));
}

TEST_F(DischargeImportTest, WithoutReusedFilesTheReportNamesNone) {
    Sql(QStringLiteral("delete from WATERMODELFILES where NUTRIENTEMISSIONID in (3, 5)"));
    EXPECT_EQ(RunImport(), QStringLiteral("Imported the following xml files:\r\n"));
    EXPECT_EQ(Days(1), QStringLiteral("2003-07-01 00:00:00"));
    EXPECT_FALSE(QFileInfo::exists(FDataPath + QStringLiteral("temp/WATERMODEL")));
}

TEST_F(DischargeImportTest, AFileNameWithAFolderIsNotRun) {
    Sql(
        QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2;"
                       "update WATERMODELFILES set XMLFILENAME='../outside.xml'"));
    EXPECT_EQ(RunImport(), QStringLiteral("Imported the following xml files:\r\n\r\n"
                                          "The following xml files could not be imported; "
                                          "their discharge days were kept:\r\n"
                                          "- ../outside.xml: Invalid xml file name\r\n"));
    EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
}

// The import's report quotes the xml and .wat names of a file with control characters as
// \xHH: here the old output cannot be removed (a folder stands in its place).
TEST_F(DischargeImportTest, ControlCharactersOfTheFileNamesAreShownEscaped) {
    InstallFourDayModel();
    const QString name = QStringLiteral("flux\x1b[2J\x01\x7f");
    const QString shown = QStringLiteral("flux\\x1B[2J\\x01\\x7F");
    const QString water = FModels + QStringLiteral("WATERMODEL/XML_files/");
    ASSERT_TRUE(QFile::copy(water + QStringLiteral("FruitVegetables_2015-2017_reused.xml"),
                            water + name + QStringLiteral(".xml")));
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    Sql(QStringLiteral("update WATERMODELFILES set XMLFILENAME='%1.xml'").arg(name));
    ASSERT_TRUE(QDir().mkpath(FDataPath + QStringLiteral("temp/WATERMODEL/") + name +
                              QStringLiteral(".wat")));
    EXPECT_EQ(RunImport(),
              QStringLiteral("Imported the following xml files:\r\n\r\n"
                             "The following xml files could not be imported; their discharge "
                             "days were kept:\r\n"
                             "- %1.xml: Cannot remove the old output file '%2temp/WATERMODEL/"
                             "%1.wat'\r\n")
                  .arg(shown, FDataPath));
    EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
}

TEST_F(DischargeImportTest, TheWindowsButtonImportsAndShowsTheReport) {
    InstallFourDayModel();
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    EXPECT_EQ(ClickImport(),
              QStringList{QStringLiteral("Imported the following xml files:\r\n"
                                         "- FruitVegetables_2015-2017_reused.xml\r\n")});
    EXPECT_EQ(Days(2), QStringLiteral("2003-03-05 01:00:00\n2003-03-08 01:00:00"));
}

// ---- the results that depend on the discharge days ----

// Assessments of the crop T.1 (water-flow scenario 1) in projects of several periods, each with
// valid results, a report and a note in its Status unless said otherwise. Water-model file 2
// belongs to period 3, file 4 to period 5.
class DischargeResultsTest : public DischargeImportTest {
  protected:
    struct TAssessment {
        const char* Project;
        int Emission;
        const char* Caption;
        bool Interval;
        const char* Results;  // VALIDRESULTS|ASSESSMENTREPORT|ERRORMESSAGE before the import
    };
    void Make(const std::vector<TAssessment>& aAssessments) {
        QMap<QString, TdciProjects*> made;
        for (const TAssessment& a : aAssessments) {
            const QString project = QLatin1String(a.Project);
            if (!made.contains(project)) made[project] = MakeProject(project, 1, a.Emission);
            const int id = MakeAssessment(made[project], QLatin1String(a.Caption),
                                          QStringLiteral("{P}"), {1}, 2);
            const QStringList results = QString::fromLatin1(a.Results).split(QLatin1Char('|'));
            Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='%1', INTERVAL=2, "
                               "VALIDRESULTS='%2', ASSESSMENTREPORT='%3', ERRORMESSAGE='%4' "
                               "where ASSESSMENTID=%5")
                    .arg(a.Interval ? QStringLiteral("True") : QStringLiteral("False"),
                         results.value(0), results.value(1), results.value(2))
                    .arg(id));
        }
    }
    QString Results(const char* aCaption) {
        return Sql(QStringLiteral("select VALIDRESULTS || '|' || ifnull(ASSESSMENTREPORT, '') || "
                                  "'|' || ifnull(ERRORMESSAGE, '') from ASSESSMENTS where "
                                  "CAPTION='%1'")
                       .arg(QLatin1String(aCaption)));
    }
};

// The stored days of file 2 against the days an import brings: only a change clears the
// results of the assessment that reads them.
TEST_F(DischargeResultsTest, OnlyChangedDaysClearTheResults) {
    const struct {
        const char* Name;
        std::vector<TDateTime> Starts;
        bool Cleared;
    } cases[] = {
        {"the same days", {EncodeDateTime(2001, 4, 1, 0), EncodeDateTime(2001, 5, 1, 0)}, false},
        {"in another order", {EncodeDateTime(2001, 5, 1, 0), EncodeDateTime(2001, 4, 1, 0)}, false},
        {"a day more",
         {EncodeDateTime(2001, 4, 1, 0), EncodeDateTime(2001, 5, 1, 0),
          EncodeDateTime(2002, 1, 2, 3)},
         true},
        {"a day less", {EncodeDateTime(2001, 4, 1, 0)}, true},
        {"another hour", {EncodeDateTime(2001, 4, 1, 1), EncodeDateTime(2001, 5, 1, 0)}, true},
        {"none", {}, true},
    };
    Make({{"R", 3, "Managed", true, "True|report|note"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The days of file 2 only, under ids the id generator does not hand out.
        Sql(QStringLiteral(
            "delete from WATERMODELDISCHARGE;"
            "insert into WATERMODELDISCHARGE values (9001, 2, '2001-04-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (9002, 2, '2001-05-01 00:00:00');"
            "update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report', "
            "ERRORMESSAGE='note'"));
        QStringList invalidated;
        TDischargeImport::ReplaceDischargeDays(2, c.Starts, &invalidated);
        EXPECT_EQ(Results("Managed"),
                  c.Cleared ? QStringLiteral("False||") : QStringLiteral("True|report|note"));
        EXPECT_EQ(invalidated,
                  c.Cleared ? QStringList{QStringLiteral("R: Managed")} : QStringList());
    }
    // No days before and none after: nothing changed.
    Sql(
        QStringLiteral("delete from WATERMODELDISCHARGE where WATERMODELFILESID=2;"
                       "update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    QStringList invalidated;
    TDischargeImport::ReplaceDischargeDays(2, {}, &invalidated);
    EXPECT_EQ(invalidated, QStringList());
    EXPECT_EQ(Results("Managed"), QStringLiteral("True|report|"));
    // A crop without a water-flow scenario reads no file's days: a change of file 1 leaves
    // it, and the assessment of file 2, alone.
    Make({{"Q", 3, "No file", true, "True|report|note"}});
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='9.9' where CAPTION='No file'"));
    TDischargeImport::ReplaceDischargeDays(1, {EncodeDateTime(2002, 2, 2, 2)}, &invalidated);
    EXPECT_EQ(invalidated, QStringList());
    EXPECT_EQ(Results("No file"), QStringLiteral("True|report|note"));
    EXPECT_EQ(Results("Managed"), QStringLiteral("True|report|"));
}

// An assessment calculated before file 2 had discharge days: its Status says the interval was
// not checked. The water-flow model's run brings the days; its results go, in every project
// that reads file 2, and the others keep theirs.
TEST_F(DischargeResultsTest, AnImportClearsTheResultsCalculatedWithoutItsDays) {
    InstallSevenYearWaterModel();
    Sql(
        QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID > 4;"
                       "delete from WATERMODELDISCHARGE where WATERMODELFILESID = 2"));
    TdciProjects* project = MakeProject(QStringLiteral("R"), 1, 3);
    const int managed =
        MakeAssessment(project, QStringLiteral("Managed"), QStringLiteral("{P}"), {1}, 2);
    const int unmanaged =
        MakeAssessment(project, QStringLiteral("Unmanaged"), QStringLiteral("{P}"), {1}, 2);
    Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=2 where "
                       "ASSESSMENTID=%1")
            .arg(managed));
    FManager->SetCultivationType(1);
    ASSERT_TRUE(FManager->runProject(project));
    ASSERT_EQ(Column(managed, "VALIDRESULTS"), QStringLiteral("True"));
    ASSERT_TRUE(Column(managed, "ERRORMESSAGE").contains(QStringLiteral("has no discharge days")));
    ASSERT_EQ(Column(unmanaged, "VALIDRESULTS"), QStringLiteral("True"));
    const QString unmanagedReport = Column(unmanaged, "ASSESSMENTREPORT");
    ASSERT_FALSE(unmanagedReport.isEmpty());
    Make({
        // Another project of the same period reads the same file.
        {"S", 3, "Also managed", true, "True|report|note"},
        // No results to lose: the Status of its failed run stays.
        {"S", 3, "Failed", true, "False||earlier error"},
        // File 4 cannot be imported (its model file is missing): its days stay.
        {"T", 5, "Other period", true, "True|report|note"},
        // A period without reused filter water places no applications.
        {"U", 2, "Not reused", true, "True|report|note"},
    });

    TVelmorModelHydrovan runner(FModels, &FLibrary);
    TDischargeImport import(runner, FDataPath + QStringLiteral("temp/"));
    TdcWaterModelFiles files;
    EXPECT_TRUE(
        import.Run(files).contains(QStringLiteral("- FruitVegetables_2015-2017_reused.xml")));
    // The basin of 0.5 mm overflows from hour 1 of 1 January 2000 (1.2 mm of rain, 0.2 mm
    // taken up) through 2 January (2.1 mm); from 3 January on it holds what stays: one start.
    EXPECT_EQ(Days(2), QStringLiteral("2000-01-01 01:00:00"));

    EXPECT_EQ(Results("Managed"), QStringLiteral("False||"));
    EXPECT_EQ(Column(unmanaged, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(Column(unmanaged, "ASSESSMENTREPORT"), unmanagedReport);
    EXPECT_EQ(Results("Also managed"), QStringLiteral("False||"));
    EXPECT_EQ(Results("Failed"), QStringLiteral("False||earlier error"));
    EXPECT_EQ(Results("Other period"), QStringLiteral("True|report|note"));
    EXPECT_EQ(Results("Not reused"), QStringLiteral("True|report|note"));
    EXPECT_EQ(import.Invalidated(),
              (QStringList{QStringLiteral("R: Managed"), QStringLiteral("S: Also managed")}));

    // Calculated again, it keeps its results through an import that brings the same days.
    ASSERT_TRUE(FManager->runProject(project));
    ASSERT_EQ(Column(managed, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(Column(managed, "ERRORMESSAGE"), QString());
    TDischargeImport again(runner, FDataPath + QStringLiteral("temp/"));
    TdcWaterModelFiles filesAgain;
    again.Run(filesAgain);
    EXPECT_EQ(Column(managed, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(again.Invalidated(), QStringList());
}

// The results go before the days change: when storing the new days fails, the old days stay
// and the results stay cleared, and the user is told.
TEST_F(DischargeResultsTest, ResultsClearedBeforeAFailedReplacementAreReported) {
    Make({{"R", 3, "Managed", true, "True|report|note"}});
    Sql(
        QStringLiteral("create trigger refuse before insert on WATERMODELDISCHARGE begin select "
                       "raise(abort, 'refused'); end"));
    QStringList invalidated;
    EXPECT_NE(MessageOf([&] {
                  TDischargeImport::ReplaceDischargeDays(2, {EncodeDateTime(2003, 3, 5, 2)},
                                                         &invalidated);
              }),
              QStringLiteral("<no exception>"));
    EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
    EXPECT_EQ(Results("Managed"), QStringLiteral("False||"));
    EXPECT_EQ(invalidated, QStringList{QStringLiteral("R: Managed")});
}

// The window shows the import's report, then names the assessments that lost their results,
// each as "<project>: <assessment>".
TEST_F(DischargeResultsTest, TheWindowNamesTheAssessmentsThatLostTheirResults) {
    InstallFourDayModel();
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    Make({{"R", 3, "Managed", true, "True|report|note"},
          {"Project S", 3, "Managed, too", true, "True|report|note"}});
    EXPECT_EQ(ClickImport(),
              (QStringList{QStringLiteral("Imported the following xml files:\r\n"
                                          "- FruitVegetables_2015-2017_reused.xml\r\n"),
                           QStringLiteral("Results of next assessments are invalid because "
                                          "discharge days of used water-model file have "
                                          "changed: R: Managed, Project S: Managed, too")}));
    EXPECT_EQ(Results("Managed"), QStringLiteral("False||"));
    EXPECT_EQ(Results("Managed, too"), QStringLiteral("False||"));
}

// An edit of the selected row that is not saved is saved before the import, which reads the
// stored rows, or the import does not start.
TEST_F(DischargeImportTest, AnEditNotSavedIsSavedBeforeTheImportOrNothingRuns) {
    InstallFourDayModel();
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    QStringList shown;
    std::deque<TModalResult> answers;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType, int aButtons) {
            shown << aText + QStringLiteral(" [%1]").arg(aButtons);
            if (answers.empty()) return mrOk;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
    const QString question =
        QStringLiteral(
            "You have to save the changes before you can continue.\rDo you want to continue and "
            "save changes? [%1]")
            .arg(mbYes | mbCancel);
    {
        TfrmWaterModelFiles form;
        form.SetModelManager(FManager.get());
        form.show();
        form.edtModelFileName()->setText(QStringLiteral("Renamed"));
        answers = {mrCancel};
        form.btnImportWatFiles()->click();
        EXPECT_EQ(shown, QStringList{question});
        EXPECT_EQ(Days(2), QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
        EXPECT_TRUE(form.actSave()->isEnabled());  // the edit is still there, unsaved
        EXPECT_EQ(form.edtModelFileName()->text(), QStringLiteral("Renamed"));
        shown.clear();
        answers = {mrYes};
        form.btnImportWatFiles()->click();
        EXPECT_FALSE(form.actSave()->isEnabled());
    }
    SetMessageDlgHandler(previous);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), question);
    EXPECT_TRUE(shown.contains(QStringLiteral("Imported the following xml files:\r\n"
                                              "- FruitVegetables_2015-2017_reused.xml\r\n [%1]")
                                   .arg(mbOK)))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select MODELFILENAME from WATERMODELFILES")),
              QStringLiteral("Renamed"));
    EXPECT_EQ(Days(2), QStringLiteral("2003-03-05 01:00:00\n2003-03-08 01:00:00"));
}

// The window handles its events while the water-flow model runs. Nothing in it may start a
// second import in the same work folder or change the rows meanwhile.
TEST_F(DischargeImportTest, WhileTheImportRunsTheWindowStartsAndChangesNothing) {
    InstallFourDayModel();
    Sql(QStringLiteral("delete from WATERMODELFILES where WATERMODELFILESID <> 2"));
    QStringList shown;
    const TMessageDlgHandler previous =
        SetMessageDlgHandler([&](const QString& aText, TMsgDlgType, int aButtons) {
            shown << aText;
            return aButtons & mbOK ? mrOk : mrCancel;
        });
    {
        TfrmWaterModelFiles form;
        form.SetModelManager(FManager.get());
        form.show();
        ASSERT_TRUE(form.actDelete()->isEnabled());
        ASSERT_TRUE(form.actCopy()->isEnabled());
        QStringList enabled;
        bool seen = false;
        // The first events the window handles during the run: the user clicks again, deletes,
        // copies, refreshes and closes.
        QTimer::singleShot(0, &form, [&] {
            seen = true;
            EXPECT_TRUE(form.Importing());
            for (QAction* action : {form.actDelete(), form.actCopy(), form.actInsert(),
                                    form.actRefreshGrid(), form.actClose()})
                if (action->isEnabled()) enabled << action->text();
            if (form.btnImportWatFiles()->isEnabled()) enabled << QStringLiteral("import");
            if (form.pnlFullForm()->isEnabled()) enabled << QStringLiteral("panel");
            // The user switches to another window and back: the activation leaves the row
            // fields locked under the running import.
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QApplication::setActiveWindow(&form);
            EXPECT_TRUE(form.isActiveWindow());
            if (form.pnlFullForm()->isEnabled()) enabled << QStringLiteral("panel, activated");
            form.btnImportWatFiles()->click();
            form.actDelete()->trigger();
            form.actCopy()->trigger();
            form.actRefreshGrid()->trigger();
            form.close();
            EXPECT_TRUE(form.isVisible());
        });
        form.btnImportWatFiles()->click();
        EXPECT_TRUE(seen);
        EXPECT_EQ(enabled, QStringList());
        // Afterwards the window is as before.
        EXPECT_FALSE(form.Importing());
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.btnImportWatFiles()->isEnabled());
        EXPECT_TRUE(form.actDelete()->isEnabled());
        EXPECT_TRUE(form.actClose()->isEnabled());
        EXPECT_TRUE(form.pnlFullForm()->isEnabled());
    }
    SetMessageDlgHandler(previous);
    // One import, one report; the row and its new days are there.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Imported the following xml files:\r\n"
                                                "- FruitVegetables_2015-2017_reused.xml\r\n")});
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("1"));
    EXPECT_EQ(Days(2), QStringLiteral("2003-03-05 01:00:00\n2003-03-08 01:00:00"));
}

}  // namespace
