// The grid binding over a real list of THINGS in an SQLite file: layout and fill, the row
// change that can be refused (mouse, keys and code), the save / cancel / insert / delete
// flows with their questions, action states, numeric decoding, sorting, keys, clipboard
// text and the find window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "QORGUIConnector.h"
#include "TfrmFindInGrid_Unit.h"
#include "rows/rows_database_fixture.h"

namespace {

// One recorded message box. The handler installed in SetUp appends them in the order they are
// raised, so shown[0] is the first of a test and shown.back() the latest; buttons is the whole
// or-ed mask of button flags.
struct Shown {
    QString text;
    TMsgDlgType type;
    int buttons;
};

// Runs a connector between a real list, a grid and two edits. A test stores rows first, then calls
// Bind, which opens the list; a row stored later reaches the grid after the list is opened again
// between Stop and Start.
class GridBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        FConnection = std::make_unique<RowsConnection>(dtOpenODBCMSAccess, QString(), FFile.Path(),
                                                       QString(), cCreateThingsSqlite);
        // Stands in for the message box: a question is recorded and answered at once, so no test
        // has to wait for a user. The lambda captures this and therefore must be uninstalled
        // before the fixture dies.
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType aType, int aButtons) {
            shown.push_back({aText, aType, aButtons});
            // With no scripted answer left the reply is mrOk, so a test that merely expects a
            // warning or an error box need not queue anything. Otherwise answers are used front
            // first: {mrYes, mrOk} gives Yes to the first box and OK to the second.
            if (answers.empty()) return mrOk;
            const TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // A known size keeps the few rows the tests click inside the viewport, where ClickRow
        // aims.
        grid.resize(400, 300);
    }
    // The order matters: the connector was given a raw pointer to the list, and the list works on
    // the database connection, so they go in that order. The handler is still installed while the
    // first two are destroyed, and is removed before the members it uses disappear.
    void TearDown() override {
        connector.reset();
        list.reset();
        SetMessageDlgHandler(nullptr);
        FConnection.reset();
    }

    void Store(int aID, const QString& aCaption, double aAmount) {
        // The values are pasted into the statement as text, so a caption must not contain a single
        // quote. The amount is written with a decimal point whatever the locale, because a plain
        // %3 formats numbers in the C locale.
        lfDB()->ExecuteDirect(
            QStringLiteral("INSERT INTO THINGS (THINGID, CAPTION, AMOUNT, ACTIVE, LOCKED) "
                           "VALUES (%1, '%2', %3, 'True', 'False')")
                .arg(aID)
                .arg(aCaption)
                .arg(aAmount));
    }
    // Queries the file by its path instead of going through the list, so a test sees what was
    // really written and not what the row objects hold.
    QString Sql(const QString& aSql) const { return lfSqlite3(FFile.Path(), aSql); }

    // The window: a caption edit and an amount edit over the grid columns Caption and Amount.
    // Without aWithActions the window has no actions of its own.
    void Bind(const QString& aSelect = QString(), bool aOnlyName = false,
              bool aWithActions = true) {
        // Ordering by THINGID puts the ids 1, 2, 3 into grid rows 1, 2, 3 (row 0 is the header);
        // the tests rely on this when they compare row numbers.
        list = std::make_unique<TdcThings>();
        list->SetOrderBy(QStringLiteral("THINGID"));
        list->Open();
        connector = std::make_unique<TQORGUIConnector>(QStringLiteral("item of Things"));
        connector->SetGrid(&grid);
        connector->SetObjectList(list.get());
        // The window adds just its own columns. The connector supplies column 0, ItemID, itself,
        // so Caption becomes column 1 and Amount column 2, three in all.
        connector->SetInitGridSetter([this, aOnlyName] {
            if (aOnlyName) {
                // The single column is headed "Name" but is still filled with the caption; the
                // clipboard test uses it to get a short expected text.
                connector->AddGridColumn(QStringLiteral("Name"), 80, Qt::AlignLeft, ssAlphabetic);
                return;
            }
            connector->AddGridColumn(QStringLiteral("Caption"), 80, Qt::AlignLeft, ssAlphabetic);
            connector->AddGridColumn(QStringLiteral("Amount"), 60, Qt::AlignRight, ssNumeric);
        });
        // Writes the window's columns from one row object. The object is used without a null
        // check, so this serves real rows; the "<not available>" row of an empty list does not
        // come from here.
        connector->SetPopulateGridRow([this, aOnlyName](int aRow, TQORDatabaseClassItem* aItem) {
            auto* thing = static_cast<TdciThings*>(aItem);
            grid.SetCell(1, aRow, thing->GetCaption());
            // An amount without a value is shown as a blank cell, so that the internal empty
            // marker does not appear as a number.
            if (!aOnlyName)
                grid.SetCell(2, aRow,
                             IsEmptyDouble(thing->GetAmount())
                                 ? QString()
                                 : QString::number(thing->GetAmount()));
        });
        // Serves both directions: with aToObject the edits are read into the object, otherwise the
        // object is shown in the edits. In the second direction aItem may be null, which is how an
        // empty list clears them.
        connector->SetObjectControlsInterchange([this](bool aToObject,
                                                       TQORDatabaseClassItem* aItem) {
            auto* thing = static_cast<TdciThings*>(aItem);
            if (aToObject) {
                thing->SetCaption(edtCaption.text());
                // A failed decoding is reported through the connector's flag and not through the
                // result, so the flag must be looked at before the value is used. For "abc"
                // SetAmount is skipped, while the caption has already been set.
                const double amount = connector->TEditToDouble(&edtAmount, cControlEnabledColor());
                if (!connector->ControlDecodingError()) thing->SetAmount(amount);
                return;
            }
            // Logs each showing of a row, so a test can tell how often the edits were filled and
            // with which id.
            interchangeShown.append(thing ? thing->ItemID() : QStringLiteral("<none>"));
            // Without an object the edit gets an empty text and false as its last argument, which
            // leaves it read-only, as the empty list test checks.
            TQORGUIConnector::SetTEdit(&edtCaption, thing ? thing->GetCaption() : QString(),
                                       thing != nullptr);
            TQORGUIConnector::SetTEdit(&edtAmount,
                                       thing && !IsEmptyDouble(thing->GetAmount())
                                           ? QString::number(thing->GetAmount())
                                           : QString(),
                                       thing != nullptr);
        });
        // Every change of text goes to the connector, which uses the interchange above to update
        // the object and then the grid cell. The signal is textChanged and not textEdited because
        // Edit calls setText, which does not emit the latter.
        QObject::connect(&edtCaption, &QLineEdit::textChanged,
                         [this] { connector->ControlChangeEventHandler(); });
        QObject::connect(&edtAmount, &QLineEdit::textChanged,
                         [this] { connector->ControlChangeEventHandler(); });
        // The order inside the braces decides which action plays which part; swapping two would
        // still compile and switch the wrong ones.
        if (aWithActions)
            connector->SetActions(
                {&actDelete, &actInsert, &actSave, &actCancel, &actFirst, &actLast, &actCopy});
        // Comes last, because it fills the grid and the edits through the callbacks set above. An
        // empty aSelect names no id to look for.
        connector->Start(aSelect);
    }
    // The cast holds because the list is a TdcThings. The tests use the result without a null
    // check, so they call this while a real row is selected.
    TdciThings* Selected() const { return static_cast<TdciThings*>(connector->SelectedObject()); }
    // Starts at row 1 to leave out the header; RowCount includes it.
    QStringList Column(int aCol) const {
        QStringList cells;
        for (int row = 1; row < grid.RowCount(); ++row) cells.append(grid.Cell(aCol, row));
        return cells;
    }
    // A user's click on a data row.
    void ClickRow(int aRow) {
        // The model counts data rows from 0 while the grid counts the header as row 0, so grid row
        // 3 is model row 2. Column 1 is clicked because column 0 is one pixel wide.
        const QRect rect = grid.visualRect(grid.model()->index(aRow - 1, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // Replaces the whole text in one step, so the connector sees one change. Setting the text that
    // is already there emits no signal and changes nothing.
    void Edit(QLineEdit& aEdit, const QString& aText) { aEdit.setText(aText); }

    TempSqliteFile FFile;
    std::unique_ptr<RowsConnection> FConnection;
    // Replies for the questions still to come, taken from the front. Assigning a new list drops
    // whatever an earlier step left unused.
    std::deque<TModalResult> answers;
    std::vector<Shown> shown;
    QStringList interchangeShown;
    // The connector gets plain pointers to the grid and the actions, and its callbacks use the
    // edits; as members they outlive it, since TearDown destroys the connector first.
    TSoramGrid grid;
    QLineEdit edtCaption;
    QLineEdit edtAmount;
    QAction actDelete, actInsert, actSave, actCancel, actFirst, actLast, actCopy;
    std::unique_ptr<TdcThings> list;
    std::unique_ptr<TQORGUIConnector> connector;
};

TEST_F(GridBinding, LayoutAndQuestionsFollowTheCaption) {
    Store(1, QStringLiteral("a"), 1);
    Bind();
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Cell(0, 0), QStringLiteral("ItemID"));
    EXPECT_EQ(grid.Cell(1, 0), QStringLiteral("Caption"));
    // The id column is there for lookup and copying but is kept one pixel wide, so the user hardly
    // sees it.
    EXPECT_EQ(grid.ColWidth(0), 1);
    EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("1"));
    // The mask strips the vertical part of the flags, which would otherwise make the comparison
    // fail.
    EXPECT_EQ(grid.CellAlignment(2, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(connector->SaveQuery(), QStringLiteral("Save the item of Things ?"));
    EXPECT_EQ(connector->DeleteQuery(),
              QStringLiteral("Do you really want to delete this item of Things ?"));
    EXPECT_EQ(connector->CancelChangesQuery(),
              QStringLiteral("Do you want to cancel the changes to this item of Things?"));
    // A name of nothing but blanks counts as no name, and the question falls back to "item".
    TQORGUIConnector plain{QStringLiteral("  ")};
    EXPECT_EQ(plain.SaveQuery(), QStringLiteral("Save the item ?"));
    EXPECT_EQ(connector->State(), gsInteractive);
    // Starting again needs a Stop in between; without it the call is a programming error and
    // throws.
    EXPECT_THROW(connector->Start(QString()), EAssertionFailed);  // not stopped
    bool allow = true;
    connector->ColumnSize(0, allow);
    EXPECT_FALSE(allow);
    // allow is still false from the call before, so this also shows that the handler sets it to
    // true and does not just leave it alone.
    connector->ColumnSize(1, allow);
    EXPECT_TRUE(allow);
}

TEST_F(GridBinding, AnEmptyListShowsNotAvailable) {
    Bind();
    // The header and one placeholder row: the grid keeps a data row even when the list has none.
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), QString());
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("<not available>"));
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("<not available>"));
    // The hint counts the grid's rows below the header, so the placeholder counts as one although
    // the list is empty.
    EXPECT_EQ(grid.HintText(), QStringLiteral("1 rows"));
    const TQORActionStatus& status = connector->ActionStatus();
    EXPECT_TRUE(status.Insert);
    // Joined with or, so a single true among the five fails the check.
    EXPECT_FALSE(status.First || status.Last || status.Delete || status.Save || status.Copy);
    EXPECT_TRUE(actInsert.isEnabled());
    EXPECT_FALSE(actCopy.isEnabled());
    EXPECT_TRUE(edtCaption.text().isEmpty());
    EXPECT_TRUE(edtCaption.isReadOnly());
    // Comparing the whole list shows that the edits were filled exactly once, with no object.
    EXPECT_EQ(interchangeShown, QStringList{QStringLiteral("<none>")});
    // Copying the placeholder: the header and a row with an empty id.
    TStringGridUtils utils;
    // RowsText takes the first and the last row, both included. Cells are separated by tabs and
    // every row, the last one too, ends with CR LF.
    utils.SetGrid(&grid);
    EXPECT_EQ(utils.RowsText(0, 1),
              QStringLiteral("ItemID\tCaption\tAmount\r\n\t<not available>\t<not available>\r\n"));
}

TEST_F(GridBinding, StartSelectsTheRowOfAnIdOrWarnsAndTakesTheFirst) {
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Bind(QStringLiteral("2"));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(edtCaption.text(), QStringLiteral("b"));
    EXPECT_TRUE(shown.empty());
    // Stop is needed before the next Start and switches the window's actions off; Start switches
    // them on again according to the selected row.
    connector->Stop();
    EXPECT_EQ(connector->State(), gsStopped);
    EXPECT_FALSE(actFirst.isEnabled());
    // No row has the id 77. The warning takes the handler's default answer, so nothing needs to be
    // queued.
    connector->Start(QStringLiteral("77"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("Could not locate ItemID=\"77\", jumping to first record."));
    EXPECT_EQ(shown[0].type, mtWarning);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(actFirst.isEnabled());
}

TEST_F(GridBinding, ARefusedRowChangeKeepsTheSelection) {
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Store(3, QStringLiteral("c"), 3);
    Bind(QStringLiteral("1"));
    Edit(edtCaption, QStringLiteral("a2"));
    EXPECT_EQ(Selected()->ItemState(), isEdited);
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("a2"));  // the grid shows every keystroke
    EXPECT_TRUE(actSave.isEnabled());
    EXPECT_FALSE(actInsert.isEnabled());

    // Mouse, keys and code are each refused by Cancel.
    answers = {mrCancel};
    // One answer is queued per attempt. If a click asked twice, the second question would get the
    // default mrOk and the count of three below would no longer hold.
    ClickRow(3);
    EXPECT_EQ(grid.Row(), 1);
    answers = {mrCancel};
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1);
    answers = {mrCancel};
    // Code gets the refusal as a result, since SetRow returns false when the row was not changed.
    EXPECT_FALSE(grid.SetRow(2));
    EXPECT_EQ(grid.Row(), 1);
    // Three attempts, three questions: no way of moving skips the question or asks it twice.
    ASSERT_EQ(shown.size(), 3u);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.text, QStringLiteral("Save the item of Things ?"));
        EXPECT_EQ(s.type, mtConfirmation);
        EXPECT_EQ(s.buttons, mbYes | mbNo | mbCancel);
    }
    EXPECT_EQ(edtCaption.text(), QStringLiteral("a2"));
    EXPECT_EQ(Selected()->ItemState(), isEdited);

    // Yes saves and moves; the controls show the new row.
    answers = {mrYes};
    // The click runs the whole chain: the question, the save to the database, the row change, then
    // the edits filled from row 3.
    ClickRow(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(edtCaption.text(), QStringLiteral("c"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM THINGS WHERE THINGID=1")),
              QStringLiteral("a2"));
    // A browsed row moves without a question.
    shown.clear();
    // Row 3 has not been edited since it was selected, so its state is browse and there is nothing
    // to ask about.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(edtCaption.text(), QStringLiteral("b"));
}

TEST_F(GridBinding, TheSaveQuestionsThreeAnswers) {
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Bind(QStringLiteral("1"));
    // One answer and what must hold after it: the caption in the database, the state of the row,
    // and the caption in both the edit and the grid.
    struct Case {
        TModalResult answer;
        QString stored;
        TQORItemStates state;
        QString shownCaption;
    };
    // The cases build on each other. Yes stores "x-yes"; No then throws "x-no" away and returns to
    // the stored "x-yes"; Cancel keeps "x-cancel" on screen, unsaved, while the database still
    // holds "x-yes".
    const Case cases[] = {
        {mrYes, QStringLiteral("x-yes"), isBrowse, QStringLiteral("x-yes")},
        {mrNo, QStringLiteral("x-yes"), isBrowse, QStringLiteral("x-yes")},
        {mrCancel, QStringLiteral("x-yes"), isEdited, QStringLiteral("x-cancel")},
    };
    const QString typed[] = {QStringLiteral("x-yes"), QStringLiteral("x-no"),
                             QStringLiteral("x-cancel")};
    for (int i = 0; i < 3; ++i) {
        Edit(edtCaption, typed[i]);
        answers = {cases[i].answer};
        EXPECT_EQ(connector->SaveSelectedRow(true), cases[i].answer);
        EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM THINGS WHERE THINGID=1")),
                  cases[i].stored)
            << i;
        EXPECT_EQ(Selected()->ItemState(), cases[i].state) << i;
        EXPECT_EQ(edtCaption.text(), cases[i].shownCaption) << i;
        EXPECT_EQ(grid.Cell(1, 1), cases[i].shownCaption) << i;
    }
    // A row that refuses to save: the error, then Cancel, the edits stay.
    Edit(edtCaption, QString());
    // mrYes answers the save question and mrOk closes the error box. The call still returns
    // mrCancel, which tells the caller to stay on the row, whatever the user clicked.
    answers = {mrYes, mrOk};
    EXPECT_EQ(connector->SaveSelectedRow(true), mrCancel);
    EXPECT_EQ(shown.back().text, QStringLiteral("Caption is empty"));
    EXPECT_EQ(shown.back().type, mtError);
    EXPECT_EQ(Selected()->ItemState(), isEdited);
    // Without confirmation the answer is Yes.
    Edit(edtCaption, QStringLiteral("quiet"));
    // The count is taken here so that the next two calls can be shown to raise no message at all.
    const size_t before = shown.size();
    EXPECT_EQ(connector->SaveSelectedRow(false), mrYes);
    EXPECT_EQ(shown.size(), before);
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION FROM THINGS WHERE THINGID=1")),
              QStringLiteral("quiet"));
    // A browsed row answers No without asking.
    EXPECT_EQ(connector->SaveSelectedRow(true), mrNo);
    EXPECT_EQ(shown.size(), before);
}

TEST_F(GridBinding, NoToANewRowRemovesItFromGridAndList) {
    Store(1, QStringLiteral("a"), 1);
    Bind();
    ASSERT_TRUE(actInsert.isEnabled());
    // Returns the grid row of the new item: one stored row, so the new one is row 2. The item is
    // in the list at once, though not yet in the database.
    const int row = connector->InsertRow();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(actSave.isEnabled() && actCancel.isEnabled());
    // While a new row is unsaved no further row may be added, neither empty nor as a copy.
    EXPECT_FALSE(actInsert.isEnabled() || actCopy.isEnabled());
    Edit(edtCaption, QStringLiteral("new"));
    // A new row has no stored state to return to, so No removes it instead of restoring it.
    answers = {mrNo};
    EXPECT_EQ(connector->SaveSelectedRow(true), mrNo);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM THINGS")), QStringLiteral("1"));
    // Inserted and saved: the row is in the database.
    connector->InsertRow();
    Edit(edtCaption, QStringLiteral("kept"));
    Edit(edtAmount, QStringLiteral("2.5"));
    EXPECT_EQ(connector->SaveSelectedRow(false), mrYes);
    // Joins both columns into one text, so a single comparison covers the caption and the amount.
    EXPECT_EQ(Sql(QStringLiteral("SELECT CAPTION || '/' || AMOUNT FROM THINGS WHERE CAPTION = "
                                 "'kept'")),
              QStringLiteral("kept/2.5"));
}

TEST_F(GridBinding, InsertIntoAnEmptyListReusesThePlaceholderRow) {
    Bind();
    // The new item takes over row 1 from the placeholder, so the grid still has two rows
    // afterwards, not three.
    EXPECT_EQ(connector->InsertRow(), 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(1, 1), QString());
    // The new item has an id before it is saved.
    EXPECT_FALSE(grid.Cell(0, 1).isEmpty());
    // Cancel removes it again: the placeholder returns.
    answers = {mrOk};
    EXPECT_TRUE(connector->CancelChangesSelectedRow(true));
    EXPECT_EQ(shown.back().text,
              QStringLiteral("Do you want to cancel the changes to this item of Things?"));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("<not available>"));
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(GridBinding, DeleteAsksAndSelectsTheRowBelow) {
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Store(3, QStringLiteral("c"), 3);
    Bind(QStringLiteral("2"));
    answers = {mrCancel};
    // A refused deletion returns false and leaves the database as it was.
    EXPECT_FALSE(connector->DeleteSelectedRow(true));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM THINGS")), QStringLiteral("3"));
    EXPECT_EQ(shown.back().text,
              QStringLiteral("Do you really want to delete this item of Things ?"));
    EXPECT_EQ(shown.back().buttons, mbOK | mbCancel);
    answers = {mrOk};
    // Row 2 goes and row 3 moves up into its place, so the selection passes to "c".
    EXPECT_TRUE(connector->DeleteSelectedRow(true));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM THINGS WHERE THINGID=2")),
              QStringLiteral("0"));
    EXPECT_EQ(Column(1), (QStringList{"a", "c"}));
    EXPECT_EQ(edtCaption.text(), QStringLiteral("c"));  // the row below
    // With "a" and "c" left, "c" is the last row and the selection has to go up.
    EXPECT_TRUE(connector->DeleteSelectedRow(false));
    EXPECT_EQ(edtCaption.text(), QStringLiteral("a"));  // none below: the row above
    EXPECT_TRUE(connector->DeleteSelectedRow(false));
    EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("<not available>"));
    EXPECT_FALSE(actDelete.isEnabled());
    // With no row left there is nothing to delete. Calling this anyway breaks a precondition and
    // throws, unlike a refusal by the user, which returns false.
    EXPECT_THROW(connector->DeleteSelectedRow(false), EAssertionFailed);
}

TEST_F(GridBinding, ARowLimitOfEightStopsInsertsAtEightRows) {
    for (int i = 1; i <= 6; ++i) Store(i, QStringLiteral("r%1").arg(i), i);
    Bind();
    connector->Stop();
    // The new limit is set while the connector is stopped. Six rows are below it, so Insert is
    // available after the restart.
    connector->SetMaxRow(8);
    connector->Start(QString());
    ASSERT_TRUE(actInsert.isEnabled());
    connector->InsertRow();
    Edit(edtCaption, QStringLiteral("r7"));
    connector->SaveSelectedRow(false);
    EXPECT_EQ(list->Count(), 7);
    // The limit counts data rows without the header: with seven rows one more fits, and with eight
    // Insert goes off.
    EXPECT_TRUE(connector->ActionStatus().Insert);  // 7 rows
    connector->InsertRow();
    Edit(edtCaption, QStringLiteral("r8"));
    connector->SaveSelectedRow(false);
    EXPECT_EQ(list->Count(), 8);
    EXPECT_FALSE(connector->ActionStatus().Insert);  // 8 rows
    EXPECT_FALSE(actCopy.isEnabled());
}

TEST_F(GridBinding, UndecodableNumbersTurnRedAndAskBeforeLeaving) {
    Store(1, QStringLiteral("a"), 1.5);
    Store(2, QStringLiteral("b"), 2);
    Bind(QStringLiteral("1"));
    // The text goes through the interchange, where the decoding fails; the connector then marks
    // the edit and recomputes the actions.
    Edit(edtAmount, QStringLiteral("abc"));
    EXPECT_TRUE(connector->ControlDecodingError());
    EXPECT_EQ(edtAmount.palette().color(QPalette::Base), QColor(Qt::red));
    // A row with undecodable text can be neither saved nor left for a new one; what remains is to
    // cancel the changes or delete the row.
    EXPECT_FALSE(actSave.isEnabled() || actInsert.isEnabled() || actCopy.isEnabled());
    EXPECT_TRUE(actCancel.isEnabled());
    EXPECT_TRUE(actDelete.isEnabled());
    // Leaving: the decoding question; Cancel stays, OK restores the stored value and moves.
    answers = {mrCancel};
    ClickRow(2);
    EXPECT_EQ(grid.Row(), 1);
    // The red edit says why beside it, and the question says it again.
    const QString why =
        QStringLiteral("\"abc\" is not a number (the decimal separator is a point, as in 1.5).");
    EXPECT_EQ(connector->ControlDecodingErrorText(), why);
    EXPECT_EQ(edtAmount.toolTip(), why);
    EXPECT_EQ(shown.back().text,
              why + QStringLiteral("\rInvalid input provided, do you want to lose these changes?"));
    EXPECT_EQ(shown.back().buttons, mbOK | mbCancel);
    // Sorting is refused the same way.
    answers = {mrCancel};
    // A sort has to settle the selected row first, so it raises the same question. -1 means that
    // no column is sorted, so the refusal left the grid as it was.
    grid.HeaderClicked(1);
    EXPECT_EQ(grid.SortColumn(), -1);
    answers = {mrOk};
    ClickRow(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_FALSE(connector->ControlDecodingError());
    // The list counts from 0, so this is the row with id 1. It holds 1.5 again after the user
    // agreed to lose "abc".
    EXPECT_EQ(static_cast<TdciThings*>(list->ItemAt(0))->GetAmount(), 1.5);
    EXPECT_EQ(edtCaption.text(), QStringLiteral("b"));
    // The edit now shows row 2, so the reason that belonged to the old text must be gone.
    EXPECT_EQ(edtAmount.toolTip(), QString());
}

// Closing a window, or any action that settles the row first, meets a text that is no number
// with the reason and the choice to drop it: the empty value the row holds meanwhile is
// never saved as if the user meant it, nor refused with a rule about that empty value.
TEST_F(GridBinding, SettlingARowWithATextThatIsNoNumberSaysWhyAndSavesNothing) {
    Store(1, QStringLiteral("a"), 1.5);
    Bind(QStringLiteral("1"));
    // The caption is a valid change made beside the bad amount, so the test can show that it is
    // neither saved alone nor kept when the changes are dropped.
    Edit(edtCaption, QStringLiteral("a2"));
    Edit(edtAmount, QStringLiteral("1,5"));
    // The reason and the question are one message, separated by a carriage return.
    const QString question = QStringLiteral(
        "\"1,5\" is not a number (the decimal separator is a point, as in 1.5)."
        "\rInvalid input provided, do you want to lose these changes?");
    answers = {mrCancel};
    EXPECT_EQ(connector->SaveSelectedRow(true), mrCancel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().text, question);
    EXPECT_EQ(edtAmount.text(), QStringLiteral("1,5"));  // the user's text stays
    EXPECT_TRUE(connector->ControlDecodingError());
    // The assessments window's own question meets the same answer.
    answers = {mrCancel};
    // This overload takes the caller's own question and buttons, but the undecodable text comes
    // first: "Save first?" is not shown.
    EXPECT_EQ(connector->SaveSelectedRow(QStringLiteral("Save first?"), mbYes | mbCancel),
              mrCancel);
    EXPECT_EQ(shown.back().text, question);
    // Without a question the reason alone is shown as an error, and nothing is saved.
    EXPECT_EQ(connector->SaveSelectedRow(false), mrCancel);
    EXPECT_EQ(shown.back().text, QStringLiteral("\"1,5\" is not a number (the decimal "
                                                "separator is a point, as in 1.5)."));
    EXPECT_EQ(shown.back().type, mtError);
    EXPECT_EQ(Sql(QStringLiteral("select CAPTION || ' ' || AMOUNT from THINGS")),
              QStringLiteral("a 1.5"));
    // OK drops the changes: the row is settled and shows what is stored.
    answers = {mrOk};
    // Agreeing to lose the changes returns mrNo, the same result as declining to save: the row is
    // settled, nothing was written, and the caller may go on.
    EXPECT_EQ(connector->SaveSelectedRow(true), mrNo);
    EXPECT_FALSE(connector->ControlDecodingError());
    EXPECT_EQ(edtAmount.text(), QStringLiteral("1.5"));
    EXPECT_EQ(edtCaption.text(), QStringLiteral("a"));
    EXPECT_EQ(Sql(QStringLiteral("select CAPTION || ' ' || AMOUNT from THINGS")),
              QStringLiteral("a 1.5"));
}

// Why a text is no number, in words, for a number and for a whole number.
TEST_F(GridBinding, TheReasonOfATextThatIsNoNumber) {
    // An empty Reason stands for a text that decodes. Blanks around a text are trimmed before it
    // is quoted, so " 0,4 " is named as "0,4". "nan" and "-inf" are refused although Qt's own
    // conversion accepts such words. 99999999999 is beyond the 32-bit range, which ends at
    // 2147483647.
    const struct {
        const char* Text;
        bool Whole;
        const char* Reason;
    } cases[] = {
        {"1,5", false, "\"1,5\" is not a number (the decimal separator is a point, as in 1.5)."},
        {"abc", false, "\"abc\" is not a number (the decimal separator is a point, as in 1.5)."},
        {"nan", false, "\"nan\" is not a number (the decimal separator is a point, as in 1.5)."},
        {"-inf", false, "\"-inf\" is not a number (the decimal separator is a point, as in 1.5)."},
        {"1e400", false, "\"1e400\" is out of the range of numbers."},
        {" 0,4 ", false, "\"0,4\" is not a number (the decimal separator is a point, as in 1.5)."},
        {"1.5", true, "\"1.5\" is not a whole number."},
        {"2,5", true, "\"2,5\" is not a whole number."},
        {"99999999999", true, "\"99999999999\" is out of the range of numbers."},
        {"2.5", false, ""},
        {"7", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // A new decoder per case starts without an error left from the one before. Decoding needs
        // neither a grid nor a list.
        TQORGUIConnector decoder;
        QLineEdit edit;
        edit.setText(QString::fromLatin1(c.Text));
        if (c.Whole)
            decoder.TEditToInteger(&edit, QColor(Qt::white));
        else
            decoder.TEditToDouble(&edit, QColor(Qt::white));
        // The reason's first character tells the two kinds of case apart: it is the terminating
        // zero exactly when no error is expected.
        EXPECT_EQ(decoder.ControlDecodingError(), *c.Reason != 0);
        EXPECT_EQ(edit.toolTip(), QString::fromLatin1(c.Reason));
        if (*c.Reason) {
            EXPECT_EQ(decoder.ControlDecodingErrorText(), QString::fromLatin1(c.Reason));
        }
        // A text that decodes again takes the reason away.
        edit.setText(QStringLiteral("3"));
        decoder.TEditToDouble(&edit, QColor(Qt::white));
        EXPECT_EQ(edit.toolTip(), QString());
    }
}

TEST_F(GridBinding, DecodingLoneSignsAndPoints) {
    TQORGUIConnector decoder;
    QLineEdit edit;
    struct Case {
        const char* text;
        // Chooses the function: true for TEditToDouble, false for TEditToInteger.
        bool isDouble;
        bool error;
        double value;  // NaN: the empty marker
    };
    // The empty markers of the two types are checked by separate functions, so the table uses NaN
    // for both. NaN is not equal to itself, which is why the loop asks isnan instead of comparing.
    const double empty = std::nan("");
    // A lone sign is taken as input just begun and gives the empty value without an error. A lone
    // point is treated so for a double, but is an error for a whole number, where no point can
    // follow.
    const Case cases[] = {
        {"", true, false, empty},     {"  ", true, false, empty},  {"-", true, false, empty},
        {"+", true, false, empty},    {".", true, false, empty},   {".", false, true, empty},
        {"-", false, false, empty},   {"2.5", true, false, 2.5},   {" 7 ", false, false, 7},
        {"1e3", true, false, 1000.0}, {"2,5", true, true, empty},  {"abc", false, true, empty},
        {"inf", true, true, empty},   {"2.5", false, true, empty}, {"-4", false, false, -4},
    };
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        // The error flag belongs to the connector, so each text gets its own one and the flag can
        // be put down to that text.
        TQORGUIConnector fresh;
        double value = 0;
        if (c.isDouble) {
            value = fresh.TEditToDouble(&edit, QColor(Qt::white));
            if (std::isnan(c.value)) {
                EXPECT_TRUE(IsEmptyDouble(value)) << c.text;
            }
        } else {
            const std::int32_t v = fresh.TEditToInteger(&edit, QColor(Qt::white));
            if (std::isnan(c.value)) {
                EXPECT_TRUE(IsEmptyInteger(v)) << c.text;
            }
            // Every 32-bit integer fits a double exactly, so both kinds can share the comparison
            // below.
            value = v;
        }
        if (!std::isnan(c.value)) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(fresh.ControlDecodingError(), c.error) << c.text << " " << c.isDouble;
        // The colour passed in is the one an edit gets when its text decodes; an error replaces it
        // with red.
        EXPECT_EQ(edit.palette().color(QPalette::Base),
                  c.error ? QColor(Qt::red) : QColor(Qt::white))
            << c.text;
    }
}

TEST_F(GridBinding, SortingByAColumnAndAgainAfterARefill) {
    Store(1, QStringLiteral("b"), 10);
    Store(2, QStringLiteral("c"), 9);
    Store(3, QStringLiteral("a"), 100);
    Bind(QStringLiteral("2"));
    // A real click on the header of column 2. The 10 pixels keep it off the section's edge, where
    // a press would start resizing the column.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(grid.horizontalHeader()->sectionViewportPosition(2) + 10, 5));
    // As text the order would be 10, 100, 9.
    EXPECT_EQ(Column(2), (QStringList{"9", "10", "100"}));  // numeric, not alphabetic
    // "c" with the amount 9 moves from row 2 to row 1, and the selected row number follows it.
    EXPECT_EQ(grid.Row(), 1);                               // the same row object stays selected
    EXPECT_EQ(Selected()->GetCaption(), QStringLiteral("c"));
    EXPECT_EQ(connector->State(), gsInteractive);
    grid.HeaderClicked(2);  // again: reversed
    EXPECT_EQ(Column(2), (QStringList{"100", "10", "9"}));
    grid.HeaderClicked(1);
    EXPECT_EQ(Column(1), (QStringList{"a", "b", "c"}));
    // A refresh: stop, re-open with a new row, start on the selected id: still sorted.
    Store(4, QStringLiteral("aa"), 1);
    connector->Stop();
    list->Open();
    // The sort by column 1 survives Stop and Start: the list comes back ordered by id, yet "aa"
    // with id 4 stands second in the grid.
    connector->Start(QStringLiteral("2"));
    EXPECT_EQ(Column(1), (QStringList{"a", "aa", "b", "c"}));
    EXPECT_EQ(Selected()->GetCaption(), QStringLiteral("c"));
    // Refusing to save before a sort leaves the order.
    Edit(edtCaption, QStringLiteral("zz"));
    answers = {mrCancel};
    // Column 1 is already sorted upwards, so an accepted click would reverse it. "zz" stays in the
    // last row as an unsaved edit.
    grid.HeaderClicked(1);
    EXPECT_EQ(Column(1), (QStringList{"a", "aa", "b", "zz"}));
    EXPECT_EQ(grid.SortAscending(), true);
    // No override cursor may be left behind, not even by the sort that was refused.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window's Insert and Delete actions, as its buttons run them: the binding's flows
// after a step of the window's own, recorded in aSteps.
void WireInsertAndDelete(QAction& aInsert, QAction& aDelete, TQORGUIConnector& aConnector,
                         QStringList& aSteps) {
    // The lambdas hold references and stay connected after this function returns, so the connector
    // and the step list must live for as long as the actions can still be triggered.
    QObject::connect(&aInsert, &QAction::triggered, [&] {
        aSteps << QStringLiteral("insert");
        aConnector.InsertRow();
    });
    // Passes true, so the deletion asks first and a test has to expect a question.
    QObject::connect(&aDelete, &QAction::triggered, [&] {
        aSteps << QStringLiteral("delete");
        aConnector.DeleteSelectedRow(true);
    });
}

TEST_F(GridBinding, KeysMoveInsertDeleteAndFind) {
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Store(3, QStringLiteral("c"), 3);
    Bind(QStringLiteral("2"));
    QStringList steps;
    WireInsertAndDelete(actInsert, actDelete, *connector, steps);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 3);
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1);
    // Pressed on row 1, yet the new row is added at the end, as row 4.
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(grid.Row(), 4);
    answers = {mrOk};
    // Even a row that was never saved is deleted after a question.
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(shown.back().text,
              QStringLiteral("Do you really want to delete this item of Things ?"));
    // Each key went through the window's action, once.
    EXPECT_EQ(steps, (QStringList{"insert", "delete"}));
}

// The Insert and Delete keys run the window's action only while the window enables it, and
// the binding's own flow when the window has no action.
struct TKeyCase {
    // Also becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* Name;
    // Handed to Bind: false leaves the connector without any action to run or to ask.
    bool WithActions;
    bool ActionsDisabled;  // by the window, while the binding would allow them
    int RowsAfterDelete;   // in the list and the database
    int RowsAfterInsert;
    QStringList Steps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TKeyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TKeyCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

// Takes the whole fixture over and adds the parameter, so the cases share Store, Bind and the
// recorded messages.
class GridBindingKeys : public GridBinding, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(GridBindingKeys, InsertAndDelete) {
    const TKeyCase& c = GetParam();
    Store(1, QStringLiteral("a"), 1);
    Store(2, QStringLiteral("b"), 2);
    Bind(QStringLiteral("2"), false, c.WithActions);
    QStringList steps;
    WireInsertAndDelete(actInsert, actDelete, *connector, steps);
    // Has to follow Bind, because starting the connector sets the states of the actions and would
    // undo this.
    if (c.ActionsDisabled) {
        actInsert.setEnabled(false);
        actDelete.setEnabled(false);
    }
    // Answers the question of the deletion. In the disabled case no question comes and the answer
    // is left over.
    answers = {mrOk};
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(list->Count(), c.RowsAfterDelete);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from THINGS")),
              QString::number(c.RowsAfterDelete));
    QTest::keyClick(&grid, Qt::Key_Insert);
    // Checks the list alone: the new row is not saved, so it is not in the database yet.
    EXPECT_EQ(list->Count(), c.RowsAfterInsert);
    // The actions are wired in every case. An empty list beside changed row counts therefore shows
    // that the connector ran its own flow without triggering them.
    EXPECT_EQ(steps, c.Steps);
}

// All cases start with two rows. Where the keys work, Delete leaves one and Insert makes it two
// again; where the window has disabled its actions, both counts stay at two.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridBindingKeys,
    ::testing::Values(TKeyCase{"WindowActions", true, false, 1, 2, {"delete", "insert"}},
                      TKeyCase{"WindowActionsDisabled", true, true, 2, 2, {}},
                      TKeyCase{"NoWindowActions", false, false, 1, 2, {}}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(GridBinding, ClipboardTextOfTheGridAndOfARow) {
    Store(12, QStringLiteral("A"), 1);
    Bind(QString(), /*aOnlyName=*/true);
    // The whole grid is copied with its header line, a single row without it.
    connector->CopyGridToClipBoard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ItemID\tName\r\n12\tA\r\n"));
    connector->CopyRowToClipBoard();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12\tA\r\n"));
    TStringGridUtils utils;
    utils.SetGrid(&grid);
    // The first row lies after the last one here, and in the next call row 2 is past the end of a
    // grid with rows 0 and 1. Both break a precondition and throw.
    EXPECT_THROW(utils.RowsText(1, 0), EAssertionFailed);
    EXPECT_THROW(utils.RowsText(0, 2), EAssertionFailed);
}

// The find window runs modally: the test types into it once it is shown.
void AnswerFind(const QString& aText, bool aForward) {
    // FindRow blocks until the window closes, so the answer must be queued before the call. A
    // timer of 0 fires once the event loop runs, here the modal window's own. The text is captured
    // by value because AnswerFind has returned by then.
    QTimer::singleShot(0, [aText, aForward] {
        TfrmFindInGrid* find = TfrmFindInGrid::GetSingleton();
        find->cbxSearchStrings()->setEditText(aText);
        (aForward ? find->btnForward() : find->btnBackward())->click();
    });
}

TEST_F(GridBinding, TheFindWindowSearchesAndKeepsItsHistory) {
    Store(1, QStringLiteral("apple"), 1);
    Store(2, QStringLiteral("Banana"), 2);
    Store(3, QStringLiteral("cherry"), 30);
    Bind(QStringLiteral("1"));
    // The window is one object for the whole process, and another test may have created it
    // already.
    if (!TfrmFindInGrid::Created()) TfrmFindInGrid::CreateSingleton();
    TfrmFindInGrid* find = TfrmFindInGrid::GetSingleton();
    // Removes texts an earlier test may have left, since the history is compared as a whole below.
    find->cbxSearchStrings()->clear();

    AnswerFind(QStringLiteral("ban"), true);
    connector->FindRow(true);
    EXPECT_EQ(grid.Row(), 2);  // case-insensitive, any part
    EXPECT_EQ(edtCaption.text(), QStringLiteral("Banana"));
    AnswerFind(QStringLiteral("30"), true);
    // "30" stands in the Amount column, so the search covers more than the captions.
    connector->FindRow(true);
    EXPECT_EQ(grid.Row(), 3);
    AnswerFind(QStringLiteral("ban"), false);
    connector->FindRow(true);
    EXPECT_EQ(grid.Row(), 2);
    // The newest text is first. "ban" appears twice because "30" was searched in between; only a
    // repeat of the topmost text is left out.
    EXPECT_EQ(find->SearchHistory(), (QStringList{"ban", "30", "ban"}));
    // The search goes on from the other end: backward from the only match it comes round to
    // that row again, and says nothing.
    const std::size_t messages = shown.size();
    AnswerFind(QStringLiteral("ban"), false);  // the same text on top is not added again
    connector->FindRow(true);
    EXPECT_EQ(find->SearchHistory(), (QStringList{"ban", "30", "ban"}));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(shown.size(), messages);

    // Without the dialog the last search is repeated: backward from row 1 it goes on from the
    // last row up.
    grid.SetRow(1);
    // false skips the window and takes the text and direction of the last search, "ban" backward.
    connector->FindRow(false);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(edtCaption.text(), QStringLiteral("Banana"));
    // Forward from the first row the next row comes first: "a" stands in rows 1 and 2.
    grid.SetRow(1);
    // "apple" in the current row matches too, but the search begins behind it and so reaches
    // "Banana".
    AnswerFind(QStringLiteral("a"), true);
    connector->FindRow(true);
    EXPECT_EQ(grid.Row(), 2);
    // Forward from the last row it goes on from the first, and finds the nearest match there.
    grid.SetRow(3);
    // "cherry" has no "a", so the search comes round to the first row and stops at "apple" before
    // it gets to "Banana".
    AnswerFind(QStringLiteral("a"), true);
    connector->FindRow(true);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(edtCaption.text(), QStringLiteral("apple"));
    EXPECT_EQ(shown.size(), messages);
    // A text found nowhere is named as typed.
    AnswerFind(QStringLiteral("x'y"), true);
    connector->FindRow(true);
    EXPECT_EQ(shown.back().text, QStringLiteral("Search string 'x'y' not found"));
    EXPECT_EQ(shown.back().type, mtInformation);
    EXPECT_EQ(grid.Row(), 1);
    // The column choice holds "<all columns>" and every header.
    EXPECT_EQ(find->cbxLookInColumn()->count(), 4);
    EXPECT_EQ(find->cbxLookInColumn()->itemText(0), QStringLiteral("<all columns>"));
    EXPECT_EQ(find->cbxLookInColumn()->itemText(3), QStringLiteral("Amount"));
}

TEST(FindInGrid, ForwardNeedsTextAndTheBorderReportsTheLastResult) {
    if (!TfrmFindInGrid::Created()) TfrmFindInGrid::CreateSingleton();
    TfrmFindInGrid* find = TfrmFindInGrid::GetSingleton();
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Find text"));
    // Runs inside exec below. The window closes through the click at the end, and a disabled
    // button would ignore that click and leave exec waiting.
    QTimer::singleShot(0, [find] {
        // Blanks alone count as no text, so both directions are off.
        find->cbxSearchStrings()->setEditText(QStringLiteral("   "));
        EXPECT_FALSE(find->btnForward()->isEnabled());
        EXPECT_FALSE(find->btnBackward()->isEnabled());
        find->cbxSearchStrings()->setEditText(QStringLiteral(" a "));
        EXPECT_TRUE(find->btnForward()->isEnabled());
        find->btnForward()->click();
    });
    EXPECT_EQ(find->exec(), QDialog::Accepted);
    EXPECT_EQ(find->SearchString(), QStringLiteral(" a "));  // kept with its blanks
    QTimer::singleShot(0, [find] { find->close(); });
    EXPECT_EQ(find->exec(), QDialog::Accepted);  // the close box reports the result stored last
    // Escape, unlike the close box before, stores a result of its own, so the earlier Accepted is
    // replaced.
    QTimer::singleShot(0, [find] { QTest::keyClick(find, Qt::Key_Escape); });
    EXPECT_EQ(find->exec(), QDialog::Rejected);
}

}  // namespace
