// The assessments window's own actions on the selected assessment: the editor windows and the
// results they clear, the crop question of reused filter water with its placing of the
// applications, the substance library's window, the water-model files window, and the report
// and graphs of a calculated assessment.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>

#include "DayMonthSelector.h"
#include "QORFormat.h"
#include "SubstanceComboBox.h"
#include "TOrvantoReport2_Unit.h"
#include "TfrmApplications.h"
#include "TfrmApplicationsReusedFilterWater.h"
#include "TfrmMitigation.h"
#include "TfrmTWA.h"
#include "TfrmWaterModelFiles.h"
#include "frmGraphs_Unit.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

// The tests compare shown with this whole text, so its wording and the carriage return are part of
// what they check.
const QString cSaveFirst = QStringLiteral(
    "You have to save the changes before you can continue.\rDo you want to continue and save "
    "changes?");
const QString cCropQuestion = QStringLiteral(
    "You selected a different crop, this might alter the applications.\rDo you want to "
    "continue?");

// The tests drive the window through two values of the fixture: answers is filled before an action
// to reply to its questions, and shown is cleared before the action and read after it. OnModal
// handles real modal windows, which would otherwise hold the test in their own event loop.
class AssessmentsActions : public AssessmentsWindowTest {
  protected:
    // Runs aTrigger; the first window it opens modally is handed to aUse and closed as the
    // user closes it. Returns the class of that window, "" when none opened.
    QString OnModal(const std::function<void()>& aTrigger,
                    const std::function<void(QWidget*)>& aUse = nullptr) {
        // The timer's callback writes to these two locals by reference, so it has to run before
        // this method returns; the loop after aTrigger is there for that.
        QString opened;
        bool fired = false;
        // The timer has to be queued before aTrigger runs: a modal window keeps aTrigger from
        // returning until it closes, and the callback then fires inside that window's event loop.
        QTimer::singleShot(0, [&] {
            fired = true;
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal window the class name stays empty, which is the result for "none
            // opened"; fired is already set, so this is not a failure in itself.
            if (!modal) return;
            // The name is taken before the window is used and closed, as the window may no longer
            // exist afterwards.
            opened = QString::fromLatin1(modal->metaObject()->className());
            if (aUse) aUse(modal);
            // An editor window is closed through its own close action, so the code behind that
            // action runs too; another window gets a plain close().
            if (auto* editor = qobject_cast<TfrmEditorBase*>(modal))
                editor->actClose()->trigger();
            else
                modal->close();
            // A window can refuse to close. That is recorded as a failure, with the messages shown
            // so far, and a dialog is then ended with done(), since aTrigger would otherwise never
            // return and the test run would hang.
            if (modal->isVisible()) {
                ADD_FAILURE() << opened.toStdString()
                              << " stays open after: " << shown.join('|').toStdString();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
            }
        });
        aTrigger();
        // When aTrigger opened nothing, no event loop has run yet and the timer is still pending;
        // up to 100 rounds of event processing let it fire. After a modal window fired is already
        // true and the loop is skipped.
        for (int i = 0; i < 100 && !fired; ++i) QApplication::processEvents();
        EXPECT_TRUE(fired);
        return opened;
    }
    // The stored results flag and report text of an assessment.
    QString Results(const QString& aCaption) {
        // In SQLite a concatenation with NULL gives NULL, so ifnull keeps the flag readable when
        // there is no report. Valid results with the text "report" read "True|report"; cleared
        // ones read "False|".
        return Stored(aCaption, "VALIDRESULTS || '|' || ifnull(ASSESSMENTREPORT, '')");
    }
    // A soilless project whose greenhouses reuse filter water (nutrient emission 3), with
    // assessments whose minimal interval is on.
    int ReusedFilterWaterProject(const QStringList& aCaptions) {
        // The rows are changed directly in the database, so this has to be called before
        // ShowWindow for the window to load them. The interval is switched on for all assessments
        // of the project; a test that needs one without it switches that one off afterwards.
        const int id = Project(1, aCaptions);
        Sql(QStringLiteral("update PROJECTS set NUTRIENTEMISSIONID=3 where PROJECTID=%1").arg(id));
        Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='True', INTERVAL=1 where "
                           "PROJECTID=%1")
                .arg(id));
        return id;
    }
};

// ---- the editor windows ----

struct TEditorCase {
    // Name becomes the last part of the test's name, so it has to be made of letters, digits or
    // underscores, and it must be unique within the suite.
    const char* Name;
    // A pointer to the getter rather than to the action itself: the cases are built before a
    // window exists, and the test applies the getter to its own window.
    QAction* (TfrmAssessments::*Action)() const;
    // The edit that the user saves in the editor window.
    std::function<void(QWidget*)> Edit;
    // The stored rows of the edited table, after the saved edit.
    const char* Query;
    // The rows are compared as one string joined by commas, so the query needs a fixed order where
    // it returns more than one row.
    const char* Edited;
};

// GoogleTest finds this function through the namespace of TEditorCase and prints the case by its
// name; without it a failure would list the raw bytes of the struct.
void PrintTo(const TEditorCase& aCase, std::ostream* aStream) {
    *aStream << aCase.Name;
}

class EditorActions : public AssessmentsActions,
                      public ::testing::WithParamInterface<TEditorCase> {};

// One body runs for each editor, opening it twice. The pass without an edit has to come first,
// while the results are still valid; the second pass then shows that the saved edit is what clears
// them.
TEST_P(EditorActions, ClearTheResultsOnlyWhenTheEditorSavedAChange) {
    const TEditorCase& c = GetParam();
    const int id = Project(1, {QStringLiteral("A1")});
    const QString assessment = Stored(QStringLiteral("A1"), "ASSESSMENTID");
    // The TWA case renames an existing row, so one is made here, before the window opens. The
    // insert names no columns, so the values have to follow the column order of the table.
    Sql(QStringLiteral("insert into TWA values (700, %1, 'Acute_1', 1, '2001-03-05 00:00:00', "
                       "'2001-10-20 00:00:00', 'False')")
            .arg(assessment));
    // The results are set in the database before ShowWindow, so that the grid loads the flag as
    // "True".
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    ShowWindow(id);
    SelectRow(1);
    QAction* action = (window.get()->*c.Action)();
    ASSERT_TRUE(action->isEnabled());

    // Closed without a change: the results stay.
    shown.clear();
    // The check that a window did open matters: if the action did nothing, the unchanged results
    // below would prove nothing.
    EXPECT_FALSE(OnModal([&] { action->trigger(); }).isEmpty());
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(Results(QStringLiteral("A1")), QStringLiteral("True|report"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("True"));

    // A saved change: the results go, in the database and in the grid.
    OnModal([&] { action->trigger(); }, c.Edit);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    // The %1 in the query takes the assessment's ID, so rows of other assessments do not count.
    EXPECT_EQ(Sql(QString::fromLatin1(c.Query).arg(assessment)), QLatin1String(c.Edited));
    // Database, grid and results edit are checked separately, because the stored row can be right
    // while the window still shows the old state.
    EXPECT_EQ(Results(QStringLiteral("A1")), QStringLiteral("False|"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("False"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("not available or invalid"));
}

// Each edit function ends with the editor's save action, because OnModal closes the window right
// after it. The ASSERT in such a function leaves just that function; the test itself goes on and
// fails at its later checks. The last function names the tests after the cases instead of
// numbering them.
INSTANTIATE_TEST_SUITE_P(
    Windows, EditorActions,
    ::testing::Values(
        TEditorCase{"Applications", &TfrmAssessments::actEditApplications,
                    [](QWidget* aModal) {
                        // The project starts with two applications of dosage 1.5, so the inserted
                        // one makes "1.5,1.5,2.5". The date is set from code, and the test emits
                        // OnChange itself so that the form handles it like a change by the user.
                        auto* form = qobject_cast<TfrmApplications*>(aModal);
                        ASSERT_NE(form, nullptr);
                        form->actInsert()->trigger();
                        form->edtApplicationsDosage()->setText(QStringLiteral("2.5"));
                        form->dmsAppDate()->setDayMonthStr(10, 5);
                        emit form->dmsAppDate()->OnChange();
                        form->actSave()->trigger();
                    },
                    "select group_concat(DOSAGE, ',') from (select DOSAGE from APPLICATIONS "
                    "where ASSESSMENTID=%1 order by DOSAGE)",
                    "1.5,1.5,2.5"},
        TEditorCase{"Mitigation", &TfrmAssessments::actEditMitigation,
                    [](QWidget* aModal) {
                        // The edit reaches the row the editor opens on, Pestox; PestoxM1 has to
                        // keep 0.0, which shows that saving one row leaves the other alone.
                        auto* form = qobject_cast<TfrmMitigation*>(aModal);
                        ASSERT_NE(form, nullptr);
                        form->edtMitigationMitigation()->setText(QStringLiteral("0.5"));
                        form->actSave()->trigger();
                    },
                    "select group_concat(SUBSTANCECAPTION || '=' || MITIGATION, ',') from "
                    "(select * from MITIGATION where ASSESSMENTID=%1 order by SUBSTANCECAPTION)",
                    "Pestox=0.5,PestoxM1=0.0"},
        TEditorCase{"TWA", &TfrmAssessments::actEditTWA,
                    [](QWidget* aModal) {
                        // The seeded row Acute_1 is renamed in place: the query returns "Acute_2"
                        // alone, where an added row would give two captions.
                        auto* form = qobject_cast<TfrmTWA*>(aModal);
                        ASSERT_NE(form, nullptr);
                        form->edtTWAName()->setText(QStringLiteral("Acute_2"));
                        form->actSave()->trigger();
                    },
                    "select group_concat(CAPTION, ',') from TWA where ASSESSMENTID=%1", "Acute_2"}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(AssessmentsActions, AnEditorWaitsForTheSaveQuestion) {
    const int id = Project(2, {QStringLiteral("A1")});
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    ShowWindow(id);
    SelectRow(1);
    // The typed text leaves the row with an unsaved change, which is what makes the next action
    // ask its question.
    Type(window->edtAssessmentsDescription(), QStringLiteral("changed"));
    // Cancel: no editor, nothing stored.
    answers = {mrCancel};
    shown.clear();
    // The empty class name means that no modal window opened during the action.
    EXPECT_EQ(OnModal([&] { window->actEditApplications()->trigger(); }), QString());
    // Comparing the whole list also shows that the question came exactly once.
    EXPECT_EQ(shown, QStringList{cSaveFirst});
    EXPECT_EQ(Stored(QStringLiteral("A1"), "ifnull(DESCRIPTION, '')"), QString());
    EXPECT_EQ(Results(QStringLiteral("A1")), QStringLiteral("True|report"));
    // Yes: the row is saved (its results go with the change), then the editor opens.
    answers = {mrYes};
    // The description is not typed again: Cancel has left the change pending, so the second try
    // meets the same question and this time saves it.
    EXPECT_EQ(OnModal([&] { window->actEditApplications()->trigger(); }),
              QStringLiteral("TfrmApplications"));
    EXPECT_EQ(Stored(QStringLiteral("A1"), "DESCRIPTION"), QStringLiteral("changed"));
    EXPECT_EQ(Results(QStringLiteral("A1")), QStringLiteral("False|"));
}

// With reused filter water and the interval on, the applications are edited in the window that
// places them against the discharges of the crop's water-flow scenario and the project's
// nutrient emission; with the interval off, in the plain window.
TEST_F(AssessmentsActions, ReusedFilterWaterWithAnIntervalHasItsOwnApplicationsWindow) {
    // Both assessments belong to one project and differ in the interval alone, so the choice of
    // window can depend on nothing else.
    const int id = ReusedFilterWaterProject({QStringLiteral("On"), QStringLiteral("Off")});
    // This has to follow the helper, which switches the interval on for both.
    Sql(QStringLiteral("update ASSESSMENTS set ENABLEINTERVAL='False' where CAPTION='Off'"));
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    ShowWindow(id);

    SelectRow(RowOf(QStringLiteral("On")));
    // The form's values are copied out while it is open, since it is closed by the time OnModal
    // returns. The start value 0 differs from both expected values, so a callback that did not run
    // is noticed.
    int emission = 0, hydrovan = 0;
    EXPECT_EQ(OnModal([&] { window->actEditApplications()->trigger(); },
                      [&](QWidget* aModal) {
                          auto* form = qobject_cast<TfrmApplicationsReusedFilterWater*>(aModal);
                          ASSERT_NE(form, nullptr);
                          emission = form->NutrientEmissionID();
                          hydrovan = form->HydrovanID();
                          form->actInsert()->trigger();
                          form->edtApplicationsDosage()->setText(QStringLiteral("2.5"));
                          form->dmsAppDate()->setDayMonthStr(10, 5);
                          emit form->dmsAppDate()->OnChange();
                          form->actSave()->trigger();
                      }),
              QStringLiteral("TfrmApplicationsReusedFilterWater"));
    // Two applications come with the project and one was added in the window.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS a join ASSESSMENTS s on "
                                 "a.ASSESSMENTID = s.ASSESSMENTID where s.CAPTION='On'")),
              QStringLiteral("3"));
    EXPECT_EQ(emission, 3);
    EXPECT_EQ(hydrovan, 1);  // the tomato's water-flow scenario
    EXPECT_EQ(Results(QStringLiteral("On")), QStringLiteral("False|"));
    // The edit of one assessment must not touch the results of its neighbour in the same project.
    EXPECT_EQ(Results(QStringLiteral("Off")), QStringLiteral("True|report"));

    SelectRow(RowOf(QStringLiteral("Off")));
    EXPECT_EQ(OnModal([&] { window->actEditApplications()->trigger(); }),
              QStringLiteral("TfrmApplications"));
    // The plain window was closed without an edit, so the results are still there.
    EXPECT_EQ(Results(QStringLiteral("Off")), QStringLiteral("True|report"));
}

// ---- the crop of reused filter water ----

// The cherry tomato gets a water-flow scenario of its own (2), whose greenhouse with reused
// filter water (file 6) discharges on 15 January 2000: an application on that day finds no
// other day within a search interval of 0.
class CropOfReusedFilterWater : public AssessmentsActions {
  protected:
    // The base has to be set up first, as Sql needs the test's database. This also has to happen
    // before a test shows its window.
    void SetUp() override {
        AssessmentsActions::SetUp();
        Sql(QStringLiteral(
            "update CROP_SCENARIOS set SCENARIO_HYDROVAN_ID=2 where CROPCODE='1.1.1.2';"
            "insert into WATERMODELDISCHARGE values (60, 6, '2000-01-15 00:00:00')"));
    }
    // Gives the placed days of the year 2000 as "day valid" pairs in date order, for example
    // "2000-01-01 True,2000-01-15 False". Dates are stored as year-month-day text, so comparing
    // them as text also compares them in time, and the first ten characters are the day.
    QString Targets() {
        return Sql(QStringLiteral(
            "select group_concat(substr(t.APPLICATIONDATE, 1, 10) || ' ' || t.VALID, ',') from "
            "(select * from TARGETAPPLICATIONS order by APPLICATIONDATE) t where "
            "t.APPLICATIONDATE < '2001-01-01'"));
    }
    // The tests set answers before calling this, as the crop question comes up while the click is
    // still being handled. The check of the class name makes sure that the crops window was really
    // opened.
    void ChangeCrop() {
        EXPECT_EQ(OnModal([this] { window->btnCrop()->click(); },
                          [](QWidget* aModal) {
                              ChooseInCropsWindow(aModal, QStringLiteral("1.1.1.2"));
                          }),
                  QStringLiteral("TfrmCrops"));
    }
};

TEST_F(CropOfReusedFilterWater, AnsweringNoKeepsTheCropAndPlacesNothing) {
    const int id = ReusedFilterWaterProject({QStringLiteral("A1")});
    // With an interval of 0 an application cannot move to a neighbouring day, so its own day alone
    // decides whether it is valid.
    Sql(QStringLiteral("update APPLICATIONS set SEARCHINTERVAL=0"));
    ShowWindow(id);
    SelectRow(1);
    answers = {mrNo};
    shown.clear();
    ChangeCrop();
    EXPECT_EQ(shown, QStringList{cCropQuestion});
    // The assessment in memory and the text in the edit are checked apart, because a refused
    // choice has to leave both on the old crop.
    EXPECT_EQ(Selected()->GetCropCode(), cTomato);
    EXPECT_EQ(window->edtAssessmentsCropCode()->text(), QStringLiteral("Tomato, round"));
    // The empty table shows that the placing did not run before the answer was known.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("0"));
}

TEST_F(CropOfReusedFilterWater, AnsweringYesPlacesTheApplicationsForTheChosenCrop) {
    const int id = ReusedFilterWaterProject({QStringLiteral("A1")});
    Sql(QStringLiteral("update APPLICATIONS set SEARCHINTERVAL=0"));
    ShowWindow(id);
    SelectRow(1);
    answers = {mrYes};
    shown.clear();
    ChangeCrop();
    EXPECT_EQ(shown, QStringList{cCropQuestion});
    EXPECT_EQ(Selected()->GetCropCode(), QStringLiteral("1.1.1.2"));
    EXPECT_EQ(window->edtAssessmentsCropCode()->text(), QStringLiteral("Tomato, cherry"));
    // Seven years for each of the applications of 1 and 15 January; in 2000 the second falls
    // on the cherry tomato's discharge day.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("14"));
    EXPECT_EQ(Targets(), QStringLiteral("2000-01-01 True,2000-01-15 False"));
    // The flag is also kept on the application itself. In date order 1 January comes first and
    // stays True; 15 January, whose day in 2000 is invalid, gets False.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(VALIDAPPLICATION, ',') from (select * from "
                                 "APPLICATIONS order by APPLICATIONDATE)")),
              QStringLiteral("True,False"));
    // The new crop is an edit of the row, stored by Save.
    ASSERT_TRUE(window->actSaveAssessments()->isEnabled());
    window->actSaveAssessments()->trigger();
    EXPECT_EQ(Stored(QStringLiteral("A1"), "CROPCODE"), QStringLiteral("1.1.1.2"));
}

TEST_F(CropOfReusedFilterWater, WithoutApplicationsThereIsNoQuestion) {
    const int id = ReusedFilterWaterProject({QStringLiteral("A1")});
    // The applications go before the window opens, so the assessment is loaded without them.
    Sql(QStringLiteral("delete from APPLICATIONS"));
    ShowWindow(id);
    SelectRow(1);
    shown.clear();
    ChangeCrop();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    // Without a question the chosen crop is taken over at once, and there is nothing to place.
    EXPECT_EQ(Selected()->GetCropCode(), QStringLiteral("1.1.1.2"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TARGETAPPLICATIONS")), QStringLiteral("0"));
}

// ---- the substance library, the water-model files ----

// The library's window opens on the assessment's substance; a substance made there is offered
// afterwards, and the check of the stored checksums runs again.
TEST_F(AssessmentsActions, SubstancesOpensTheLibraryOnTheSubstanceAndReadsItAgain) {
    // The assessment uses PestoxM1 here, so that the code read from the library's window shows
    // which substance it was opened on.
    const int id = Project(2, {QStringLiteral("A1")}, false, cPestoxM1);
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    ShowWindow(id);
    SelectRow(1);
    const int before = window->cbxAssessmentsSubstanceCode()->ItemCount();
    // Meanwhile the substance changed in the library.
    Sql(QStringLiteral("update ASSESSMENTS set SUBSTANCECHECKSUM='earlier'"));
    QString code;
    shown.clear();
    OnModal([&] { window->actEditSubstances()->trigger(); },
            [&](QWidget* aModal) {
                auto* edit = aModal->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                // The code has to be read before "New substance" is clicked, because the same edit
                // is filled with the new code further down.
                code = edit->text();
                for (auto* button : aModal->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("New substance")) button->click();
                edit->setText(QStringLiteral("Mine"));
                auto* attributes = aModal->findChild<QTableWidget*>();
                ASSERT_NE(attributes, nullptr);
                // The table takes ownership of the item, so it is not deleted here.
                attributes->setItem(0, 1, new QTableWidgetItem(QStringLiteral("My substance")));
                // Save comes last, after the code and the name are filled in.
                for (auto* button : aModal->findChildren<QPushButton*>())
                    if (button->text() == QStringLiteral("Save")) button->click();
            });
    EXPECT_EQ(code, QStringLiteral("PestoxM1"));
    TSubstanceComboBox* combo = window->cbxAssessmentsSubstanceCode();
    // The list has to be one longer than before: the new substance is added and none of the old
    // ones is lost.
    ASSERT_EQ(combo->ItemCount(), before + 1);
    QStringList codes;
    for (int i = 0; i < combo->ItemCount(); ++i)
        codes << combo->ItemText(i, TSubstanceComboBox::colCode);
    EXPECT_TRUE(codes.contains(QStringLiteral("Mine"))) << codes.join(',').toStdString();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Results of next assessments are invalid because "
                                                "used substance has changed: A1")});
    EXPECT_EQ(Stored(QStringLiteral("A1"), "VALIDRESULTS"), QStringLiteral("False"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("False"));
}

TEST_F(AssessmentsActions, UpdateOpensTheWaterModelFilesAfterTheSaveQuestion) {
    // The window is first shown on the project without assessments and then switched to the other
    // one, so both cases run in the same window.
    const int empty = Project(2, {});
    const int id = Project(1, {QStringLiteral("A1")});
    // Without an assessment nothing opens.
    answers = {mrNo};  // the no-assessments hint
    ShowWindow(empty);
    EXPECT_EQ(OnModal([&] { window->actUpdate()->trigger(); }), QString());
    OpenProject(id);
    SelectRow(1);
    Type(window->edtAssessmentsDescription(), QStringLiteral("changed"));
    answers = {mrCancel};
    shown.clear();
    EXPECT_EQ(OnModal([&] { window->actUpdate()->trigger(); }), QString());
    EXPECT_EQ(shown, QStringList{cSaveFirst});
    // As with the editors, Cancel left the typed description pending; Yes now saves it before the
    // files window opens.
    answers = {mrYes};
    EXPECT_EQ(OnModal([&] { window->actUpdate()->trigger(); }),
              QStringLiteral("TfrmWaterModelFiles"));
    EXPECT_EQ(Stored(QStringLiteral("A1"), "DESCRIPTION"), QStringLiteral("changed"));
}

// An import of discharge days in the water-model files window clears the results placed
// against the old days: when the window closes, the grid and the Status show it.
TEST_F(AssessmentsActions, AnImportInUpdateClearsTheResultsThatReadTheChangedDays) {
    const int id = ReusedFilterWaterProject({QStringLiteral("A1")});
    Sql(
        QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report', "
                       "ERRORMESSAGE='note'"));
    ShowWindow(id);
    SelectRow(1);
    // The state before the import is checked with ASSERT, so that the cleared values at the end
    // are known to be a change and not how the window started.
    ASSERT_EQ(Grid()->Cell(5, 1), QStringLiteral("True"));
    ASSERT_EQ(window->mmErrorMessage()->toPlainText(), QStringLiteral("note"));
    shown.clear();
    EXPECT_EQ(OnModal([&] { window->actUpdate()->trigger(); },
                      [](QWidget* aModal) {
                          auto* files = qobject_cast<TfrmWaterModelFiles*>(aModal);
                          ASSERT_NE(files, nullptr);
                          // The import runs while the window is open; OnModal closes it
                          // afterwards, and the assessments window is checked after that.
                          files->btnImportWatFiles()->click();
                      }),
              QStringLiteral("TfrmWaterModelFiles"));
    ASSERT_FALSE(shown.isEmpty());
    // The names of the imported files follow this heading, so just the start of the message is
    // compared.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Imported the following xml files:")));
    // The message about the results has to come last, after the import's own; it names the project
    // and then the assessment, "P1: A1".
    EXPECT_EQ(shown.last(), QStringLiteral("Results of next assessments are invalid because "
                                           "discharge days of used water-model file have "
                                           "changed: P1: A1"));
    EXPECT_EQ(Results(QStringLiteral("A1")), QStringLiteral("False|"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("False"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("not available or invalid"));
    EXPECT_EQ(window->mmErrorMessage()->toPlainText(), QString());
}

// ---- report and graphs of a calculated assessment ----

class CalculatedAssessment : public AssessmentsActions {
  protected:
    // TMP and the report's FileOpener belong to the whole process, not to this test, so the old
    // values are kept here and put back in TearDown.
    void SetUp() override {
        AssessmentsActions::SetUp();
        ASSERT_TRUE(FTmp.isValid());
        // qgetenv gives a null array for a variable that is not set, which TearDown uses to tell
        // "not set" from "empty".
        FOldTmp = qgetenv("TMP");
        qputenv("TMP", FTmp.path().toLocal8Bit());
        FOldOpener = TOrvantoReport2::FileOpener;
        // The replacement records the file's path and reports success, so the test can read the
        // page and no outside program is started.
        TOrvantoReport2::FileOpener = [this](const QString& aFile, const QString&,
                                             const std::function<void()>&) {
            FOpened << aFile;
            return true;
        };
    }
    void TearDown() override {
        // The replaced opener holds a pointer to this fixture, so it has to be gone before the
        // fixture is destroyed.
        TOrvantoReport2::FileOpener = FOldOpener;
        // A variable that was not set before is removed again rather than left behind as an empty
        // one.
        if (FOldTmp.isNull())
            qunsetenv("TMP");
        else
            qputenv("TMP", FOldTmp);
        AssessmentsActions::TearDown();
    }
    // The folder and its contents are deleted when the fixture is destroyed, after TearDown has
    // pointed TMP elsewhere.
    QTemporaryDir FTmp;
    QByteArray FOldTmp;
    decltype(TOrvantoReport2::FileOpener) FOldOpener;
    QStringList FOpened;
};

TEST_F(CalculatedAssessment, ReportAndGraphsShowTheAssessmentsResults) {
    const int id = Project(2, {QStringLiteral("A1")}, true);
    // The graph files have to be in place before the run, and the crop's scenarios are cut down
    // before the window loads the project.
    WriteGraphOutput();
    // The tomato simulates the year 2000 alone.
    Sql(QStringLiteral("delete from CROP_SCENARIOS where CROPCODE='%1' and CROPSCENARIOID <> 91")
            .arg(cTomato));
    ShowWindow(id);
    SelectRow(1);
    shown.clear();
    window->actRun()->trigger();
    // A run that fails shows something else than this single message; the test then stops and
    // prints the assessment's stored error message.
    ASSERT_EQ(shown, QStringList{QStringLiteral("Finished")})
        << Stored(QStringLiteral("A1"), "ERRORMESSAGE").toStdString();
    // The ID is needed three times below: in the name of the report file, in its heading and in
    // the path of the graph files.
    const QString assessment = Stored(QStringLiteral("A1"), "ASSESSMENTID");
    ASSERT_EQ(Stored(QStringLiteral("A1"), "VALIDRESULTS"), QStringLiteral("True"));

    // The report page of the selected assessment, with the report text of its run.
    shown.clear();
    window->actReport()->trigger();
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    // The count is checked with ASSERT because the next lines read the first entry of the list.
    ASSERT_EQ(FOpened.size(), 1);
    EXPECT_EQ(QFileInfo(FOpened[0]).fileName(),
              QStringLiteral("Assessment_%1.htm").arg(assessment));
    QFile page(FOpened[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("Assessment&nbsp;ID&nbsp;and&nbsp;Caption&nbsp;&nbsp;"
                                             "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;:"
                                             "&nbsp;%1&nbsp;A1,")
                                  .arg(assessment)));
    // The stored report separates its lines by "@". The loop takes the first line that is not
    // blank: "@  Title@Rest" splits into an empty part, "  Title" and "Rest", and gives "Title".
    // If all are blank the text ends up empty and the check below stops the test, as an empty text
    // would be found in any page.
    QString firstStored;
    for (const QString& line : Stored(QStringLiteral("A1"), "ASSESSMENTREPORT").split('@')) {
        firstStored = line.trimmed();
        if (!firstStored.isEmpty()) break;
    }
    ASSERT_FALSE(firstStored.isEmpty());
    // The page writes its spaces as non-breaking ones, so the stored line is converted in the same
    // way before the search. The replacement works on a copy, because firstStored itself is
    // printed on failure.
    EXPECT_TRUE(
        html.contains(QString(firstStored).replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))))
        << firstStored.toStdString();

    // The graphs window reads the assessment's files in its data folder, for its substance.
    bool valid = false;
    // These are copied inside the callback, since the graphs window and its child widgets are
    // closed when the checks below run.
    QString limnex, percentile, substance;
    EXPECT_EQ(
        OnModal([&] { window->actGraphs()->trigger(); },
                [&](QWidget* aModal) {
                    auto* graphs = qobject_cast<TfrmGraphs*>(aModal);
                    ASSERT_NE(graphs, nullptr);
                    valid = graphs->ValidOutput();
                    limnex = graphs->OutputPathLimnex();
                    percentile =
                        graphs->findChild<QRadioButton*>(QStringLiteral("rbPercentile"))->text();
                    substance =
                        graphs->findChild<QComboBox*>(QStringLiteral("cbxSubstances"))->itemText(0);
                }),
        QStringLiteral("TfrmGraphs"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_TRUE(valid);
    // The path ends in the assessment's ID, so it also shows that the graphs belong to the
    // selected assessment.
    EXPECT_EQ(limnex, DataFolder(id, assessment.toInt()) + QStringLiteral("/LIMNEX/") + assessment);
    // The only simulated year is the percentile year.
    EXPECT_EQ(percentile, QORFormat(QString::fromLatin1(cPercentileCaption),
                                    {Selected()->GetPercentileSoilless(), 2000}));
    EXPECT_EQ(substance, QStringLiteral("Pestox"));
}

}  // namespace
