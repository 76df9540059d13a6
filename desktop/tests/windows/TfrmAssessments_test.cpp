// The assessments window: the selection hint, the double-click toggle, copying, the results
// flag after a changed value, the maximum-concentration window, mitigation rows following the
// substance, the project's library settings per cultivation type, and the refusals of the
// report and graphs.
#include "TfrmAssessments.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>
#include <memory>

#include "DayMonthSelector.h"
#include "SubstanceComboBox.h"
#include "TdcMitigation_Unit.h"
#include "param_name.h"
#include "windows/AssessmentsWindowFixture.h"

namespace {

// Compared with the whole list of boxes, so the text must match exactly and be the only one shown.
const QString cSelectionHint = QStringLiteral(
    "First select one or more assessments. To select double-click on an assessment in the "
    "table.");
const QString cNoResults = QStringLiteral("This assessment has no or invalid results!");

// Empty by itself, it groups the tests below and serves as base for the time window tests and for
// those with the recording library.
class AssessmentsWindow : public AssessmentsWindowTest {};

TEST_F(AssessmentsWindow, OpensTheChosenProjectWithItsAssessments) {
    // The first argument chooses the type of project, here 2 for surface water, and the project is
    // captioned P2, as the title below shows.
    const int id = Project(2, {QStringLiteral("A1"), QStringLiteral("A2")});
    ShowWindow(id);
    ASSERT_NE(window->Project(), nullptr);
    EXPECT_EQ(window->Project()->GetPROJECTID(), id);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Soram 3.3.2  - Assessments [project: %1 - P2], type: %2")
                  .arg(id)
                  .arg(cSURFACEWATER));
    EXPECT_EQ(Grid()->RowCount(), 3);
    const int row = RowOf(QStringLiteral("A2"));
    ASSERT_GT(row, 0);
    const QStringList headers = {QStringLiteral("Selected"),
                                 QStringLiteral("ID"),
                                 QStringLiteral("Caption"),
                                 QStringLiteral("Description"),
                                 QStringLiteral("Results"),
                                 QStringLiteral("Substance"),
                                 QStringLiteral("Crop"),
                                 QStringLiteral("CreationDate"),
                                 QStringLiteral("ModificationDate")};
    // Grid columns are counted from 1 here and the list from 0, so column 5 is compared with
    // headers[4], "Results".
    for (int col = 1; col <= 9; ++col) EXPECT_EQ(Grid()->Cell(col, 0), headers[col - 1]);
    EXPECT_EQ(Grid()->Cell(5, row), QStringLiteral("False"));
    EXPECT_EQ(Grid()->Cell(6, row), QStringLiteral("Pestox - Pestox (illustrative)"));
    EXPECT_EQ(Grid()->Cell(7, row), QStringLiteral("Tomato, round"));
    // The substance combo lists the library's substances and selects the row's.
    SelectRow(row);
    EXPECT_EQ(window->cbxAssessmentsSubstanceCode()->ItemCount(), 3);
    EXPECT_EQ(window->GetSelectedSubstanceGUID(), cPestox);
    EXPECT_EQ(window->edtAssessmentsCropCode()->text(), QStringLiteral("Tomato, round"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("not available or invalid"));
    // Only the end of the path is compared: the project's id followed by the assessment's. What
    // comes before depends on the test's data folder.
    EXPECT_TRUE(window->edtDataDir()->toolTip().endsWith(
        QStringLiteral("/Projects/%1/%2").arg(id).arg(Selected()->GetASSESSMENTID())));
    // Soil-bound surface water: no mitigation, no percentile.
    EXPECT_FALSE(window->actEditMitigation()->isEnabled());
    EXPECT_FALSE(window->cbxAssessmentsPercentileSoilless()->isEnabled());
    EXPECT_TRUE(window->grpTimeWindow()->isEnabled());
}

// The button beside the substance keeps its caption "..." while its action is switched off
// and on (as during a run); the menu entry keeps its own.
TEST_F(AssessmentsWindow, TheSubstanceButtonKeepsItsCaption) {
    ShowWindow(Project(1, {QStringLiteral("A1")}));
    QToolButton* button = nullptr;
    // The button is found through its default action, so the test does not depend on an object
    // name.
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == window->actEditSubstances()) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    // A QToolButton takes its text anew from its default action whenever that action changes.
    // Switching the action off and on is such a change, and would replace "..." by the menu text
    // if the window did nothing about it.
    window->actEditSubstances()->setEnabled(false);
    window->actEditSubstances()->setEnabled(true);
    EXPECT_EQ(button->text(), QStringLiteral("..."));
    EXPECT_EQ(window->actEditSubstances()->text(), QStringLiteral("&Substances..."));
}

TEST_F(AssessmentsWindow, CalculateWithNothingSelectedShowsTheHintAndRunsNothing) {
    const int id = Project(2, {QStringLiteral("A1")});
    ShowWindow(id);
    // Drops boxes from the opening, so the comparison covers the run alone.
    shown.clear();
    window->actRun()->trigger();
    EXPECT_EQ(shown, QStringList{cSelectionHint});
    // No project folder in the data path means that no run was even prepared.
    EXPECT_FALSE(QFileInfo::exists(FDataPath + QString::number(id)));
    EXPECT_EQ(Stored(QStringLiteral("A1"), "ERRORMESSAGE"), QString());
}

TEST_F(AssessmentsWindow, DoubleClickTogglesTheSelection) {
    const int id = Project(3, {QStringLiteral("A1")});
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True'"));
    ShowWindow(id);
    SelectRow(1);
    // An assessment that is not selected shows an empty cell, not "No".
    EXPECT_EQ(Grid()->Cell(1, 1), QString());
    EXPECT_EQ(window->HintAt(1, 1), QStringLiteral("Not selected for calculation"));
    window->grdAssessmentsDblClick();
    EXPECT_EQ(Grid()->Cell(1, 1), QStringLiteral("Yes"));
    EXPECT_EQ(window->HintAt(1, 1), QStringLiteral("Selected for calculation"));
    // Only the selection column has this hint; column 3, the caption, gives none.
    EXPECT_EQ(window->HintAt(3, 1), QString());
    EXPECT_TRUE(window->cbxAssessmentsSelectedForExecution()->isChecked());
    // The toggle is stored at once, without the Save action.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "SELECTEDFOREXECUTION"), QStringLiteral("True"));
    // Choosing what to run is no change of the inputs: the results stay valid.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "VALIDRESULTS"), QStringLiteral("True"));
    window->grdAssessmentsDblClick();
    EXPECT_EQ(Grid()->Cell(1, 1), QString());
    EXPECT_EQ(Stored(QStringLiteral("A1"), "SELECTEDFOREXECUTION"), QStringLiteral("False"));
}

// A pending edit is settled before the toggle. With Cancel nothing is stored and the selection
// stays as it was; with Yes the edit is saved first and the toggle follows.
TEST_F(AssessmentsWindow, DoubleClickSettlesPendingEditsFirst) {
    const int id = Project(2, {QStringLiteral("A1")});
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='r'"));
    ShowWindow(id);
    SelectRow(1);
    Type(window->edtAssessmentsDescription(), QStringLiteral("changed"));
    answers = {mrCancel};
    shown.clear();
    window->grdAssessmentsDblClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Save the item of Assessments ?")});
    EXPECT_EQ(Stored(QStringLiteral("A1"), "SELECTEDFOREXECUTION"), QStringLiteral("False"));
    answers = {mrYes};
    window->grdAssessmentsDblClick();
    EXPECT_EQ(Stored(QStringLiteral("A1"), "DESCRIPTION"), QStringLiteral("changed"));
    EXPECT_EQ(Stored(QStringLiteral("A1"), "SELECTEDFOREXECUTION"), QStringLiteral("True"));
    // Here the results do become invalid, because the description was saved along with the toggle.
    // The toggle alone leaves them valid, as the test above shows.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "VALIDRESULTS"), QStringLiteral("False"));
}

TEST_F(AssessmentsWindow, SelectAllAndDeselectAll) {
    const int id = Project(2, {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
    ShowWindow(id);
    // The middle row of three, so a jump to the first or the last row would be noticed.
    SelectRow(2);
    const QString kept = Selected()->ItemID();
    window->btnSelectAll()->click();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from ASSESSMENTS where "
                                 "SELECTEDFOREXECUTION='True'")),
              QStringLiteral("3"));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Grid()->Cell(1, row), QStringLiteral("Yes"));
    // All rows were rewritten, yet the same assessment stays selected, compared by its id and not
    // by its row number.
    EXPECT_EQ(Selected()->ItemID(), kept);
    window->btnDeselectAll()->click();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from ASSESSMENTS where "
                                 "SELECTEDFOREXECUTION='False'")),
              QStringLiteral("3"));
    EXPECT_EQ(Grid()->Cell(1, 2), QString());
}

TEST_F(AssessmentsWindow, CopyCopiesTheAssessmentWithItsDetails) {
    const int id = Project(2, {QStringLiteral("A1")});
    // VALIDRESULTS and the report are filled on purpose, to see that they are not copied while the
    // description and the comment are.
    Sql(
        QStringLiteral("update ASSESSMENTS set DESCRIPTION='d', VALIDRESULTS='True', "
                       "ASSESSMENTREPORT='r', COMMENT='c'"));
    ShowWindow(id);
    SelectRow(1);
    // The copy is made of the selected row, so the test stops if the action is off.
    ASSERT_TRUE(window->actCopyAssessments()->isEnabled());
    window->actCopyAssessments()->trigger();
    EXPECT_EQ(Grid()->RowCount(), 3);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->GetCaption(), QStringLiteral("A1_copy"));
    const QString copy = QStringLiteral("A1_copy");
    // The expected text ends in "False|": the copy has no valid results and an empty report. The
    // empty report must not be NULL, since joining with NULL would make the whole text NULL.
    EXPECT_EQ(Stored(copy,
                     "DESCRIPTION || '|' || SUBSTANCEGUID || '|' || CROPCODE || '|' || "
                     "COMMENT || '|' || VALIDRESULTS || '|' || ASSESSMENTREPORT"),
              QStringLiteral("d|%1|%2|c|False|").arg(cPestox, cTomato));
    // The join through ASSESSMENTS counts only the applications that carry the copy's own id.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS a join ASSESSMENTS s on "
                                 "a.ASSESSMENTID = s.ASSESSMENTID where s.CAPTION='A1_copy'")),
              QStringLiteral("2"));
    // Compared with the original's dates instead of fixed ones: unlike copying a single
    // application, copying an assessment leaves the dates alone.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(a.APPLICATIONDATE, ',') from APPLICATIONS a "
                                 "join ASSESSMENTS s on a.ASSESSMENTID = s.ASSESSMENTID where "
                                 "s.CAPTION='A1_copy'")),
              Sql(QStringLiteral("select group_concat(a.APPLICATIONDATE, ',') from APPLICATIONS a "
                                 "join ASSESSMENTS s on a.ASSESSMENTID = s.ASSESSMENTID where "
                                 "s.CAPTION='A1'")));
}

TEST_F(AssessmentsWindow, ASavedChangeClearsTheResults) {
    const int id = Project(2, {QStringLiteral("A1")});
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    ShowWindow(id);
    SelectRow(1);
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("True"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("available"));
    Type(window->edtAssessmentsDescription(), QStringLiteral("new"));
    ASSERT_TRUE(window->actSaveAssessments()->isEnabled());
    window->actSaveAssessments()->trigger();
    // One saved edit of the description both withdraws the valid flag and empties the report, so
    // an old report cannot be taken for the result of the new input.
    EXPECT_EQ(Stored(QStringLiteral("A1"),
                     "DESCRIPTION || '|' || VALIDRESULTS || '|' || "
                     "ASSESSMENTREPORT"),
              QStringLiteral("new|False|"));
    EXPECT_EQ(Grid()->Cell(5, 1), QStringLiteral("False"));
    EXPECT_EQ(window->edtResults()->text(), QStringLiteral("not available or invalid"));
}

// The Status shows a failed model's comma text one item a line; saving another change keeps
// the stored text as it was.
TEST_F(AssessmentsWindow, TheStatusShowsAModelsErrorReadablyAndKeepsItStored) {
    const int id = Project(2, {QStringLiteral("A1")});
    const QString stored = QStringLiteral(
        "running model KORVA failed: \"Error in model: KORVA\",\"Korvamodel ended with exit "
        "status 2\",\"no \"\"soil\"\" row, line 3\"");
    Sql(QStringLiteral("update ASSESSMENTS set ERRORMESSAGE='%1'").arg(stored));
    ShowWindow(id);
    SelectRow(1);
    EXPECT_EQ(window->mmErrorMessage()->toPlainText(),
              QStringLiteral("running model KORVA failed:\nError in model: KORVA\nKorvamodel "
                             "ended with exit status 2\nno \"soil\" row, line 3"));
    Type(window->edtAssessmentsDescription(), QStringLiteral("new"));
    window->actSaveAssessments()->trigger();
    EXPECT_EQ(Stored(QStringLiteral("A1"), "DESCRIPTION"), QStringLiteral("new"));
    // Saving takes the controls into the row, so this checks that the readable form shown in the
    // Status is not written back over the stored text.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "ERRORMESSAGE"), stored);
}

TEST_F(AssessmentsWindow, ARefusedSaveKeepsTheStoredRowAndTheEdits) {
    const int id = Project(2, {QStringLiteral("A1"), QStringLiteral("A2")});
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True'"));
    ShowWindow(id);
    SelectRow(RowOf(QStringLiteral("A2")));
    // Differs from "A1" only in case, and is refused all the same: the check for a double caption
    // ignores case.
    Type(window->edtAssessmentsCaption(), QStringLiteral("a1"));
    shown.clear();
    window->actSaveAssessments()->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "This project already contains an assessment with this caption")});
    // A refused save must not touch the stored row, so its results stay valid. The typed caption
    // and an enabled Save let the user correct the text and try again.
    EXPECT_EQ(Stored(QStringLiteral("A2"), "VALIDRESULTS"), QStringLiteral("True"));
    EXPECT_EQ(window->edtAssessmentsCaption()->text(), QStringLiteral("a1"));
    EXPECT_TRUE(window->actSaveAssessments()->isEnabled());
}

struct TWindowCase {
    bool ChangeStart;  // the start is changed, else the end
    int Month;         // the changed selector's new month (the day stays or is clipped)
    QString Message;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// without it, a failure would show the raw bytes of the struct.
void PrintTo(const TWindowCase& aCase, std::ostream* aStream) {
    *aStream << (aCase.ChangeStart ? "start" : "end") << " to month " << aCase.Month;
}

// Takes the window from AssessmentsWindow and the case from WithParamInterface, so each selector
// is a test of its own.
class TimeWindow : public AssessmentsWindow, public ::testing::WithParamInterface<TWindowCase> {};

// The window starts as 1 March to 30 September. Moving the end to February puts it before 1 March,
// so it becomes 1 March; moving the start to November puts it after 30 September, so it becomes 30
// September. The changed selector takes the date of the other, not its own former date.
TEST_P(TimeWindow, AnEndBeforeTheStartIsRefusedAndSetBack) {
    const TWindowCase& c = GetParam();
    const int id = Project(2, {QStringLiteral("A1")});
    Sql(
        QStringLiteral("update ASSESSMENTS set MAXCONCWINDOWSTART='2001-03-01 00:00:00', "
                       "MAXCONCWINDOWEND='2001-09-30 00:00:00'"));
    ShowWindow(id);
    SelectRow(1);
    TDayMonthSelector* changed = c.ChangeStart ? window->dmsStart() : window->dmsEnd();
    TDayMonthSelector* other = c.ChangeStart ? window->dmsEnd() : window->dmsStart();
    // Read before the change, as it is the date the changed selector must end up with.
    const TDateTime otherDate = other->dayMonthDate();
    shown.clear();
    // As the user picks it.
    changed->cmbMonth()->setCurrentIndex(c.Month - 1);
    // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so the
    // test sends it itself. Index 0 is January, hence the month less 1.
    emit changed->cmbMonth()->activated(c.Month - 1);
    ASSERT_FALSE(shown.isEmpty());
    // Only the last box is compared, as earlier ones are not the subject here.
    EXPECT_EQ(shown.last(), c.Message);
    EXPECT_EQ(changed->dayMonthDate(), otherDate);
    // The row holds what the window shows.
    const TdciAssessments* a = Selected();
    // Row and selectors must agree after the correction, or the save below would store a date the
    // user does not see.
    EXPECT_EQ(a->GetMaxConcWindowStart(), window->dmsStart()->dayMonthDate());
    EXPECT_EQ(a->GetMaxConcWindowEnd(), window->dmsEnd()->dayMonthDate());
    window->actSaveAssessments()->trigger();
    // Start and end on the same day are accepted, so the corrected window can be saved as it
    // stands.
    EXPECT_EQ(Stored(QStringLiteral("A1"), "MAXCONCWINDOWSTART || '|' || MAXCONCWINDOWEND"),
              c.ChangeStart ? QStringLiteral("2001-09-30 00:00:00|2001-09-30 00:00:00")
                            : QStringLiteral("2001-03-01 00:00:00|2001-03-01 00:00:00"));
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, TimeWindow,
    ::testing::Values(
        TWindowCase{false, 2, QStringLiteral("End of period should be after Begin of period")},
        TWindowCase{true, 11, QStringLiteral("Begin of period should be before End of period")}),
    // "End_to_month_2": the changed selector and its new month.
    [](const auto& aInfo) {
        // Builds the test name from the case. GoogleTest needs names that are unique and free of
        // spaces, as they are used in filters.
        return ParamName(aInfo.param.ChangeStart ? "Start" : "End", "to month", aInfo.param.Month);
    });

// The selectors show the time window of the row they belong to from the first activation
// on; a cancelled first project choice leaves the first project's first row selected, and an
// edit of another field then keeps the row's window.
TEST_F(AssessmentsWindow, TheFirstActivationShowsTheStoredTimeWindow) {
    const int id = Project(2, {QStringLiteral("A1")});
    Sql(
        QStringLiteral("update ASSESSMENTS set MAXCONCWINDOWSTART='2001-03-01 00:00:00', "
                       "MAXCONCWINDOWEND='2001-09-30 00:00:00', VALIDRESULTS='True'"));
    // The choice of a project is cancelled, yet a project exists, so the window falls back on that
    // one. Without projects it stays empty, which a later test covers.
    ShowWindow(cNoProject);
    ASSERT_NE(Selected(), nullptr);
    ASSERT_EQ(window->Project()->GetPROJECTID(), id);
    EXPECT_EQ(window->dmsStart()->dayMonthDate(), EncodeDateTime(2001, 3, 1));
    EXPECT_EQ(window->dmsEnd()->dayMonthDate(), EncodeDateTime(2001, 9, 30));
    // The edit copies every control into the row, the selectors included.
    Type(window->edtAssessmentsDescription(), QStringLiteral("new"));
    ASSERT_EQ(Selected()->GetDescription(), QStringLiteral("new"));
    EXPECT_EQ(Selected()->GetMaxConcWindowStart(), EncodeDateTime(2001, 3, 1));
    EXPECT_EQ(Selected()->GetMaxConcWindowEnd(), EncodeDateTime(2001, 9, 30));
}

TEST_F(AssessmentsWindow, MitigationRowsFollowTheSubstance) {
    // Type 1 is a soilless project. For the soil-bound surface water project in the first test,
    // editing the mitigation is switched off.
    const int id = Project(1, {QStringLiteral("A1")});
    ShowWindow(id);
    SelectRow(1);
    // Gives all mitigation rows as one text, read in the order of their ids, so that one
    // comparison covers number, substance and value.
    auto rows = [this] {
        return Sql(
            QStringLiteral("select group_concat(SUBSTANCECAPTION || '=' || MITIGATION, ',') "
                           "from (select * from MITIGATION order by MITIGATIONID)"));
    };
    // Opening the project gave the metabolite its row; the first save gives the substance its own.
    EXPECT_EQ(rows(), QStringLiteral("PestoxM1=0.0"));
    Type(window->edtAssessmentsDescription(), QStringLiteral("one"));
    shown.clear();
    window->actSaveAssessments()->trigger();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(), QStringLiteral("Pestox=0.0,PestoxM1=0.0"));
    // The ids are remembered because the captions and values would look the same if the rows were
    // deleted and made again.
    const QString ids =
        Sql(QStringLiteral("select group_concat(MITIGATIONID, ',') from MITIGATION"));
    Type(window->edtAssessmentsDescription(), QStringLiteral("two"));
    window->actSaveAssessments()->trigger();
    // Saving without a change of substance keeps the very same rows, so a value entered for them
    // would not be lost.
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(MITIGATIONID, ',') from MITIGATION")), ids);
    // Another substance: its own rows replace them.
    TSubstanceComboBox* combo = window->cbxAssessmentsSubstanceCode();
    // The index is looked up by GUID, so the test does not depend on the order of the combo's
    // list.
    const int m1 = window->GetSubstanceIndexFromGUID(cPestoxM1);
    ASSERT_GE(m1, 0);
    combo->setCurrentIndex(m1);
    // Sent by hand as for the month above: setting the index alone is no choice by the user.
    emit combo->activated(m1);
    // The checksum is filled as soon as the substance is chosen, before the save.
    EXPECT_FALSE(Selected()->GetSubstanceCheckSum().isEmpty());
    // A substance without metabolites in recirculation water.
    shown.clear();
    window->actSaveAssessments()->trigger();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stored(QStringLiteral("A1"), "SUBSTANCEGUID"), cPestoxM1);
    // The former rows are gone and the new substance has its own. The old rows of Pestox must not
    // remain, as they would belong to a substance the assessment no longer uses.
    EXPECT_EQ(rows(), QStringLiteral("PestoxM1=0.0"));
}

TEST_F(AssessmentsWindow, ReportAndGraphsNeedValidResults) {
    const int soilBound = Project(2, {QStringLiteral("A1")});
    const int groundWater = Project(3, {QStringLiteral("G1")});
    // Only the groundwater assessment gets valid results: A1 is then refused for lack of results,
    // while G1 can only be refused for its type.
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True' where CAPTION='G1'"));
    ShowWindow(soilBound);
    SelectRow(1);
    for (QAction* action : {window->actReport(), window->actGraphs()}) {
        shown.clear();
        action->trigger();
        EXPECT_EQ(shown, QStringList{cNoResults});
    }
    // Groundwater: graphs are refused whatever the results.
    OpenProject(groundWater);
    // Checks that the window has really changed project, since row 1 exists in both.
    ASSERT_EQ(window->Project()->GetPROJECTID(), groundWater);
    SelectRow(1);
    shown.clear();
    window->actGraphs()->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "Graphs are not availabe for the groundwater assessment of soilbound "
                         "cultivation in greenhouses")});
    // The output options do not apply to groundwater.
    EXPECT_FALSE(window->grpOutputOption()->isEnabled());
    EXPECT_FALSE(window->btnTWA()->isEnabled());
}

TEST_F(AssessmentsWindow, TheNoAssessmentsHintUntilTheUserHidesIt) {
    const int empty = Project(2, {});
    const QString hint = QStringLiteral(
        "No assessments; add an assessment by clicking on the plus-sign on the right hand side. "
        "\n\r\n\rHide this message next time?  ");
    // No leaves the hint on, so it must come again when the project is opened the second time.
    answers = {mrNo};
    ShowWindow(empty);
    EXPECT_TRUE(shown.contains(hint));
    shown.clear();
    // Yes is answered to the second hint; the third opening must then stay quiet.
    answers = {mrYes};
    OpenProject(empty);
    EXPECT_TRUE(shown.contains(hint));
    // The answer is kept in the user's part of the registry under DoShow. The value 1 is what
    // stands there once the hint has been hidden.
    EXPECT_EQ(ReadRegistryKeyValue(HKEY_CURRENT_USER, QLatin1String(cRegSoftwareKey),
                                   QStringLiteral("DoShow")),
              QStringLiteral("1"));
    shown.clear();
    OpenProject(empty);
    EXPECT_FALSE(shown.contains(hint));
}

// The hint about an empty project comes under a title that already names that project.
TEST_F(AssessmentsWindow, TheTitleNamesTheOpenedProjectBeforeTheHintOnAnEmptyOne) {
    const int full = Project(2, {QStringLiteral("A1")});
    const int empty = Project(3, {});
    ShowWindow(full);
    // The window's title while each box is up (kept by the handler, which outlives the test).
    const auto titles = std::make_shared<QStringList>();
    // This handler takes the place of the fixture's, so it must also fill shown and give an answer
    // itself. The title is read while the box is up; reading it afterwards would miss a title that
    // was set too late.
    SetMessageDlgHandler([this, titles](const QString& aText, TMsgDlgType, int) {
        *titles << (window ? window->windowTitle() : QString());
        shown << aText;
        return mrNo;
    });
    OpenProject(empty);
    ASSERT_NE(window->Project(), nullptr);
    ASSERT_EQ(window->Project()->GetPROJECTID(), empty);
    const QString title = QStringLiteral("Soram 3.3.2  - Assessments [project: %1 - P3], type: %2")
                              .arg(empty)
                              .arg(cGROUNDWATER);
    // Compares the whole list, so exactly one box came up, and it already stood under the new
    // project's title.
    EXPECT_EQ(*titles, QStringList{title}) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->windowTitle(), title);
}

TEST_F(AssessmentsWindow, ACancelledChoiceKeepsTheOpenedProject) {
    const int first = Project(2, {QStringLiteral("A1")});
    ShowWindow(first);
    // Here a project is already open, so a cancelled choice keeps it instead of falling back on
    // the first one.
    OpenProject(cNoProject);
    ASSERT_NE(window->Project(), nullptr);
    EXPECT_EQ(window->Project()->GetPROJECTID(), first);
    // The list of projects must agree with the window, or the two would work on different
    // projects.
    EXPECT_EQ(projects->GetSelectedProject()->GetPROJECTID(), first);
}

TEST_F(AssessmentsWindow, WithoutAProjectTheWindowIsEmptyAndDisabled) {
    // No project was made, so there is none to fall back on.
    ShowWindow(cNoProject);
    EXPECT_EQ(window->Project(), nullptr);
    EXPECT_EQ(Grid()->Cell(3, 1), QStringLiteral("<not available>"));
    for (QAction* action : {window->actInsertAssessments(), window->actRun(),
                            window->actCopyAssessments(), window->actInputFiles()})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Passes when the edit is either disabled or read-only: what counts is that nothing can be
    // typed.
    EXPECT_FALSE(window->edtAssessmentsCaption()->isEnabled() &&
                 !window->edtAssessmentsCaption()->isReadOnly());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Soram 3.3.2  - Assessments"));
}

// The two columns of the Status tab start at the top, their rows and labels side by side.
TEST_F(AssessmentsWindow, TheStatusColumnsStartTogetherAtTheTop) {
    ShowWindow(cNoProject);
    // The page is reached through a control that lies on it, so the test does not depend on the
    // tab's number.
    QWidget* page = window->cbxAssessmentsSelectedForExecution()->parentWidget();
    window->pcAssessment()->setCurrentWidget(page);
    // Gives the event loop time to lay out the page that has just come to the front; the positions
    // are read only after that.
    QTest::qWait(20);
    // The top of the form row whose label has this text, and the top of the label.
    const auto row = [page](const QString& aLabel) {
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text() != aLabel || label->buddy() == nullptr) continue;
            const QRect both = label->geometry().united(label->buddy()->geometry());
            return std::make_pair(both.top(), label->geometry().top());
        }
        // An ASSERT needs a function without a return value, so the lambda records the failure and
        // returns a dummy pair.
        ADD_FAILURE() << aLabel.toStdString();
        return std::make_pair(0, 0);
    };
    const auto selected = row(QStringLiteral("Selected for execution:"));
    const auto created = row(QStringLiteral("CreationDate:"));
    // Compares both values of the pair: the rows begin at the same height and so do their labels.
    EXPECT_EQ(selected, created);
    // For the second row the tops of the rows are enough; the height of the labels is not
    // compared.
    EXPECT_EQ(row(QStringLiteral("ErrorMessage:")).first,
              row(QStringLiteral("ModificationDate:")).first);
    EXPECT_LT(selected.first, 20);  // at the top of the page, below its margin
}

// ---- the library's settings per cultivation type ----

class RecordingLibrary : public AssessmentsWindow {
  protected:
    // Puts a library that records its calls in the place of the fixture's, with its path given by
    // the build.
    QString LibraryFile() const override { return QStringLiteral(VOXA_RECORDING_LIBRARY); }
    // The variable is set before the base class is set up, so the library can find its log from
    // the first call on.
    void SetUp() override {
        FLog = FDir.filePath(QStringLiteral("voxa_calls.txt"));
        qputenv("VOXA_CALL_LOG", FLog.toLocal8Bit());
        AssessmentsWindow::SetUp();
    }
    // The base class goes first, while the variables still stand. They belong to the whole
    // process, so both are removed here, even though one test alone sets the refused version; left
    // behind, it would affect later tests.
    void TearDown() override {
        AssessmentsWindow::TearDown();
        qunsetenv("VOXA_CALL_LOG");
        qunsetenv("VOXA_REFUSED_VERSION");
    }
    // Returns the calls since the last time and empties the log by removing the file, so each call
    // starts a new count. No file means no calls and gives an empty list.
    QStringList Calls() {
        QFile file(FLog);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The newline after the last line leaves an empty piece when splitting, which would spoil
        // the comparison.
        lines.removeAll(QString());
        file.remove();
        return lines;
    }
    QString FLog;
};

TEST_F(RecordingLibrary, OpeningAProjectSetsTheModelVersionsAndCompartmentsOfItsType) {
    const int soilless = Project(1, {QStringLiteral("S")});
    const int surface = Project(2, {QStringLiteral("W")});
    const int ground = Project(3, {QStringLiteral("G")});
    // The calls expected for each type, in order: first the model versions, then the compartments.
    // Groundwater uses one model less than the others and a single compartment.
    const struct {
        int Project;
        QStringList Calls;
    } cases[] = {
        {soilless,
         {QStringLiteral("SetModelVersions MODEL=EMISSIONCORE/SHELL=SORAM;1"),
          QStringLiteral("SetModelVersions MODEL=LIMNEX/SHELL=SORAM;1"),
          QStringLiteral("SetCompartments 4;2;3")}},
        {surface,
         {QStringLiteral("SetModelVersions MODEL=KORVA/SHELL=SORAM;1"),
          QStringLiteral("SetModelVersions MODEL=LIMNEX/SHELL=SORAM;1"),
          QStringLiteral("SetCompartments 1;2;3")}},
        {ground,
         {QStringLiteral("SetModelVersions MODEL=KORVA/SHELL=SORAM;1"),
          QStringLiteral("SetCompartments 1")}},
    };
    ShowWindow(cNoProject);
    // The result is dropped on purpose: it clears the calls made while the window opened, so the
    // first case sees only its own.
    Calls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Project);
        OpenProject(c.Project);
        ASSERT_EQ(window->Project()->GetPROJECTID(), c.Project);
        // Opening a project must make these calls and no others. As the cases follow each other in
        // one window, it also shows that the settings of the former type are replaced.
        EXPECT_EQ(Calls(), c.Calls);
    }
}

TEST_F(RecordingLibrary, ARefusedModelVersionIsReported) {
    const int surface = Project(2, {QStringLiteral("W")});
    // Set before the window opens, because the model versions are passed on while the project is
    // being opened. LIMNEX is the second of the two models for surface water.
    qputenv("VOXA_REFUSED_VERSION", "LIMNEX");
    ShowWindow(surface);
    EXPECT_TRUE(shown.contains(QStringLiteral(
        "Failed to initialize VOXA with modelversion MODEL=LIMNEX/SHELL=SORAM;1. VOXA now has no "
        "modelversion context!")));
    // The refusal is reported but does not stop the opening: the project is still the one shown.
    EXPECT_EQ(window->Project()->GetPROJECTID(), surface);
}

}  // namespace
