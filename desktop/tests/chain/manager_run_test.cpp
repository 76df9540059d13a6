// The model manager runs a project's assessments through the chain of each cultivation type
// with the stand-in models and LIMNEX_M, and leaves each failure's message in its assessment.

#include "ChainFixture.h"
#include "param_name.h"

namespace {

class ManagerRunTest : public ChainTest {};

// Lines of the stored report text (each ends with "@", model lines with "@" and CR LF).
QStringList ReportHeaders(const QString& aReport) {
    QStringList headers;
    for (const QString& part : aReport.split(QStringLiteral("@Summary output of model: "))) {
        if (!part.isEmpty()) headers.append(part.section(QLatin1Char('@'), 0, 0));
    }
    return headers;
}

struct TChainCase {
    int CultivationType;
    int NutrientEmission;
    int ApplicationType;
    QStringList Headers;
    QStringList ModelFolders;
    QString Marker;  // a line every successful run's report holds
};

void PrintTo(const TChainCase& c, std::ostream* os) {
    *os << "cultivation type " << c.CultivationType;
}

class ChainPerType : public ManagerRunTest, public ::testing::WithParamInterface<TChainCase> {};

TEST_P(ChainPerType, OneAssessmentRunsItsChain) {
    const TChainCase& c = GetParam();
    TdciProjects* project = MakeProject(QStringLiteral("P"), c.CultivationType, c.NutrientEmission);
    const int projectID = project->GetPROJECTID();
    const int id =
        MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, c.ApplicationType);
    QList<int> updates;
    FManager->OnAssessmentUpdate = [&](int aID) { updates.append(aID); };
    FManager->SetCultivationType(c.CultivationType);

    EXPECT_TRUE(FManager->runProject(project));

    EXPECT_EQ(updates, QList<int>({id, id}));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(Column(id, "ERRORMESSAGE"), QString());
    const QString report = Column(id, "ASSESSMENTREPORT");
    EXPECT_EQ(ReportHeaders(report), c.Headers);
    EXPECT_TRUE(report.contains(c.Marker)) << report.toStdString();
    const QString dataDir = DataFolder(projectID, id);
    EXPECT_EQ(QDir(dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), c.ModelFolders);
    for (const QString& folder : c.ModelFolders) {
        EXPECT_TRUE(QFileInfo::exists(dataDir + QLatin1Char('/') + folder +
                                      QStringLiteral("/run_") + QString::number(id) +
                                      QStringLiteral(".sh")))
            << folder.toStdString();
    }
}

const QString cLimnexHeader = QStringLiteral("LIMNEX");
const QString cLimnexSubstanceBlock =
    QStringLiteral("* LIMNEX REPORT: Substance properties and substance loadings@\r\n");

INSTANTIATE_TEST_SUITE_P(
    CultivationTypes, ChainPerType,
    ::testing::Values(TChainCase{1,
                                 2,
                                 2,
                                 {QStringLiteral("HYDROVAN MODEL (also referred to as WATERMODEL)"),
                                  QStringLiteral("SUBSTANCE"), cLimnexHeader},
                                 {QStringLiteral("LIMNEX"), QStringLiteral("SUBSTANCE"),
                                  QStringLiteral("WATERMODEL")},
                                 QStringLiteral("* LIMNEX REPORT: Header@\r\n")},
                      TChainCase{2,
                                 1,
                                 5,
                                 {QStringLiteral("KORVA"), cLimnexHeader},
                                 {QStringLiteral("KORVA"), QStringLiteral("LIMNEX")},
                                 QStringLiteral("* LIMNEX REPORT: Header@\r\n")},
                      TChainCase{3,
                                 1,
                                 5,
                                 {QStringLiteral("KORVA")},
                                 {QStringLiteral("KORVA")},
                                 QStringLiteral("* KORVA REPORT: Mass balance (g.m-2)@\r\n")}),
    [](const auto& aInfo) { return ParamName("cultivation_type", aInfo.param.CultivationType); });

// One soilless project whose assessments fail in each way a check or a model can fail; the
// others still run and keep their results.
TEST_F(ManagerRunTest, FailuresStayWithTheirAssessment) {
    QStringList incomplete = CompoundInfo(QStringLiteral("{I}"), QStringLiteral("Inc"));
    incomplete.append(QStringLiteral("IncompleteMetabs=Yes"));
    incomplete.removeAll(QStringLiteral("IncompleteMetabs=No"));
    FLibrary.AddSubstance(QStringLiteral("{I}"), incomplete);
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int projectID = project->GetPROJECTID();
    const int good1 =
        MakeAssessment(project, QStringLiteral("Good1"), QStringLiteral("{P}"), {1}, 2);
    const int missing =
        MakeAssessment(project, QStringLiteral("Missing"), QStringLiteral("{X}"), {1}, 2);
    const int none = MakeAssessment(project, QStringLiteral("None"), QStringLiteral("{P}"), {}, 2);
    const int notComplete =
        MakeAssessment(project, QStringLiteral("Inc"), QStringLiteral("{I}"), {1}, 2);
    const int failing =
        MakeAssessment(project, QStringLiteral("Failing"), QStringLiteral("{P}"), {1}, 2);
    const int good2 =
        MakeAssessment(project, QStringLiteral("Good2"), QStringLiteral("{P}"), {1}, 2);
    // A percentile above 100 makes LIMNEX_M stop with an error file.
    Sql(QStringLiteral("update ASSESSMENTS set PERCENTILESOILLESS=150 where ASSESSMENTID=%1")
            .arg(failing));
    // Results of an earlier run must not survive a failed check.
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='old' where "
                       "ASSESSMENTID=%1")
            .arg(missing));
    FManager->SetCultivationType(1);

    EXPECT_FALSE(FManager->runProject(project));

    const QString limnexError = QStringLiteral(
        "running model LIMNEX failed: \"Error in model: LIMNEX\",\"FATAL: value > maximum\","
        "\"The maximum value is:     100.0000000\",\"Variable name is: TargetPercentile\"");
    const struct {
        int ID;
        QString Error;
        QString Valid;
    } expected[] = {
        {good1, QString(), QStringLiteral("True")},
        {missing, QStringLiteral("[ERROR]Substance not found: {X}"), QStringLiteral("False")},
        {none, QStringLiteral("[ERROR]\r\nAssessment %1 has no applications.").arg(none),
         QStringLiteral("False")},
        {notComplete,
         QStringLiteral("[ERROR]Substance is not complete or has invalid option(s): Inc"),
         QStringLiteral("False")},
        {failing, limnexError, QStringLiteral("False")},
        {good2, QString(), QStringLiteral("True")},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ID);
        EXPECT_EQ(Column(e.ID, "ERRORMESSAGE"), e.Error);
        EXPECT_EQ(Column(e.ID, "VALIDRESULTS"), e.Valid);
    }
    // A failed check leaves no report and starts no model; the data folder is not made.
    EXPECT_EQ(Column(missing, "ASSESSMENTREPORT"), QString());
    EXPECT_FALSE(QFileInfo::exists(DataFolder(projectID, missing)));
    EXPECT_FALSE(QFileInfo::exists(DataFolder(projectID, none)));
    // The failing run keeps the reports of the models before LIMNEX, and LIMNEX's own blocks.
    EXPECT_EQ(ReportHeaders(Column(failing, "ASSESSMENTREPORT")),
              QStringList({QStringLiteral("HYDROVAN MODEL (also referred to as WATERMODEL)"),
                           QStringLiteral("SUBSTANCE"), QStringLiteral("LIMNEX")}));
    EXPECT_FALSE(
        QFileInfo::exists(DataFolder(projectID, failing) + QStringLiteral("/LIMNEX/limnex.ok")));
    // With FContinueOnError no box is shown and the library shows no error list.
    EXPECT_TRUE(FLibrary.FShownErrors.isEmpty());
}

// A time window for the maximum concentration that starts on its last day holds no day to
// select from: such an assessment is refused at the run, before any model runs, with the
// reason in its Status; the others of the project run.
TEST_F(ManagerRunTest, AnEmptyTimeWindowIsRefusedBeforeAnyModelRuns) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int projectID = project->GetPROJECTID();
    const int empty =
        MakeAssessment(project, QStringLiteral("Empty"), QStringLiteral("{P}"), {1}, 5);
    const int good = MakeAssessment(project, QStringLiteral("Good"), QStringLiteral("{P}"), {1}, 5);
    Sql(QStringLiteral("update ASSESSMENTS set MAXCONCWINDOWSTART='2001-06-15 00:00:00', "
                       "MAXCONCWINDOWEND='2001-06-15 00:00:00', VALIDRESULTS='True' where "
                       "ASSESSMENTID=%1")
            .arg(empty));
    FManager->SetCultivationType(2);

    EXPECT_FALSE(FManager->runProject(project));

    EXPECT_EQ(Column(empty, "ERRORMESSAGE"),
              QStringLiteral("[ERROR]The time window for selecting the maximum concentration "
                             "starts and ends on 15-Jun, so it holds no day to select from. Set "
                             "its end after its start on the \"Output options\" tab."));
    EXPECT_EQ(Column(empty, "VALIDRESULTS || '|' || ASSESSMENTREPORT"), QStringLiteral("False|"));
    EXPECT_FALSE(QFileInfo::exists(DataFolder(projectID, empty)));
    EXPECT_EQ(Column(good, "VALIDRESULTS"), QStringLiteral("True"));
}

// Only the chains with LIMNEX select a maximum concentration in the window; a window of one
// day is not empty.
TEST_F(ManagerRunTest, TheTimeWindowCheckRefusesOnlyAWindowWithoutDays) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 5);
    const struct {
        int CultivationType;
        int EndDay;  // of June; the window starts on 15 June
        bool Refused;
    } cases[] = {{1, 15, true}, {2, 15, true}, {3, 15, false}, {1, 16, false}, {2, 16, false}};
    FManager->SetContinueOnError(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("type %1, end %2").arg(c.CultivationType).arg(c.EndDay).toStdString());
        Sql(QStringLiteral("update ASSESSMENTS set MAXCONCWINDOWSTART='2001-06-15 00:00:00', "
                           "MAXCONCWINDOWEND='2001-06-%1 00:00:00'")
                .arg(c.EndDay));
        FManager->SetCultivationType(c.CultivationType);
        TdcAssessments* list = project->Assessments();
        list->Open();
        ASSERT_TRUE(list->LocateByItemID(QString::number(id), true));
        EXPECT_EQ(FManager->CheckTimeWindow(list->Item()), !c.Refused);
        EXPECT_EQ(FManager->LastError().isEmpty(), !c.Refused);
        list->Close();
    }
}

// A program that fails tells why: the failed step's message holds the program's exit status
// and the first lines of its output, also when the program left no error file.
struct TProgramFailure {
    const char* Name;
    const char* Program;  // the water-flow model's program; empty: no program file
    const char* Reason;
    QStringList Output;
};

void PrintTo(const TProgramFailure& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

// Puts a shell script in the place of a model's program.
void WriteProgram(const QString& aPath, const QByteArray& aScript) {
    QFile::remove(aPath);
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(aScript);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class ProgramFailure : public ManagerRunTest,
                       public ::testing::WithParamInterface<TProgramFailure> {};

TEST_P(ProgramFailure, TheStepsMessageSaysWhy) {
    const QString program = FModels + QStringLiteral("WATERMODEL/WaterModelSoram");
    ASSERT_TRUE(QFile::remove(program));
    if (*GetParam().Program) WriteProgram(program, GetParam().Program);
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 2);
    FManager->SetCultivationType(1);

    EXPECT_FALSE(FManager->runProject(project));

    QStringList items{QStringLiteral("Error in model: WATERMODEL"),
                      QString::fromLatin1(GetParam().Reason).arg(program)};
    items += GetParam().Output;
    for (QString& item : items) item = QLatin1Char('"') + item + QLatin1Char('"');
    EXPECT_EQ(Column(id, "ERRORMESSAGE"),
              QStringLiteral("running model WATERMODEL failed: ") + items.join(QLatin1Char(',')));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("False"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFailure,
    ::testing::Values(
        TProgramFailure{
            "ExitStatus",
            "#!/bin/sh\necho 'reading input.xml' \n\necho 'no basin in input.xml' "
            ">&2\nexit 3",
            "WaterModelSoram ended with exit status 3",
            {QStringLiteral("reading input.xml"), QStringLiteral("no basin in input.xml")}},
        // The model's error file says why, not its output.
        TProgramFailure{"ExitStatusWithErrorFile",
                        "#!/bin/sh\necho 'reading input.xml'\nprintf '* water model\\n\\nno "
                        "basin in input.xml\\n' > \"$(basename \"$(dirname "
                        "\"$PWD\")\").err\"\nexit 3",
                        "WaterModelSoram ended with exit status 3",
                        {QStringLiteral("no basin in input.xml")}},
        TProgramFailure{"Crash",
                        "#!/bin/sh\necho 'step 1'\nkill -SEGV $$",
                        "WaterModelSoram could not be started or did not end normally",
                        {QStringLiteral("step 1")}},
        TProgramFailure{"Missing", "", "The program %1 was not found", {}}),
    [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

// LIMNEX_M ends with status 0 also when it stops; without an error file its output says why.
TEST_F(ManagerRunTest, AModelWithoutMarkerOrErrorFileGivesItsOutput) {
    const QString program = FModels + QStringLiteral("LIMNEX/LIMNEX_M");
    WriteProgram(program, "#!/bin/sh\necho 'disk full'\n");
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 2);
    FManager->SetCultivationType(1);

    EXPECT_FALSE(FManager->runProject(project));

    EXPECT_EQ(Column(id, "ERRORMESSAGE"),
              QStringLiteral("running model LIMNEX failed: \"Error in model: LIMNEX\","
                             "\"LIMNEX_M ended without writing limnex.ok\",\"disk full\""));
}

// A run starts from an empty data folder: a marker or result left by an earlier run cannot pass.
TEST_F(ManagerRunTest, StaleFilesOfAnEarlierRunAreRemoved) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 3, 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 5);
    const QString korva = DataFolder(project->GetPROJECTID(), id) + QStringLiteral("/KORVA/");
    QDir().mkpath(korva);
    SaveModelLines(korva + QStringLiteral("stale.txt"), {QStringLiteral("old")});
    FManager->SetCultivationType(3);
    // KORVA fails on a template whose drainage is missing; the earlier run's marker is gone.
    Sql(QStringLiteral(
        "update SCENARIOS_KORVA set KORVA_DATA=replace(KORVA_DATA, 'FlxDra', 'Flx')"));
    SaveModelLines(korva + QStringLiteral("korva.ok"), {QStringLiteral("old")});

    EXPECT_FALSE(FManager->runProject(project));

    EXPECT_FALSE(QFileInfo::exists(korva + QStringLiteral("stale.txt")));
    EXPECT_FALSE(QFileInfo::exists(korva + QStringLiteral("korva.ok")));
    EXPECT_EQ(
        Column(id, "ERRORMESSAGE"),
        QStringLiteral(
            "running model KORVA failed: \"Error in model: KORVA\",\"Keyword FlxDra not found\""));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("False"));
}

}  // namespace
