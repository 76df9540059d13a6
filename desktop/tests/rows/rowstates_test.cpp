// The item-state machine of a row object: allowed and refused transitions with their messages,
// the setter-driven browse/edited switch and the state guards.

#include <gtest/gtest.h>

#include "QORDatabaseClassItem.h"
#include "QORSaver.h"
#include "rows_test_support.h"

namespace {

// A row without table or columns. FUnchanged is the answer a real row would get by comparing its
// values, so a test can steer DetermineItemState directly. The class name is part of the expected
// messages.
class TdciBare : public TQORDatabaseClassItem {
  public:
    bool FUnchanged = true;
    bool ValuesUnchanged() override { return FUnchanged; }
};

// Brings a new row to aState along allowed transitions.
void lpReach(TdciBare& aRow, TQORItemStates aState) {
    switch (aState) {
        case isUnknown:
            break;
        case isBrowse:
            aRow.ChangeItemState(isBrowse);
            break;
        case isEdited:
            // A new row cannot go straight to isEdited or isDeleted, as the first line of the
            // transition table shows, so both are reached by way of isBrowse.
            aRow.ChangeItemState(isBrowse);
            aRow.ChangeItemState(isEdited);
            break;
        case isInserted:
            aRow.ChangeItemState(isInserted);
            break;
        case isDeleted:
            aRow.ChangeItemState(isBrowse);
            aRow.ChangeItemState(isDeleted);
            break;
    }
}

// The saver is made anew around each test, so the check for an empty LastStatement does not depend
// on which tests ran before.
class RowStates : public ::testing::Test {
  protected:
    void SetUp() override { TQORSaver::CreateSingleton(); }
    void TearDown() override { TQORSaver::DestroySingleton(); }
};

}  // namespace

TEST_F(RowStates, TransitionTable) {
    const TQORItemStates states[] = {isUnknown, isBrowse, isEdited, isInserted, isDeleted};
    // Row: from; column: to. The state after the change, or R for refused.
    constexpr int R = -1;
    // The index order must be that of the states array. In one cell the result differs from the
    // state asked for: an inserted row told to become isEdited stays isInserted, so it still
    // counts as new after its values change. Repeating the current state is refused except for
    // isEdited.
    const int expected[5][5] = {
        /* isUnknown  */ {R, isBrowse, R, isInserted, R},
        /* isBrowse   */ {R, R, isEdited, R, isDeleted},
        /* isEdited   */ {R, isBrowse, isEdited, R, isDeleted},
        /* isInserted */ {R, isBrowse, isInserted, R, isDeleted},
        /* isDeleted  */ {R, R, R, R, R},
    };
    for (int from = 0; from < 5; ++from) {
        for (int to = 0; to < 5; ++to) {
            // Each pair gets a fresh row, because nothing leads out of isDeleted and an earlier
            // change would spoil the starting state.
            TdciBare row;
            lpReach(row, states[from]);
            const QString message = MessageOf([&] { row.ChangeItemState(states[to]); });
            const QString context = QORItemStateName(states[from]) + QStringLiteral(" -> ") +
                                    QORItemStateName(states[to]);
            if (expected[from][to] == R) {
                EXPECT_EQ(message,
                          QStringLiteral("TdciBare.ChangeItemState : Invalid new state "
                                         "(old state=%1, new state=%2")
                              .arg(QORItemStateName(states[from]), QORItemStateName(states[to])))
                    << context.toStdString();
                // A refusal must also leave the state alone; the message by itself would not show
                // that.
                EXPECT_EQ(row.ItemState(), states[from]) << context.toStdString();
            } else {
                EXPECT_EQ(message, QStringLiteral("<no exception>")) << context.toStdString();
                EXPECT_EQ(int(row.ItemState()), expected[from][to]) << context.toStdString();
            }
        }
    }
}

// For a value that is no state the message gives the old state alone, unlike the refusals in the
// table, and the row stays where it was.
TEST_F(RowStates, StateValuesOutsideTheEnumerationAreRefused) {
    TdciBare row;
    row.ChangeItemState(isBrowse);
    EXPECT_EQ(MessageOf([&] { row.ChangeItemState(TQORItemStates(7)); }),
              QStringLiteral("TdciBare.ChangeItemState : Invalid new state (old state=isBrowse)"));
    EXPECT_EQ(row.ItemState(), isBrowse);
}

TEST_F(RowStates, SettersSwitchBetweenBrowseAndEdited) {
    TdciBare row;
    row.ChangeItemState(isBrowse);
    // This must not end in ChangeItemState(isBrowse), since a browsed row refuses that change and
    // the setter would throw.
    row.DetermineItemState();  // a value set to what it held
    EXPECT_EQ(row.ItemState(), isBrowse);
    row.FUnchanged = false;
    row.DetermineItemState();
    EXPECT_EQ(row.ItemState(), isEdited);
    // A second change to an edited row goes through because isEdited to isEdited is an allowed
    // transition.
    row.DetermineItemState();
    EXPECT_EQ(row.ItemState(), isEdited);
    row.FUnchanged = true;  // set back to the stored value
    row.DetermineItemState();
    EXPECT_EQ(row.ItemState(), isBrowse);

    TdciBare inserted;
    inserted.ChangeItemState(isInserted);
    inserted.FUnchanged = false;
    inserted.DetermineItemState();
    EXPECT_EQ(inserted.ItemState(), isInserted);
}

TEST_F(RowStates, GuardsRefuseUnknownAndDeletedRows) {
    // The guards share one signature, so pointers to them can be run in a loop. The texts lack the
    // class name, which is put in front when comparing because it comes from the object's class.
    const std::pair<void (TQORDatabaseClassItem::*)() const, const char*> guards[] = {
        {&TQORDatabaseClassItem::CheckItemStateForRead,
         "CheckItemStateForRead : Wrong state for reading object properties"},
        {&TQORDatabaseClassItem::CheckItemStateForEdit,
         "CheckItemStateForUpdate : Wrong state for updating object properties"},
        {&TQORDatabaseClassItem::CheckItemStateForDelete,
         "CheckItemStateForDelete : Wrong state for deleting object"},
        {&TQORDatabaseClassItem::CheckItemStateForSave,
         "CheckItemStateForSave : Wrong state for saving object"},
        {&TQORDatabaseClassItem::CheckItemStateForDetails,
         "CheckItemStateForDetails : Wrong state for getting details"},
        {&TQORDatabaseClassItem::CheckItemStateForIsLocked,
         "CheckItemStateForIsLocked : Wrong state for getting lock state"},
        {&TQORDatabaseClassItem::CheckItemStateForCancelChanges,
         "CheckItemStateForCancelChanges : Wrong state for cancelling object changes"},
    };
    for (TQORItemStates state : {isUnknown, isBrowse, isEdited, isInserted, isDeleted}) {
        TdciBare row;
        lpReach(row, state);
        // The seven guards agree on these three states, so one condition serves for the whole
        // array. A guard that comes to differ needs its own expectation.
        const bool passes = state == isBrowse || state == isEdited || state == isInserted;
        for (const auto& [guard, text] : guards) {
            const QString message = MessageOf([&] { (row.*guard)(); });
            EXPECT_EQ(message, passes ? QStringLiteral("<no exception>")
                                      : QStringLiteral("TdciBare.") + QLatin1String(text))
                << QORItemStateName(state).toStdString() << " " << text;
        }
    }
}

TEST_F(RowStates, DeleteCancelAndDetailsOfRowsWithoutStatements) {
    // An inserted row is only marked deleted: no statement (and no database) is needed.
    TdciBare inserted;
    inserted.ChangeItemState(isInserted);
    inserted.Delete();
    EXPECT_EQ(inserted.ItemState(), isDeleted);
    // The second Delete is stopped by the guard, before any transition is tried.
    EXPECT_EQ(MessageOf([&] { inserted.Delete(); }),
              QStringLiteral("TdciBare.CheckItemStateForDelete : Wrong state for deleting object"));
    EXPECT_TRUE(TQORSaver::GetSingleton()->LastStatement().isEmpty());

    TdciBare browsed;
    browsed.ChangeItemState(isBrowse);
    // Cancelling asks for isBrowse, which a row already in isBrowse refuses. Code that cancels has
    // to know that there is something to cancel.
    EXPECT_EQ(MessageOf([&] { browsed.CancelChanges(); }),
              QStringLiteral("TdciBare.ChangeItemState : Invalid new state (old state=isBrowse, "
                             "new state=isBrowse"));
    EXPECT_NO_THROW(browsed.EnsureDetailDefaults());
    EXPECT_FALSE(browsed.Save());  // nothing to write

    TdciBare fresh;
    fresh.ChangeItemState(isInserted);
    // EnsureDetailDefaults is stricter than CheckItemStateForDetails: the guard lets an inserted
    // row pass, while this call refuses it.
    EXPECT_EQ(MessageOf([&] { fresh.EnsureDetailDefaults(); }),
              QStringLiteral("TdciBare.EnsureDetailDefaults : Wrong state for getting details"));
    // Cancelling a new row does not turn it into a browsed one, as it has no stored record to go
    // back to.
    fresh.CancelChanges();
    EXPECT_EQ(fresh.ItemState(), isInserted);
}

TEST_F(RowStates, KeyTextForSql) {
    // Deriving gives the test access to the key fields, which a real row sets in its constructor.
    // The expected message shows that the name of the derived class is used, not that of TdciBare.
    class TdciKeyed : public TdciBare {
      public:
        void SetKey(const QString& aKey, TFieldType aType) {
            FItemID = aKey;
            FItemIDDataType = aType;
        }
    } row;
    row.SetKey(QStringLiteral("12"), ftInteger);
    EXPECT_EQ(row.PrepareItemIDForDB(), QStringLiteral("12"));
    // A text key is put in single quotes and a quote inside it is doubled, so O'Brien stays one
    // SQL literal. An integer key goes in as it is, and ftFloat is refused.
    row.SetKey(QStringLiteral("O'Brien"), ftString);
    EXPECT_EQ(row.PrepareItemIDForDB(), QStringLiteral("'O''Brien'"));
    row.SetKey(QStringLiteral("1.5"), ftFloat);
    EXPECT_EQ(
        MessageOf([&] { row.PrepareItemIDForDB(); }),
        QStringLiteral("TdciKeyed.PrepareItemIDForDB : Unknown Field Type for converting ID"));
}
