// A project with its assessments, applications, target applications, mitigation and
// exposure periods goes through save, reopen, edit, copy and delete; the rows are checked
// with the sqlite3 command line.

#include "DataModelFixture.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdcNutrientEmission_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcTWA_Unit.h"
#include "TdcTargetApplications_Unit.h"
#include "TdcWaterModelFiles_Unit.h"

namespace {

// MakeProject writes through the data classes, while Tree reads the rows back with the command
// line. A mistake in the classes can therefore not hide itself by being made in both directions.
class LifecycleTest : public DataModelTest {
  protected:
    // A soilless project "Tomatoes" with one assessment holding two applications (the first
    // with two target applications), one mitigation row and one exposure period.
    int MakeProject(TdcProjects& aProjects) {
        // The list belongs to the caller and stays open on return, with the new project as its
        // current row; the tests go on from aProjects.Item().
        aProjects.Open();
        aProjects.Insert();
        TdciProjects* p = aProjects.Item();
        p->SetCaption(QStringLiteral("Tomatoes"));
        p->SetNutrientEmissionID(3);
        p->SetComment(QStringLiteral("It's a test"));
        // The project is saved before its details are made, so that they refer to a stored row.
        // EXPECT is used throughout this helper because ASSERT only compiles in functions
        // returning void.
        EXPECT_TRUE(p->Save());

        TdcAssessments* assessments = p->Assessments();
        // The type must be known before Insert, as it decides the percentile: type 1 leads to the
        // 50.0 in cTree.
        assessments->SetCultivationType(GetCultivationType(p->GetCultivationType()));
        assessments->Open();
        assessments->Insert();
        TdciAssessments* a = assessments->Item();
        a->SetCaption(QStringLiteral("A1"));
        a->SetCropCode(QStringLiteral("1.1.1.1"));
        a->SetSubstanceGUID(QStringLiteral("{GUID-1}"));
        a->SetEnableInterval(true);
        a->SetInterval(3);
        EXPECT_TRUE(a->Save());

        TdcApplications* applications = a->Applications();
        applications->SetCultivationType(1);
        applications->Open();
        for (int day : {5, 20}) {
            applications->Insert();
            TdciApplications* app = applications->Item();
            app->SetApplicationDate(EncodeDate(2001, 3, day));
            // This gives 0.25 * 5 = 1.25 and 0.25 * 20 = 5.0. Both are exact in binary, so they
            // print without rounding noise.
            app->SetDosage(0.25 * day);
            EXPECT_TRUE(app->Save());
        }
        // After the loop the current row is the application of 20 March, so the first one is
        // fetched by index.
        TdciApplications* first = applications->ItemAt(0);
        TdcTargetApplications* targets = first->TargetApplications();
        targets->Open();
        for (int year : {2000, 2001}) {
            targets->Insert();
            // The targets fall on 6 March, a day after their application, so their dates cannot be
            // mistaken for its own.
            targets->Item()->SetApplicationDate(EncodeDate(year, 3, 6));
            targets->Item()->SetValid(true);
            EXPECT_TRUE(targets->Item()->Save());
        }
        // Detail lists are closed from the inside out, each before the list that holds its parent
        // row.
        targets->Close();
        applications->Close();

        TdcMitigation* mitigation = a->Mitigation();
        mitigation->Open();
        mitigation->Insert();
        mitigation->Item()->SetSubstanceCaption(QStringLiteral("Subst A"));
        mitigation->Item()->SetSubstanceGUID(QStringLiteral("{GUID-1}"));
        EXPECT_TRUE(mitigation->Item()->Save());
        mitigation->Close();

        TdcTWA* twa = a->TWA();
        twa->Open();
        twa->Insert();
        twa->Item()->SetCaption(QStringLiteral("Fish_7d"));
        twa->Item()->SetTWA(7);
        EXPECT_TRUE(twa->Item()->Save());
        twa->Close();
        assessments->Close();
        return p->GetPROJECTID();
    }

    // Every row under one project, as the command line prints them.
    QString Tree(int aProjectID) {
        // The details hang off the assessments, so they are found through this subquery. It
        // already contains the project's id and no place markers, and can be filled in as %2
        // without disturbing the rest.
        const QString a =
            QStringLiteral("(select ASSESSMENTID from ASSESSMENTS where PROJECTID=%1)")
                .arg(aProjectID);
        // The command line prints NULL as nothing, so ifnull spells it out and keeps it apart from
        // an empty text. No ids are selected, which lets a copy be compared with its source.
        // Applications and targets are ordered by date; assessments are not ordered, so tests with
        // several of them should look for pieces of the text.
        return Sql(
            QStringLiteral(
                "select CAPTION, CULTIVATIONTYPE, NUTRIENTEMISSIONID, BUSY, COMMENT, LOCKED "
                "from PROJECTS where PROJECTID=%1;"
                "select CAPTION, CROPCODE, SUBSTANCEGUID, ENABLEINTERVAL, INTERVAL, "
                "ifnull(OUTPUTOPTION,'NULL'), MAXCONCWINDOWSTART, MAXCONCWINDOWEND, "
                "PERCENTILESOILLESS, VALIDRESULTS, LOCKED from ASSESSMENTS where PROJECTID=%1;"
                "select APPLICATIONTYPEID, APPLICATIONDATE, DOSAGE, "
                "ifnull(APPLICATIONPARAMETER,'NULL'), VALIDAPPLICATION, SEARCHINTERVAL "
                "from APPLICATIONS where ASSESSMENTID in %2 order by APPLICATIONDATE;"
                "select t.APPLICATIONDATE, t.VALID from TARGETAPPLICATIONS t join APPLICATIONS "
                "p on p.APPLICATIONID=t.APPLICATIONID where p.ASSESSMENTID in %2 "
                "order by t.APPLICATIONDATE;"
                "select SUBSTANCECAPTION, SUBSTANCEGUID, MITIGATION from MITIGATION "
                "where ASSESSMENTID in %2;"
                "select CAPTION, TWA, STARTRELEVANTPERIOD, ENDRELEVANTPERIOD, LOCKED from TWA "
                "where ASSESSMENTID in %2;")
                .arg(aProjectID)
                .arg(a));
    }
};

// One line per row: the project, its assessment, two applications, two targets, one mitigation and
// one exposure period. Values that MakeProject does not set are defaults, such as the 2001 window,
// mitigation 1.0 and the 1900 period.
const char* const cTree =
    "Tomatoes|1|3|False|It's a test|False\n"
    "A1|1.1.1.1|{GUID-1}|True|3|NULL|2001-01-01 00:00:00|2001-12-31 00:00:00|50.0|False|False\n"
    "1|2001-03-05 00:00:00|1.25|NULL|False|1\n"
    "1|2001-03-20 00:00:00|5.0|NULL|False|1\n"
    "2000-03-06 00:00:00|True\n"
    "2001-03-06 00:00:00|True\n"
    "Subst A|{GUID-1}|1.0\n"
    "Fish_7d|7|1900-01-01 00:00:00|1900-12-31 00:00:00|False";

// The stages build on each other: the assessment copied inside the project is part of what the
// project copy must carry later. Changing an early stage shifts the counts expected further down.
TEST_F(LifecycleTest, SavesReopensEditsCopiesAndDeletesAProjectTree) {
    TdcProjects projects;
    const int id = MakeProject(projects);
    EXPECT_EQ(Tree(id), QString::fromLatin1(cTree));
    projects.Close();

    // Reopen: the stored values come back in browse state.
    TdcProjects reopened;
    // The filter names the column through %s and the id through %d, so only this project is
    // loaded.
    reopened.SetFilter(QStringLiteral("%s=%d"), {TrsdProjects::NamePROJECTID(), id});
    reopened.Open();
    ASSERT_EQ(reopened.Count(), 1);
    TdciProjects* p = reopened.Item();
    EXPECT_EQ(p->ItemState(), isBrowse);
    EXPECT_EQ(p->GetCaption(), QStringLiteral("Tomatoes"));
    EXPECT_EQ(p->GetComment(), QStringLiteral("It's a test"));
    EXPECT_EQ(p->GetNutrientEmissionID(), 3);
    // This combines two tables: the project's cultivation type 1 and nutrient emission period 3,
    // which has its filter water reused.
    EXPECT_TRUE(p->SoillessWithReusedFilterWater());
    TdcAssessments* assessments = p->Assessments();
    assessments->Open();
    ASSERT_EQ(assessments->Count(), 1);
    TdciAssessments* a = assessments->Item();
    EXPECT_EQ(a->GetProjectID(), id);
    EXPECT_TRUE(IsEmptyInteger(a->GetOutputOption()));
    EXPECT_EQ(a->GetMaxConcWindowEnd(), EncodeDate(2001, 12, 31));

    // Edit: one changed column is written, the row returns to browse state.
    a->SetDescription(QStringLiteral("Ünïcode – text"));
    EXPECT_EQ(a->ItemState(), isEdited);
    EXPECT_TRUE(a->Save());
    EXPECT_EQ(a->ItemState(), isBrowse);
    // ValuesChanged still answers true after the save, although the row is back in browse state.
    // The two must not be used for one another.
    EXPECT_TRUE(a->ValuesChanged());
    // Reading the text from outside the program checks that characters beyond ASCII are stored
    // correctly.
    EXPECT_EQ(Sql(QStringLiteral("select DESCRIPTION from ASSESSMENTS where ASSESSMENTID=%1")
                      .arg(a->GetASSESSMENTID())),
              QStringLiteral("Ünïcode – text"));

    // Copy of the assessment inside its project.
    TdciAssessments* copy = a->CopyItem(assessments);
    EXPECT_EQ(copy->GetCaption(), QStringLiteral("A1_copy"));
    ASSERT_TRUE(copy->Save());
    // CopyItem makes the copy the list's current row, so First goes back to the source. The
    // pointer to the copy stays usable.
    assessments->First();
    // CopyItem takes over only the row itself; its details follow in this separate step, once the
    // copy has been saved.
    assessments->Item()->CopyDetails(copy);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from ASSESSMENTS where PROJECTID=%1").arg(id)),
              QStringLiteral("2"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS where ASSESSMENTID=%1")
                      .arg(copy->GetASSESSMENTID())),
              QStringLiteral("2"));
    assessments->Close();

    // Deep copy of the whole project.
    TdciProjects* projectCopy = p->CopyItem(&reopened);
    EXPECT_EQ(projectCopy->GetCaption(), QStringLiteral("Tomatoes_copy"));
    ASSERT_TRUE(projectCopy->Save());
    reopened.First();
    reopened.Item()->CopyDetails(projectCopy);
    const int copyID = projectCopy->GetPROJECTID();
    EXPECT_NE(copyID, id);
    const QString copied = Tree(copyID);
    EXPECT_TRUE(
        copied.startsWith(QStringLiteral("Tomatoes_copy|1|3|False|It's a test|False\n"
                                         "A1_copy|1.1.1.1|")))
        << copied.toStdString();
    // The project held A1 and A1_copy by now. Each caption gets the suffix once more, which gives
    // A1_copy and A1_copy_copy.
    EXPECT_TRUE(copied.contains(QStringLiteral("A1_copy_copy|"))) << copied.toStdString();
    // Both assessment copies keep the applications' own dates and their target applications.
    EXPECT_EQ(copied.count(QStringLiteral("2001-03-05 00:00:00|1.25|NULL|False|1")), 2);
    EXPECT_EQ(copied.count(QStringLiteral("2000-03-06 00:00:00|True")), 2);
    EXPECT_EQ(copied.count(QStringLiteral("Fish_7d|7|")), 2);

    // Delete the copy from the bottom up: nothing of it stays.
    TdcAssessments* copyAssessments = projectCopy->Assessments();
    copyAssessments->Open();
    // Delete removes the current row and leaves the list on another, if there is one, so the loop
    // runs until the list is empty.
    while (copyAssessments->HasItems()) {
        TdciAssessments* doomed = copyAssessments->Item();
        TdcApplications* apps = doomed->Applications();
        apps->Open();
        while (apps->HasItems()) {
            TdcTargetApplications* t = apps->Item()->TargetApplications();
            t->Open();
            while (t->HasItems()) t->Delete();
            t->Close();
            apps->Delete();
        }
        apps->Close();
        // The two lists have different classes. Casting both to their common base lets one loop
        // empty them.
        for (TQORDatabaseClass* details : {static_cast<TQORDatabaseClass*>(doomed->Mitigation()),
                                           static_cast<TQORDatabaseClass*>(doomed->TWA())}) {
            details->Open();
            while (details->HasItems()) details->Delete();
            details->Close();
        }
        copyAssessments->Delete();
    }
    copyAssessments->Close();
    // Delete works on the current row, so the list is first put on the copy by its key; otherwise
    // the source could be deleted.
    reopened.LocateByItemID(QString::number(copyID), true);
    reopened.Delete();
    EXPECT_EQ(Tree(copyID), QString());
    // Tree finds details through their assessments and would miss any left without a parent, so
    // the whole table is counted. Two targets belong to A1 and two to its copy inside the source
    // project.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("4"));
    // The source project is untouched.
    EXPECT_TRUE(Tree(id).startsWith(QStringLiteral("Tomatoes|1|3|")));
}

// CopyItem appends _copy without looking for a free caption. Both copies are called Tomatoes_copy,
// and the second is refused when it is saved, not when it is made.
TEST_F(LifecycleTest, CopyingAProjectTwiceCollidesOnTheCaption) {
    TdcProjects projects;
    MakeProject(projects);
    TdciProjects* source = projects.Item();
    ASSERT_TRUE(source->CopyItem(&projects)->Save());
    projects.First();
    TdciProjects* second = projects.Item()->CopyItem(&projects);
    EXPECT_EQ(RefusalOf([&] { second->Save(); }),
              QStringLiteral("This Caption already exists in the database."));
    // The refused copy is still the current row, and Delete drops it. The source and the first
    // copy remain, which makes two.
    projects.Delete();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from PROJECTS")), QStringLiteral("2"));
}

TEST_F(LifecycleTest, DeletingAWaterModelFileDeletesItsDischargeDays) {
    Sql(QStringLiteral(
        "insert into WATERMODELFILES values (100, 1, 3, 'm', 'x.xml');"
        "insert into WATERMODELFILES values (101, 1, 5, 'n', 'y.xml');"
        "insert into WATERMODELDISCHARGE values (200, 100, '2001-01-05 00:00:00');"
        "insert into WATERMODELDISCHARGE values (201, 100, '2001-01-06 00:00:00');"
        "insert into WATERMODELDISCHARGE values (202, 101, '2001-01-06 00:00:00');"));
    TdcWaterModelFiles files;
    files.Open();
    ASSERT_TRUE(files.LocateByItemID(QStringLiteral("100"), true));
    files.Delete();
    // Days 201 and 202 share a date but belong to different files. That only 202 stays shows that
    // the deletion goes by file.
    EXPECT_EQ(Sql(QStringLiteral("select WATERMODELDISCHARGEID from WATERMODELDISCHARGE")),
              QStringLiteral("202"));
}

TEST_F(LifecycleTest, CopiedWaterModelFileCarriesItsDischargeDays) {
    Sql(QStringLiteral(
        "insert into WATERMODELFILES values (100, 1, 3, 'm', 'x.xml');"
        "insert into WATERMODELDISCHARGE values (200, 100, '2001-01-05 00:00:00');"
        "insert into WATERMODELDISCHARGE values (201, 100, '2001-01-06 00:00:00');"));
    TdcWaterModelFiles files;
    files.Open();
    ASSERT_TRUE(files.LocateByItemID(QStringLiteral("100"), true));
    TdciWaterModelFiles* copy = files.Item()->CopyItem(&files);
    ASSERT_TRUE(copy->Save());
    // The list stands on the copy after CopyItem, so the source is located again before its
    // details are copied.
    files.LocateByItemID(QStringLiteral("100"), true);
    files.Item()->CopyDetails(copy);
    EXPECT_EQ(Sql(QStringLiteral("select HYDROVANID, NUTRIENTEMISSIONID, MODELFILENAME, "
                                 "XMLFILENAME from WATERMODELFILES where WATERMODELFILESID=%1;"
                                 "select DISCHARGEDATE from WATERMODELDISCHARGE where "
                                 "WATERMODELFILESID=%1 order by 1")
                      .arg(copy->GetWATERMODELFILESID())),
              QStringLiteral("1|3|m|x.xml\n2001-01-05 00:00:00\n2001-01-06 00:00:00"));
}

TEST_F(LifecycleTest, AFailingDeepCopyDeletesTheCopyInProgressAndKeepsTheEarlierOnes) {
    TdcProjects projects;
    const int id = MakeProject(projects);
    // A stored application that no longer passes its rules (no dosage) is copied last.
    Sql(QStringLiteral("insert into APPLICATIONS values (500, (select ASSESSMENTID from "
                       "ASSESSMENTS where PROJECTID=%1), 1, '2001-03-25 00:00:00', NULL, NULL, "
                       "'False', 1)")
            .arg(id));
    // The list is opened after the insert. Application 500 was written with SQL and so bypassed
    // the check on the dosage, which first strikes when its copy is saved.
    TdcAssessments* assessments = projects.Item()->Assessments();
    assessments->Open();
    TdciAssessments* copy = assessments->Item()->CopyItem(assessments);
    ASSERT_TRUE(copy->Save());
    assessments->First();
    // The copy stops at the first refused row, and the error reaches the caller.
    EXPECT_EQ(RefusalOf([&] { assessments->Item()->CopyDetails(copy); }),
              QStringLiteral("Dosage should be > 0.00005"));
    const QString copyID = QString::number(copy->GetASSESSMENTID());
    // There is no rollback: the applications of 5 and 20 March stay with the copy. The 0 shows
    // that mitigation, which comes after the applications, was not reached. A caller that wants
    // all or nothing has to delete the copy itself.
    EXPECT_EQ(Sql(QStringLiteral("select APPLICATIONDATE from APPLICATIONS where ASSESSMENTID=%1 "
                                 "order by 1;"
                                 "select count(*) from MITIGATION where ASSESSMENTID=%1")
                      .arg(copyID)),
              QStringLiteral("2001-03-05 00:00:00\n2001-03-20 00:00:00\n0"));
    // The source list is closed again and the copy's list holds no unsaved row.
    EXPECT_FALSE(assessments->Item()->Applications()->IsOpen());
    EXPECT_EQ(copy->Applications()->IsOpen(), false);
}

TEST_F(LifecycleTest, DeepCopyNeedsASavedTargetWithoutDetails) {
    TdcProjects projects;
    MakeProject(projects);
    TdcAssessments* assessments = projects.Item()->Assessments();
    assessments->Open();
    TdciAssessments* copy = assessments->Item()->CopyItem(assessments);
    assessments->First();
    // The target is not saved yet. Only the start of the message is compared, as the rest is of no
    // concern here.
    EXPECT_TRUE(MessageOf([&] {
                    assessments->Item()->CopyDetails(copy);
                }).startsWith(QStringLiteral("Assertion failure")));
    // The failed attempt leaves the copy intact, so it can still be saved and then filled.
    ASSERT_TRUE(copy->Save());
    assessments->First();
    TdciAssessments* source = assessments->Item();
    source->CopyDetails(copy);
    // A second deep copy meets the details of the first.
    EXPECT_TRUE(MessageOf([&] {
                    source->CopyDetails(copy);
                }).startsWith(QStringLiteral("Assertion failure")));
}

// Neither True nor False can be read from an empty text, and no default steps in. The error
// already comes from Open, so one such row keeps the whole list from opening.
TEST_F(LifecycleTest, ABlankBooleanCannotBeRead) {
    Sql(QStringLiteral(
        "update NUTRIENTEMISSION set FILTERWATERREUSED='' where NUTRIENTEMISSIONID=4"));
    TdcNutrientEmission periods;
    EXPECT_TRUE(MessageOf([&] { periods.Open(); }).contains(QStringLiteral("empty string")));
}

}  // namespace
