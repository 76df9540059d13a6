// The template database and the models folder as the build ships them: every LIMNEX scenario
// passes the model's own input checks, and one assessment of every cultivation type, of the
// default substance in the stand-in substance library, runs its whole chain over the crop's
// years and leaves valid results and every file the graphs and the report read.

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "ChainFixture.h"
#include "TGraphResultFiles.h"
#include "TVOXAInterface.h"
#include "VoxaSubstanceLibrary.h"
#include "support/VoxaTestLibrary.h"

namespace {

const QString cPestox = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}");
// Crops of the shipped classification: a soilless and a soil-bound one.
const QString cTomato = QStringLiteral("1.1.1.1");
const QString cLettuce = QStringLiteral("1.2.1.1");
const int cFirstYear = 2000;
const int cLastYear = 2006;

class ShippedScenarios : public ChainTest {
  protected:
    bool UsesShippedScenarios() const override { return true; }

    // A saved, selected assessment of the crop with two applications a year (type aType,
    // 1 kg.ha-1, 20 % intercepted where the type carries a fraction).
    TdciAssessments* MakeCropAssessment(TdciProjects* aProject, const QString& aCrop,
                                        const QString& aSubstance, int aType) {
        TdcAssessments* list = aProject->Assessments();
        list->SetCultivationType(GetCultivationType(aProject->GetCultivationType()));
        list->Open();
        list->Insert();
        TdciAssessments* a = list->Item();
        a->SetCaption(QStringLiteral("A"));
        a->SetCropCode(aCrop);
        a->SetSubstanceGUID(aSubstance);
        a->SetSelectedForExecution(true);
        a->SetOutputOption(1);
        EXPECT_TRUE(a->Save());
        TdcApplications* apps = a->Applications();
        apps->SetCultivationType(aProject->GetCultivationType());
        apps->Open();
        for (const QDate& day : {QDate(2001, 4, 15), QDate(2001, 8, 20)}) {
            apps->Insert();
            apps->Item()->SetApplicationTypeID(aType);
            apps->Item()->SetApplicationDate(EncodeDate(day.year(), day.month(), day.day()));
            apps->Item()->SetDosage(1.0);
            apps->Item()->SetApplicationParameter(0.2);
            EXPECT_TRUE(apps->Item()->Save());
        }
        apps->Close();
        return a;
    }

    // The folder of a model of an assessment (the rows themselves do not outlive a run).
    QString ModelFolder(int aProjectID, int aAssessmentID, const char* aModel) const {
        return DataFolder(aProjectID, aAssessmentID) + QLatin1Char('/') + QLatin1String(aModel) +
               QLatin1Char('/');
    }
};

// Words of the lines of a model file.
QList<QStringList> Lines(const QString& aPath) {
    QList<QStringList> lines;
    for (const QString& line : LoadModelLines(aPath))
        lines.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return lines;
}

// ---- Every LIMNEX template through the model's input reading ----

struct TTemplateCase {
    int CultivationType;
    bool Strong;
    int ScenarioID;  // names the case: the scenario the runner must take
};

void PrintTo(const TTemplateCase& aCase, std::ostream* aStream) {
    *aStream << "type " << aCase.CultivationType << (aCase.Strong ? ", strong" : "")
             << ", scenario " << aCase.ScenarioID;
}

class LimnexTemplates : public ShippedScenarios,
                        public ::testing::WithParamInterface<TTemplateCase> {};

// Hourly records of a loading file from 1 January 2000, one hour after the other.
QStringList HourlyRecords(int aHours, const QString& aValues) {
    QStringList records;
    const QDateTime start(QDate(2000, 1, 1), QTime(0, 0));
    for (int h = 1; h <= aHours; ++h) {
        const QDateTime t = start.addSecs(3600LL * h);
        records << QStringLiteral("  %1  %2-%3-%4-%5h00  %6")
                       .arg(h / 24.0, 0, 'f', 4)
                       .arg(t.date().day(), 2, 10, QLatin1Char('0'))
                       .arg(QLocale::c().monthName(t.date().month(), QLocale::ShortFormat))
                       .arg(t.date().year())
                       .arg(t.time().hour(), 2, 10, QLatin1Char('0'))
                       .arg(aValues);
    }
    return records;
}

// The template, filled by the LIMNEX runner for an assessment whose substance sorbs weakly or
// strongly, runs through LIMNEX_M's input checks and its first days. The loading file of the
// upstream model is a small one of the test's own (the model takes the count of substances
// from a comment line after the file's first line).
TEST_P(LimnexTemplates, EachScenarioPassesTheModelsInputChecks) {
    const TTemplateCase& c = GetParam();
    FLibrary.AddSubstance(QStringLiteral("{S}"),
                          CompoundInfo(QStringLiteral("{S}"), QStringLiteral("Strong"), 30000));
    TdciProjects* project =
        MakeProject(QStringLiteral("P"), c.CultivationType, c.CultivationType == 1 ? 2 : 1);
    TdciAssessments* a = MakeCropAssessment(
        project, c.CultivationType == 1 ? cTomato : cLettuce,
        c.Strong ? QStringLiteral("{S}") : QStringLiteral("{P}"), c.CultivationType == 1 ? 2 : 5);
    const QString compound = c.Strong ? QStringLiteral("Strong") : QStringLiteral("Sub");
    FManager->SetCultivationType(c.CultivationType);
    ASSERT_TRUE(FManager->createAssessmentInput(a));
    EXPECT_EQ(Column(a->GetASSESSMENTID(), "ERRORMESSAGE"), QString());

    const int assessment = a->GetASSESSMENTID();
    const QString folder = ModelFolder(project->GetPROJECTID(), assessment, "LIMNEX");
    const QString id = QString::number(assessment);
    const QString input = folder + id + QStringLiteral(".lmx");
    QStringList lines = LoadModelLines(input);
    ASSERT_FALSE(lines.isEmpty()) << input.toStdString();
    // The scenario row by cultivation type and sorption: the strongly sorbing ones lie on a
    // finer sediment profile.
    const QString strongMark = QStringLiteral("* Strongly sorbing substances:");
    EXPECT_EQ(lines.filter(strongMark).size(), c.Strong ? 1 : 0);
    EXPECT_EQ(lines.filter(QStringLiteral("FilSOBEK")),
              QStringList{c.CultivationType == 1 ? QStringLiteral("Westland_C       FilSOBEK")
                                                 : QStringLiteral("Westland_D       FilSOBEK")});
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Westland.met")));
    EXPECT_TRUE(
        QFileInfo::exists(folder + (c.CultivationType == 1 ? QStringLiteral("Westland_C.s2l")
                                                           : QStringLiteral("Westland_D.s2l"))));
    // The run is cut to four days; nothing else of the template changes.
    const int end = lines.indexOf(QStringLiteral("31-Dec-2006      TimEnd"));
    ASSERT_GE(end, 0);
    lines[end] = QStringLiteral("04-Jan-2000      TimEnd");
    SaveModelLines(input, lines);
    const int hours = 4 * 24;
    if (c.CultivationType == 1) {
        SaveModelLines(folder + id + QStringLiteral(".q2l"),
                       QStringList{QStringLiteral("* Emission of the greenhouse"),
                                   QStringLiteral("*  Number of substances:   1"),
                                   QStringLiteral("*  Substance name:  ") + compound,
                                   QStringLiteral("* Time Date Water Load")} +
                           HourlyRecords(hours, QStringLiteral("0.0002  0.00001")));
    } else {
        SaveModelLines(
            folder + id + QStringLiteral("_1.k2l"),
            QStringList{
                QStringLiteral("* Loading file of the soil"),
                QStringLiteral("*  Number of substances:   1"),
                QStringLiteral("* Drain flux and concentration data for substance ") + compound,
                QStringLiteral("* Time Date Q1 Q2 Q3 ConRun ConMic ConByp")} +
                HourlyRecords(hours, QStringLiteral("0.0  2.0e-03  0.0  0.0  1.0e-03  0.0")));
    }

    QProcess limnex;
    limnex.setWorkingDirectory(folder);
    limnex.start(FModels + QStringLiteral("LIMNEX/LIMNEX_M"), {input});
    ASSERT_TRUE(limnex.waitForFinished(120000));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("limnex.ok")))
        << LoadModelLines(folder + id + QStringLiteral(".ERR")).join('\n').toStdString();
    // A run of days ranks no yearly peaks; it must warn of nothing else.
    QStringList warnings;
    for (const QString& line : LoadModelLines(folder + id + QStringLiteral(".WRN"))) {
        if (!line.contains(QStringLiteral("#####")) &&
            !line.startsWith(QStringLiteral("No percentile ranking of the yearly peaks")) &&
            !line.startsWith(QStringLiteral("Target year of the exposure files is the last")))
            warnings << line;
    }
    EXPECT_EQ(warnings, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LimnexTemplates,
                         ::testing::Values(TTemplateCase{1, false, 1}, TTemplateCase{1, true, 2},
                                           TTemplateCase{2, false, 3}, TTemplateCase{2, true, 4}),
                         [](const ::testing::TestParamInfo<TTemplateCase>& aInfo) {
                             return "Scenario" + std::to_string(aInfo.param.ScenarioID);
                         });

// ---- A real assessment of every cultivation type ----

struct TChainRun {
    int CultivationType;
    int NutrientEmission;
    QString Crop;
    int ApplicationType;
    QStringList ModelVersions;  // set in the library as the assessments window sets them
    QStringList Headers;        // of the models' parts of the report text, in chain order
};

void PrintTo(const TChainRun& aRun, std::ostream* aStream) {
    *aStream << "cultivation type " << aRun.CultivationType << ", nutrient emission "
             << aRun.NutrientEmission << ", crop " << aRun.Crop.toStdString();
}

class ShippedChain : public ShippedScenarios, public ::testing::WithParamInterface<TChainRun> {
  protected:
    void SetUp() override {
        ShippedScenarios::SetUp();
        home.SetUserLibrary(QStringLiteral(VOXA_STANDIN_LIBRARY));
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        TVOXAInterface* voxa = TVOXAInterface::GetSingleton();
        ASSERT_TRUE(voxa->VOXADBConnected());
        const QString data = QStringLiteral(SORAM_DATA_DIR "/");
        ASSERT_EQ(voxa->ImportSubstances(data + QStringLiteral("Substances.csv"), ",", ".", "\"",
                                         true, true),
                  3);
        ASSERT_EQ(
            voxa->ImportMetabolites(data + QStringLiteral("Metabolites.csv"), ",", ".", "\"", true),
            6);
        for (const QString& version : GetParam().ModelVersions)
            ASSERT_TRUE(voxa->SetModelVersions(version));
        // The manager of the stand-in library replaces the fixture's; the old one goes first, as
        // it takes the assessments' folder look-up with it.
        FManager.reset();
        FManager = std::make_unique<TModelManager>(FDataPath, FModels, &FVoxa);
        FManager->SetContinueOnError(true);
    }

    VoxaHome home;
    TVoxaSubstanceLibrary FVoxa;
};

// The compounds of the default substance in the surface-water model: the parent and the
// metabolites it forms in water (PestoxM1, recirculation water or water) and PestoxM1 in
// water (PestoxM2), as Metabolites.csv relates them.
const QStringList cCompounds = {QStringLiteral("Pestox"), QStringLiteral("PestoxM1"),
                                QStringLiteral("PestoxM2")};

int HoursOf(int aFirstYear, int aLastYear) {
    return 24 * int(QDate(aFirstYear, 1, 1).daysTo(QDate(aLastYear + 1, 1, 1)));
}

// The files of the graphs window, read by the window's own reader: the hourly concentration
// of every compound over the whole run (none negative, the parent reaching the ditch), the
// three standard exposure periods, one exposure file per compound over its whole target
// year, and for soilless cultivation the greenhouse's daily emission.
void ExpectGraphFiles(const QString& aLimnex, const QString& aSubstance) {
    TGraphResultFiles graphs;
    if (!aSubstance.isEmpty()) {
        const QString soram = aSubstance + QStringLiteral("_sub.soram");
        ASSERT_TRUE(graphs.ReadHeaderSoram(soram));
        ASSERT_TRUE(graphs.ReadSoram(soram));
        EXPECT_EQ(graphs.SoramSubstances.value(0), cCompounds[0]);
        EXPECT_EQ(graphs.nrOfValuesSoram, HoursOf(cFirstYear, cLastYear) / 24);
    }
    const QString out = aLimnex + QStringLiteral(".out");
    ASSERT_TRUE(graphs.ReadHeaderOUT(out, cCompounds));
    ASSERT_TRUE(graphs.ReadOUT(out, cCompounds));
    EXPECT_EQ(graphs.nrOfValuesOUT, HoursOf(cFirstYear, cLastYear));
    EXPECT_EQ(graphs.FAvgConcFound, QList<bool>(cCompounds.size(), true));
    for (int s = 1; s <= cCompounds.size(); ++s) {
        const TDoubleArray& c = graphs.FAvgConc15[s];
        EXPECT_GE(*std::min_element(c.cbegin(), c.cend()), 0.0) << s;
        if (s == 1) {
            EXPECT_GT(*std::max_element(c.cbegin(), c.cend()), 0.0);
        }
    }
    graphs.ReadSUM(aLimnex + QStringLiteral(".sum"));
    QStringList periods;
    for (const TTWA& t : graphs.slTWAs)
        periods << t.Name + QLatin1Char(' ') + QString::number(t.TWA);
    EXPECT_EQ(periods, (QStringList{QStringLiteral("TWA_7d 7"), QStringLiteral("TWA_21d 21"),
                                    QStringLiteral("TWA_28d 28")}));
    for (int n = 1; n <= cCompounds.size(); ++n) {
        SCOPED_TRACE(n);
        const QString xpo = TGraphResultFiles::CreateCorrectFileName(
            aLimnex, int(cCompounds.size()), cCompounds[n - 1]);
        EXPECT_EQ(xpo, aLimnex + QLatin1Char('_') + QString::number(n) + QStringLiteral(".xpo"));
        ASSERT_TRUE(graphs.ReadHeaderXPO(xpo));
        graphs.ReadXPO(xpo);
        EXPECT_GE(graphs.percentileYear, cFirstYear);
        EXPECT_LE(graphs.percentileYear, cLastYear);
        // Time, ConWatTgt and the TWA of each period; one line per hour of the target year,
        // each stamped at its end: the run starts at 0h00 on 1 January of the first year, so
        // that year has no line at 0h00.
        EXPECT_EQ(graphs.nrOfColumns, 6);
        EXPECT_EQ(graphs.nrOfValues, HoursOf(graphs.percentileYear, graphs.percentileYear) -
                                         (graphs.percentileYear == cFirstYear ? 1 : 0));
    }
}

// The summary report's blocks in the stored report text, and a finite, positive result for
// the parent.
void ExpectSummary(const QString& aSum, const QString& aReport) {
    for (const char* block :
         {"Header", "Substance properties and substance loadings", "Target percentiles water layer",
          "Time weighted average exposure concentrations (TWA) water layer selected year",
          "Project_Summary"}) {
        EXPECT_TRUE(aReport.contains(QStringLiteral("* LIMNEX REPORT: ") + QLatin1String(block) +
                                     QStringLiteral("@")))
            << block;
    }
    double result = -1;
    for (const QStringList& w : Lines(aSum))
        if (w.size() >= 3 && w[1] == QStringLiteral("Result_Pestox")) result = w[2].toDouble();
    EXPECT_TRUE(std::isfinite(result) && result > 0.0) << result;
}

TEST_P(ShippedChain, TheAssessmentRunsOverTheCropYears) {
    const TChainRun& c = GetParam();
    TdciProjects* project = MakeProject(QStringLiteral("P"), c.CultivationType, c.NutrientEmission);
    TdciAssessments* a = MakeCropAssessment(project, c.Crop, cPestox, c.ApplicationType);
    const int projectID = project->GetPROJECTID();
    const int id = a->GetASSESSMENTID();
    FManager->SetCultivationType(c.CultivationType);

    EXPECT_TRUE(FManager->runProject(project));

    EXPECT_EQ(Column(id, "ERRORMESSAGE"), QString());
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("True"));
    const QString report = Column(id, "ASSESSMENTREPORT");
    QStringList headers;
    for (const QString& part : report.split(QStringLiteral("@Summary output of model: ")))
        if (!part.isEmpty()) headers.append(part.section(QLatin1Char('@'), 0, 0));
    EXPECT_EQ(headers, c.Headers);

    const QString base = ModelFolder(projectID, id, "LIMNEX") + QString::number(id);
    if (c.CultivationType != 3) {
        QStringList compounds;
        bool inTable = false;
        for (const QString& line : LoadModelLines(base + QStringLiteral(".lmx"))) {
            if (line == QStringLiteral("end_table")) inTable = false;
            if (inTable) compounds << line;
            if (line == QStringLiteral("table compounds")) inTable = true;
        }
        EXPECT_EQ(compounds, cCompounds);
        ExpectGraphFiles(base, c.CultivationType == 1
                                   ? ModelFolder(projectID, id, "SUBSTANCE") + QString::number(id)
                                   : QString());
        EXPECT_EQ(home.shown, QStringList());
        ExpectSummary(base + QStringLiteral(".sum"), report);
        // The scheme stayed positive and nothing else was out of the ordinary.
        EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral(".WRN")))
            << LoadModelLines(base + QStringLiteral(".WRN")).join('\n').toStdString();
    }
    if (c.CultivationType == 1) {
        EXPECT_TRUE(report.contains(QStringLiteral("* SUBSTANCE EMISSION MODEL REPORT: ")));
        // PestoxM1 forms in the recirculation water and leaves the greenhouse.
        const qsizetype balance = report.indexOf(
            QStringLiteral("* SUBSTANCE EMISSION MODEL REPORT: Mass balance of PestoxM1 (g.m-2)@"));
        ASSERT_GE(balance, 0);
        const QString emitted = report.mid(balance)
                                    .section(QStringLiteral("Emitted"), 1, 1)
                                    .section(QLatin1Char('@'), 0, 0)
                                    .trimmed();
        EXPECT_GT(emitted.toDouble(), 0.0) << emitted.toStdString();
    } else {
        EXPECT_TRUE(
            QFileInfo::exists(ModelFolder(projectID, id, "KORVA") + QStringLiteral("korva.ok")));
        EXPECT_TRUE(report.contains(QStringLiteral("* KORVA REPORT: Mass balance (g.m-2)@")));
        // The result covers the crop's years, after the six years of warm-up.
        EXPECT_TRUE(report.contains(QStringLiteral(
            "The mean concentration in the leached water of Pestox over the assessment years "
            "2000-2006 is ")));
    }
}

const QString cKorvaVersion = QStringLiteral("MODEL=KORVA/SHELL=SORAM;1");
const QString cLimnexVersion = QStringLiteral("MODEL=LIMNEX/SHELL=SORAM;1");

INSTANTIATE_TEST_SUITE_P(
    CultivationTypes, ShippedChain,
    ::testing::Values(TChainRun{1,
                                2,
                                cTomato,
                                2,
                                {QStringLiteral("MODEL=EMISSIONCORE/SHELL=SORAM;1"),
                                 cLimnexVersion},
                                {QStringLiteral("HYDROVAN MODEL (also referred to as WATERMODEL)"),
                                 QStringLiteral("SUBSTANCE"), QStringLiteral("LIMNEX")}},
                      TChainRun{2,
                                1,
                                cLettuce,
                                5,
                                {cKorvaVersion, cLimnexVersion},
                                {QStringLiteral("KORVA"), QStringLiteral("LIMNEX")}},
                      TChainRun{3, 1, cLettuce, 5, {cKorvaVersion}, {QStringLiteral("KORVA")}}),
    [](const ::testing::TestParamInfo<TChainRun>& aInfo) {
        return "Type" + std::to_string(aInfo.param.CultivationType);
    });

}  // namespace
