// The water-model files window: the rows with their discharge days, and the import.
#include "TfrmWaterModelFiles.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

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
    form->edtHydrovanID()->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(form->Connector()->ControlDecodingError());
    EXPECT_FALSE(form->actSave()->isEnabled());
    form->edtHydrovanID()->setText(QString());
    EXPECT_FALSE(form->Connector()->ControlDecodingError());
    EXPECT_EQ(form->Grid()->Cell(1, 1), QString());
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

// ---- the results that rest on the discharge days ----

// The row of a file selected, as the user clicks it.
void SelectFile(TfrmWaterModelFiles* aForm, const QString& aXMLFileName) {
    for (int row = 1; row < aForm->Grid()->RowCount(); ++row) {
        if (aForm->Grid()->Cell(4, row) != aXMLFileName) continue;
        ASSERT_TRUE(aForm->Grid()->SetRow(row));
        ASSERT_EQ(aForm->edtXMLFileName()->text(), aXMLFileName);
        return;
    }
    FAIL() << "no row of " << aXMLFileName.toStdString();
}

// Assessments with valid results, a report and a note in their Status, whose applications are
// placed against discharge days unless said otherwise. In period 3 the water-flow scenario 1
// (crops 1.1.x) picks file 2, whose one day is 1 June 2002, and scenario 2 (crop 2.1) picks
// file 6, without days; in period 5 scenario 1 picks file 4, without days. Period 2 reuses
// no filter water: nothing is placed there.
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
    }
    void Make(const char* aProject, int aEmission, const char* aCaption, const char* aCrop,
              bool aManaged) {
        const QString caption = QLatin1String(aProject);
        if (!FMade.contains(caption)) {
            FProjects->Insert();
            TdciProjects* project = FProjects->Item();
            project->SetCaption(caption);
            project->SetCultivationType(1);
            project->SetNutrientEmissionID(aEmission);
            ASSERT_TRUE(project->Save());
            FMade[caption] = project;
        }
        TdcAssessments* list = FMade[caption]->Assessments();
        list->SetCultivationType(GetCultivationType(1));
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
    }
    // The assessments that lost their results, in the order they were made.
    QStringList Lost() {
        const QString lost = Sql(QStringLiteral(
            "select CAPTION from ASSESSMENTS where VALIDRESULTS='False' and "
            "ifnull(ASSESSMENTREPORT, '')='' and ifnull(ERRORMESSAGE, '')='' order by "
            "ASSESSMENTID"));
        const QString kept =
            Sql(QStringLiteral("select count(*) from ASSESSMENTS where VALIDRESULTS='True' and "
                               "ASSESSMENTREPORT='report' and ERRORMESSAGE='note'"));
        EXPECT_EQ(kept.toInt() + (lost.isEmpty() ? 0 : lost.split('\n').size()), 5)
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
};

const QString cReused = QStringLiteral("FruitVegetables_2015-2017_reused.xml");
const QString cCutFlowers = QStringLiteral("CutFlowers_2015-2017_reused.xml");
const QString cDaysChanged = QStringLiteral(
    "Results of next assessments are invalid because discharge days of used water-model file "
    "have changed: ");

struct TFileChangeCase {
    const char* Name;
    const char* Setup;  // statements run before the window opens
    std::function<void(TfrmWaterModelFiles*, std::deque<TModalResult>&)> Change;
    QStringList Lost;  // the assessments whose days changed, worked out from the pick rule
};

void PrintTo(const TFileChangeCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

// The water-model file of a water-flow scenario and a period is the first row of the two ids
// (the lowest id here); an assessment reads that file's days, or none without one.
const TFileChangeCase cFileChanges[] = {
    {"DeleteTheFileWithTheDays",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cReused);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 2 goes: scenario 1 of period 3 has no file left, and no day
     {"Managed"}},
    {"DeleteTheFileOfAPeriodWithoutReuse",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, QStringLiteral("FruitVegetables_2015-2017.xml"));
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // period 2 places no applications against its file's two days
     {}},
    {"DeleteAFileWithoutDays",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cCutFlowers);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 6 had no days, and no file has none either
     {}},
    {"DeleteAFileWhoseTwinHasTheSameDays",
     "insert into WATERMODELFILES values (50, 1, 3, 'Twin', 'Twin.xml');"
     "insert into WATERMODELDISCHARGE values (9050, 50, '2002-06-01 00:00:00')",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>& aAnswers) {
         SelectFile(aForm, cReused);
         aAnswers = {mrOk};
         aForm->actDelete()->trigger();
     },
     // file 50 takes over with the same day
     {}},
    {"EditThePeriod",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         SelectFile(aForm, cReused);
         aForm->edtNutrientEmissionID()->setText(QStringLiteral("5"));
         aForm->actSave()->trigger();
     },
     // period 3 loses file 2's day; in period 5 file 2 comes before file 4 (no days)
     {"Managed", "Later period"}},
    {"EditTheWaterFlowScenario",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         SelectFile(aForm, cReused);
         aForm->edtHydrovanID()->setText(QStringLiteral("2"));
         aForm->actSave()->trigger();
     },
     // scenario 1 loses file 2's day; for scenario 2 file 2 comes before file 6 (no days)
     {"Managed", "Cut flowers"}},
    {"EditTheFileNames",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         SelectFile(aForm, cReused);
         aForm->edtModelFileName()->setText(QStringLiteral("Renamed"));
         aForm->edtXMLFileName()->setText(QStringLiteral("Renamed.xml"));
         aForm->actSave()->trigger();
     },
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
     {"Managed"}},
    {"InsertAFileThatIsPickedFirst",
     "delete from WATERMODELFILES where WATERMODELFILESID = 6;"
     "insert into WATERMODELFILES values (999999, 2, 3, 'Late', 'Late.xml');"
     "insert into WATERMODELDISCHARGE values (9060, 999999, '2003-03-05 00:00:00')",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         aForm->actInsert()->trigger();
         aForm->edtHydrovanID()->setText(QStringLiteral("2"));
         aForm->edtNutrientEmissionID()->setText(QStringLiteral("3"));
         aForm->edtXMLFileName()->setText(QStringLiteral("New.xml"));
         aForm->actSave()->trigger();
     },
     // the new row's id comes before 999999: scenario 2 of period 3 reads its (no) days
     {"Cut flowers"}},
    {"InsertAFileBehindTheOneInUse",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         aForm->actInsert()->trigger();
         aForm->edtHydrovanID()->setText(QStringLiteral("1"));
         aForm->edtNutrientEmissionID()->setText(QStringLiteral("3"));
         aForm->edtXMLFileName()->setText(QStringLiteral("New.xml"));
         aForm->actSave()->trigger();
     },
     // file 2 stays the first of scenario 1 in period 3
     {}},
    {"CopyTheFileInUse",
     "",
     [](TfrmWaterModelFiles* aForm, std::deque<TModalResult>&) {
         SelectFile(aForm, cReused);
         aForm->actCopy()->trigger();
     },
     {}},
};

class WaterModelFileChanges : public WaterModelFilesResultsTest,
                              public ::testing::WithParamInterface<TFileChangeCase> {};

TEST_P(WaterModelFileChanges, ClearTheResultsWhoseDaysChangedAndNameThem) {
    if (*GetParam().Setup) Sql(QLatin1String(GetParam().Setup));
    auto form = Open();
    GetParam().Change(form.get(), FAnswers);
    EXPECT_FALSE(form->actSave()->isEnabled()) << "the change was not saved";
    EXPECT_EQ(Lost(), GetParam().Lost);
    QStringList named;
    for (const QString& caption : GetParam().Lost)
        named << (caption == QStringLiteral("Later period") ? QStringLiteral("T: ")
                                                            : QStringLiteral("R: ")) +
                     caption;
    EXPECT_EQ(Told(),
              named.isEmpty() ? QStringList() : QStringList{cDaysChanged + named.join(", ")});
}

INSTANTIATE_TEST_SUITE_P(Cases, WaterModelFileChanges, ::testing::ValuesIn(cFileChanges),
                         [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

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
              QStringLiteral("6"));
    EXPECT_EQ(Told(), QStringList());
    EXPECT_EQ(form->edtXMLFileName()->text(), cReused);
}

}  // namespace
