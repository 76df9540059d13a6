// The water-model files window: the rows with their discharge days, and the import.
#include "TfrmWaterModelFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "param_name.h"
#include "windows/EditorFixture.h"

namespace {

class WaterModelFilesWindowTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        Sql(QStringLiteral(
            "insert into WATERMODELDISCHARGE values (9001, 1, '2001-04-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (9002, 1, '2001-05-01 00:00:00');"
            "insert into WATERMODELDISCHARGE values (9003, 2, '2002-06-01 00:00:00')"));
    }
    std::unique_ptr<TfrmWaterModelFiles> Open() {
        auto form = std::make_unique<TfrmWaterModelFiles>();
        form->show();
        return form;
    }
};

TEST_F(WaterModelFilesWindowTest, ShowsEveryRowWithItsColumns) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SoramDesk - WaterModelFiles"));
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    QStringList headers, first;
    for (int col = 1; col < form->Grid()->ColCount(); ++col) {
        headers << form->Grid()->Cell(col, 0);
        first << form->Grid()->Cell(col, 1);
    }
    EXPECT_EQ(headers,
              (QStringList{"HydrovanID", "NutrientEmissionID", "ModelFileName", "XMLFileName"}));
    EXPECT_EQ(first, (QStringList{"1", "2", "FruitVegetables 2015-2017",
                                  "FruitVegetables_2015-2017.xml"}));
    EXPECT_EQ(form->Grid()->CellAlignment(1, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->edtXMLFileName()->text(), QStringLiteral("FruitVegetables_2015-2017.xml"));
    EXPECT_EQ(form->btnImportWatFiles()->text(), QStringLiteral("Import new xml files"));
}

TEST_F(WaterModelFilesWindowTest, DeletingARowWithDischargeDaysAsksOnceAndTakesThemAlong) {
    auto form = Open();
    FAnswers = {mrCancel};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Deleting this item will also delete 2 item(s) from table "
                             "WaterModelDischarge, do you want to continue ?"));
    EXPECT_EQ(FAsked[0].Buttons, mbOK | mbCancel);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("12"));
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    EXPECT_EQ(FAsked.size(), 2u);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES where WATERMODELFILESID=1")),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("select WATERMODELDISCHARGEID from WATERMODELDISCHARGE")),
              QStringLiteral("9003"));
    EXPECT_EQ(form->Grid()->RowCount(), 12);
}

TEST_F(WaterModelFilesWindowTest, ARowWithoutDischargeDaysGetsTheUsualQuestion) {
    auto form = Open();
    form->actLast()->trigger();
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Do you really want to delete this item of WaterModelFiles ?"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("11"));
}

TEST_F(WaterModelFilesWindowTest, ACopyTakesTheDischargeDaysAlong) {
    auto form = Open();
    form->actCopy()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    EXPECT_EQ(form->Grid()->RowCount(), 14);
    EXPECT_EQ(Sql(QStringLiteral(
                  "select d.DISCHARGEDATE from WATERMODELDISCHARGE d join WATERMODELFILES f on "
                  "f.WATERMODELFILESID = d.WATERMODELFILESID where f.WATERMODELFILESID > 12 "
                  "and f.XMLFILENAME = 'FruitVegetables_2015-2017.xml' order by 1")),
              QStringLiteral("2001-04-01 00:00:00\n2001-05-01 00:00:00"));
}

TEST_F(WaterModelFilesWindowTest, AnIdThatIsNoWholeNumberIsAnInputError) {
    auto form = Open();
    form->edtHydrovanID()->setText(QStringLiteral("1,5"));
    EXPECT_TRUE(form->Connector()->ControlDecodingError());
    EXPECT_FALSE(form->actSave()->isEnabled());
    EXPECT_EQ(form->edtHydrovanID()->toolTip(), QStringLiteral("\"1,5\" is not a whole number."));
    form->edtHydrovanID()->setText(QString());
    EXPECT_FALSE(form->Connector()->ControlDecodingError());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QString());
}

// A row that no assessment and no import could ever find is refused with the reason, and
// stays in the window to be corrected or cancelled: one without any value, one whose
// NutrientEmissionID names no nutrient emission period.
TEST_F(WaterModelFilesWindowTest, RowsThatCanNeverBeUsedAreRefused) {
    auto form = Open();
    const QString periods = QStringLiteral(
        "The NutrientEmissionID must be the id of a nutrient emission period: 1, 2, 3, 4, 5.");
    const struct {
        const char* HydrovanID;
        const char* NutrientEmissionID;
        const char* ModelFileName;
        const char* XMLFileName;
        QString Refusal;
    } cases[] = {
        {"", "", "", "",
         QStringLiteral("An empty row cannot be used: fill in its fields, or "
                        "cancel it.")},
        {"", "", " ", "  ",
         QStringLiteral("An empty row cannot be used: fill in its fields, or "
                        "cancel it.")},
        {"1", "9", "Any", "Any.xml", periods},
        {"1", "0", "Any", "Any.xml", periods},
        {"1", "", "Any", "Any.xml", periods},
        {"", "6", "", "", periods},
        {"7", "3", "Kept", "Kept.xml", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.NutrientEmissionID);
        form->actInsert()->trigger();
        form->edtHydrovanID()->setText(QLatin1String(c.HydrovanID));
        form->edtNutrientEmissionID()->setText(QLatin1String(c.NutrientEmissionID));
        form->edtModelFileName()->setText(QLatin1String(c.ModelFileName));
        form->edtXMLFileName()->setText(QLatin1String(c.XMLFileName));
        FAsked.clear();
        form->actSave()->trigger();
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
            EXPECT_FALSE(form->actSave()->isEnabled());
            continue;
        }
        EXPECT_EQ(AskedTexts(), QStringList{c.Refusal});
        EXPECT_TRUE(form->actSave()->isEnabled());  // the row waits to be corrected
        FAnswers = {mrOk};
        form->actCancel()->trigger();
    }
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("13"));
    EXPECT_EQ(Sql(QStringLiteral("select HYDROVANID || ' ' || NUTRIENTEMISSIONID from "
                                 "WATERMODELFILES where MODELFILENAME='Kept'")),
              QStringLiteral("7 3"));
    // A stored row edited into one that cannot be used is refused as well.
    form->actFirst()->trigger();
    form->edtNutrientEmissionID()->setText(QStringLiteral("12"));
    FAsked.clear();
    form->actSave()->trigger();
    EXPECT_EQ(AskedTexts(), QStringList{periods});
    EXPECT_EQ(Sql(QStringLiteral("select NUTRIENTEMISSIONID from WATERMODELFILES where "
                                 "WATERMODELFILESID=1")),
              QStringLiteral("2"));
}

// Refresh reads the rows again: a row another program added shows, one it removed goes.
TEST_F(WaterModelFilesWindowTest, RefreshShowsWhatTheDatabaseHolds) {
    auto form = Open();
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    Sql(
        QStringLiteral("insert into WATERMODELFILES values (77, 9, 3, 'Added', 'Added.xml');"
                       "delete from WATERMODELFILES where WATERMODELFILESID = 12"));
    form->actRefreshGrid()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    ASSERT_EQ(form->Grid()->RowCount(), 13);
    QStringList names;
    for (int row = 1; row < form->Grid()->RowCount(); ++row) names << form->Grid()->Cell(3, row);
    EXPECT_TRUE(names.contains(QStringLiteral("Added")));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("12"));
}

// A delete that the database refuses is rolled back: the grid shows the row it still holds.
// The row goes first; its discharge days fail after it (a database without the relation that
// takes them along).
TEST_F(WaterModelFilesWindowTest, ARolledBackDeleteKeepsTheRowInTheGrid) {
    auto form = Open();
    Sql(
        QStringLiteral("drop trigger WATERMODELFILES_DELETE_DISCHARGE;"
                       "create trigger refuse before delete on WATERMODELDISCHARGE begin select "
                       "raise(abort, 'locked'); end"));
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 2u) << AskedTexts().join('|').toStdString();
    EXPECT_TRUE(FAsked[1].Text.contains(QStringLiteral("locked"))) << FAsked[1].Text.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES where WATERMODELFILESID=1")),
              QStringLiteral("1"));
    EXPECT_EQ(form->Grid()->RowCount(), 13);
    EXPECT_EQ(form->Grid()->Cell(4, 1), QStringLiteral("FruitVegetables_2015-2017.xml"));
    EXPECT_EQ(form->edtXMLFileName()->text(), QStringLiteral("FruitVegetables_2015-2017.xml"));
}

// A key typed into an edit edits the text: the grid's Delete key is no shortcut.
TEST_F(WaterModelFilesWindowTest, TheDeleteKeyInAnEditDeletesACharacterNotTheRow) {
    auto form = Open();
    QLineEdit* edit = form->edtXMLFileName();
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("ruitVegetables_2015-2017.xml"));
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    EXPECT_EQ(form->Grid()->RowCount(), 13);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES")), QStringLiteral("12"));
    // The edit went into the row, unsaved.
    EXPECT_TRUE(form->actSave()->isEnabled());
}

// The grid's Insert key adds a row as the Insert button does.
TEST_F(WaterModelFilesWindowTest, TheInsertKeyAddsARow) {
    auto form = Open();
    form->Grid()->setFocus();
    QTest::keyClick(form->Grid(), Qt::Key_Insert);
    EXPECT_EQ(form->Grid()->RowCount(), 14);
    EXPECT_EQ(form->Grid()->Row(), 13);
    EXPECT_TRUE(form->actSave()->isEnabled());
    EXPECT_FALSE(form->actInsert()->isEnabled());
}

// ---- the results that rest on the water-model files ----

// The row of a file selected, as the user clicks it: the first row whose cell in aColumn
// (3 ModelFileName, 4 XMLFileName) holds aText.
void SelectRow(TfrmWaterModelFiles* aForm, int aColumn, const QString& aText) {
    for (int row = 1; row < aForm->Grid()->RowCount(); ++row) {
        if (aForm->Grid()->Cell(aColumn, row) != aText) continue;
        ASSERT_TRUE(aForm->Grid()->SetRow(row));
        ASSERT_EQ(aForm->Grid()->Cell(aColumn, aForm->Grid()->Row()), aText);
        return;
    }
    FAIL() << "no row of " << aText.toStdString();
}

void SelectFile(TfrmWaterModelFiles* aForm, const QString& aXMLFileName) {
    SelectRow(aForm, 4, aXMLFileName);
    EXPECT_EQ(aForm->edtXMLFileName()->text(), aXMLFileName);
}

// Assessments with valid results, a report and a note in their Status. Those of projects
// with reused filter water (periods 3 and 5) have their applications placed against
// discharge days unless said otherwise. In period 3 the water-flow scenario 1 (crops 1.1.x)
// picks file 2, whose one day is 1 June 2002, and scenario 2 (crop 2.1) picks file 6, without
// days; in period 5 scenario 1 picks file 4, without days; in period 2, which reuses no filter
// water, scenario 1 picks file 1. Every soilless assessment runs the water-flow model with the
// XML file of its pick; the soil-bound one runs no water-flow model.
class WaterModelFilesResultsTest : public WaterModelFilesWindowTest {
  protected:
    void SetUp() override {
        WaterModelFilesWindowTest::SetUp();
        FProjects = std::make_unique<TdcProjects>();
        FProjects->Open();
        Make("R", 3, "Managed", "1.1.1.1", true);
        Make("R", 3, "Unmanaged", "1.1.1.1", false);
        Make("R", 3, "Cut flowers", "2.1", true);
        Make("T", 5, "Later period", "1.1.1.1", true);
        Make("N", 2, "Not reused", "1.1.1.1", true);
        Make("S", 3, "Soil-bound", "1.1.1.1", false, ctSurfaceWater);
    }
    void Make(const char* aProject, int aEmission, const char* aCaption, const char* aCrop,
              bool aManaged, int aCultivationType = ctSubstrate) {
        const QString caption = QLatin1String(aProject);
        if (!FMade.contains(caption)) {
            FProjects->Insert();
            TdciProjects* project = FProjects->Item();
            project->SetCaption(caption);
            project->SetCultivationType(aCultivationType);
            project->SetNutrientEmissionID(aEmission);
            ASSERT_TRUE(project->Save());
            FMade[caption] = project;
        }
        TdcAssessments* list = FMade[caption]->Assessments();
        list->SetCultivationType(GetCultivationType(aCultivationType));
        list->Open();
        list->Insert();
        TdciAssessments* assessment = list->Item();
        assessment->SetCaption(QLatin1String(aCaption));
        assessment->SetCropCode(QLatin1String(aCrop));
        assessment->SetSubstanceGUID(QStringLiteral("{P}"));
        ASSERT_TRUE(assessment->Save());
        Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='%1', INTERVAL=2, "
                           "VALIDRESULTS='True', ASSESSMENTREPORT='report', ERRORMESSAGE='note' "
                           "where ASSESSMENTID=%2")
                .arg(aManaged ? QStringLiteral("True") : QStringLiteral("False"))
                .arg(assessment->GetASSESSMENTID()));
        ++FCount;
    }
    // The assessments that lost their results, as "<project>: <assessment>" in the order
    // they were made.
    QStringList Lost() {
        const QString lost = Sql(QStringLiteral(
            "select p.CAPTION || ': ' || a.CAPTION from ASSESSMENTS a join PROJECTS p on "
            "p.PROJECTID = a.PROJECTID where a.VALIDRESULTS='False' and "
            "ifnull(a.ASSESSMENTREPORT, '')='' and ifnull(a.ERRORMESSAGE, '')='' order by "
            "a.ASSESSMENTID"));
        const QString kept =
            Sql(QStringLiteral("select count(*) from ASSESSMENTS where VALIDRESULTS='True' and "
                               "ASSESSMENTREPORT='report' and ERRORMESSAGE='note'"));
        EXPECT_EQ(kept.toInt() + (lost.isEmpty() ? 0 : lost.split('\n').size()), FCount)
            << "an assessment lost only part of its results";
        return lost.isEmpty() ? QStringList() : lost.split('\n');
    }
    QStringList Told() const {
        QStringList told;
        for (const TAskedMessage& m : FAsked)
            if (m.Type == mtInformation) told << m.Text;
        return told;
    }

    QMap<QString, TdciProjects*> FMade;
    int FCount = 0;
};

const QString cReused = QStringLiteral("FruitVegetables_2015-2017_reused.xml");
const QString cCutFlowers = QStringLiteral("CutFlowers_2015-2017_reused.xml");
const QString cDaysChanged = QStringLiteral(
    "Results of next assessments are invalid because discharge days of used water-model file "
    "have changed: ");
const QString cFileChanged = QStringLiteral(
    "Results of next assessments are invalid because used water-model file has changed: ");

struct TFileChangeCase {
    const char* Name;
    const char* Setup;  // statements run before the window opens
    std::function<void(TfrmWaterModelFiles*, std::deque<TModalResult>&)> Change;
    // Worked out from the pick rule: the placed assessments whose days changed, and the
    // others whose XML file, or the model file name their Status names, changed.
    QStringList DaysChanged;
    QStringList FileChanged;
};

void PrintTo(const TFileChangeCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

// A row of a water-model file edited and saved through the window.
std::function<void(TfrmWaterModelFiles*, std::deque<TModalResult>&)> Edit(
    const QString& aXMLFileName, const std::function<void(TfrmWaterModelFiles*)>& aEdit) {
    return [aXMLFileName, aEdit](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
        SelectFile(aForm, aXMLFileName);
        aEdit(aForm);
        aForm->actSave()->trigger();
    };
}

// A new row of a water-model file entered and saved through the window.
std::function<void(TfrmWaterModelFiles*, std::deque<TModalResult>&)> Insert(
    const char* aHydrovanID, const char* aModelFileName, const char* aXMLFileName) {
    return [=](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
        aForm->actInsert()->trigger();
        aForm->edtHydrovanID()->setText(QLatin1String(aHydrovanID));
        aForm->edtNutrientEmissionID()->setText(QStringLiteral("3"));
        aForm->edtModelFileName()->setText(QLatin1String(aModelFileName));
        aForm->edtXMLFileName()->setText(QLatin1String(aXMLFileName));
        aForm->actSave()->trigger();
    };
}

// File 6 gets another ModelFileName.
std::function<void(TfrmWaterModelFiles*, std::deque<TModalResult>&)> RenameTheCutFlowersFile() {
    return Edit(cCutFlowers, [](TfrmWaterModelFiles* aForm) {
        aForm->edtModelFileName()->setText(QStringLiteral("Renamed"));
    });
}

// The water-model file of a water-flow scenario and a period is the first row of the two ids
// (the lowest id here). A placed assessment reads that file's days, or none without one, and
// when none falls in 2000-2006 its Status names the file's ModelFileName; every soilless
// assessment runs with its XMLFileName, or fails without one.
const TFileChangeCase cFileChanges[] = {
    {"DeleteTheFileWithTheDays",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cReused);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 2 goes: scenario 1 of period 3 has no file left, no day and no XML file; the
     // soil-bound assessment of that scenario and period runs no water-flow model
     {"R: Managed"},
     {"R: Unmanaged"}},
    {"DeleteTheFileOfAPeriodWithoutReuse",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, QStringLiteral("FruitVegetables_2015-2017.xml"));
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // period 2 places no applications against its file's two days, but runs its XML file
     {},
     {"N: Not reused"}},
    {"DeleteAFileWithoutDays",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cCutFlowers);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 6 had no days, and no file has none either; its XML file is gone
     {},
     {"R: Cut flowers"}},
    {"DeleteAFileWhoseTwinHasTheSameDays",
     "insert into WATERMODELFILES values (50, 1, 3, 'Twin', 'Twin.xml');"
     "insert into WATERMODELDISCHARGE values (9050, 50, '2002-06-01 00:00:00')",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cReused);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 50 takes over with the same day but another XML file
     {},
     {"R: Managed", "R: Unmanaged"}},
    {"DeleteAFileWhoseTwinIsTheSame",
     "insert into WATERMODELFILES values (50, 1, 3, 'Twin', "
     "'FruitVegetables_2015-2017_reused.xml');"
     "insert into WATERMODELDISCHARGE values (9050, 50, '2002-06-01 00:00:00')",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectRow(aForm, 3, QStringLiteral("FruitVegetables 2015-2017_reused"));
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 50 takes over with the same day and XML file; its ModelFileName is not read
     // where a day falls in 2000-2006
     {},
     {}},
    {"EditThePeriod",
     "",
     Edit(cReused,
          [](TfrmWaterModelFiles* aForm) {
              aForm->edtNutrientEmissionID()->setText(QStringLiteral("5"));
          }),
     // period 3 loses file 2; in period 5 file 2 comes before file 4 (no days)
     {"R: Managed", "T: Later period"},
     {"R: Unmanaged"}},
    {"EditTheWaterFlowScenario",
     "",
     Edit(cReused,
          [](TfrmWaterModelFiles* aForm) { aForm->edtHydrovanID()->setText(QStringLiteral("2")); }),
     // scenario 1 loses file 2; for scenario 2 file 2 comes before file 6 (no days)
     {"R: Managed", "R: Cut flowers"},
     {"R: Unmanaged"}},
    {"EditTheWaterFlowScenarioOfAFileWithATwin",
     "insert into WATERMODELFILES values (50, 1, 3, 'Twin', "
     "'FruitVegetables_2015-2017_reused.xml');"
     "insert into WATERMODELDISCHARGE values (9050, 50, '2002-06-01 00:00:00')",
     Edit(cReused,
          [](TfrmWaterModelFiles* aForm) { aForm->edtHydrovanID()->setText(QStringLiteral("7")); }),
     // file 50 takes over scenario 1 with the same day and XML file; nobody reads scenario 7
     {},
     {}},
    {"EditTheXMLFileName",
     "",
     Edit(cReused,
          [](TfrmWaterModelFiles* aForm) {
              aForm->edtXMLFileName()->setText(QStringLiteral("Renamed.xml"));
          }),
     // both assessments of file 2 that run the water-flow model; period 2 reads file 1, and
     // the soil-bound assessment runs no water-flow model
     {},
     {"R: Managed", "R: Unmanaged"}},
    {"EditTheModelFileNameAndRetypeTheXMLFileName",
     "",
     Edit(cReused,
          [](TfrmWaterModelFiles* aForm) {
              aForm->edtModelFileName()->setText(QStringLiteral("Renamed"));
              aForm->edtXMLFileName()->setText(QStringLiteral("Other.xml"));
              aForm->edtXMLFileName()->setText(cReused);
          }),
     // the XML file is the same text; file 2's day falls in 2002: no Status names it
     {},
     {}},
    {"EditTheModelFileNameOfAFileWithoutDays",
     "",
     RenameTheCutFlowersFile(),
     // the Status of a run placed against file 6 names it
     {},
     {"R: Cut flowers"}},
    {"EditTheModelFileNameOfAFileWithDaysOutside2000To2006",
     "insert into WATERMODELDISCHARGE values (9070, 6, '1999-12-31 00:00:00');"
     "insert into WATERMODELDISCHARGE values (9071, 6, '2007-01-01 00:00:00')",
     RenameTheCutFlowersFile(),
     {},
     {"R: Cut flowers"}},
    {"EditTheModelFileNameOfAFileWithADayIn2000",
     "insert into WATERMODELDISCHARGE values (9070, 6, '2000-01-01 00:00:00')",
     RenameTheCutFlowersFile(),
     {},
     {}},
    {"EditTheModelFileNameOfAFileWithADayIn2006",
     "insert into WATERMODELDISCHARGE values (9070, 6, '2006-12-31 00:00:00')",
     RenameTheCutFlowersFile(),
     {},
     {}},
    {"EditSavedByMovingToAnotherRow",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cReused);
         aForm->edtHydrovanID()->setText(QStringLiteral("7"));
         aAnswers = {mrYes};
         SelectFile(aForm, QStringLiteral("FruitVegetables_2015-2017.xml"));
     },
     // scenario 1 of period 3 has no file left; nobody reads scenario 7
     {"R: Managed"},
     {"R: Unmanaged"}},
    {"InsertAFileThatIsPickedFirst",
     "delete from WATERMODELFILES where WATERMODELFILESID = 6;"
     "insert into WATERMODELFILES values (999999, 2, 3, 'Late', 'Late.xml');"
     "insert into WATERMODELDISCHARGE values (9060, 999999, '2003-03-05 00:00:00')",
     Insert("2", "", "New.xml"),
     // the new row's id comes before 999999: scenario 2 of period 3 reads its (no) days
     {"R: Cut flowers"},
     {}},
    {"InsertAFileThatIsPickedFirstWithTheSameDays",
     "delete from WATERMODELFILES where WATERMODELFILESID = 6;"
     "insert into WATERMODELFILES values (999999, 2, 3, 'Late', 'Late.xml')",
     Insert("2", "Late", "New.xml"),
     // no days before or after, the same name in the Status, another XML file
     {},
     {"R: Cut flowers"}},
    {"InsertAFileBehindTheOneInUse",
     "",
     Insert("1", "", "New.xml"),
     // file 2 stays the first of scenario 1 in period 3
     {},
     {}},
    {"CopyTheFileInUse",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         SelectFile(aForm, cReused);
         aForm->actCopy()->trigger();
     },
     {},
     {}},
};

class WaterModelFileChanges : public WaterModelFilesResultsTest,
                              public ::testing::WithParamInterface<TFileChangeCase> {};

TEST_P(WaterModelFileChanges, ClearTheResultsWhoseFileChangedAndNameThem) {
    if (*GetParam().Setup) Sql(QLatin1String(GetParam().Setup));
    auto form = Open();
    GetParam().Change(form.get(), FAnswers);
    EXPECT_FALSE(form->actSave()->isEnabled()) << "the change was not saved";
    const QStringList made{"R: Managed",      "R: Unmanaged",  "R: Cut flowers",
                           "T: Later period", "N: Not reused", "S: Soil-bound"};
    QStringList lost;
    for (const QString& name : made)
        if (GetParam().DaysChanged.contains(name) || GetParam().FileChanged.contains(name))
            lost << name;
    EXPECT_EQ(Lost(), lost);
    // One box, the days first.
    QStringList told;
    if (!GetParam().DaysChanged.isEmpty()) told << cDaysChanged + GetParam().DaysChanged.join(", ");
    if (!GetParam().FileChanged.isEmpty()) told << cFileChanged + GetParam().FileChanged.join(", ");
    EXPECT_EQ(Told(), told.isEmpty() ? QStringList() : QStringList{told.join("\r\n\r\n")});
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterModelFileChanges, ::testing::ValuesIn(cFileChanges),
                         [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

// The grid's Delete key deletes as the Delete button does: it asks the question that counts
// the discharge days, takes them along, and clears the results that rested on the row, while
// an assessment that reads another row keeps its results.
TEST_F(WaterModelFilesResultsTest, TheDeleteKeyDeletesAsTheButtonDoes) {
    auto form = Open();
    SelectFile(form.get(), cReused);
    const int row = form->Grid()->Row();
    ASSERT_EQ(form->Grid()->Cell(1, row), QStringLiteral("1"));
    ASSERT_EQ(form->Grid()->Cell(2, row), QStringLiteral("3"));
    FAnswers = {mrOk};
    form->Grid()->setFocus();
    QTest::keyClick(form->Grid(), Qt::Key_Delete);
    ASSERT_FALSE(FAsked.empty());
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Deleting this item will also delete 1 item(s) from table "
                             "WaterModelDischarge, do you want to continue ?"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELFILES where WATERMODELFILESID=2")),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from WATERMODELDISCHARGE where "
                                 "WATERMODELFILESID=2")),
              QStringLiteral("0"));
    EXPECT_EQ(Lost(), (QStringList{"R: Managed", "R: Unmanaged"}));
    EXPECT_EQ(Sql(QStringLiteral("select VALIDRESULTS from ASSESSMENTS where CAPTION='Later "
                                 "period'")),
              QStringLiteral("True"));
    EXPECT_EQ(Told(), QStringList{cDaysChanged + QStringLiteral("R: Managed\r\n\r\n") +
                                  cFileChanged + QStringLiteral("R: Unmanaged")});
}

// The results go with the row in one transaction: a delete that fails while the results are
// cleared keeps the row, its day and every result.
TEST_F(WaterModelFilesResultsTest, ADeleteThatFailsWhileClearingKeepsEverything) {
    Make("R", 3, "Managed, too", "1.1.1.2", true);
    Sql(
        QStringLiteral("create trigger refuse before update on ASSESSMENTS when "
                       "old.CAPTION = 'Managed, too' begin select raise(abort, 'locked'); end"));
    auto form = Open();
    SelectFile(form.get(), cReused);
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    EXPECT_TRUE(AskedTexts().last().contains(QStringLiteral("locked")))
        << AskedTexts().join('|').toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select DISCHARGEDATE from WATERMODELDISCHARGE where "
                                 "WATERMODELFILESID=2")),
              QStringLiteral("2002-06-01 00:00:00"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from ASSESSMENTS where VALIDRESULTS='True' "
                                 "and ASSESSMENTREPORT='report' and ERRORMESSAGE='note'")),
              QStringLiteral("7"));
    EXPECT_EQ(Told(), QStringList());
    EXPECT_EQ(form->edtXMLFileName()->text(), cReused);
}

}  // namespace
