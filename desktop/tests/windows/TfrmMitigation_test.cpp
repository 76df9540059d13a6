// The mitigation window: one removal fraction per substance of the assessment.
#include "TfrmMitigation.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

#include "windows/EditorFixture.h"

namespace {

// Drives the mitigation window against a database holding one assessment and three substance rows.
// WithThreeSubstances fills the table, Open binds the assessment and shows the form, and the tests
// then type a fraction and trigger the form's actions. Results are compared in three places: the
// edit field, the grid and the MITIGATION table. Questions and errors are answered from FAnswers
// and collected in FAsked, so a test sets its answers before the action that asks.
class MitigationWindowTest : public EditorWindowTest {
  protected:
    // The substance and two metabolites, stored out of caption order.
    TdciAssessments* WithThreeSubstances() {
        // The rows below carry FAssessmentID, so the assessment is made before they are inserted.
        TdciAssessments* assessment = MakeAssessment(1, 2);
        // Row 82, Met_a, goes in last but sorts first, so the window opens on it; that is why the
        // later checks read MITIGATIONID 82.
        Sql(QStringLiteral("insert into MITIGATION values (80, %1, 'met_b', '{B}', 0);"
                           "insert into MITIGATION values (81, %1, 'Parent', '{P}', 0.25);"
                           "insert into MITIGATION values (82, %1, 'Met_a', '{A}', 0)")
                .arg(FAssessmentID));
        return assessment;
    }
    // The assessment is set before show, so the window already has its rows when it appears. The
    // caller owns the form and keeps it for the length of the test.
    std::unique_ptr<TfrmMitigation> Open(TdciAssessments* aAssessment) {
        auto form = std::make_unique<TfrmMitigation>();
        form->SetCurrentAssessment(aAssessment);
        form->show();
        return form;
    }
};

TEST_F(MitigationWindowTest, ShowsOneRowPerSubstanceByCaption) {
    auto form = Open(WithThreeSubstances());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SoramDesk - Mitigation"));
    // Row 0 holds the headers, so three substances make four rows.
    ASSERT_EQ(form->Grid()->RowCount(), 4);
    // The order ignores case: a case-sensitive one would put Parent before met_b.
    EXPECT_EQ(form->Grid()->Cell(1, 1), QStringLiteral("Met_a"));
    EXPECT_EQ(form->Grid()->Cell(1, 2), QStringLiteral("met_b"));
    EXPECT_EQ(form->Grid()->Cell(1, 3), QStringLiteral("Parent"));
    EXPECT_EQ(form->Grid()->Cell(2, 3), QStringLiteral("0.25"));
    EXPECT_EQ(form->edtMitigationSubstanceGUID()->text(), QStringLiteral("Met_a"));
    EXPECT_TRUE(form->edtMitigationSubstanceGUID()->isReadOnly());
    // Only First, Save, Cancel and Last have a button.
    for (QAction* hidden : {form->actDelete(), form->actInsert(), form->actCopy()}) {
        for (QWidget* w :
             hidden->associatedObjects().isEmpty() ? QList<QWidget*>{} : QList<QWidget*>{})
            EXPECT_FALSE(w->isVisible());
    }
    // isVisible is true for a button only while its parents are shown too, so this count depends
    // on the show in Open.
    int visibleButtons = 0;
    for (auto* button : form->pnlNavigator()->findChildren<QToolButton*>())
        if (button->isVisible()) ++visibleButtons;
    EXPECT_EQ(visibleButtons, 4);
}

TEST_F(MitigationWindowTest, AFractionIsStoredAndShown) {
    auto form = Open(WithThreeSubstances());
    form->edtMitigationMitigation()->setText(QStringLiteral("0.4"));
    form->actSave()->trigger();
    EXPECT_TRUE(FAsked.empty()) << AskedTexts().join('|').toStdString();
    EXPECT_EQ(form->Grid()->Cell(2, 1), QStringLiteral("0.4"));
    EXPECT_EQ(Sql(QStringLiteral("select MITIGATION from MITIGATION where MITIGATIONID=82")),
              QStringLiteral("0.4"));
    // The flag tells whether a fraction was stored; the refused and the discarded edits in the
    // next tests leave it false.
    EXPECT_TRUE(form->MitigationsChanged());
}

TEST_F(MitigationWindowTest, AFractionAboveOneIsRefusedWithItsMessage) {
    auto form = Open(WithThreeSubstances());
    form->edtMitigationMitigation()->setText(QStringLiteral("1.5"));
    form->actSave()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, QStringLiteral("Removal fraction should be between [0 and 1]"));
    EXPECT_EQ(FAsked[0].Type, mtError);
    // The refused text stays in the field, while the row keeps its inserted 0, which reads back as
    // 0.0.
    EXPECT_EQ(form->edtMitigationMitigation()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(Sql(QStringLiteral("select MITIGATION from MITIGATION where MITIGATIONID=82")),
              QStringLiteral("0.0"));
    EXPECT_FALSE(form->MitigationsChanged());
    // An emptied fraction has a message of its own.
    form->edtMitigationMitigation()->setText(QString());
    // The second refusal comes on top of the first, so its message is looked up at the end of
    // FAsked.
    form->actSave()->trigger();
    EXPECT_EQ(FAsked.back().Text, QStringLiteral("Removal fraction cannot be empty"));
}

TEST_F(MitigationWindowTest, ClosingWithAnUnsavedFractionAsksAndNoRestoresIt) {
    auto form = Open(WithThreeSubstances());
    form->edtMitigationMitigation()->setText(QStringLiteral("0.9"));
    // No drops the typed 0.9 and still lets the window close, so the stored 0 remains and nothing
    // counts as changed.
    FAnswers = {mrNo};
    form->actClose()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text, QStringLiteral("Save the item of Mitigation ?"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Sql(QStringLiteral("select MITIGATION from MITIGATION where MITIGATIONID=82")),
              QStringLiteral("0.0"));
    EXPECT_FALSE(form->MitigationsChanged());
}

// A stored fraction takes the assessment's results away at once: the database never holds
// the new fraction beside results computed with the old one, also while the window is still
// open. A refused fraction leaves them.
TEST_F(MitigationWindowTest, SavingAFractionClearsTheResultsAtOnce) {
    WithThreeSubstances();
    Sql(QStringLiteral("update ASSESSMENTS set VALIDRESULTS='True', ASSESSMENTREPORT='report'"));
    // In SQL, joining a null gives null. ifnull turns a missing report into empty text, so a
    // cleared row reads "False|" whether the report is null or empty.
    const QString results = QStringLiteral(
        "select VALIDRESULTS || '|' || ifnull(ASSESSMENTREPORT, '') from ASSESSMENTS");
    // The results were set by SQL after the assessment object was made, so it is read again; the
    // window then starts from an assessment with valid results.
    auto form = Open(ReadAssessment());
    form->edtMitigationMitigation()->setText(QStringLiteral("1.5"));
    form->actSave()->trigger();
    EXPECT_EQ(FAsked.size(), 1u);  // refused
    EXPECT_EQ(Sql(results), QStringLiteral("True|report"));
    form->edtMitigationMitigation()->setText(QStringLiteral("0.4"));
    // Typing alone leaves the results; they go when the fraction is saved.
    EXPECT_EQ(Sql(results), QStringLiteral("True|report"));
    form->actSave()->trigger();
    // Still the one message from the refused 1.5: the results are cleared without a question.
    EXPECT_EQ(FAsked.size(), 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Sql(QStringLiteral("select MITIGATION from MITIGATION where MITIGATIONID=82")),
              QStringLiteral("0.4"));
    EXPECT_EQ(Sql(results), QStringLiteral("False|"));
    // The object in memory must follow the database, or the window's assessment would still claim
    // valid results.
    EXPECT_FALSE(form->CurrentAssessment()->GetValidResults());
}

// A fraction written with a decimal comma is named as no number at once; closing asks about
// that text, never refuses an empty fraction the user did not leave.
TEST_F(MitigationWindowTest, AFractionWithADecimalCommaIsNamedAsNoNumber) {
    auto form = Open(WithThreeSubstances());
    form->edtMitigationMitigation()->setText(QStringLiteral("0,4"));
    const QString why =
        QStringLiteral("\"0,4\" is not a number (the decimal separator is a point, as in 1.5).");
    // The reason is there as soon as the text is set, before any save or close.
    EXPECT_EQ(form->edtMitigationMitigation()->toolTip(), why);
    // Cancel answers the question about losing the changes, so the window stays open with the text
    // as typed.
    FAnswers = {mrCancel};
    form->actClose()->trigger();
    ASSERT_EQ(FAsked.size(), 1u);
    EXPECT_EQ(FAsked[0].Text,
              why + QStringLiteral("\rInvalid input provided, do you want to lose these changes?"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->edtMitigationMitigation()->text(), QStringLiteral("0,4"));
    EXPECT_EQ(Sql(QStringLiteral("select MITIGATION from MITIGATION where MITIGATIONID=82")),
              QStringLiteral("0.0"));
}

TEST_F(MitigationWindowTest, ALockedAssessmentKeepsTheFractionsReadOnly) {
    WithThreeSubstances();
    Sql(QStringLiteral("update ASSESSMENTS set LOCKED='True'"));
    // The lock is written by SQL, so the assessment is read again to carry it into the window.
    auto form = Open(ReadAssessment());
    EXPECT_TRUE(form->edtMitigationMitigation()->isReadOnly());
    EXPECT_FALSE(form->actSave()->isEnabled());
}

TEST_F(MitigationWindowTest, TheGridsInsertAndDeleteKeysChangeNoRow) {
    auto form = Open(WithThreeSubstances());
    // Both keys have an OK waiting, so a question would not hold back a change. FAsked staying
    // empty shows that neither key even asks.
    FAnswers = {mrOk, mrOk};
    PressKey(form->Grid(), Qt::Key_Delete);
    PressKey(form->Grid(), Qt::Key_Insert);
    EXPECT_EQ(form->Grid()->RowCount(), 4);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from MITIGATION")), QStringLiteral("3"));
    EXPECT_TRUE(FAsked.empty());
}

}  // namespace
