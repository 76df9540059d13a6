// The substance checksum check over one project: stored and current checksums compared,
// results invalidated, a vanished substance emptied, mitigation rows kept in step with
// the metabolites formed in recirculation water, and one message per kind.

#include <gtest/gtest.h>

#include "TSubstanceCheck_Unit.h"
#include "TVOXAInterface.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdcProjects_Unit.h"
#include "datamodel/DataModelFixture.h"
#include "support/VoxaTestLibrary.h"

namespace {

const QString cDataDir = QStringLiteral(SORAM_DATA_DIR) + QLatin1Char('/');
const QString cPestox = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A01}");
const QString cPestoxM1 = QStringLiteral("{6D0F3C1A-2B4E-4C55-9A77-0C1D2E3F4A02}");

// One assessment to be stored by MakeProject, with one mitigation row for each GUID in
// mitigationGUIDs.
struct AssessmentSpec {
    QString caption;
    QString guid;
    QString checksum;  // "current": the library's checksum of the substance
    bool valid;
    bool locked;
    QStringList mitigationGUIDs;
};

class SubstanceCheckTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        // The library must be registered before CreateSingleton, which looks up its path.
        home.SetUserLibrary(QStringLiteral(VOXA_STANDIN_LIBRARY));
        TVOXAInterface::CreateSingleton(QStringLiteral("."));
        TVOXAInterface* voxa = TVOXAInterface::GetSingleton();
        voxa->ImportSubstances(cDataDir + "Substances.csv", ",", ".", "\"", true, true);
        // Substances come first, because the metabolite import refuses rows that name an unknown
        // substance.
        voxa->ImportMetabolites(cDataDir + "Metabolites.csv", ",", ".", "\"", true);
        // Read only after both imports, since the checksum of a substance also covers its
        // metabolites.
        current = voxa->GetSubstanceChecksumByGUID(cPestox);
    }
    void TearDown() override {
        // The project objects are let go while the interface and the base fixture's set-up still
        // exist.
        projects.reset();
        TVOXAInterface::DestroySingleton();
        DataModelTest::TearDown();
    }

    // Stores one project with the given assessments and returns it. The object comes from the
    // projects member, so the pointer must not be used after TearDown or a second call.
    TdciProjects* MakeProject(const std::vector<AssessmentSpec>& aSpecs) {
        projects = std::make_unique<TdcProjects>();
        projects->Open();
        projects->Insert();
        TdciProjects* project = projects->Item();
        project->SetCaption(QStringLiteral("Roses"));
        project->SetNutrientEmissionID(3);
        EXPECT_TRUE(project->Save());
        TdcAssessments* assessments = project->Assessments();
        assessments->Open();
        for (const AssessmentSpec& spec : aSpecs) {
            assessments->Insert();
            TdciAssessments* a = assessments->Item();
            a->SetCaption(spec.caption);
            a->SetCropCode(QStringLiteral("1.1.1.1"));
            a->SetSubstanceGUID(spec.guid);
            // "current" becomes the checksum just read from the library, so the substance counts
            // as unchanged; other texts, the empty one included, are stored as they are.
            a->SetSubstanceCheckSum(spec.checksum == "current" ? current : spec.checksum);
            a->SetValidResults(spec.valid);
            EXPECT_TRUE(a->Save());
            TdcMitigation* mitigation = a->Mitigation();
            mitigation->Open();
            for (const QString& guid : spec.mitigationGUIDs) {
                mitigation->Insert();
                mitigation->Item()->SetSubstanceGUID(guid);
                mitigation->Item()->SetSubstanceCaption(QStringLiteral("row ") + guid);
                mitigation->Item()->SetMitigation(0.5);
                EXPECT_TRUE(mitigation->Item()->Save());
            }
            mitigation->Close();
            // The lock is set last and saved separately, after the mitigation rows have been
            // stored.
            if (spec.locked) {
                a->SetLocked(true);
                EXPECT_TRUE(a->Save());
            }
        }
        assessments->Close();
        return project;
    }

    // Reads the stored row with SQL, past the objects, as "guid|checksum|True". In SQLite a NULL
    // part would make the whole joined text NULL, hence the ifnull around the checksum.
    QString Assessment(const QString& aCaption) {
        return Sql(QStringLiteral("select SUBSTANCEGUID || '|' || ifnull(SUBSTANCECHECKSUM,'') || "
                                  "'|' || VALIDRESULTS from ASSESSMENTS where CAPTION='%1'")
                       .arg(aCaption));
    }
    // Gives the stored rows as "guid=caption=value", joined by " ; ". The inner select sorts by
    // MITIGATIONID so that the text follows the order in which the rows were added.
    QString Mitigation(const QString& aCaption) {
        return Sql(
            QStringLiteral("select group_concat(m.SUBSTANCEGUID || '=' || m.SUBSTANCECAPTION "
                           "|| '=' || m.MITIGATION, ' ; ') from (select * from MITIGATION "
                           "order by MITIGATIONID) m join ASSESSMENTS a on "
                           "a.ASSESSMENTID = m.ASSESSMENTID where a.CAPTION='%1'")
                .arg(aCaption));
    }

    VoxaHome home;
    QString current;
    std::unique_ptr<TdcProjects> projects;
};

TEST_F(SubstanceCheckTest, UnchangedAssessmentsStayAsTheyAreAndNoMessageIsShown) {
    // The rows already match the substance and the metabolite it forms in recirculation water, so
    // there is nothing to add or remove.
    TdciProjects* project =
        MakeProject({{"Same", cPestox, "current", true, false, {cPestox, cPestoxM1}}});
    EXPECT_FALSE(doCheckSubstanceChecksums(project));
    EXPECT_EQ(Assessment("Same"), cPestox + "|" + current + "|True");
    EXPECT_EQ(Mitigation("Same"),
              cPestox + "=row " + cPestox + "=0.5 ; " + cPestoxM1 + "=row " + cPestoxM1 + "=0.5");
    EXPECT_TRUE(home.shown.isEmpty());
}

TEST_F(SubstanceCheckTest, EachKindOfChangeIsStoredAndListed) {
    // Each row differs from an unchanged assessment in one respect, or in two where the case needs
    // it. The caption with a comma shows that the message quotes such a name, and "Locked" has the
    // same outdated rows as "Metabolites".
    TdciProjects* project = MakeProject({
        {"Changed", cPestox, "old", true, false, {cPestox, cPestoxM1}},
        {"Changed, too", cPestox, "", true, false, {cPestox, cPestoxM1}},
        {"Changed without results", cPestox, "old", false, false, {cPestox, cPestoxM1}},
        {"Gone", "{GONE}", "old", true, false, {"{GONE}"}},
        {"Metabolites", cPestox, "current", true, false, {cPestox, "{OLD-METABOLITE}"}},
        {"Locked", cPestox, "current", true, true, {cPestox, "{OLD-METABOLITE}"}},
    });
    EXPECT_TRUE(doCheckSubstanceChecksums(project));

    // An old checksum and an empty one are treated alike: the current one is stored and the
    // results become invalid.
    EXPECT_EQ(Assessment("Changed"), cPestox + "|" + current + "|False");
    EXPECT_EQ(Assessment("Changed, too"), cPestox + "|" + current + "|False");
    EXPECT_EQ(Assessment("Changed without results"), cPestox + "|" + current + "|False");
    // A substance the library no longer knows leaves the text "<empty>" as its GUID, no checksum
    // and no mitigation rows.
    EXPECT_EQ(Assessment("Gone"), "<empty>||False");
    EXPECT_EQ(Mitigation("Gone"), "");
    // The metabolite formed in recirculation water gets its row with mitigation 0; the row
    // of a metabolite no longer formed goes; the substance's own row stays.
    EXPECT_EQ(Assessment("Metabolites"), cPestox + "|" + current + "|False");
    // The kept row still has its own caption and 0.5, which shows that it was not written anew;
    // the new row is captioned PestoxM1.
    EXPECT_EQ(Mitigation("Metabolites"),
              cPestox + "=row " + cPestox + "=0.5 ; " + cPestoxM1 + "=PestoxM1=0.0");
    // A locked assessment keeps its rows and its results.
    EXPECT_EQ(Assessment("Locked"), cPestox + "|" + current + "|True");
    EXPECT_EQ(Mitigation("Locked"), cPestox + "=row " + cPestox +
                                        "=0.5 ; {OLD-METABOLITE}=row "
                                        "{OLD-METABOLITE}=0.5");

    // Six assessments give three messages in a fixed order. "Changed without results" is not
    // listed although its checksum was updated, because it had no valid results to lose, and
    // "Locked" is not listed either.
    EXPECT_EQ(home.shown,
              (QStringList{"Results of next assessments are invalid because used substance has "
                           "changed: Changed,\"Changed, too\"",
                           "Results of next assessments are invalid because used substance is "
                           "deleted: Gone",
                           "Results of next assessments are invalid because metabolites of used "
                           "substance are changed: Metabolites"}));
}

TEST_F(SubstanceCheckTest, NoProjectIsAProgrammingError) {
    // Only the start of the message is compared, so text may follow it.
    EXPECT_TRUE(MessageOf([] {
                    doCheckSubstanceChecksums(nullptr);
                }).startsWith(QStringLiteral("Project not defined in substance checksum")));
}

}  // namespace
