// New rows take the list's default properties when set and the tables' fixed defaults
// otherwise; the detail lists and sorting follow the family template.

#include <QDate>

#include "DataModelFixture.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcCropInterceptions_Unit.h"
#include "TdcCrop_Scenarios_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdcNutrientEmission_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcTWA_Unit.h"
#include "TdcWaterModelDischarge_Unit.h"

namespace {

using DefaultsTest = DataModelTest;

// The list's default wins over the table's: without one a new project gets nutrient emission 2,
// after SetNutrientEmissionID(4) it gets 4. The default only reaches rows inserted after it was
// set.
TEST_F(DefaultsTest, NewProjectTakesTheListsNutrientEmissionWhenSet) {
    TdcProjects projects;
    projects.Open();
    projects.Insert();
    TdciProjects* p = projects.Item();
    EXPECT_EQ(p->ItemState(), isInserted);
    EXPECT_EQ(p->GetNutrientEmissionID(), 2);
    EXPECT_EQ(p->GetCultivationType(), 1);
    EXPECT_FALSE(p->GetBusy());
    EXPECT_FALSE(p->GetLocked());
    // Dates are numbers that count days, so 1.0 / 24 allows a difference of one hour.
    EXPECT_LT(std::abs(p->GetCreationDate() - Now()), 1.0 / 24);
    // Asking the list for a default that was not set raises an error, although the new row itself
    // quietly fell back to 2. The 21 characters are exactly the length of the expected text;
    // whatever follows is not compared.
    EXPECT_EQ(MessageOf([&] { projects.GetNutrientEmissionID(); }).left(21),
              QStringLiteral("Default value not set"));
    projects.SetNutrientEmissionID(4);
    projects.Insert();
    EXPECT_EQ(projects.Item()->GetNutrientEmissionID(), 4);
    // A new row holds its key from the start; a cancelled insert loses that id.
    const int lost = projects.Item()->GetPROJECTID();
    projects.Delete();
    projects.Insert();
    EXPECT_EQ(projects.Item()->GetPROJECTID(), lost + 1);
}

// Only the substrate type gives percentile 50; the other types and a list without a type give 90.
// The type is set on the list before Insert, since the new row takes its values at that point.
TEST_F(DefaultsTest, NewAssessmentPercentileFollowsTheCultivationType) {
    const struct {
        TCultivationType type;
        bool set;
        double percentile;
    } cases[] = {{ctSubstrate, true, 50},
                 {ctSurfaceWater, true, 90},
                 {ctGroundWater, true, 90},
                 {ctUnknown, false, 90}};
    for (const auto& c : cases) {
        TdcAssessments list;
        // The last case leaves the setter uncalled, which is not the same as passing ctUnknown to
        // it.
        if (c.set) list.SetCultivationType(c.type);
        list.Open();
        list.Insert();
        TdciAssessments* a = list.Item();
        EXPECT_EQ(a->GetPercentileSoilless(), c.percentile) << c.type;
        // A field without a default holds a reserved empty value, so it is tested with
        // IsEmptyInteger and not against 0. The interval below does have a default, and that is a
        // real 0.
        EXPECT_TRUE(IsEmptyInteger(a->GetOutputOption()));
        EXPECT_TRUE(IsEmptyInteger(a->GetProjectID()));
        EXPECT_EQ(a->GetMaxConcWindowStart(), EncodeDate(2001, 1, 1));
        EXPECT_EQ(a->GetMaxConcWindowEnd(), EncodeDate(2001, 12, 31));
        EXPECT_EQ(a->GetInterval(), 0);
        // Defaults filled in by Insert do not count as changes by the user.
        EXPECT_FALSE(a->ValuesChanged());
        list.Delete();
    }
}

// A default type set on the list wins. Otherwise cultivation type 1 gives application type 1, type
// 2 gives 5, and others leave it empty. The parameter becomes 0.5 only for the pair of cultivation
// type 2 and application type 5: {2, 7} and {1, 5} both leave it empty.
TEST_F(DefaultsTest, NewApplicationDefaultsByCultivationTypeAndDefaultType) {
    const struct {
        int cultivation;
        int defaultType;  // 0: not set
        int type;
        double parameter;
    } cases[] = {{1, 0, 1, cDefaultEmptyValueForDouble},
                 {2, 0, 5, 0.5},
                 {0, 0, cDefaultEmptyValueForInteger, cDefaultEmptyValueForDouble},
                 {3, 0, cDefaultEmptyValueForInteger, cDefaultEmptyValueForDouble},
                 {2, 7, 7, cDefaultEmptyValueForDouble},
                 {2, 5, 5, 0.5},
                 {1, 5, 5, cDefaultEmptyValueForDouble}};
    for (const auto& c : cases) {
        TdcApplications list;
        list.SetCultivationType(c.cultivation);
        // A defaultType of 0 skips the call, so the choice falls to the cultivation type.
        if (c.defaultType) list.SetApplicationTypeID(c.defaultType);
        list.Open();
        list.Insert();
        TdciApplications* app = list.Item();
        EXPECT_EQ(app->GetApplicationTypeID(), c.type) << c.cultivation << "/" << c.defaultType;
        EXPECT_EQ(app->GetApplicationParameter(), c.parameter)
            << c.cultivation << "/" << c.defaultType;
        EXPECT_EQ(app->GetSearchInterval(), 1);
        EXPECT_TRUE(IsEmptyDouble(app->GetDosage()));
        // This default follows the clock, unlike the fixed 2001 window of an assessment.
        EXPECT_EQ(app->GetApplicationDate(), EncodeDate(QDate::currentDate().year(), 1, 1));
        list.Delete();
    }
    // Which extra value an application needs depends on its type: 7 and 8 ask for a depth, 5 for
    // an intercepted fraction.
    EXPECT_TRUE(DoNeedDepth(7) && DoNeedDepth(8) && !DoNeedDepth(5));
    EXPECT_TRUE(DoNeedFractionIntercepted(5) && !DoNeedFractionIntercepted(7));
}

TEST_F(DefaultsTest, OtherTablesNewRows) {
    TdcMitigation mitigation;
    mitigation.SetAssessmentID(12);
    mitigation.Open();
    mitigation.Insert();
    EXPECT_EQ(mitigation.Item()->GetMitigation(), 1.0);
    EXPECT_EQ(mitigation.Item()->GetAssessmentID(), 12);
    // This row is saved to show its stored form. The sqlite3 command line prints an empty caption
    // as nothing between two bars, hence 12||1.0.
    ASSERT_TRUE(mitigation.Item()->Save());
    EXPECT_EQ(
        Sql(QStringLiteral("select ASSESSMENTID, SUBSTANCECAPTION, MITIGATION from MITIGATION")),
        QStringLiteral("12||1.0"));

    TdcTWA twa;
    twa.Open();
    twa.Insert();
    EXPECT_EQ(twa.Item()->GetStartRelevantPeriod(), EncodeDate(1900, 1, 1));
    EXPECT_EQ(twa.Item()->GetEndRelevantPeriod(), EncodeDate(1900, 12, 31));
    EXPECT_TRUE(IsEmptyInteger(twa.Item()->GetTWA()));
    EXPECT_TRUE(IsEmptyInteger(twa.Item()->GetAssessmentID()));
    twa.Delete();

    TdcWaterModelDischarge discharge;
    // The parent's id is set on the list, and Insert hands it to the new row.
    discharge.SetWaterModelFilesID(7);
    discharge.Open();
    discharge.Insert();
    EXPECT_EQ(discharge.Item()->GetWaterModelFilesID(), 7);
    EXPECT_EQ(discharge.Item()->GetDischargeDate(), EncodeDate(1900, 1, 1));
    discharge.Delete();
}

// The row state comes from comparing values with those loaded, not from counting calls to setters.
// Setting A again changes nothing, B makes the row edited, and going back to A makes it browse
// once more.
TEST_F(DefaultsTest, SettingAValueBackReturnsTheRowToBrowse) {
    Sql(
        QStringLiteral("insert into PROJECTS values (50, 'P', '', 1, 2, '2020-01-01 10:00:00', "
                       "'2020-01-01 10:00:00', 'False', '', 'False');"
                       "insert into ASSESSMENTS (ASSESSMENTID, CAPTION, PROJECTID, CROPCODE, "
                       "SUBSTANCEGUID, ENABLEINTERVAL, SELECTEDFOREXECUTION, VALIDRESULTS, LOCKED) "
                       "values (60, 'A', 50, '2.1', '{G}', 'False', 'True', 'False', 'False')"));
    TdcAssessments list;
    list.Open();
    TdciAssessments* a = list.Item();
    a->SetCaption(QStringLiteral("A"));
    EXPECT_EQ(a->ItemState(), isBrowse);
    a->SetCaption(QStringLiteral("B"));
    EXPECT_EQ(a->ItemState(), isEdited);
    a->SetCaption(QStringLiteral("A"));
    EXPECT_EQ(a->ItemState(), isBrowse);
    EXPECT_FALSE(a->ValuesChanged());
    // The far date makes the overwriting visible: after AdjustLastModified the value must lie
    // within an hour of now.
    a->SetModificationDate(EncodeDate(2030, 1, 1));
    a->AdjustLastModified();
    EXPECT_LT(std::abs(a->GetModificationDate() - Now()), 1.0 / 24);
    a->CancelChanges();

    TdcProjects projects;
    projects.Open();
    TdciProjects* p = projects.Item();
    // A row in browse state keeps its stored modification date, so calling this on an unchanged
    // project does not touch it.
    p->AdjustLastModified();
    EXPECT_EQ(p->ItemState(), isBrowse);
    EXPECT_EQ(p->GetModificationDate(), EncodeDateTime(2020, 1, 1, 10));
    EXPECT_EQ(p->nrOfSelectedAssessments(), 1);
    // ProjectDir is a static hook shared by all assessments. The path is the folder it answers for
    // the given project id, followed by the assessment's own id: 12 and 60 give
    // /data/Projects/12/60, even though the row belongs to project 50.
    TdciAssessments::ProjectDir = [](int aProjectID, bool) {
        return QStringLiteral("/data/Projects/%1/").arg(aProjectID);
    };
    a->SetDataDir(12);
    EXPECT_EQ(a->DataDir(), QStringLiteral("/data/Projects/12/60"));
    // Being static, the hook would otherwise stay in place for later tests.
    TdciAssessments::ProjectDir = nullptr;
}

TEST_F(DefaultsTest, SortsFollowTheColumnKinds) {
    Sql(
        QStringLiteral("insert into PROJECTS values (9, 'abc', '', 1, 2, '2020-01-01 15:00:00', "
                       "'2020-01-01 10:00:00', 'True', '', 'False');"
                       "insert into PROJECTS values (10, 'ABD', '', 1, 2, '2020-01-01 10:00:00', "
                       "'2020-01-02 10:00:00', 'False', '', 'False');"
                       "insert into PROJECTS values (11, 'ab', '', 1, 2, '2019-12-31 23:00:00', "
                       "'2020-01-02 10:00:00', 'False', '', 'False');"));
    TdcProjects projects;
    // A fixed starting order keeps the results independent of how the database returns the rows.
    projects.SetOrderBy(QStringLiteral("PROJECTID"));
    projects.Open();
    auto ids = [&] {
        QStringList out;
        for (int i = 0; i < projects.Count(); ++i) out << projects.ItemAt(i)->ItemID();
        return out.join(QLatin1Char(','));
    };
    projects.SortOnCaption(true);
    // Captions sort without regard to case: ab, abc, ABD. A plain comparison of character codes
    // would put ABD first.
    EXPECT_EQ(ids(), QStringLiteral("11,9,10"));
    projects.SortByFieldIndex(1, false);
    EXPECT_EQ(ids(), QStringLiteral("10,9,11"));
    // Item ids are text, so 10 and 11 come before 9.
    projects.SortOnItemID(true);
    EXPECT_EQ(ids(), QStringLiteral("10,11,9"));
    projects.SortOnBusy(true);
    // False sorts before True. Projects 10 and 11 tie, so only the last place is checked.
    EXPECT_EQ(ids().right(1), QStringLiteral("9"));
    // 10:00 and 15:00 on one day are the same day: 11 comes first, the others tie.
    projects.SortOnCreationDate(true);
    EXPECT_EQ(ids().left(2), QStringLiteral("11"));
    // The table has ten columns, numbered 0 to 9. Index 10 is refused, and the call below shows
    // that 9 is still accepted.
    EXPECT_EQ(MessageOf([&] { projects.SortByFieldIndex(10, true); }),
              QStringLiteral("internal error"));
    projects.SortByFieldIndex(9, true);

    TdcCrop_Scenarios crops;
    crops.Open();
    crops.SortByFieldIndex(7, false);  // LAI, as a number
    EXPECT_EQ(crops.ItemAt(0)->GetLAI(), 3.0);
    EXPECT_EQ(MessageOf([&] { crops.SortByFieldIndex(10, true); }),
              QStringLiteral("internal error"));
}

TEST_F(DefaultsTest, DetailListsCarryFilterAndDefault) {
    TdcNutrientEmission periods;
    periods.Open();
    ASSERT_EQ(periods.Count(), 5);
    ASSERT_TRUE(periods.LocateByItemID(QStringLiteral("3"), true));
    EXPECT_TRUE(periods.Item()->GetFilterwaterReused());
    TdcProjects* projects = periods.Item()->Projects();
    projects->Open();
    projects->Insert();
    // The detail list carries its parent's key as default, so the new project gets 3 and not the
    // table's 2.
    EXPECT_EQ(projects->Item()->GetNutrientEmissionID(), 3);
    projects->Delete();

    // The crop's assessments are found by the quoted crop code.
    Sql(QStringLiteral(
        "insert into CROP_SCENARIOS (CROPSCENARIOID, CROPCODE) values (99, 'O''Brien');"
        "insert into ASSESSMENTS (ASSESSMENTID, CAPTION, PROJECTID, CROPCODE, "
        "SUBSTANCEGUID, ENABLEINTERVAL, SELECTEDFOREXECUTION, VALIDRESULTS, LOCKED) "
        "values (61, 'A', 50, 'O''Brien', '{G}', 'False', 'True', 'False', 'False')"));
    TdcCrop_Scenarios crops;
    crops.Open();
    ASSERT_TRUE(crops.LocateByItemID(QStringLiteral("99"), true));
    // Columns left out of the insert are NULL and read as the empty values, not as 0.
    EXPECT_TRUE(IsEmptyDouble(crops.Item()->GetLAI()));
    EXPECT_TRUE(IsEmptyInteger(crops.Item()->GetStartYear()));
    TdcAssessments* assessments = crops.Item()->Assessments();
    assessments->Open();
    ASSERT_EQ(assessments->Count(), 1);
    EXPECT_EQ(assessments->Item()->GetASSESSMENTID(), 61);
    // The quote is doubled only for use in SQL. The default handed to new rows keeps the plain
    // text, or the stored code would no longer match the crop.
    EXPECT_EQ(assessments->GetCropCode(), QStringLiteral("O'Brien"));

    TdcCropInterceptions interceptions;
    // Each call builds one condition from a column name and a %d that takes the number in braces.
    interceptions.SetFilter(TrsdCropInterceptions::NameApplicationTypeID() + QStringLiteral("=%d"),
                            {5});
    interceptions.SetFilter(TrsdCropInterceptions::NameReferenceCropID() + QStringLiteral("=%d"),
                            {3});
    interceptions.Open();
    ASSERT_EQ(interceptions.Count(), 1);
    EXPECT_EQ(interceptions.Item()->GetArealFraction_Pots(), 0.6);
}

}  // namespace
