// Rows, lists, record sets and the saver on a real SQLite file: statements as the framework
// writes them, values as the database stores them (read with the sqlite3 command line), and
// the states of rows and lists around each statement.

#include <gtest/gtest.h>

#include "QORDatabaseClass.h"
#include "QORRecordSet.h"
#include "rows_database_fixture.h"

namespace {

// Gives each test a fresh SQLite file with two ways in: the framework's connection inside the test
// program, and the sqlite3 command line as a separate process. Tests use the second one to see
// what was really stored, or to act as another writer the framework knows nothing of. Keys start
// at 0 in each new file.
class RowsSqlite : public ::testing::Test {
  protected:
    void SetUp() override {
        // The database kind chosen here decides the dialect the expected statements are written
        // in: {ts '...'} for date-times, bare True and False, and UCASE for upper-casing.
        FConnection = std::make_unique<RowsConnection>(dtOpenODBCMSAccess, QString(), FFile.Path(),
                                                       QString(), cCreateThingsSqlite);
    }
    void TearDown() override { FConnection.reset(); }

    QString Sqlite3(const QString& aSql) const { return lfSqlite3(FFile.Path(), aSql); }
    static TQORSaver* Saver() { return TQORSaver::GetSingleton(); }
    // A stored row made through the framework; answers its key.
    int StoreThing(const QString& aCaption) {
        // The list is local and gone on return, so a caller sees the row only in a list it opens
        // afterwards, read from the table and in state isBrowse.
        TdcThings list;
        list.Open();
        list.Insert();
        list.Item()->SetCaption(aCaption);
        list.Item()->Save();
        return list.Item()->GetThingID();
    }

    // Declared before the connection, so that it is destroyed after it and the file outlives its
    // user.
    TempSqliteFile FFile;
    std::unique_ptr<RowsConnection> FConnection;
};

// The single-digit second shows whether literals pad with a zero: 5 has to come out as 14:30:05.
TDateTime lfJan19() {
    return EncodeDateTime(2016, 1, 19, 14, 30, 5);
}

}  // namespace

TEST_F(RowsSqlite, InsertUpdateAndReadBack) {
    TdcThings list;
    list.Open();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Insert(), 0);
    TdciThings* row = list.Item();
    EXPECT_EQ(row->ItemState(), isInserted);
    EXPECT_EQ(row->GetThingID(), 0);  // the key is taken when the row is made
    row->SetCaption(QStringLiteral("Tomato's 2016"));
    row->SetAmount(0.5);
    row->SetMade(lfJan19());
    row->SetActive(false);
    EXPECT_EQ(row->ItemState(), isInserted);  // editing an inserted row keeps it inserted
    ASSERT_TRUE(row->Save());
    // Numbers and booleans stand without quotes here. COUNTER was not set and becomes NULL; LOCKED
    // was not set either but becomes False, since an unset boolean has no empty state.
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("INSERT INTO THINGS (THINGID,CAPTION,AMOUNT,MADE,COUNTER,ACTIVE,"
                             "LOCKED) VALUES(0,'Tomato''s 2016',0.5,{ts '2016-01-19 14:30:05'},"
                             "NULL,False,False)"));
    EXPECT_EQ(row->ItemState(), isBrowse);
    // The command line joins columns with a bar. IS NULL and typeof together prove a real null in
    // COUNTER, which a stored text NULL would not pass.
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT THINGID, CAPTION, AMOUNT, MADE, COUNTER IS NULL, "
                                     "typeof(COUNTER), ACTIVE, LOCKED FROM THINGS")),
              QStringLiteral("0|Tomato's 2016|0.5|2016-01-19 14:30:05|1|null|False|False"));

    // Changing two columns writes those two only.
    row->SetMade(EncodeDateTime(2001, 3, 15));
    row->SetActive(true);
    EXPECT_EQ(row->ItemState(), isEdited);
    ASSERT_TRUE(row->Save());
    // CAPTION and AMOUNT are missing because they still equal the stored values. A date without a
    // time is written out with 00:00:00.
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral(
                  "UPDATE THINGS SET MADE={ts '2001-03-15 00:00:00'},ACTIVE=True WHERE THINGID=0"));
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT MADE, ACTIVE FROM THINGS")),
              QStringLiteral("2001-03-15 00:00:00|True"));

    // Read back through a fresh list.
    TdcThings again;
    // The first list would only answer from the row it already holds in memory; a new one has to
    // fetch the values and convert them back.
    again.Open();
    ASSERT_EQ(again.Count(), 1);
    TdciThings* read = again.Item();
    EXPECT_EQ(read->ItemState(), isBrowse);
    EXPECT_EQ(read->GetCaption(), QStringLiteral("Tomato's 2016"));
    EXPECT_EQ(read->GetAmount(), 0.5);
    EXPECT_EQ(read->GetMade(), EncodeDateTime(2001, 3, 15));
    EXPECT_TRUE(IsEmptyInteger(read->GetCounter()));
    EXPECT_TRUE(read->GetActive());
    EXPECT_FALSE(read->GetLocked());
}

TEST_F(RowsSqlite, EmptyValuesAreWrittenAsNullAndReadAsMarkers) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("empty"));
    list.Item()->Save();
    // Only CAPTION was set. Amount, date-time and counter start out as empty markers rather than
    // zeros, which is why they are written as NULL and not as 0.
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("INSERT INTO THINGS (THINGID,CAPTION,AMOUNT,MADE,COUNTER,ACTIVE,"
                             "LOCKED) VALUES(0,'empty',NULL,NULL,NULL,False,False)"));
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT typeof(AMOUNT), typeof(MADE), typeof(COUNTER) FROM "
                                     "THINGS")),
              QStringLiteral("null|null|null"));
    TdcThings again;
    again.Open();
    // Reading turns each null back into the marker of its type, so callers must test with the
    // IsEmpty functions before using such a value as a number.
    EXPECT_TRUE(IsEmptyDouble(again.Item()->GetAmount()));
    EXPECT_TRUE(IsEmptyDouble(again.Item()->GetMade()));
    EXPECT_TRUE(IsEmptyInteger(again.Item()->GetCounter()));
}

TEST_F(RowsSqlite, UpdateWritesOnlyTheChangedColumns) {
    const int id = StoreThing(QStringLiteral("Tomatoes"));
    TdcThings list;
    list.Open();
    // Another writer changes AMOUNT after the list was read.
    EXPECT_EQ(Sqlite3(QStringLiteral("UPDATE THINGS SET AMOUNT=9.5; SELECT changes()")),
              QStringLiteral("1"));
    // The list was read before the other writer came, so its row still holds an empty AMOUNT while
    // the table has 9.5.
    list.Item()->SetCaption(QStringLiteral("Cucumbers"));
    list.Item()->Save();
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("UPDATE THINGS SET CAPTION='Cucumbers' WHERE THINGID=%1").arg(id));
    // A full update would have written the row's stale empty AMOUNT as NULL here.
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT CAPTION, AMOUNT FROM THINGS")),
              QStringLiteral("Cucumbers|9.5"));
    // The other columns reached the insert list only.
    list.Item()->SetCaption(QStringLiteral("Peppers"));
    // Fills the saver without running a statement, so both of its lists can be inspected. The
    // insert list gets the six columns besides the key, changed or not; the update list gets
    // CAPTION alone.
    list.Item()->CopyDataToSaver();
    EXPECT_EQ(Saver()->InsertValues().size(), 6);
    ASSERT_EQ(Saver()->UpdateValues().size(), 1);
    EXPECT_EQ(Saver()->UpdateValues()[0].Value, QStringLiteral("'Peppers'"));
    // The saver is one object shared by all rows, so values left in it would still be pending when
    // the next row uses it.
    Saver()->Clear();
    // Goes back to the value last saved, Cucumbers, not to Tomatoes, which the list read when it
    // was opened.
    list.Item()->CancelChanges();
    EXPECT_EQ(list.Item()->ItemState(), isBrowse);
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("Cucumbers"));
}

// The state follows from comparing the value with the stored one, not from the fact that a setter
// was called. The comparison minds letter case, unlike the uniqueness check: tomatoes makes the
// row edited, and going back to Tomatoes makes it browsed again.
TEST_F(RowsSqlite, SettingTheStoredValueAgainLeavesTheRowBrowsed) {
    StoreThing(QStringLiteral("Tomatoes"));
    TdcThings list;
    list.Open();
    TdciThings* row = list.Item();
    row->SetCaption(QStringLiteral("Tomatoes"));
    EXPECT_EQ(row->ItemState(), isBrowse);
    row->SetCaption(QStringLiteral("tomatoes"));
    EXPECT_EQ(row->ItemState(), isEdited);
    row->SetCaption(QStringLiteral("Tomatoes"));
    EXPECT_EQ(row->ItemState(), isBrowse);
    // An unchanged row validates (without a query) and writes nothing.
    SqliteTrace trace(FFile.Path());
    ASSERT_TRUE(trace.Ok());
    // Save answers false when there was nothing to write, so false is not a sign of failure;
    // failures are raised as exceptions.
    EXPECT_FALSE(row->Save());
    EXPECT_TRUE(trace.Statements.isEmpty()) << trace.Statements.join(u'\n').toStdString();
}

TEST_F(RowsSqlite, FailedDeleteKeepsThePreviousState) {
    StoreThing(QStringLiteral("Tomatoes"));
    EXPECT_EQ(Sqlite3(QStringLiteral("CREATE TRIGGER KEEPTHINGS BEFORE DELETE ON THINGS BEGIN "
                                     "SELECT RAISE(ABORT, 'kept'); END")),
              QString());
    TdcThings list;
    list.Open();
    // The row is edited before the delete so that the state to be restored is isEdited; with a
    // browsed row, a delete that always fell back to isBrowse would pass unnoticed.
    list.Item()->SetCaption(QStringLiteral("Cucumbers"));
    EXPECT_ANY_THROW(list.Delete());
    ASSERT_EQ(list.Count(), 1);
    TdciThings* row = list.Item();
    EXPECT_EQ(row->ItemState(), isEdited);
    EXPECT_EQ(row->GetCaption(), QStringLiteral("Cucumbers"));
    // The trigger fires on deletes only, so the pending edit can still be written as an update.
    ASSERT_TRUE(row->Save());  // the row is usable as before
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT CAPTION FROM THINGS")), QStringLiteral("Cucumbers"));

    // A row that vanished from the table stops the delete before any statement.
    EXPECT_EQ(Sqlite3(QStringLiteral("DROP TRIGGER KEEPTHINGS; DELETE FROM THINGS; SELECT "
                                     "changes()")),
              QStringLiteral("1"));
    // The save above left the row browsed, and the refused delete keeps it so. The row also stays
    // in the list although its record is gone from the table.
    EXPECT_THROW(list.Delete(), EAssertionFailed);
    EXPECT_EQ(list.Item()->ItemState(), isBrowse);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(RowsSqlite, DeleteSendsOneStatementForStoredRowsAndNoneForInsertedRows) {
    const int id = StoreThing(QStringLiteral("Tomatoes"));
    TdcThings list;
    list.Open();
    list.Insert();
    // The trace starts after Insert, because a new row takes its key from the counter in the
    // database and those statements would be recorded too.
    SqliteTrace trace(FFile.Path());
    ASSERT_TRUE(trace.Ok());
    // The inserted row at index 1 is current. It was never stored, so dropping it from the list is
    // enough, and the cursor falls back to the stored row at index 0.
    list.Delete();  // the inserted row
    EXPECT_TRUE(trace.Statements.isEmpty()) << trace.Statements.join(u'\n').toStdString();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.ObjectListIndex(), 0);
    list.Delete();
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("DELETE FROM THINGS WHERE THINGID=%1").arg(id));
    // Only the last traced statement is compared, so it shows that the text kept by the saver is
    // what SQLite received, whatever ran ahead of it.
    EXPECT_EQ(trace.Statements.last(), Saver()->LastStatement());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ObjectListIndex(), -1);
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT COUNT(*) FROM THINGS")), QStringLiteral("0"));
}

TEST_F(RowsSqlite, UniquenessFindsDuplicatesWithoutRegardToCase) {
    StoreThing(QStringLiteral("Tomatoes"));
    TdcThings list;
    list.Open();
    list.Insert();
    TdciThings* fresh = list.Item();
    fresh->SetCaption(QStringLiteral("TOMATOES"));
    SqliteTrace trace(FFile.Path());
    ASSERT_TRUE(trace.Ok());
    EXPECT_FALSE(fresh->Validate());
    // Comparing the whole list proves that exactly one query ran. It has no condition on the key,
    // so a count above zero means a duplicate even if the match is the row's own record.
    EXPECT_EQ(trace.Statements,
              QStringList{"SELECT COUNT(*) AS MVALUE FROM THINGS WHERE UCASE(CAPTION)='TOMATOES'"});
    // Validate reports the duplicate by answering false; Save raises the message instead.
    EXPECT_EQ(MessageOf([&] { fresh->Save(); }),
              QStringLiteral("This Caption already exists in the database."));
    EXPECT_EQ(fresh->ItemState(), isInserted);
    fresh->SetCaption(QStringLiteral("Tomatoes 2"));
    EXPECT_TRUE(fresh->Save());

    // A stored row whose unique value did not change is not queried; one renamed only in letter
    // case finds its own stored value.
    list.First();
    TdciThings* stored = list.Item();
    // Makes the row edited while CAPTION keeps its stored value, so the check has a changed row
    // before it but no changed unique column.
    stored->SetAmount(3.0);
    trace.Statements.clear();
    EXPECT_TRUE(stored->Validate());
    EXPECT_TRUE(trace.Statements.isEmpty());
    stored->SetCaption(QStringLiteral("TOMATOES"));
    // The new caption differs from the stored Tomatoes, so the query runs; upper-cased it matches
    // this same record, the count is 1 and the row is refused.
    EXPECT_FALSE(stored->Validate());
    EXPECT_TRUE(Saver()->InsertValues().isEmpty());  // the test empties the saver
}

TEST_F(RowsSqlite, LockedListsAndRowsRefuseChanges) {
    StoreThing(QStringLiteral("Tomatoes"));
    TdcThings list;
    list.Open();
    // Locks the list as a whole. The row's own LOCKED column is still false, so the refusals that
    // follow come from the list and carry its messages.
    list.SetObjectListLocked(true);
    TdciThings* row = list.Item();
    EXPECT_EQ(MessageOf([&] { row->SetCaption(QStringLiteral("x")); }),
              QStringLiteral("This list of items is locked for editing"));
    EXPECT_EQ(row->GetCaption(), QStringLiteral("Tomatoes"));
    EXPECT_EQ(row->ItemState(), isBrowse);
    // The flag is used up by the next setter: x goes in, then CanEdit answers false again and y is
    // refused. Code that must change two columns of a locked row has to set it twice.
    row->SetSkipIsLockedCheck(true);
    row->SetCaption(QStringLiteral("x"));  // exactly one setter passes
    EXPECT_EQ(row->GetCaption(), QStringLiteral("x"));
    EXPECT_FALSE(row->CanEdit());
    EXPECT_THROW(row->SetCaption(QStringLiteral("y")), EQORStateValueError);
    // Undoing an edit is not held up by the lock.
    row->CancelChanges();
    EXPECT_FALSE(row->CanDelete());
    EXPECT_EQ(MessageOf([&] { list.Delete(); }),
              QStringLiteral("This list of items is locked for deleting"));
    EXPECT_FALSE(list.CanInsert());
    EXPECT_EQ(MessageOf([&] { list.Insert(); }),
              QStringLiteral("The list of items is locked for inserts"));
    EXPECT_EQ(list.Count(), 1);

    list.SetObjectListLocked(false);
    // Now the lock is in the row's own column and the list is open, so the messages speak of this
    // record, and inserting other rows stays possible.
    row->SetLocked(true);
    row->Save();
    EXPECT_EQ(MessageOf([&] { row->SetCaption(QStringLiteral("y")); }),
              QStringLiteral("This record is locked for editing"));
    EXPECT_EQ(MessageOf([&] { list.Delete(); }),
              QStringLiteral("This record is locked for deleting"));
    EXPECT_TRUE(list.CanInsert());
}

TEST_F(RowsSqlite, ListCursorCountAndClose) {
    TdcThings list;
    // A closed list counts -1, which keeps it apart from an open list without rows, counting 0.
    EXPECT_EQ(list.Count(), -1);
    EXPECT_FALSE(list.IsOpen());
    list.Open();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Eof());
    EXPECT_EQ(list.ObjectListIndex(), -1);
    EXPECT_EQ(MessageOf([&] { list.Item(); }),
              QStringLiteral("TdcThings.Item : Cannot return item when empty or at bof or at eof"));
    for (const char* caption : {"a", "b", "c"}) {
        list.Insert();
        list.Item()->SetCaption(QString::fromLatin1(caption));
        // Opening an open list closes it first, so an unsaved row stops it with the message of
        // Close. Each pass saves its row before the next one is inserted; the rows get the keys 0,
        // 1 and 2.
        EXPECT_EQ(MessageOf([&] { list.Open(); }),
                  QStringLiteral("TdcThings.Close : Record with ID=%1 cannot be closed")
                      .arg(list.Item()->ItemID()));
        list.Item()->Save();
    }
    // The order takes effect with the next Open. Descending captions put c, b, a at the indexes 0,
    // 1, 2, the reverse of their keys.
    list.SetOrderBy(QStringLiteral("CAPTION DESC"));
    list.Open();
    ASSERT_EQ(list.Count(), 3);
    QStringList captions;
    for (list.First(); !list.Eof(); list.Next()) captions.append(list.Item()->GetCaption());
    EXPECT_EQ(captions, (QStringList{"c", "b", "a"}));
    EXPECT_EQ(static_cast<TdciThings*>(list.ItemAt(2))->GetCaption(), QStringLiteral("a"));
    // Indexes start at 0, so with three rows 3 is the first one out of range.
    EXPECT_THROW(list.ItemAt(3), EAssertionFailed);
    list.SetObjectListIndex(1);
    // The second argument chooses between answering false and raising when nothing is found.
    // Either way the cursor has to stay on index 1.
    EXPECT_FALSE(list.LocateByItemID(QStringLiteral("99"), false));
    EXPECT_EQ(list.ObjectListIndex(), 1);
    EXPECT_EQ(MessageOf([&] { list.LocateByItemID(QStringLiteral("99"), true); }),
              QStringLiteral("TdcThings.LocateByItemID : Could not locate ItemID=\"99\""));
    ASSERT_TRUE(list.LocateByItemID(QStringLiteral("0"), true));  // "a", the last row
    EXPECT_EQ(list.ObjectListIndex(), 2);
    // Deletes a at index 2, the last row, so the cursor steps back to index 1 instead of pointing
    // past the end.
    list.Delete();
    EXPECT_EQ(list.ObjectListIndex(), 1);
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("b"));

    list.SetFilter(QStringLiteral("%s=%s"), {TrsdThings::NameCaption(), "'c'"});
    // Replaces the filter for c rather than adding to it: both conditions joined by AND would find
    // no row, and joined by OR they would find two. The placeholder is accepted in either letter
    // case.
    list.SetFilter(QStringLiteral("%S=%S"), {TrsdThings::NameCaption(), "'b'"});
    list.Open();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("b"));
    list.Close();
    EXPECT_EQ(list.Count(), -1);
}

TEST_F(RowsSqlite, DestroyingAListWithUnsavedRowsDoesNotRaise) {
    auto list = std::make_unique<TdcThings>();
    list->Open();
    list->Insert();
    list->Item()->SetCaption(QStringLiteral("never saved"));
    // Close refuses a list with unsaved rows, but destruction must drop them quietly: an exception
    // leaving a destructor would normally end the whole test program.
    EXPECT_NO_THROW(list.reset());
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT COUNT(*) FROM THINGS")), QStringLiteral("0"));
}

TEST_F(RowsSqlite, BulkIdsComeFromOneReservedBlock) {
    lfDB()->GetNewID(QStringLiteral("THINGS"), 10);  // the counter stands at 9
    TdcThings list;
    list.Open();
    // Reserves three keys in one go: the counter moves from 9 to 12 and the list hands out 10, 11
    // and 12 itself.
    list.SetBulkIDs(QStringLiteral("THINGS"), 3);
    EXPECT_EQ(list.GetNewID(QStringLiteral("THINGS")), 10);
    EXPECT_EQ(list.GetNewID(QStringLiteral("THINGS")), 11);
    // A new row draws from the same block as direct calls to GetNewID and takes its last key.
    list.Insert();
    EXPECT_EQ(list.Item()->GetThingID(), 12);
    // An exhausted block is an error, not a silent return to the database counter; BulkIDsCancel
    // has to come first. After that the counter, standing at 12, gives 13.
    EXPECT_THROW(list.GetNewID(QStringLiteral("THINGS")), EAssertionFailed);
    list.BulkIDsCancel();
    EXPECT_EQ(list.GetNewID(QStringLiteral("THINGS")), 13);
}

TEST_F(RowsSqlite, SortingByCaptionAndByKeyText) {
    // Keys 0 to 3 and 10; abc and ABC differ in letter case only.
    EXPECT_EQ(Sqlite3(QStringLiteral(
                  "INSERT INTO THINGS (THINGID, CAPTION, ACTIVE, LOCKED) VALUES (0, 'abc', "
                  "'False', 'False'), (1, 'b', 'False', 'False'), (2, 'ABC', 'False', 'False'), "
                  "(3, 'a', 'False', 'False'), (10, 'ten', 'False', 'False')")),
              QString());
    TdcThings list;
    list.Open();
    list.SortOnCaption(true);
    QStringList captions;
    // Captions are upper-cased before they are compared because abc and ABC count as equal in this
    // sort, so the test leaves open which of them comes first.
    for (list.First(); !list.Eof(); list.Next())
        captions.append(list.Item()->GetCaption().toUpper());
    EXPECT_EQ(captions, (QStringList{"A", "ABC", "ABC", "B", "TEN"}));
    list.SortByFieldIndex(0, false);
    QStringList ids;
    for (list.First(); !list.Eof(); list.Next()) ids.append(list.Item()->ItemID());
    // Keys are sorted as text: descending, 10 falls between 2 and 1, where a numeric sort would
    // put it first.
    EXPECT_EQ(ids, (QStringList{"3", "2", "10", "1", "0"}));
    // The table has seven fields with the indexes 0 to 6, so 7 is the first invalid one.
    EXPECT_EQ(MessageOf([&] { list.SortByFieldIndex(7, true); }), QStringLiteral("internal error"));
}

TEST_F(RowsSqlite, RecordSetStatementsAndRefusals) {
    TrsThings all(lfDB(), false, {QStringLiteral("*")});
    // The star is expanded to the names of all defined fields, one string per field, with the
    // comma kept at the end of each but the last.
    EXPECT_EQ(all.SQLStrings(), (QStringList{"SELECT THINGID,", "CAPTION,", "AMOUNT,", "MADE,",
                                             "COUNTER,", "ACTIVE,", "LOCKED", "FROM THINGS"}));
    TrsThings one(lfDB(), false, {QStringLiteral("caption")});
    one.AddFilter(QStringLiteral("%s=%d"), {"THINGID", 4});
    one.OrderByAdd(QStringLiteral("CAPTION"));
    // The field was asked for in lower case and comes out in upper case. Filter and order each add
    // a string of their own after FROM.
    EXPECT_EQ(one.SQLStrings(), (QStringList{"SELECT CAPTION", "FROM THINGS", "WHERE THINGID=4",
                                             "ORDER BY CAPTION"}));
    one.Open();
    // THINGS has no rows here, so the set is active yet empty: Eof is true and Next does nothing,
    // but reading a value is refused.
    EXPECT_EQ(one.Status(), rssActiveEmpty);
    EXPECT_TRUE(one.Eof());
    EXPECT_NO_THROW(one.Next());
    EXPECT_EQ(MessageOf([&] { one.Value(QStringLiteral("CAPTION")); }),
              QStringLiteral("TrsThings.Value: No records in recordset"));
    one.Close();
    EXPECT_EQ(MessageOf([&] { one.Close(); }),
              QStringLiteral("TrsThings.Close: Recordset already closed"));
    // After Close even Eof raises, so a loop must not test it on a closed set. Value has a message
    // of its own for this, unlike the one for an open set without records.
    EXPECT_EQ(MessageOf([&] { one.Eof(); }),
              QStringLiteral("TrsThings.Eof: Recordset already closed"));
    EXPECT_EQ(MessageOf([&] { one.Value(QStringLiteral("CAPTION")); }),
              QStringLiteral("TrsThings.Value: Recordset not open"));
    EXPECT_THROW(one.AssertActive(), EAssertionFailed);

    // Each field needs its own entry in the list; two names in one string are refused in the
    // constructor, before any SQL is built.
    EXPECT_EQ(
        MessageOf([&] { TrsThings composed(lfDB(), false, {QStringLiteral("caption, amount")}); }),
        QStringLiteral("TQORRecordSet.Create: Cannot create composed field \"CAPTION, AMOUNT\""));
    EXPECT_EQ(MessageOf([&] { TrsThings unknown(lfDB(), false, {QStringLiteral("colour")}); }),
              QStringLiteral("TrsdThings.GetFieldIndex: Field \"COLOUR\" not found"));
    EXPECT_THROW(TrsThings(lfDB(), true, {QStringLiteral("*")}), EAssertionFailed);
    EXPECT_THROW(TrsThings(lfDB(), false, {}), EAssertionFailed);
}

TEST_F(RowsSqlite, RecordSetOverDefinitionsWithoutFields) {
    // Defines the table and its key but adds no fields, so the star has nothing to expand to.
    class TrsdNothing : public TQORRecordSetDefs {
      public:
        QString BrowseFrom() const override { return QStringLiteral("THINGS"); }
        QString SaveFrom() const override { return QStringLiteral("THINGS"); }
        QString Where() const override { return {}; }
        QString GroupBy() const override { return {}; }
        QString NameID() const override { return QStringLiteral("THINGID"); }
    } nothing;
    TQORRecordSet recordSet(&nothing, lfDB(), false, {QStringLiteral("*")});
    // The constructor accepts the empty definitions; the error comes only when Open asks for the
    // SQL text. Since that fails before anything is fetched, the status stays inactive.
    EXPECT_TRUE(MessageOf([&] {
                    recordSet.Open();
                }).startsWith(QStringLiteral("TQORSQLGenerator.SQLStrings: No fields selected.")));
    EXPECT_EQ(recordSet.Status(), rssInActive);
}

TEST_F(RowsSqlite, SaverLiterals) {
    // The calls below pass a column name, the old value and the new one. Every column goes to the
    // insert list, but only those whose values differ go to the update list, which is why A and F
    // are missing there.
    TQORSaver* saver = Saver();
    saver->Clear();
    saver->AddValueAsString(QStringLiteral("A"), QString(), QString());
    saver->AddValueAsString(QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("it's"));
    saver->AddValueAsInteger(QStringLiteral("C"), 1, cDefaultEmptyValueForInteger);
    saver->AddValueAsDouble(QStringLiteral("D"), 0, 0.000005);
    saver->AddValueAsDateTime(QStringLiteral("E"), 0, EncodeDateTime(2001, 3, 15, 13, 5, 9));
    saver->AddValueAsBoolean(QStringLiteral("F"), true, true);
    QStringList inserted, updated;
    for (const auto& v : saver->InsertValues()) inserted.append(v.Name + u'=' + v.Value);
    for (const auto& v : saver->UpdateValues()) updated.append(v.Name + u'=' + v.Value);
    // An empty string is written as '' and not as NULL, whereas the empty marker for integers
    // becomes NULL.
    EXPECT_EQ(inserted, (QStringList{"A=''", "B='it''s'", "C=NULL", "D=5E-6",
                                     "E={ts '2001-03-15 13:05:09'}", "F=True"}));
    EXPECT_EQ(updated,
              (QStringList{"B='it''s'", "C=NULL", "D=5E-6", "E={ts '2001-03-15 13:05:09'}"}));
    EXPECT_TRUE(saver->PendingUpdates());
    // A delete is refused while values are pending, since they belong to an insert or update that
    // has not run yet.
    EXPECT_THROW(
        saver->Delete(QStringLiteral("THINGS"), QStringLiteral("THINGID"), QStringLiteral("0")),
        EAssertionFailed);
    saver->Clear();
    EXPECT_FALSE(saver->PendingUpdates());
    // A column name of blanks only is refused as well.
    EXPECT_THROW(saver->AddValueAsInteger(QStringLiteral(" "), 0, 1), EAssertionFailed);
    saver->AddValueAsString(QStringLiteral("CAPTION"), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(MessageOf([&] { saver->PrimaryKeyOK(QStringLiteral("THINGS"), isDeleted); }),
              QStringLiteral("internal error"));
}

// Uses no fixture, because RowsConnection creates the saver in its constructor and this test has
// to begin without one.
TEST(RowsSaverSingleton, OperationsNeedTheSingleton) {
    EXPECT_EQ(MessageOf([] { TQORSaver::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TQORSaver.CreateSingleton."));
    TQORSaver::CreateSingleton();
    EXPECT_EQ(MessageOf([] { TQORSaver::CreateSingleton(); }),
              QStringLiteral("Error: Object already created, use TQORSaver.GetSingleton."));
    TQORSaver::DestroySingleton();
    // Destroying twice is allowed, unlike creating twice, so cleanup code need not know whether
    // the saver still exists.
    TQORSaver::DestroySingleton();
    EXPECT_EQ(MessageOf([] { TQORSaver::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TQORSaver.CreateSingleton."));
}

TEST_F(RowsSqlite, ABooleanStoredAsNullStopsTheOpenAfterTheRowsBeforeIt) {
    // The rows are written from outside because the framework stores an unset boolean as False and
    // so could not produce the null in ACTIVE.
    EXPECT_EQ(Sqlite3(QStringLiteral(
                  "INSERT INTO THINGS (THINGID, CAPTION, ACTIVE, LOCKED) VALUES (0, 'a', 'TRUE', "
                  "'no'), (1, 'b', NULL, 'False')")),
              QString());
    TdcThings list;
    list.SetOrderBy(QStringLiteral("THINGID"));
    // Rows are added to the list as they are read: row 0 is already in when row 1 fails, and the
    // list stays open with that one row. Code that catches this exception must not take the list
    // for complete.
    EXPECT_THROW(list.Open(), EAssertionFailed);
    EXPECT_TRUE(list.IsOpen());
    ASSERT_EQ(list.Count(), 1);
    list.First();
    EXPECT_TRUE(list.Item()->GetActive());   // any letter case of the true text
    EXPECT_FALSE(list.Item()->GetLocked());  // any other text reads as false
}

TEST_F(RowsSqlite, FailedInsertKeepsTheRowForAnotherTry) {
    EXPECT_EQ(Sqlite3(QStringLiteral("CREATE TRIGGER NOTHINGS BEFORE INSERT ON THINGS BEGIN "
                                     "SELECT RAISE(ABORT, 'refused'); END")),
              QString());
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("Tomatoes"));
    EXPECT_ANY_THROW(list.Item()->Save());
    // The row returns to isInserted, so the next Save tries an insert again and not an update of a
    // record that does not exist.
    EXPECT_EQ(list.Item()->ItemState(), isInserted);
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("Tomatoes"));
    EXPECT_TRUE(Saver()->InsertValues().isEmpty());  // emptied before the statement ran
    EXPECT_EQ(Sqlite3(QStringLiteral("DROP TRIGGER NOTHINGS")), QString());
    // The row still holds its values and can fill the emptied saver a second time, so the retry
    // stores the same caption.
    EXPECT_TRUE(list.Item()->Save());
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT CAPTION FROM THINGS")), QStringLiteral("Tomatoes"));
}

namespace {

// A fetch that fails in SQLite: json() of a text that is not JSON fails when the row is
// stepped to, after the statement ran.
class RowsFailingFetch : public RowsSqlite {
  protected:
    void SetUp() override {
        // The base class has to connect first, since the statements below run on its connection.
        RowsSqlite::SetUp();
        lfDB()->ExecuteDirect(QStringLiteral("CREATE TABLE RAW (ID INTEGER, TXT VARCHAR(10))"));
        lfDB()->ExecuteDirect(QStringLiteral("INSERT INTO RAW (ID, TXT) VALUES (1, '1')"));
        lfDB()->ExecuteDirect(QStringLiteral("INSERT INTO RAW (ID, TXT) VALUES (2, '[')"));
        lfDB()->ExecuteDirect(QStringLiteral("INSERT INTO RAW (ID, TXT) VALUES (3, '3')"));
    }
};

TEST_F(RowsFailingFetch, AFailedFirstFetchIsAnErrorNotAnEmptyResult) {
    std::unique_ptr<QSqlQuery> query;
    // When SQLite fails on the first row, there is no record to stand on, just as with an empty
    // result; only the exception lets the caller tell the two apart.
    EXPECT_THROW(lfDB()->OpenQuery(QStringLiteral("SELECT json(TXT) FROM RAW WHERE ID = 2"), query),
                 EDatabaseError);
    lfDB()->OpenQuery(QStringLiteral("SELECT json(TXT) FROM RAW WHERE ID = 9"), query);
    EXPECT_FALSE(query->isValid());  // a truly empty result stays empty
}

TEST_F(RowsFailingFetch, AFailedLaterFetchIsAnErrorNotTheEnd) {
    // The list reads THINGS; a view in its place fails on the second row.
    lfDB()->ExecuteDirect(QStringLiteral("DROP TABLE THINGS"));
    // The view supplies the seven columns the list expects. The booleans are fixed texts because a
    // null there would stop the open for a different reason and hide the failure under test.
    lfDB()->ExecuteDirect(QStringLiteral(
        "CREATE VIEW THINGS AS SELECT ID AS THINGID, json(TXT) AS CAPTION, NULL AS AMOUNT, "
        "NULL AS MADE, NULL AS COUNTER, 'True' AS ACTIVE, 'False' AS LOCKED FROM RAW"));
    TdcThings list;
    list.SetOrderBy(QStringLiteral("THINGID"));
    EXPECT_THROW(list.Open(), EDatabaseError);

    // Removes the text that is not JSON. The list can be opened again after the failed attempt and
    // now reads the two rows left, 1 and 3.
    lfDB()->ExecuteDirect(QStringLiteral("DELETE FROM RAW WHERE ID = 2"));
    list.Open();
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
