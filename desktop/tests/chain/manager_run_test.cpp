// The model manager runs a project's assessments through the chain of each cultivation type
// with the stand-in models and LIMNEX_M, and leaves each failure's message in its assessment.

#include "ChainFixture.h"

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
                                 QStringLiteral("* KORVA REPORT: Mass balance (g.m-2)@\r\n")}));

}  // namespace
