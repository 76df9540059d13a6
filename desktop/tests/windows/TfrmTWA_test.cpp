// The exposure periods window: the standard periods over at most eight own periods.
#include "TfrmTWA.h"

#include <QAction>
#include <QLineEdit>

#include "DayMonthSelector.h"
#include "TdcTWA_Unit.h"
#include "windows/EditorFixture.h"

namespace {

// Drives the exposure periods window against the TWA table, with the standard periods in a
// disabled grid and the own periods in the editable one. WithPeriods inserts the number of own
// periods a test needs, Open shows the form for the assessment, and the tests then trigger actions
// or change the date selectors. They compare the grid, the edit fields and the table, and
// TWAChanged tells whether anything was stored or deleted. Messages are answered from FAnswers in
// order and collected in FAsked.
class TWAWindowTest : public EditorWindowTest {
  protected:
    // Own periods named Acute_<n> of n days, n = 1 ... aCount, 5 March to 20 October.
    TdciAssessments* WithPeriods(int aCount) {
        TdciAssessments* assessment = MakeAssessment(2);
        for (int n = 1; n <= aCount; ++n)
            Sql(QStringLiteral("insert into TWA values (%1, %2, 'Acute_%3', %3, "
                               "'2001-03-05 00:00:00', '2001-10-20 00:00:00', 'False')")
                    .arg(100 + n)
                    .arg(FAssessmentID)
                    .arg(n));
        return assessment;
    }
    std::unique_ptr<TfrmTWA> Open(TdciAssessments* aAssessment) {
        auto form = std::make_unique<TfrmTWA>();
        form->SetCurrentAssessment(aAssessment);
        form->show();
        return form;
    }
    // Column 0 is left out, so a row reads name, duration, begin and end.
    static QStringList Row(TSoramGrid* aGrid, int aRow) {
        QStringList cells;
        for (int col = 1; col < aGrid->ColCount(); ++col) cells << aGrid->Cell(col, aRow);
        return cells;
    }
};

TEST_F(TWAWindowTest, ShowsTheStandardPeriodsReadOnlyAboveTheOwnOnes) {
    auto form = Open(WithPeriods(1));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SoramDesk - TWA"));
    TSoramGrid* defaults = form->grdDefaultTWA();
    EXPECT_FALSE(defaults->isEnabled());
    // One header row and the three standard periods.
    ASSERT_EQ(defaults->RowCount(), 4);
    EXPECT_EQ(Row(defaults, 1), (QStringList{"TWA_7d", "7", "01-Jan", "31-Dec"}));
    EXPECT_EQ(Row(defaults, 3), (QStringList{"TWA_28d", "28", "01-Jan", "31-Dec"}));
    EXPECT_EQ(Row(form->Grid(), 1), (QStringList{"Acute_1", "1", "05-Mar", "20-Oct"}));
    EXPECT_EQ(defaults->Cell(2, 0), QStringLiteral("Duration [d]"));
    // The alignment may carry a vertical part as well, so the mask leaves just the horizontal one
    // to compare.
    EXPECT_EQ(defaults->CellAlignment(2, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->edtTWAName()->text(), QStringLiteral("Acute_1"));
    EXPECT_EQ(form->dmsStart()->dayMonthDate(), EncodeDate(2001, 3, 5));
    EXPECT_EQ(form->dmsEnd()->dayMonthDate(), EncodeDate(2001, 10, 20));
}

TEST_F(TWAWindowTest, CopyingAPeriodGivesItsNameWithCopySelected) {
    auto form = Open(WithPeriods(1));
    form->actCopy()->trigger();
    // Copying stores the new period at once: no question is asked and no save is triggered before
    // the table is read.
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    ASSERT_EQ(form->Grid()->RowCount(), 3);
    // The copy becomes the current row, so further edits go to it and not to the original.
    EXPECT_EQ(form->Grid()->Row(), 2);
    EXPECT_EQ(Row(form->Grid(), 2), (QStringList{"Acute_1_copy", "1", "05-Mar", "20-Oct"}));
    EXPECT_EQ(Sql(QStringLiteral("select CAPTION || ' ' || TWA || ' ' || "
                                 "substr(STARTRELEVANTPERIOD,1,10) || ' ' || LOCKED from TWA "
                                 "where CAPTION like '%copy'")),
              QStringLiteral("Acute_1_copy 1 2001-03-05 False"));
    EXPECT_TRUE(form->TWAChanged());
}

TEST_F(TWAWindowTest, ANinthOwnPeriodIsRefused) {
    // Seven periods leave room for one more, so the copy below reaches the limit of eight; with
    // the header that makes nine rows.
    auto form = Open(WithPeriods(7));
    EXPECT_TRUE(form->actInsert()->isEnabled());
    EXPECT_TRUE(form->actCopy()->isEnabled());
    form->actCopy()->trigger();
    ASSERT_EQ(form->Grid()->RowCount(), 9);
    // Eight periods: neither Insert, Copy nor the Insert key adds a ninth.
    EXPECT_FALSE(form->actInsert()->isEnabled());
    EXPECT_FALSE(form->actCopy()->isEnabled());
    // The key goes to the grid and not to a button, so it is tried separately. Triggering a
    // disabled action does nothing, and the table must still count eight.
    PressKey(form->Grid(), Qt::Key_Insert);
    form->actCopy()->trigger();
    EXPECT_EQ(form->Grid()->RowCount(), 9);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TWA")), QStringLiteral("8"));
    // Deleting one makes room again.
    FAnswers = {mrOk};
    form->actDelete()->trigger();
    EXPECT_TRUE(form->actInsert()->isEnabled());
}

TEST_F(TWAWindowTest, AnEndBeforeTheStartIsRefusedAndTheEndFollowsTheStart) {
    auto form = Open(WithPeriods(1));
    // The arguments are day and month: 1 February lies before the begin on 5 March.
    form->dmsEnd()->setDayMonthStr(1, 2);
    emit form->dmsEnd()->OnChange();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, QStringLiteral("End of period should be after Begin of period"));
    EXPECT_EQ(FAsked[0].Type, mtError);
    // The refused end becomes the begin date; it does not return to the earlier 20 October.
    EXPECT_EQ(form->dmsEnd()->dayMonthDate(), EncodeDate(2001, 3, 5));
    // Begin and end on the same day are accepted, so this saves a period of 5 March to 5 March.
    form->actSave()->trigger();
    EXPECT_EQ(Sql(QStringLiteral("select substr(STARTRELEVANTPERIOD,1,10) || ' ' || "
                                 "substr(ENDRELEVANTPERIOD,1,10) from TWA")),
              QStringLiteral("2001-03-05 2001-03-05"));
    // A start after the end takes the end's date.
    form->dmsStart()->setDayMonthStr(1, 12);
    emit form->dmsStart()->OnChange();
    EXPECT_EQ(FAsked.back().Text, QStringLiteral("Begin of period should be before End of period"));
    EXPECT_EQ(form->dmsStart()->dayMonthDate(), EncodeDate(2001, 3, 5));
}

TEST_F(TWAWindowTest, ALockedPeriodIsReadOnlyAndCannotBeDeleted) {
    TdciAssessments* assessment = WithPeriods(2);
    Sql(QStringLiteral("update TWA set LOCKED='True' where CAPTION='Acute_2'"));
    auto form = Open(assessment);
    // Locked periods come first.
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("Acute_2"));
    EXPECT_TRUE(form->edtTWAName()->isReadOnly());
    EXPECT_FALSE(form->dmsStart()->isEnabled());
    EXPECT_FALSE(form->actDelete()->isEnabled());
    // Moves to the unlocked Acute_1: the read-only state belongs to the current row and must be
    // set anew on each move.
    form->actLast()->trigger();
    EXPECT_FALSE(form->edtTWAName()->isReadOnly());
    EXPECT_TRUE(form->actDelete()->isEnabled());
}

TEST_F(TWAWindowTest, ARefusedSecondDeletionStillReportsTheFirst) {
    auto form = Open(WithPeriods(2));
    // The first deletion is confirmed and the second cancelled, so one of the two periods remains.
    FAnswers = {mrOk, mrCancel};
    form->actDelete()->trigger();
    form->actDelete()->trigger();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TWA")), QStringLiteral("1"));
    // The cancelled deletion must not reset the flag, or the caller would miss the one that was
    // carried out.
    EXPECT_TRUE(form->TWAChanged());
}

TEST_F(TWAWindowTest, ARefusedDeletionAloneChangesNothing) {
    auto form = Open(WithPeriods(2));
    FAnswers = {mrCancel};
    form->actDelete()->trigger();
    EXPECT_FALSE(form->TWAChanged());
}

TEST_F(TWAWindowTest, AnInvalidNameIsRefusedOnSaving) {
    auto form = Open(WithPeriods(1));
    // The space is the forbidden character, and the message names it in words because it would be
    // invisible between the quotes.
    form->edtTWAName()->setText(QStringLiteral("Acute 1"));
    form->actSave()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              QStringLiteral("Invalid character: 'space' in the Name. (only numbers, letters "
                             "and underscore allowed)"));
    // The refused name stays in the field and Save stays enabled, so it can be corrected and saved
    // again.
    EXPECT_EQ(form->edtTWAName()->text(), QStringLiteral("Acute 1"));
    EXPECT_TRUE(form->actSave()->isEnabled());
    EXPECT_FALSE(form->TWAChanged());
}

// A period named like a default one is refused: the model would get two targets of that
// name. A duration that is no whole number says so at once.
TEST_F(TWAWindowTest, ADefaultNameOrADurationThatIsNoWholeNumberIsRefusedInWords) {
    auto form = Open(WithPeriods(0));
    form->actInsert()->trigger();
    form->edtTWAName()->setText(QStringLiteral("TWA_7d"));
    // The duration of 5 differs from the standard 7 days, so it is the name alone that is refused.
    form->edtTWATWA()->setText(QStringLiteral("5"));
    form->actSave()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, QStringLiteral("The TWA with name \"TWA_7d\" cannot be saved "
                                             "because\ra default TWA has this name."));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from TWA")), QStringLiteral("0"));
    form->edtTWAName()->setText(QStringLiteral("TWA_5d"));
    form->edtTWATWA()->setText(QStringLiteral("1.5"));
    EXPECT_EQ(form->edtTWATWA()->toolTip(), QStringLiteral("\"1.5\" is not a whole number."));
    // While the duration is no whole number, saving is switched off, so no message is needed; the
    // tooltip gives the reason.
    EXPECT_FALSE(form->actSave()->isEnabled());
    form->edtTWATWA()->setText(QStringLiteral("5"));
    form->actSave()->trigger();
    // Still the one message about the name: the corrected period is saved without another.
    EXPECT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(Sql(QStringLiteral("select CAPTION || ' ' || TWA from TWA")),
              QStringLiteral("TWA_5d 5"));
}

}  // namespace
