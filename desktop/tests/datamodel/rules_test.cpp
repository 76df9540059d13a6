// The field rules of the editable tables: each bound on both sides and each message.

#include "DataModelFixture.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcTWA_Unit.h"

namespace {

// E and EI put the empty value into a field, so a case that uses them tests a field that was left
// blank.
const double E = cDefaultEmptyValueForDouble;
const int EI = cDefaultEmptyValueForInteger;

// The tests insert a row, set its fields through Item() and call Save() inside RefusalOf, which
// gives the text of the refusal, or an empty string when the row is accepted. A refused row stays
// in the list as isInserted, so a test deletes it before it goes on.
class RulesTest : public DataModelTest {
  protected:
    // A stored soilless project with one stored assessment; lists stay open.
    void SetUp() override {
        DataModelTest::SetUp();
        FProjectList = std::make_unique<TdcProjects>();
        FProjectList->Open();
        FProjectList->Insert();
        FProjectList->Item()->SetCaption(QStringLiteral("P"));
        // Both saves are asserted because the tests build on these rows; a fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(FProjectList->Item()->Save());
        FAssessments = FProjectList->Item()->Assessments();
        FAssessments->Open();
        FAssessments->Insert();
        Assessment()->SetCaption(QStringLiteral("A"));
        Assessment()->SetCropCode(QStringLiteral("1.1.1.1"));
        Assessment()->SetSubstanceGUID(QStringLiteral("{G}"));
        ASSERT_TRUE(Assessment()->Save());
    }
    void TearDown() override {
        // The project list goes before the base class tears down, so no list is left open on the
        // database by then. FAssessments must not be used after this line.
        FProjectList.reset();
        DataModelTest::TearDown();
    }
    // Gives the current row of the list, which is "A" only until a test inserts another assessment
    // or moves the list. A test that adds one should therefore fetch what it needs from "A" first.
    TdciAssessments* Assessment() { return FAssessments->Item(); }

    std::unique_ptr<TdcProjects> FProjectList;
    // Borrowed from the project item and not deleted here; only FProjectList is released.
    TdcAssessments* FAssessments = nullptr;
};

// One row to save and the refusal expected for it. What parameter means depends on type: a depth
// for 7 and 8, an intercepted fraction for 5, and for 1 and 3 it may stay empty.
struct ApplicationCase {
    int type;
    double dosage;
    int search;
    double parameter;
    const char* message;  // "" when the row saves
};

TEST_F(RulesTest, ApplicationRules) {
    // The bounds differ in kind. Dosage must lie above 0.00005 but may equal 1000, the search
    // interval includes both 0 and 7, a depth excludes both 0 and 1, and a fraction includes both.
    // An empty dosage or search interval gets the range message, while an empty depth or fraction
    // has a message of its own. Each case breaks one rule at most, so the message shows which rule
    // answered.
    const ApplicationCase cases[] = {
        {1, 0.00005, 1, E, "Dosage should be > 0.00005"},
        {1, 0.00006, 1, E, ""},
        {1, E, 1, E, "Dosage should be > 0.00005"},
        {1, 1000, 1, E, ""},
        {1, 1000.001, 1, E, "Max Dosage = 1000 kg.ha-1"},
        {1, 1, 0, E, ""},
        {1, 1, 7, E, ""},
        {1, 1, -1, E, "Search interval out of range: [0 .. 7] days"},
        {1, 1, 8, E, "Search interval out of range: [0 .. 7] days"},
        {1, 1, EI, E, "Search interval out of range: [0 .. 7] days"},
        {7, 1, 1, 0, "Depth should be > 0 and < 1  meter"},
        {7, 1, 1, 1, "Depth should be > 0 and < 1  meter"},
        {7, 1, 1, 0.999, ""},
        {8, 1, 1, E, "Depth cannot be empty"},
        {5, 1, 1, 0, ""},
        {5, 1, 1, 1, ""},
        {5, 1, 1, 1.0001, "Fraction intercepted should be between [0 and 1]"},
        {5, 1, 1, -0.1, "Fraction intercepted should be between [0 and 1]"},
        {5, 1, 1, E, "Fraction intercepted cannot be empty"},
        {3, 1, 1, E, ""},
    };
    TdcApplications* apps = Assessment()->Applications();
    apps->Open();
    int day = 1;
    for (const ApplicationCase& c : cases) {
        apps->Insert();
        TdciApplications* app = apps->Item();
        // The 20 cases use 1 to 20 January. A shared date would be refused first and hide the
        // message under test, and more than 31 cases would run past the end of the month.
        app->SetApplicationDate(EncodeDate(2001, 1, day++));  // a date of its own: no collision
        app->SetApplicationTypeID(c.type);
        app->SetDosage(c.dosage);
        app->SetSearchInterval(c.search);
        app->SetApplicationParameter(c.parameter);
        EXPECT_EQ(RefusalOf([&] { app->Save(); }), QString::fromLatin1(c.message))
            << "type " << c.type << " dosage " << c.dosage << " search " << c.search
            << " parameter " << c.parameter;
        // Accepted rows stay stored; only a refused one is still isInserted and has to go before
        // the next Insert.
        if (app->ItemState() == isInserted) apps->Delete();
    }
}

TEST_F(RulesTest, OneApplicationPerDateWithinAnAssessment) {
    TdcApplications* apps = Assessment()->Applications();
    apps->Open();
    apps->Insert();
    apps->Item()->SetApplicationDate(EncodeDate(2001, 3, 5));
    apps->Item()->SetDosage(1);
    ASSERT_TRUE(apps->Item()->Save());
    // Editing the dosage of the stored row does not collide with itself.
    apps->Item()->SetDosage(2);
    EXPECT_TRUE(apps->Item()->Save());
    // The date rule is tested before the dosage rule.
    apps->Insert();
    // No dosage is set on this row, so the message also shows which rule speaks first.
    apps->Item()->SetApplicationDate(EncodeDate(2001, 3, 5));
    EXPECT_EQ(RefusalOf([&] { apps->Item()->Save(); }),
              QStringLiteral("The application with date 05-Mar cannot be saved because\rthere is "
                             "already another application with this date."));
    apps->Delete();
    // Two copies of one application land on the same next day: the second collides.
    apps->First();
    TdciApplications* source = apps->Item();
    // CopyItem adds an unsaved row to the list it is given and moves the date on by one day, here
    // from 5 to 6 March. The copy is not checked against other rows until Save.
    TdciApplications* first = source->CopyItem(apps);
    EXPECT_EQ(first->GetApplicationDate(), EncodeDate(2001, 3, 6));
    ASSERT_TRUE(first->Save());
    // Back to the row of 5 March. Copying the row just saved would give 7 March, and nothing would
    // collide.
    apps->First();
    TdciApplications* second = apps->Item()->CopyItem(apps);
    EXPECT_TRUE(RefusalOf([&] {
                    second->Save();
                }).startsWith(QStringLiteral("The application with date 06-Mar")));
    apps->Delete();
    // The same date in another assessment is accepted.
    FAssessments->Insert();
    // The inserted assessment is now the current one, so Assessment() no longer means "A"; its
    // list is reached through this pointer instead.
    TdciAssessments* other = FAssessments->Item();
    other->SetCaption(QStringLiteral("B"));
    other->SetCropCode(QStringLiteral("1.1.1.1"));
    other->SetSubstanceGUID(QStringLiteral("{G}"));
    ASSERT_TRUE(other->Save());
    TdcApplications* otherApps = other->Applications();
    otherApps->Open();
    otherApps->Insert();
    otherApps->Item()->SetApplicationDate(EncodeDate(2001, 3, 5));
    otherApps->Item()->SetDosage(1);
    EXPECT_TRUE(otherApps->Item()->Save());
}

TEST_F(RulesTest, CopiedApplicationOfNewYearsEveMovesToTheNextYear) {
    TdcApplications* apps = Assessment()->Applications();
    apps->Open();
    apps->Insert();
    apps->Item()->SetApplicationDate(EncodeDate(2001, 12, 31));
    apps->Item()->SetDosage(1);
    ASSERT_TRUE(apps->Item()->Save());
    // The step is made on the whole date, so 31 December 2001 plus one day gives 1 January 2002
    // and not a day 32. The copy is never saved, and the Delete below drops it.
    EXPECT_EQ(apps->Item()->CopyItem(apps)->GetApplicationDate(), EncodeDate(2002, 1, 1));
    apps->Delete();
}

// The first case breaks three rules at once and gets the caption message, so the caption is tested
// before crop and substance. A caption or crop of blanks counts as empty. The interval is only
// tested when it is enabled: 0 is refused with true and saved with false. Captions are compared
// without regard to case or outer blanks, so "a" and " a " both meet the "A" stored by SetUp.
TEST_F(RulesTest, AssessmentRules) {
    struct Case {
        const char* caption;
        const char* crop;
        const char* substance;
        bool enable;
        int interval;
        const char* message;
    } cases[] = {
        {"", "", "", false, 0, "Caption should not be empty."},
        {"  ", "1.1.1.1", "{G}", false, 0, "Caption should not be empty."},
        {"X", " ", "{G}", false, 0, "Crop should be selected."},
        {"X", "1.1.1.1", "", false, 0, "Substance should be selected."},
        {"X", "1.1.1.1", "{G}", true, 0,
         "Minimal interval between application and discharge out of range [1 .. 7]"},
        {"X", "1.1.1.1", "{G}", true, 8,
         "Minimal interval between application and discharge out of range [1 .. 7]"},
        {"X", "1.1.1.1", "{G}", true, 1, ""},
        {"Y", "1.1.1.1", "{G}", true, 7, ""},
        {"Z", "1.1.1.1", "{G}", false, 0, ""},
        {"a", "1.1.1.1", "{G}", false, 0,
         "This project already contains an assessment with this caption"},
        {" a ", "1.1.1.1", "{G}", false, 0,
         "This project already contains an assessment with this caption"},
    };
    for (const Case& c : cases) {
        FAssessments->Insert();
        TdciAssessments* a = FAssessments->Item();
        a->SetCaption(QString::fromLatin1(c.caption));
        a->SetCropCode(QString::fromLatin1(c.crop));
        a->SetSubstanceGUID(QString::fromLatin1(c.substance));
        a->SetEnableInterval(c.enable);
        a->SetInterval(c.interval);
        EXPECT_EQ(RefusalOf([&] { a->Save(); }), QString::fromLatin1(c.message)) << c.caption;
        if (a->ItemState() == isInserted) FAssessments->Delete();
    }
    // The same caption in another project is accepted.
    FProjectList->Insert();
    // The new project has an assessment list of its own, so the "A" of the first project is not
    // among the captions compared.
    FProjectList->Item()->SetCaption(QStringLiteral("Q"));
    ASSERT_TRUE(FProjectList->Item()->Save());
    TdcAssessments* other = FProjectList->Item()->Assessments();
    other->Open();
    other->Insert();
    other->Item()->SetCaption(QStringLiteral("A"));
    other->Item()->SetCropCode(QStringLiteral("2.1"));
    other->Item()->SetSubstanceGUID(QStringLiteral("{G}"));
    EXPECT_TRUE(other->Item()->Save());
}

// For cultivation type 1 the emission id must lie in 2 to 5, so 1 and 6 are refused; types 2 and 3
// save with id 1. The order of the cases matters: "p" meets the "P" from SetUp, and " S2" meets
// the "S2" that an earlier case stored. A blank inside the text does count, so "S2 x" is a new
// caption.
TEST_F(RulesTest, ProjectRules) {
    struct Case {
        const char* caption;
        int type;
        int emission;
        const char* message;
    } cases[] = {
        {"", 1, 2, "Caption should not be empty."},
        {"   ", 1, 2, "Caption should not be empty."},
        {"S1", 1, 1, "Please select nutrient emission reference period"},
        {"S6", 1, 6, "Please select nutrient emission reference period"},
        {"S2", 1, 2, ""},
        {"S5", 1, 5, ""},
        {"B1", 2, 1, ""},
        {"G1", 3, 1, ""},
        {"p", 2, 1, "This Caption already exists in the database."},
        // Captions are compared without the blanks at either end.
        {"p ", 2, 1, "This Caption already exists in the database."},
        {" S2", 1, 2, "This Caption already exists in the database."},
        {"S2 x", 1, 2, ""},
    };
    for (const Case& c : cases) {
        FProjectList->Insert();
        TdciProjects* p = FProjectList->Item();
        p->SetCaption(QString::fromLatin1(c.caption));
        p->SetCultivationType(c.type);
        p->SetNutrientEmissionID(c.emission);
        EXPECT_EQ(RefusalOf([&] { p->Save(); }), QString::fromLatin1(c.message)) << c.caption;
        if (p->ItemState() == isInserted) FProjectList->Delete();
    }
    // A change of letter case only meets the row's own stored caption.
    FProjectList->LocateByItemID(QString::number(FProjectList->ItemAt(0)->GetPROJECTID()), true);
    FProjectList->Item()->SetCaption(QStringLiteral("p"));
    EXPECT_EQ(RefusalOf([&] { FProjectList->Item()->Save(); }),
              QStringLiteral("This Caption already exists in the database."));
    // Drops the refused caption, so that the next edit starts from the stored row.
    FProjectList->Item()->CancelChanges();
    // A blank added to a stored caption meets nothing; a caption stored with a blank at its
    // end is met by the same caption without it.
    FProjectList->Item()->SetCaption(QStringLiteral("P "));
    EXPECT_TRUE(FProjectList->Item()->Save());
    FProjectList->Insert();
    FProjectList->Item()->SetCaption(QStringLiteral("P"));
    EXPECT_EQ(RefusalOf([&] { FProjectList->Item()->Save(); }),
              QStringLiteral("This Caption already exists in the database."));
    FProjectList->Delete();
}

// Both ends, 0 and 1, are allowed, and an empty fraction gets its own message instead of the range
// one. The three accepted rows stay in the same assessment, so several mitigation rows can stand
// side by side.
TEST_F(RulesTest, MitigationRules) {
    const struct {
        double fraction;
        const char* message;
    } cases[] = {
        {0, ""},
        {1, ""},
        {0.5, ""},
        {-0.01, "Removal fraction should be between [0 and 1]"},
        {1.01, "Removal fraction should be between [0 and 1]"},
        {E, "Removal fraction cannot be empty"},
    };
    TdcMitigation* rows = Assessment()->Mitigation();
    rows->Open();
    for (const auto& c : cases) {
        rows->Insert();
        rows->Item()->SetMitigation(c.fraction);
        EXPECT_EQ(RefusalOf([&] { rows->Item()->Save(); }), QString::fromLatin1(c.message))
            << c.fraction;
        if (rows->Item()->ItemState() == isInserted) rows->Delete();
    }
}

// A name of blanks only counts as missing, but a blank before or inside other text is reported as
// an invalid character, so names are not trimmed. An accented letter is refused too. "fish_7D"
// differs from the stored "Fish_7d" in case and number of days and still collides, so the name
// alone decides, and that row has to be saved earlier in the loop. "TWA_7d_own" passes because
// only the whole name is compared with the default ones.
TEST_F(RulesTest, ExposurePeriodRules) {
    const struct {
        QString name;
        int twa;
        const char* message;
    } cases[] = {
        {QStringLiteral("Fish_7d"), 7, ""},
        {QStringLiteral("ALGAE"), 1, ""},
        {QStringLiteral("   "), 1, "Enter a name"},
        {QStringLiteral(""), 1, "Enter a name"},
        {QStringLiteral("Fi sh"), 1,
         "Invalid character: 'space' in the Name. (only numbers, letters and underscore allowed)"},
        {QStringLiteral(" Fish"), 1,
         "Invalid character: 'space' in the Name. (only numbers, letters and underscore allowed)"},
        {QStringLiteral("Fish-7"), 1,
         "Invalid character: '-' in the Name. (only numbers, letters and underscore allowed)"},
        {QStringLiteral("Daphnié"), 1,
         "Invalid character: '\xc3\xa9' in the Name. (only numbers, letters and underscore "
         "allowed)"},
        {QStringLiteral("Zero"), 0, "TWA should be > 0, and only integer values."},
        {QStringLiteral("Minus"), -5, "TWA should be > 0, and only integer values."},
        {QStringLiteral("Empty"), EI, "TWA should be > 0, and only integer values."},
        {QStringLiteral("fish_7D"), 3,
         "The TWA with name \"fish_7D\" cannot be saved because\ra TWA with this name is already "
         "in "
         "the database."},
        // A default period's name, in any case, would name two targets of the model.
        {QStringLiteral("TWA_7d"), 5,
         "The TWA with name \"TWA_7d\" cannot be saved because\ra default TWA has this name."},
        {QStringLiteral("twa_28D"), 28,
         "The TWA with name \"twa_28D\" cannot be saved because\ra default TWA has this name."},
        {QStringLiteral("TWA_7d_own"), 7, ""},
    };
    TdcTWA* rows = Assessment()->TWA();
    rows->Open();
    for (const auto& c : cases) {
        rows->Insert();
        rows->Item()->SetCaption(c.name);
        rows->Item()->SetTWA(c.twa);
        // Read as UTF-8 because one message holds an accented letter written as two bytes; Latin-1
        // would turn it into two characters and the comparison would fail.
        EXPECT_EQ(RefusalOf([&] { rows->Item()->Save(); }), QString::fromUtf8(c.message))
            << c.name.toStdString();
        if (rows->Item()->ItemState() == isInserted) rows->Delete();
    }
    // A stored period renamed to a default name is refused as well.
    rows->First();
    rows->Item()->SetCaption(QStringLiteral("TWA_21d"));
    EXPECT_EQ(RefusalOf([&] { rows->Item()->Save(); }),
              QStringLiteral("The TWA with name \"TWA_21d\" cannot be saved because\ra default "
                             "TWA has this name."));
    // Without this the row would keep the refused name, and the copy below would not start from
    // "Fish_7d".
    rows->Item()->CancelChanges();
    // CopyItem alone keeps the name and collides; the window's "_copy" saves.
    rows->First();
    TdciTWA* copy = rows->Item()->CopyItem(rows);
    EXPECT_EQ(copy->GetCaption(), QStringLiteral("Fish_7d"));
    EXPECT_FALSE(RefusalOf([&] { copy->Save(); }).isEmpty());
    // The refused copy is still an unsaved row, so it can be corrected and saved again without a
    // new Insert.
    copy->SetCaption(copy->GetCaption() + QStringLiteral("_copy"));
    EXPECT_TRUE(copy->Save());
}

TEST_F(RulesTest, LockedRowsAndListsRefuseChanges) {
    // Written by SQL so that the row is already locked when the list reads it; it therefore has to
    // come before Open. The last value is the lock flag.
    Sql(QStringLiteral("insert into TWA values (900, %1, 'Locked', 3, '1900-01-01 00:00:00', "
                       "'1900-12-31 00:00:00', 'True')")
            .arg(Assessment()->GetASSESSMENTID()));
    TdcTWA* rows = Assessment()->TWA();
    rows->Open();
    ASSERT_TRUE(rows->LocateByItemID(QStringLiteral("900"), true));
    // A lock refuses at the setter itself, whereas the field rules above speak up only at Save.
    EXPECT_EQ(RefusalOf([&] { rows->Item()->SetTWA(4); }),
              QStringLiteral("This record is locked for editing"));
    EXPECT_EQ(RefusalOf([&] { rows->Delete(); }),
              QStringLiteral("This record is locked for deleting"));
    // The copy of a locked row is not locked, and it is now the current row. That is why the
    // Delete below succeeds where the one before it was refused.
    TdciTWA* copy = rows->Item()->CopyItem(rows);
    EXPECT_FALSE(copy->GetLocked());
    rows->Delete();
    rows->Close();

    // A locked project locks its assessments' lists down the tree.
    Sql(QStringLiteral("update PROJECTS set LOCKED='True'"));
    // A fresh list is opened after the update, because the items of FProjectList were read while
    // the project was still unlocked.
    TdcProjects projects;
    projects.Open();
    TdcAssessments* assessments = projects.Item()->Assessments();
    EXPECT_EQ(RefusalOf([&] { projects.Item()->SetComment(QStringLiteral("x")); }),
              QStringLiteral("This record is locked for editing"));
    assessments->Open();
    EXPECT_EQ(RefusalOf([&] { assessments->Insert(); }),
              QStringLiteral("The list of items is locked for inserts"));
    // The project refused with "This record", the assessment refuses with "This list of items":
    // its own row was not marked as locked, the lock reaches it through the list.
    EXPECT_EQ(RefusalOf([&] { assessments->Item()->SetComment(QStringLiteral("x")); }),
              QStringLiteral("This list of items is locked for editing"));
    // One level further down, the applications refuse inserts as well, so the lock passes from
    // project to assessments to applications.
    TdcApplications* apps = assessments->Item()->Applications();
    apps->Open();
    EXPECT_EQ(RefusalOf([&] { apps->Insert(); }),
              QStringLiteral("The list of items is locked for inserts"));
}

}  // namespace
