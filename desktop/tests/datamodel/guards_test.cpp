// Locks of the generated table classes: a project's lock as it stands in memory, and the
// deep copy that opens a locked detail list for reading and locks it again.

#include "DataModelFixture.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"

namespace {

class LockGuards : public DataModelTest {
  protected:
    // A soilless project with one assessment; answers the project's id.
    int MakeProject(bool aLocked) {
        TdcProjects projects;
        projects.Open();
        projects.Insert();
        TdciProjects* p = projects.Item();
        p->SetCaption(QStringLiteral("Tomatoes"));
        p->SetNutrientEmissionID(3);
        EXPECT_TRUE(p->Save());
        TdcAssessments* assessments = p->Assessments();
        assessments->SetCultivationType(GetCultivationType(p->GetCultivationType()));
        assessments->Open();
        assessments->Insert();
        assessments->Item()->SetCaption(QStringLiteral("A1"));
        assessments->Item()->SetCropCode(QStringLiteral("1.1.1.1"));
        assessments->Item()->SetSubstanceGUID(QStringLiteral("{GUID-1}"));
        EXPECT_TRUE(assessments->Item()->Save());
        assessments->Close();
        if (aLocked) {
            p->SetLocked(true);
            EXPECT_TRUE(p->Save());
        }
        return p->GetPROJECTID();
    }
};

TEST_F(LockGuards, IsLockedReadsTheValueInMemory) {
    MakeProject(false);
    TdcProjects projects;
    projects.Open();
    TdciProjects* p = projects.Item();
    EXPECT_FALSE(p->IsLocked());
    p->SetLocked(true);  // not saved yet
    EXPECT_TRUE(p->IsLocked());
    EXPECT_TRUE(p->Assessments()->ObjectListLocked());
}

TEST_F(LockGuards, TheDeepCopyLocksTheSourceDetailsAgain) {
    MakeProject(true);
    TdcProjects projects;
    projects.Open();
    TdciProjects* source = projects.Item();
    ASSERT_TRUE(source->Assessments()->ObjectListLocked());
    TdciProjects* copy = source->CopyItem(&projects);
    copy->SetLocked(false);
    ASSERT_TRUE(copy->Save());
    projects.First();
    source = projects.Item();
    source->CopyDetails(copy);
    EXPECT_TRUE(source->Assessments()->ObjectListLocked());
    EXPECT_FALSE(source->Assessments()->IsOpen());
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from ASSESSMENTS where PROJECTID=%1")
                      .arg(copy->GetPROJECTID())),
              QStringLiteral("1"));
}

}  // namespace
