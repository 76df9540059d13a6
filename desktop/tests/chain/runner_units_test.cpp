// The shared parts of the runners and the manager, one behaviour at a time: starting and
// waiting for a program, reading back error files and report blocks, the folder of a run,
// the scenario choice, the scenario-file cache and the refusals.

#include <QCoreApplication>
#include <QTimer>

#include "ChainFixture.h"
#include "ExecuteAndWait.h"
#include "TVelmorModelHydrovan.h"
#include "TVelmorModelKorva.h"
#include "TVelmorModelLimnex.h"
#include "param_name.h"

namespace {

// Script is handed to /bin/sh -c, and Status is what ExecuteAndWait has to answer for it.
struct TExecuteCase {
    const char* Script;
    int Status;
};

// gtest finds this overload through the argument's type and prints the script when a case fails,
// instead of the bytes of the struct.
void PrintTo(const TExecuteCase& c, std::ostream* os) {
    *os << c.Script;
}

class ChainUnitExecute : public ::testing::TestWithParam<TExecuteCase> {};

// The two empty strings are the working folder and the log file, so these cases run without
// either.
TEST_P(ChainUnitExecute, AnswersTheExitStatusOrMinusOne) {
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QString::fromLatin1(GetParam().Script)},
                             QString(), QString()),
              GetParam().Status);
}

// In the last script $$ is the shell's own process id, so the shell itself dies by the signal. The
// answer is then -1, which no normal exit gives, as exit statuses run from 0 to 255.
INSTANTIATE_TEST_SUITE_P(Cases, ChainUnitExecute,
                         ::testing::Values(TExecuteCase{"exit 0", 0}, TExecuteCase{"exit 3", 3},
                                           // A crash is no exit status.
                                           TExecuteCase{"kill -SEGV $$", -1}),
                         [](const auto& aInfo) { return ParamName(aInfo.param.Script); });

// A program that cannot be started gives the same -1 as one that crashed, so a caller cannot tell
// the two apart by the number.
TEST(ChainUnitExecuteProgram, MissingProgramCannotStart) {
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("/nonexistent/model"), {}, QString(), QString()), -1);
}

// The script writes one line to standard output and one to standard error; both have to reach the
// same log, in that order.
TEST(ChainUnitExecuteProgram, RunsInTheFolderAndLogsItsOutput) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("run.log"));
    ASSERT_EQ(ExecuteAndWait(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("pwd; echo oops >&2")},
                             dir.path(), log),
              0);
    // canonicalPath resolves symbolic links, since the temporary folder may be reached through one
    // while pwd prints the resolved path.
    EXPECT_EQ(LoadModelLines(log),
              QStringList({QDir(dir.path()).canonicalPath(), QStringLiteral("oops")}));
    // An empty folder is the current one.
    ASSERT_EQ(ExecuteAndWait(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("pwd")}, QString(), log),
              0);
    // Looking at the last line alone makes the check hold whether the second run appends to the
    // log or replaces it.
    EXPECT_EQ(LoadModelLines(log).last(), QDir::current().canonicalPath());
}

// The timer is due after 100 ms and the program sleeps for a second. Nothing else in the test
// processes events, so fired can turn true only if ExecuteAndWait does so while it waits; a plain
// blocking wait would leave it false.
TEST(ChainUnitExecuteProgram, TheWindowKeepsProcessingEventsWhileWaiting) {
    bool fired = false;
    QTimer::singleShot(100, [&] { fired = true; });
    ASSERT_EQ(
        ExecuteAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1")},
                       QString(), QString()),
        0);
    EXPECT_TRUE(fired);
}

// Fixture for tests that drive a runner directly, without the manager. Assessment() does the
// preparation they need: it saves a project with one assessment, loads that row and gives it its
// data folder.
class ChainUnitTest : public ChainTest {
  protected:
    // A saved soil-bound assessment with its data folder set.
    TdciAssessments* Assessment(int aCultivationType = 2) {
        // Kept in the fixture so that a test can still reach the project and its assessment list
        // after the call.
        FProject = MakeProject(QStringLiteral("P"), aCultivationType, 1);
        const int id = MakeAssessment(FProject, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 5);
        TdcAssessments* list = FProject->Assessments();
        list->Open();
        // The list has to be open before it can be placed on a row, and Item() is then taken from
        // that place.
        list->LocateByItemID(QString::number(id), true);
        TdciAssessments* a = list->Item();
        // The runners' folders lie below DataDir(), so this has to be set before createModelDir or
        // runModel is called on the assessment.
        a->SetDataDir(FProject->GetPROJECTID());
        return a;
    }

    // Null until Assessment() or the test itself makes a project.
    TdciProjects* FProject = nullptr;
};

// Calls checkOutput twice on the same folder, first without and then with the marker file, to show
// that the error text and the report are read independently of the answer.
TEST_F(ChainUnitTest, ErrorFileAndTwoReportBlocksAreReadBack) {
    TdciAssessments* a = Assessment();
    TVelmorModelLimnex limnex(FModels, &FLibrary);
    limnex.SetCurrentAssessment(a);
    // Makes the LIMNEX folder that the files below are written into, so it has to come first.
    ASSERT_TRUE(limnex.createModelDir(false));
    const QString dir = a->DataDir() + QStringLiteral("/LIMNEX/");
    const QString id = QString::number(a->GetASSESSMENTID());
    // Only comment and empty lines; the name differs in case from <id>.err.
    SaveModelLines(dir + id + QStringLiteral(".ERR"),
                   {QStringLiteral("* note"), QString(), QStringLiteral("*")});
    // The lines outside, between and after lie beyond the two blocks and must not turn up in the
    // report. The second block is empty and still counts.
    SaveModelLines(dir + id + QStringLiteral(".sum"),
                   {QStringLiteral("outside"), QStringLiteral("* LIMNEX REPORT: One"),
                    QStringLiteral("x 1"), QStringLiteral("* End of LIMNEX REPORT: One"),
                    QStringLiteral("between"), QStringLiteral("* LIMNEX REPORT: Two"),
                    QStringLiteral("* End of LIMNEX REPORT: Two"), QStringLiteral("after")});

    // limnex.ok is not there yet, so the run counts as failed although its files are read.
    EXPECT_FALSE(limnex.checkOutput());

    // No line of the error file is left after comments and empty lines are dropped, yet the file's
    // presence alone gives the model's line.
    EXPECT_EQ(a->GetErrorMessage(), QStringLiteral("\"Error in model: LIMNEX\""));
    // Each line taken from the file ends in "@\r\n", and a bare "@\r\n" closes each block; the two
    // heading lines end in "@" alone.
    EXPECT_EQ(
        a->GetAssessmentReport(),
        QStringLiteral("@Summary output of model: LIMNEX@-------------------------------@"
                       "* LIMNEX REPORT: One@\r\nx 1@\r\n* End of LIMNEX REPORT: One@\r\n@\r\n"
                       "* LIMNEX REPORT: Two@\r\n* End of LIMNEX REPORT: Two@\r\n@\r\n"));
    // The marker decides.
    SaveModelLines(dir + QStringLiteral("limnex.ok"),
                   {QStringLiteral("Run succesfully terminated!")});
    // The error file is still in the folder, so a stored error message does not make the answer
    // false once the marker exists.
    EXPECT_TRUE(limnex.checkOutput());
    // The stored row holds what was read.
    EXPECT_EQ(Column(a->GetASSESSMENTID(), "ERRORMESSAGE"),
              QStringLiteral("\"Error in model: LIMNEX\""));
}

// The counterpart with an empty folder: the message set beforehand is wiped, so an earlier model's
// error is not taken for this one's, and the report does not even get its heading.
TEST_F(ChainUnitTest, NoFilesClearTheErrorAndAddNoReport) {
    TdciAssessments* a = Assessment();
    SetRunErrorMessage(a, QStringLiteral("earlier model's error"));
    TVelmorModelLimnex limnex(FModels, &FLibrary);
    limnex.SetCurrentAssessment(a);
    ASSERT_TRUE(limnex.createModelDir(false));
    EXPECT_FALSE(limnex.checkOutput());
    EXPECT_EQ(a->GetErrorMessage(), QString());
    EXPECT_EQ(a->GetAssessmentReport(), QString());
}

// A KORVA block also takes the line before its opening marker and the line after its end, which
// the LIMNEX report does not.
TEST_F(ChainUnitTest, KorvaReportTakesTheLinesAroundItsMarkers) {
    TdciAssessments* a = Assessment();
    TVelmorModelKorva korva(FModels, &FLibrary, FDataPath);
    korva.SetCurrentAssessment(a);
    ASSERT_TRUE(korva.createModelDir(false));
    // The first block starts on the first line, so nothing precedes it, and it takes "next" after
    // its end. "skipped" touches neither block. "title" leads the Drainage block, which has no
    // closing marker: the ditch summary ends it, a closing marker is written in its place, and
    // "total" is the last line taken.
    SaveModelLines(
        a->DataDir() + QStringLiteral("/KORVA/") + QString::number(a->GetASSESSMENTID()) +
            QStringLiteral(".sum"),
        {QStringLiteral("* KORVA REPORT: First"), QStringLiteral("a"),
         QStringLiteral("* End of KORVA REPORT: First"), QStringLiteral("next"),
         QStringLiteral("skipped"), QStringLiteral("title"),
         QStringLiteral("* KORVA REPORT: Drainage"), QStringLiteral("b"),
         QStringLiteral("Ditch 1 summary"), QStringLiteral("total"), QStringLiteral("never")});

    EXPECT_FALSE(korva.checkOutput());

    EXPECT_EQ(a->GetAssessmentReport(),
              QStringLiteral(
                  "@Summary output of model: KORVA@"
                  "* KORVA REPORT: First@\r\na@\r\n* End of KORVA REPORT: First@\r\nnext@\r\n@\r\n"
                  "title@\r\n* KORVA REPORT: Drainage@\r\nb@\r\n"
                  "* End of KORVA REPORT: Drainage@\r\ntotal@\r\n@\r\n"));
}

// A neighbouring line outside the file is not taken: the line before a marker on the
// first line, the line after a closing marker or a ditch summary on the last line.
struct TKorvaReportCase {
    // The whole .sum file of the case, line by line.
    QStringList Lines;
    const char* Report;  // after the header line
};

void PrintTo(const TKorvaReportCase& c, std::ostream* os) {
    *os << c.Lines.join(QStringLiteral(" | ")).toStdString();
}

// The parameter comes through WithParamInterface because the fixture already brings in gtest's
// Test class; TestWithParam would add it a second time.
class ChainUnitKorvaReport : public ChainUnitTest,
                             public ::testing::WithParamInterface<TKorvaReportCase> {};

// Here the neighbour a block would take does not exist, and the block has to end cleanly without
// it.
TEST_P(ChainUnitKorvaReport, NeighboursOutsideTheFileAreNotTaken) {
    TdciAssessments* a = Assessment();
    TVelmorModelKorva korva(FModels, &FLibrary, FDataPath);
    korva.SetCurrentAssessment(a);
    ASSERT_TRUE(korva.createModelDir(false));
    SaveModelLines(a->DataDir() + QStringLiteral("/KORVA/") +
                       QString::number(a->GetASSESSMENTID()) + QStringLiteral(".sum"),
                   GetParam().Lines);

    EXPECT_FALSE(korva.checkOutput());

    EXPECT_EQ(a->GetAssessmentReport(), QStringLiteral("@Summary output of model: KORVA@") +
                                            QString::fromLatin1(GetParam().Report));
}

// In the first case "head" is still taken, being line one, while nothing follows the closing
// marker. In the second there is neither a line before the marker nor one after the summary, yet
// the closing marker is still written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainUnitKorvaReport,
    ::testing::Values(
        // The first line is the one before the marker; the closing marker is the last line.
        TKorvaReportCase{{"head", "* KORVA REPORT: A", "x", "* End of KORVA REPORT: A"},
                         "head@\r\n* KORVA REPORT: A@\r\nx@\r\n* End of KORVA REPORT: A@\r\n"
                         "@\r\n"},
        // The ditch summary is the last line.
        TKorvaReportCase{{"* KORVA REPORT: Drainage", "b", "Ditch 1 summary"},
                         "* KORVA REPORT: Drainage@\r\nb@\r\n"
                         "* End of KORVA REPORT: Drainage@\r\n@\r\n"}),
    [](const auto& aInfo) {
        // The first and last lines together name the case, so a new case needs a pair that no
        // other one has.
        return ParamName("from", aInfo.param.Lines.first().toStdString(), "to",
                         aInfo.param.Lines.last().toStdString());
    });

// With false as second argument runModel only prepares: it writes the input and leaves the
// existing folder content alone.
TEST_F(ChainUnitTest, PreparingKeepsTheFolderAndStartsNothing) {
    TdciAssessments* a = Assessment();
    TVelmorModelKorva korva(FModels, &FLibrary, FDataPath);
    // Without an assessment the runner answers false, even when asked to execute.
    EXPECT_FALSE(korva.runModel(nullptr, true));
    const QString dir = a->DataDir() + QStringLiteral("/KORVA/");
    QDir().mkpath(dir);
    // This file exists before the run; finding it afterwards shows that the folder was not
    // emptied.
    SaveModelLines(dir + QStringLiteral("earlier.txt"), {QStringLiteral("kept")});

    ASSERT_TRUE(korva.runModel(a, false));

    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("earlier.txt")));
    EXPECT_TRUE(
        QFileInfo::exists(dir + QString::number(a->GetASSESSMENTID()) + QStringLiteral(".krv")));
    // Neither a marker file nor a run script may appear, as both would be signs of a started
    // model.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("korva.ok")));
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("run_*")}).isEmpty());
}

// Goes through the manager's refusals first and then through a valid type, on one and the same
// manager.
TEST_F(ChainUnitTest, ManagerRefusalsAndFolders) {
    EXPECT_EQ(MessageOf([&] { FManager->SetCultivationType(0); }),
              QStringLiteral("Unknown cultivationtype, SetCultivationType"));
    // After the refused call the manager reads 4, a type for which InitModelList refuses to build
    // a list as well.
    EXPECT_EQ(FManager->CultivationType(), 4);
    EXPECT_EQ(MessageOf([&] { FManager->InitModelList(); }),
              QStringLiteral("Unknown cultivationtype, InitModelList"));
    // The second argument decides only whether the path ends in a slash.
    EXPECT_EQ(FManager->getProjectDir(12, false), FDataPath + QStringLiteral("12"));
    EXPECT_EQ(FManager->getProjectDir(12, true), FDataPath + QStringLiteral("12/"));
    FManager->SetCultivationType(1);
    FManager->InitModelList();
    EXPECT_EQ(FManager->getNrOfModels(), 3);
    EXPECT_EQ(FManager->getModel(0)->ModelName(), QStringLiteral("WATERMODEL"));
    EXPECT_EQ(FManager->getModel(2)->ModelName(), QStringLiteral("LIMNEX"));
    // With three models the valid indexes are 0 to 2; one step beyond either end gives a null
    // pointer, which callers have to check for.
    EXPECT_EQ(FManager->getModel(3), nullptr);
    EXPECT_EQ(FManager->getModel(-1), nullptr);
}

// A run with nothing to do is a success: runProject answers true, reports the assessment through
// OnAssessmentUpdate once, and makes no data folder for it.
TEST_F(ChainUnitTest, ProjectWithoutSelectedAssessmentsRunsNothing) {
    TdciAssessments* a = Assessment(3);
    const int id = a->GetASSESSMENTID();
    // The id is read before the list is closed, and the item is not used after this, since it came
    // from the open list.
    FProject->Assessments()->Close();
    Sql(QStringLiteral("update ASSESSMENTS set SELECTEDFOREXECUTION='False'"));
    QList<int> updates;
    FManager->OnAssessmentUpdate = [&](int aID) { updates.append(aID); };
    FManager->SetCultivationType(3);
    EXPECT_TRUE(FManager->runProject(FProject));
    EXPECT_EQ(updates, QList<int>({id}));
    EXPECT_FALSE(QFileInfo::exists(DataFolder(FProject->GetPROJECTID(), id)));
}

// The scenario of a LIMNEX run follows the strongest sorption of the substance and its
// metabolites: Kom x 1.724 against 30000 (soilless) or 1724 (soil-bound).
struct TSorptionCase {
    // 1 is soilless and 2 soil-bound, which selects the limit and the pair of scenarios to choose
    // from.
    int CultivationType;
    double ParentKomSed;
    double MetaboliteKomSed;
    const char* Meteo;  // each scenario writes its own weather file
};

void PrintTo(const TSorptionCase& c, std::ostream* os) {
    *os << "type " << c.CultivationType << ", Kom " << c.ParentKomSed << " and "
        << c.MetaboliteKomSed;
}

class ChainUnitSorption : public ChainTest, public ::testing::WithParamInterface<TSorptionCase> {};

// Builds a parent with one sediment metabolite, has the input written and reads the chosen
// scenario off the name of the weather file.
TEST_P(ChainUnitSorption, ChoosesTheScenario) {
    const TSorptionCase& c = GetParam();
    // Gives each of the four scenarios a weather file name of its own; with shared names the
    // choice could not be seen.
    for (int id = 1; id <= 4; ++id)
        Sql(QStringLiteral("update SCENARIOS_LIMNEX set METEOFILENAME='Scenario%1' where "
                           "SCENARIO_LIMNEX_ID=%1")
                .arg(id));
    FLibrary.AddSubstance(QStringLiteral("{S}"),
                          CompoundInfo(QStringLiteral("{S}"), QStringLiteral("S"), c.ParentKomSed));
    FLibrary.AddSubstance(
        QStringLiteral("{M}"),
        CompoundInfo(QStringLiteral("{M}"), QStringLiteral("M"), c.MetaboliteKomSed));
    // The metabolite has to be linked to the parent, or its sorption would play no part in the
    // choice.
    FLibrary.AddMetabolite(QStringLiteral("{S}"), cCompartmentSediment, QStringLiteral("{M}"),
                           QStringLiteral("0.5"));
    TdciProjects* project =
        MakeProject(QStringLiteral("P"), c.CultivationType, c.CultivationType == 1 ? 2 : 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{S}"), {1},
                                  c.CultivationType == 1 ? 1 : 5);
    TdcAssessments* list = project->Assessments();
    list->Open();
    list->LocateByItemID(QString::number(id), true);
    FManager->SetCultivationType(c.CultivationType);
    // Only the input is written; no model has to run for the choice to show.
    ASSERT_TRUE(FManager->createAssessmentInput(list->Item()));
    // Comparing the whole list also shows that no second scenario left its weather file in the
    // folder.
    EXPECT_EQ(QDir(DataFolder(project->GetPROJECTID(), id) + QStringLiteral("/LIMNEX"))
                  .entryList({QStringLiteral("*.met")}),
              QStringList({QString::fromLatin1(c.Meteo)}));
}

// Soil-bound, 1000 x 1.724 = 1724 meets the limit and gives scenario 4, while 999 gives 1722.3 and
// scenario 3. Soilless, 17401 stays just below 30000 with scenario 1 and 17402 passes it with
// scenario 2. The cases with parent 1 show that the larger value counts, whichever compound has
// it.
INSTANTIATE_TEST_SUITE_P(Cases, ChainUnitSorption,
                         ::testing::Values(TSorptionCase{2, 1000, 1, "Scenario4.met"},  // 1724.0
                                           TSorptionCase{2, 999, 1, "Scenario3.met"},   // 1722.3
                                           TSorptionCase{2, 1, 1000,
                                                         "Scenario4.met"},  // a metabolite
                                           TSorptionCase{1, 1000, 1, "Scenario1.met"},
                                           TSorptionCase{1, 17401, 1, "Scenario1.met"},  // 29999.3
                                           TSorptionCase{1, 17402, 1, "Scenario2.met"},  // 30001.0
                                           TSorptionCase{1, 1, 17402, "Scenario2.met"}),
                         [](const auto& aInfo) {
                             return ParamName("type", aInfo.param.CultivationType, "parent",
                                              aInfo.param.ParentKomSed, "metabolite",
                                              aInfo.param.MetaboliteKomSed);
                         });

// Both assessments use the same crop scenario. The first run has to make the scenario files, and
// the second finds them; the stored reports tell which happened.
TEST_F(ChainUnitTest, KorvaScenarioFilesComeFromTheCacheOnTheSecondRun) {
    FProject = MakeProject(QStringLiteral("P"), 3, 1);
    const int first = MakeAssessment(FProject, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 5);
    const int second = MakeAssessment(FProject, QStringLiteral("B"), QStringLiteral("{P}"), {1}, 5);
    FManager->SetCultivationType(3);
    ASSERT_TRUE(FManager->runProject(FProject));
    EXPECT_TRUE(Column(first, "ASSESSMENTREPORT").contains(QStringLiteral("Scenario files made@")));
    EXPECT_TRUE(Column(second, "ASSESSMENTREPORT")
                    .contains(QStringLiteral("Scenario files from the cache@")));
    // The cached files lie directly in the data path, outside the assessments' folders, which is
    // how a later assessment can share them.
    EXPECT_EQ(LoadModelLines(FDataPath + QStringLiteral("Westland_gw.bfo")).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(FDataPath + QStringLiteral("Westland_gw.swe")));
}

// Shows two kinds of refusal: one that is stored with the assessment and makes runProject answer
// false, and one that is thrown out of runProject.
TEST_F(ChainUnitTest, RefusalsOfTheRunners) {
    FProject = MakeProject(QStringLiteral("P"), 2, 1);
    const int id = MakeAssessment(FProject, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 5);
    FManager->SetCultivationType(2);
    // A crop without scenario: the first model fails with its message.
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='T.9'"));
    // The stored text carries the manager's prefix and the runner's own words, not the quoted form
    // used for a model's error file.
    EXPECT_FALSE(FManager->runProject(FProject));
    EXPECT_EQ(
        Column(id, "ERRORMESSAGE"),
        QStringLiteral("running model KORVA failed: KORVA scenario not found for cropcode T.9"));
    // An old template version and an output option that does not exist end the whole run.
    Sql(QStringLiteral("update ASSESSMENTS set CROPCODE='T.1'"));
    // Appends the old tag to each KORVA template, which is enough for the template to be refused.
    Sql(QStringLiteral("update SCENARIOS_KORVA set KORVA_DATA=KORVA_DATA || '@METEO'"));
    EXPECT_EQ(MessageOf([&] { FManager->runProject(FProject); }),
              QStringLiteral("tag @METEO found. Invalid template file version"));
    // Takes the tag out again, so that the next run gets past the template and meets the output
    // option.
    Sql(QStringLiteral("update SCENARIOS_KORVA set KORVA_DATA=replace(KORVA_DATA, '@METEO', '')"));
    Sql(QStringLiteral("update ASSESSMENTS set OUTPUTOPTION=2"));
    EXPECT_EQ(MessageOf([&] { FManager->runProject(FProject); }),
              QStringLiteral("Invalid output option"));
}

// With the table emptied, the water model refuses before it can run, and the message names the
// crop code that had no file.
TEST_F(ChainUnitTest, WaterModelNeedsItsModelFile) {
    FProject = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(FProject, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 1);
    Sql(QStringLiteral("delete from WATERMODELFILES"));
    FManager->SetCultivationType(1);
    EXPECT_FALSE(FManager->runProject(FProject));
    EXPECT_EQ(Column(id, "ERRORMESSAGE"),
              QStringLiteral(
                  "running model WATERMODEL failed: Watermodelfile not found for cropcode: T.1"));
}

// No assessment is set here: both XML calls get the base folder instead and work in WATERMODEL
// below it. The input has to be created before the model is executed, as the second call uses the
// files of the first.
TEST_F(ChainUnitTest, WaterModelRunsOutsideAnAssessment) {
    TVelmorModelHydrovan hydrovan(FModels, &FLibrary);
    const QString temp = FDataPath + QStringLiteral("temp/");
    const QString xml =
        hydrovan.XML_createInputFiles(temp, QStringLiteral("FruitVegetables_2015-2017.xml"));
    // The answer is the full path of the written file; temp already ends in a slash, so the parts
    // are simply joined.
    EXPECT_EQ(xml, temp + QStringLiteral("WATERMODEL/FruitVegetables_2015-2017.xml"));
    ASSERT_TRUE(QFileInfo::exists(xml));
    ASSERT_TRUE(hydrovan.XML_executeModel(temp));
    const QString folder = temp + QStringLiteral("WATERMODEL/");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("FruitVegetables_2015-2017.wat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("run_temp.sh")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("input.xml")));
    // The weather file goes again after the run; the other copies stay.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("meteo.dat")));
    // One of the copies that has to outlast the run, in contrast to the weather file.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("watertypes.xml")));
}

}  // namespace
