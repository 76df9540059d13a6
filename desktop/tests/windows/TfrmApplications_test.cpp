// The applications window, and through it the editor-window pattern: navigator, insert,
// copy, delete with confirmation, cancel, save on close and the edits' decoding errors.
#include "TfrmApplications.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "AssessmentEditors.h"
#include "DayMonthSelector.h"
#include "TdcApplications_Unit.h"
#include "windows/EditorFixture.h"

namespace {

// Fixture for the applications window: its helpers fill the database, open a window on an
// assessment, and turn the grid and the enabled actions into text lists. The tests then drive the
// form's own actions and controls and compare the grid, the rows read with Sql and the message
// boxes kept in FAsked. An action returns only once its boxes are answered, so FAnswers must be
// filled before the action is triggered.
class ApplicationsWindowTest : public EditorWindowTest {
  protected:
    // Two soilless applications: 9 March (type 2, 1.5 kg.ha-1) and 20 April (type 1).
    TdciAssessments* SoillessWithTwoApplications() {
        // The assessment is made before the inserts, because both application rows carry its
        // FAssessmentID.
        TdciAssessments* assessment = MakeAssessment(1, 2);
        // The ids 50, 51 and 70 are fixed so that the tests can query a row directly. Only
        // application 50 has a target application, which lets the copy test see whether it goes
        // along. One arg call fills both places marked %1.
        Sql(QStringLiteral(
                "insert into APPLICATIONS values (50, %1, 2, '2001-03-09 00:00:00', 1.5, NULL, "
                "'False', 1);"
                "insert into APPLICATIONS values (51, %1, 1, '2001-04-20 00:00:00', 2, NULL, "
                "'False', 1);"
                "insert into TARGETAPPLICATIONS values (70, 50, '2003-03-10 00:00:00', 'True')")
                .arg(FAssessmentID));
        return assessment;
    }
    // The assessment and cultivation type are set before show, so the window opens with its
    // content. The caller owns the form; closing merely hides it, so a test can still read
    // isVisible, result and ApplicationsChanged afterwards.
    std::unique_ptr<TfrmApplications> Open(TdciAssessments* aAssessment, TCultivationType aType) {
        auto form = std::make_unique<TfrmApplications>();
        form->SetCurrentAssessment(aAssessment);
        form->SetCultivationType(aType);
        form->show();
        return form;
    }
    // Reads a column from row 1 down, as row 0 is the header. An empty list still gives one cell,
    // because the grid then keeps a placeholder row.
    static QStringList Column(const TfrmApplications& aForm, int aColumn) {
        QStringList cells;
        for (int row = 1; row < aForm.Grid()->RowCount(); ++row)
            cells << aForm.Grid()->Cell(aColumn, row);
        return cells;
    }
    // The texts come out in the order of the list in the loop: Delete, Insert, Save, Cancel,
    // First, Last, Copy. An expected list must follow that order, since QStringList compares
    // position by position.
    static QStringList ActionsEnabled(const TfrmEditorBase& aForm) {
        QStringList on;
        for (QAction* a : {aForm.actDelete(), aForm.actInsert(), aForm.actSave(), aForm.actCancel(),
                           aForm.actFirst(), aForm.actLast(), aForm.actCopy()})
            if (a->isEnabled()) on << a->text();
        return on;
    }
};

TEST_F(ApplicationsWindowTest, AnEmptyAssessmentShowsNotAvailableAndDisabledControls) {
    auto form = Open(MakeAssessment(2), ctSurfaceWater);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SoramDesk - Applications"));
    EXPECT_TRUE(form->gbBrowse()->isVisible());
    EXPECT_EQ(form->gbBrowse()->title(), QStringLiteral(" Browse Applications "));
    EXPECT_EQ(form->gbEdit()->title(), QStringLiteral(" Edit Applications "));
    // Two rows are the header and the placeholder, not an application.
    ASSERT_EQ(form->Grid()->RowCount(), 2);
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("<not available>"));
    // Without a row there is nothing to delete, save, copy or move to, so Insert alone stays on.
    EXPECT_EQ(ActionsEnabled(*form), QStringList{QStringLiteral("Insert")});
    EXPECT_FALSE(form->cbxApplicationType()->isEnabled());
    // Index -1 is Qt's value for no choice: the disabled combo names no type instead of showing
    // the first one.
    EXPECT_EQ(form->cbxApplicationType()->currentIndex(), -1);
    EXPECT_FALSE(form->dmsAppDate()->isEnabled());
    EXPECT_TRUE(form->edtApplicationsDosage()->isReadOnly());
    // Soil-bound projects choose among the types 5 to 8.
    QStringList types;
    for (int i = 0; i < form->cbxApplicationType()->count(); ++i)
        types << form->cbxApplicationType()->itemText(i);
    // The position in this list plus 5 gives the stored type: index 0 is type 5 and index 2 is
    // type 7. The tests below that choose by index rely on it.
    EXPECT_EQ(types, (QStringList{"Spraying on the crop", "Spraying on the soil surface",
                                  "Soil injection", "Soil incorporation"}));
    EXPECT_FALSE(form->ApplicationsChanged());
}

TEST_F(ApplicationsWindowTest, InsertTakesTheDefaultsAndSaveStoresTheRow) {
    auto form = Open(MakeAssessment(2), ctSurfaceWater);
    form->actInsert()->trigger();
    // Soil-bound: type 5 with the fraction intercepted 0.5, dated 1 January this year.
    EXPECT_EQ(form->cbxApplicationType()->currentText(), QStringLiteral("Spraying on the crop"));
    EXPECT_EQ(form->edtFractionIntercepted()->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(form->edtApplicationsApplicationParameter()->isReadOnly());
    // While the new row is unsaved it can be saved, cancelled or deleted; inserting, copying and
    // moving to another row wait until it is settled.
    EXPECT_EQ(ActionsEnabled(*form), (QStringList{"Delete", "Save", "Cancel"}));
    form->edtApplicationsDosage()->setText(QStringLiteral("2.25"));
    // The arguments are day and month, so this is 15 May, stored below as 2001-05-15. The test
    // emits OnChange itself to stand for the user's pick.
    form->dmsAppDate()->setDayMonthStr(15, 5);
    emit form->dmsAppDate()->OnChange();
    // The grid follows the edit before anything is saved: the typed text has already reached the
    // row.
    EXPECT_EQ(form->Grid()->Cell(5, 1), QStringLiteral("2.25"));
    form->actSave()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    // The columns are joined into one text, so a single comparison covers the whole row; substr
    // keeps the ten characters of the date and drops the time.
    EXPECT_EQ(Sql(QStringLiteral("select APPLICATIONTYPEID || ' ' || substr(APPLICATIONDATE,1,10) "
                                 "|| ' ' || DOSAGE || ' ' || APPLICATIONPARAMETER from "
                                 "APPLICATIONS where ASSESSMENTID=%1")
                      .arg(FAssessmentID)),
              QStringLiteral("5 2001-05-15 2.25 0.5"));
    EXPECT_TRUE(form->ApplicationsChanged());
}

// Goes through the types 7, 5 and 6 on one unsaved row. Both edits feed the same stored parameter,
// so changing the type must empty the edit that no longer applies, or an old value would be stored
// under the wrong meaning.
TEST_F(ApplicationsWindowTest, TheTypeDecidesWhichParameterEditTakesTheValue) {
    auto form = Open(MakeAssessment(2), ctSurfaceWater);
    form->actInsert()->trigger();
    form->edtApplicationsDosage()->setText(QStringLiteral("1"));
    // A depth type: the depth edit opens, keeps its text, the fraction edit empties.
    UserChooses(form->cbxApplicationType(), 2);  // type 7, soil injection
    EXPECT_FALSE(form->edtApplicationsApplicationParameter()->isReadOnly());
    EXPECT_TRUE(form->edtFractionIntercepted()->isReadOnly());
    EXPECT_EQ(form->edtFractionIntercepted()->text(), QString());
    form->edtApplicationsApplicationParameter()->setText(QStringLiteral("0.25"));
    // Column 6 shows the parameter, whichever of the two edits it was typed in.
    EXPECT_EQ(form->Grid()->Cell(6, 1), QStringLiteral("0.25"));
    // Choosing the fraction type again gives 0.5.
    UserChooses(form->cbxApplicationType(), 0);
    EXPECT_EQ(form->edtFractionIntercepted()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(form->edtApplicationsApplicationParameter()->text(), QString());
    // A type without parameter stores none.
    UserChooses(form->cbxApplicationType(), 1);
    form->actSave()->trigger();
    // Needs no where clause, as the inserted row is the only one. Joining with NULL gives NULL in
    // SQL, so ifnull turns the missing parameter into a text that can be compared.
    EXPECT_EQ(Sql(QStringLiteral("select APPLICATIONTYPEID || ' ' || ifnull(APPLICATIONPARAMETER, "
                                 "'null') from APPLICATIONS")),
              QStringLiteral("6 null"));
}

TEST_F(ApplicationsWindowTest, CopyGivesTheNextDaySelectedWithItsTargetApplications) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    EXPECT_EQ(Column(*form, 4), (QStringList{"09-Mar", "20-Apr"}));
    EXPECT_EQ(Column(*form, 2),
              (QStringList{"Spraying, downward", "Dosing into the nutrient solution"}));
    EXPECT_EQ(Column(*form, 1), (QStringList{"1", "2"}));
    // The window opens with its first row selected, so the copy is made of 9 March and gets 10
    // March.
    form->actCopy()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    // The copy is placed by date between the two others, and the selection moves along with it to
    // row 2.
    EXPECT_EQ(Column(*form, 4), (QStringList{"09-Mar", "10-Mar", "20-Apr"}));
    EXPECT_EQ(form->Grid()->Row(), 2);
    EXPECT_EQ(form->dmsAppDate()->dayMonthDate(), EncodeDate(2001, 3, 10));
    // The join gives a result only if the copy has a target application of its own. Its date is
    // still 2003-03-10: the application moves one day on, the target date does not.
    EXPECT_EQ(Sql(QStringLiteral(
                  "select a.APPLICATIONTYPEID || ' ' || a.DOSAGE || ' ' || "
                  "substr(t.APPLICATIONDATE,1,10) from APPLICATIONS a join TARGETAPPLICATIONS t "
                  "on t.APPLICATIONID = a.APPLICATIONID where a.APPLICATIONDATE like "
                  "'2001-03-10%'")),
              QStringLiteral("2 1.5 2003-03-10"));
    EXPECT_TRUE(form->ApplicationsChanged());
}

TEST_F(ApplicationsWindowTest, AFailedCopyIsRemovedAndReported) {
    TdciAssessments* assessment = SoillessWithTwoApplications();
    // Occupies 10 March, the very day a copy of 9 March would get.
    Sql(QStringLiteral("insert into APPLICATIONS values (52, %1, 1, '2001-03-10 00:00:00', 1, "
                       "NULL, 'False', 1)")
            .arg(FAssessmentID));
    auto form = Open(assessment, ctSubstrate);
    // The collision depends on copying the application of 9 March, so the test stops here if
    // another row is selected.
    ASSERT_EQ(form->Grid()->Row(), 1);
    form->actCopy()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Type, mtError);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("The application with date 10-Mar cannot be saved because\rthere "
                             "is already another application with this date."));
    EXPECT_EQ(Column(*form, 4), (QStringList{"09-Mar", "10-Mar", "20-Apr"}));
    // Both the table and the window's own list must be back at three; a copy left behind in either
    // would make it four.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS")), QStringLiteral("3"));
    EXPECT_EQ(form->Applications()->Count(), 3);
}

// Even a cancelled delete sets ApplicationsChanged: both rows are still stored, yet the flag is
// true. A caller can therefore not read the flag as proof that the data differ.
TEST_F(ApplicationsWindowTest, DeleteAsksAndTheButtonAlwaysReportsAChange) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    FAnswers = {mrCancel};
    form->actDelete()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Do you really want to delete this item of Applications ?"));
    EXPECT_EQ(FAsked[0].Buttons, mbOK | mbCancel);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS")), QStringLiteral("2"));
    EXPECT_TRUE(form->ApplicationsChanged());
}

TEST_F(ApplicationsWindowTest, DeletingWithTheGridsKeyReportsAChangeToo) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    FAnswers = {mrOk};
    // The key goes to the grid itself, not through actDelete, so this covers the second way to
    // delete. It removes application 50, the row selected on opening.
    PressKey(form->Grid(), Qt::Key_Delete);
    EXPECT_EQ(Sql(QStringLiteral("select APPLICATIONID from APPLICATIONS")), QStringLiteral("51"));
    EXPECT_EQ(Column(*form, 4), QStringList{"20-Apr"});
    EXPECT_TRUE(form->ApplicationsChanged());
}

TEST_F(ApplicationsWindowTest, ALockedAssessmentShowsItsApplicationsReadOnly) {
    SoillessWithTwoApplications();
    Sql(QStringLiteral("update ASSESSMENTS set LOCKED='True'"));
    // The assessment is read again because LOCKED was changed in the table after the first object
    // had been made.
    auto form = Open(ReadAssessment(), ctSubstrate);
    EXPECT_EQ(Column(*form, 4), (QStringList{"09-Mar", "20-Apr"}));
    // Moving through the rows stays possible, while the actions that would write are off, Copy
    // among them.
    EXPECT_EQ(ActionsEnabled(*form), (QStringList{"First", "Last"}));
    EXPECT_TRUE(form->edtApplicationsDosage()->isReadOnly());
    EXPECT_FALSE(form->cbxApplicationType()->isEnabled());
    EXPECT_FALSE(form->dmsAppDate()->isEnabled());
}

TEST_F(ApplicationsWindowTest, TextThatIsNoNumberTurnsTheEditRedUntilCancelled) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    form->edtApplicationsDosage()->setText(QStringLiteral("1.5x"));
    // The connector keeps the error as a state, which the checks below see as the red edit and the
    // disabled Save.
    EXPECT_TRUE(form->Connector()->ControlDecodingError());
    EXPECT_EQ(form->edtApplicationsDosage()->palette().color(QPalette::Base), QColor(Qt::red));
    // Compared with an ordinary unsaved change, Save is missing: there is no number to store.
    EXPECT_EQ(ActionsEnabled(*form), (QStringList{"Delete", "Cancel"}));
    FAnswers = {mrOk};
    form->actCancel()->trigger();
    // Cancel puts back the stored dosage, 1.5, and with it the error and the red colour end.
    EXPECT_EQ(form->edtApplicationsDosage()->text(), QStringLiteral("1.5"));
    EXPECT_FALSE(form->Connector()->ControlDecodingError());
    EXPECT_EQ(ActionsEnabled(*form), (QStringList{"Delete", "Insert", "First", "Last", "Copy"}));
}

// A dosage that is no number says why at once; closing asks about that text, never saves the
// empty dosage the row holds meanwhile nor refuses it with the dosage's rule.
TEST_F(ApplicationsWindowTest, ADosageThatIsNoNumberSaysWhyAndIsNeverSavedEmpty) {
    const QString separator = QStringLiteral(
        " is not a number (the decimal separator is a "
        "point, as in 1.5).");
    // The first two texts are plainly no numbers. Number parsers often accept "nan", so it has its
    // own case. "1e400" is well formed but exceeds the largest double, about 1.8e308, and so gets
    // a different reason.
    const struct {
        const char* Text;
        QString Reason;
    } cases[] = {
        {"1,5", QStringLiteral("\"1,5\"") + separator},
        {"abc", QStringLiteral("\"abc\"") + separator},
        {"nan", QStringLiteral("\"nan\"") + separator},
        {"1e400", QStringLiteral("\"1e400\" is out of the range of numbers.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
        form->edtApplicationsDosage()->setText(QLatin1String(c.Text));
        EXPECT_EQ(form->edtApplicationsDosage()->toolTip(), c.Reason);
        // Drops earlier boxes, so the count below covers this one close.
        FAsked.clear();
        FAnswers = {mrCancel};
        form->actClose()->trigger();
        ASSERT_EQ(FAsked.size(), 1u);
        // The question repeats the reason shown in the tool tip, followed by a line break and the
        // choice to lose the changes.
        EXPECT_EQ(FAsked[0].Text, c.Reason + QStringLiteral("\rInvalid input provided, do you "
                                                            "want to lose these changes?"));
        EXPECT_TRUE(form->isVisible());
        // OK gives up the unreadable text. The window closes, the stored dosage stays 1.5 and no
        // change is reported.
        FAnswers = {mrOk};
        form->actClose()->trigger();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(Sql(QStringLiteral("select DOSAGE from APPLICATIONS where APPLICATIONID=50")),
                  QStringLiteral("1.5"));
        EXPECT_FALSE(form->ApplicationsChanged());
        // Empties the tables, so that the next round can insert the ids 50, 51 and 70 again.
        Sql(
            QStringLiteral("delete from APPLICATIONS; delete from TARGETAPPLICATIONS; "
                           "delete from ASSESSMENTS; delete from PROJECTS"));
    }
}

TEST_F(ApplicationsWindowTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheWindowOpen) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    form->edtApplicationsDosage()->setText(QStringLiteral("3"));
    FAnswers = {mrCancel};
    form->actClose()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, QStringLiteral("Save the item of Applications ?"));
    EXPECT_EQ(FAsked[0].Buttons, mbYes | mbNo | mbCancel);
    EXPECT_TRUE(form->isVisible());
    // No drops the change and closes; Close gives OK.
    FAnswers = {mrNo};
    form->actClose()->trigger();
    EXPECT_FALSE(form->isVisible());
    // The result is Accepted although the change was dropped: it tells how the window was closed,
    // while ApplicationsChanged tells whether data were changed.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Sql(QStringLiteral("select DOSAGE from APPLICATIONS where APPLICATIONID=50")),
              QStringLiteral("1.5"));
    EXPECT_FALSE(form->ApplicationsChanged());
}

// The counterpart of the test above: the change is saved and reported, yet the result is Rejected
// because Escape closed the window.
TEST_F(ApplicationsWindowTest, EscapeSavesOnYesAndGivesCancel) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    form->edtApplicationsDosage()->setText(QStringLiteral("3"));
    FAnswers = {mrYes};
    PressKey(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // SQLite writes a real number with its decimal part, so the typed 3 is read back as 3.0.
    EXPECT_EQ(Sql(QStringLiteral("select DOSAGE from APPLICATIONS where APPLICATIONID=50")),
              QStringLiteral("3.0"));
    EXPECT_TRUE(form->ApplicationsChanged());
}

TEST_F(ApplicationsWindowTest, SavingReordersByDateAndKeepsTheRowSelected) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    // 1 June puts application 50 behind the one of 20 April, so saving must move it from row 1 to
    // row 2.
    form->dmsAppDate()->setDayMonthStr(1, 6);
    emit form->dmsAppDate()->OnChange();
    form->actSave()->trigger();
    EXPECT_EQ(Column(*form, 4), (QStringList{"20-Apr", "01-Jun"}));
    EXPECT_EQ(form->Grid()->Row(), 2);
    // Column 0 holds the application's id. It proves that the selected row 2 is the edited
    // application and not merely the one now at that place.
    EXPECT_EQ(form->Grid()->Cell(0, 2), QStringLiteral("50"));
}

TEST_F(ApplicationsWindowTest, RefreshKeepsTheSelectedRow) {
    auto form = Open(SoillessWithTwoApplications(), ctSubstrate);
    form->actLast()->trigger();
    // Changes the row behind the window's back, so that the new dosage can only appear through a
    // refresh.
    Sql(QStringLiteral("update APPLICATIONS set DOSAGE=4 where APPLICATIONID=51"));
    form->actRefreshGrid()->trigger();
    EXPECT_EQ(form->Grid()->Row(), 2);
    EXPECT_EQ(form->edtApplicationsDosage()->text(), QStringLiteral("4"));
    EXPECT_EQ(form->GridMenu()->actions().size(), 4);
}

TEST_F(ApplicationsWindowTest, LosingTheFocusWithUnsavedChangesGivesAReminder) {
    TdciAssessments* assessment = SoillessWithTwoApplications();
    // Starts as true, so the check at the end also fails when the steps in the timer never got
    // this far.
    bool wasActive = true;
    // EditApplications below blocks until its window closes. The steps are therefore queued first,
    // and run inside its event loop, where the form is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TfrmApplications*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        // Another window takes the focus: without changes the content is disabled.
        QApplication::setActiveWindow(nullptr);
        wasActive = form->isActiveWindow();
        // The event is sent by hand, so the test does not depend on the desktop really moving the
        // focus.
        QEvent leave(QEvent::ActivationChange);
        QApplication::sendEvent(form, &leave);
        EXPECT_FALSE(form->pnlFullForm()->isEnabled());
        // Enabled again by hand, so that the next check shows the window left the content usable
        // when there is an unsaved change.
        form->pnlFullForm()->setEnabled(true);
        // With an unsaved change the window asks for the focus back and reminds.
        form->edtApplicationsDosage()->setText(QStringLiteral("3"));
        QApplication::sendEvent(form, &leave);
        // Lets queued events run before the result is looked at.
        QApplication::processEvents();
        EXPECT_TRUE(form->pnlFullForm()->isEnabled());
        FAnswers = {mrNo};
        form->actClose()->trigger();
    });
    EditApplications(nullptr, assessment, ctSubstrate);
    ASSERT_FALSE(wasActive);
    // Exactly two boxes in this order: the reminder, then the question on closing. The first loss
    // of focus, without changes, gave none.
    EXPECT_EQ(AskedTexts(),
              (QStringList{"Changes have not been saved to this item of Applications, save or "
                           "cancel first.",
                           "Save the item of Applications ?"}));
}

TEST_F(ApplicationsWindowTest, TheEntryPointAnswersTheChangedFlag) {
    TdciAssessments* assessment = SoillessWithTwoApplications();
    // The call to EditApplications blocks, so the copy and the close are queued before it. A
    // single-shot timer fires once, hence a second one for the second call.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmApplications*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->actCopy()->trigger();
        form->actClose()->trigger();
    });
    EXPECT_TRUE(EditApplications(nullptr, assessment, ctSubstrate));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONS")), QStringLiteral("3"));
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmApplications*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->actClose()->trigger();
    });
    // Opening and closing alone answers false, although the previous window on the same assessment
    // had reported a change: the flag belongs to one opening.
    EXPECT_FALSE(EditApplications(nullptr, assessment, ctSubstrate));
}

}  // namespace
