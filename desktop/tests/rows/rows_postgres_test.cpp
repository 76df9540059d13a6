// The row framework on the PostgreSQL kind, as far as the kind's dialect goes: its literals
// are quoted ('0.5', 'False'), upper-casing is UPPER(...), and it has no date-time literal, so
// a row with a date-time value cannot be saved there.

#include <gtest/gtest.h>

#include "QORDatabaseClass.h"
#include "rows_database_fixture.h"

namespace {

// Runs each test on a database made for it alone, so the first key handed out is 0 and expected
// statements can name THINGID=0. A test drives list, row and saver, compares the saver's last
// statement with the exact text, then checks the table through Stored, which goes past the list
// and the row.
class RowsPostgres : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES();
        const QString name = PostgresServer::Get().CreateDatabase();
        // A fatal failure in SetUp keeps gtest from running the test body, but TearDown still
        // runs; it then resets an empty pointer, which does nothing.
        ASSERT_FALSE(name.isEmpty()) << PostgresServer::Get().Error().toStdString();
        FConnection =
            std::make_unique<RowsConnection>(dtdbxPostgreSQL, PostgresServer::Get().Host(), name,
                                             PostgresServer::UserName(), cCreateThingsPostgres);
    }
    void TearDown() override { FConnection.reset(); }

    static TQORSaver* Saver() { return TQORSaver::GetSingleton(); }
    // Turns a database null into the text NULL, because toString() would make it an empty string
    // that looks like a stored empty text.
    static QString Stored(const char* aColumn, int aID) {
        const QVariant value =
            lfDB()->SingleValueFetch(QString::fromLatin1(aColumn), QStringLiteral("THINGS"),
                                     QStringLiteral("THINGID=%1").arg(aID));
        return value.isNull() ? QStringLiteral("NULL") : value.toString();
    }

    std::unique_ptr<RowsConnection> FConnection;
};

}  // namespace

TEST_F(RowsPostgres, InsertUpdateAndReadBack) {
    TdcThings list;
    list.Open();
    list.Insert();
    TdciThings* row = list.Item();
    row->SetCaption(QStringLiteral("Tomato's 2016"));
    row->SetAmount(0.5);
    ASSERT_TRUE(row->Save());
    // COUNTER and MADE were not set and become NULL, while the unset booleans ACTIVE and LOCKED
    // become 'False'. The apostrophe in the caption is doubled.
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("INSERT INTO THINGS (THINGID,CAPTION,AMOUNT,MADE,COUNTER,ACTIVE,"
                             "LOCKED) VALUES(0,'Tomato''s 2016','0.5',NULL,NULL,'False','False')"));
    EXPECT_EQ(Stored("ACTIVE", 0), QStringLiteral("False"));
    EXPECT_EQ(Stored("MADE", 0), QStringLiteral("NULL"));
    EXPECT_EQ(Stored("COUNTER", 0), QStringLiteral("NULL"));

    // Another writer changes AMOUNT; the update writes the changed columns only.
    lfDB()->ExecuteDirect(QStringLiteral("UPDATE THINGS SET AMOUNT=9.5"));
    row->SetCaption(QStringLiteral("Cucumbers"));
    row->SetActive(true);
    row->SetCounter(4);
    ASSERT_TRUE(row->Save());
    EXPECT_EQ(Saver()->LastStatement(),
              QStringLiteral("UPDATE THINGS SET CAPTION='Cucumbers',COUNTER=4,ACTIVE='True' WHERE "
                             "THINGID=0"));
    // The row still holds 0.5 from its insert, so an update that wrote every column would have put
    // 0.5 back over the 9.5.
    EXPECT_EQ(Stored("AMOUNT", 0), QStringLiteral("9.5"));

    TdcThings again;
    again.Open();
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Item()->GetCaption(), QStringLiteral("Cucumbers"));
    EXPECT_EQ(again.Item()->GetAmount(), 9.5);
    EXPECT_EQ(again.Item()->GetCounter(), 4);
    EXPECT_TRUE(again.Item()->GetActive());
    EXPECT_TRUE(IsEmptyDouble(again.Item()->GetMade()));
}

TEST_F(RowsPostgres, DateTimeValuesAreRefusedAndTheRowKeepsItsState) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("Tomatoes"));
    // Saving first brings the row to isBrowse, so the isEdited seen below comes from SetMade
    // alone.
    list.Item()->Save();
    list.Item()->SetMade(EncodeDateTime(2016, 1, 19));
    // The exception comes from forming the date-time literal, and MADE is still NULL in the table
    // afterwards.
    EXPECT_EQ(MessageOf([&] { list.Item()->Save(); }),
              QStringLiteral("TQORDatabase.ServerDateTimeToStr: Unknown database type."));
    EXPECT_EQ(list.Item()->ItemState(), isEdited);
    EXPECT_EQ(Stored("MADE", 0), QStringLiteral("NULL"));
    list.Item()->CancelChanges();
    EXPECT_EQ(list.Item()->ItemState(), isBrowse);
}

TEST_F(RowsPostgres, UniquenessFindsDuplicatesWithoutRegardToCase) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("Tomatoes"));
    list.Item()->Save();
    list.Insert();
    // Differs from the stored caption in every letter's case; both become TOMATOES when
    // upper-cased, so the check counts one match.
    list.Item()->SetCaption(QStringLiteral("tOMATOES"));
    EXPECT_EQ(MessageOf([&] { list.Item()->Save(); }),
              QStringLiteral("This Caption already exists in the database."));
    // The refused row stays current in the list and can be saved under another caption, with no
    // second Insert.
    list.Item()->SetCaption(QStringLiteral("Peppers"));
    EXPECT_TRUE(list.Item()->Save());
}

TEST_F(RowsPostgres, FailedDeleteKeepsThePreviousState) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("Tomatoes"));
    list.Item()->Save();
    // A row that another table still refers to cannot be deleted.
    lfDB()->ExecuteDirect(QStringLiteral(
        "CREATE TABLE PARTS (PARTID INTEGER PRIMARY KEY, THINGID INTEGER REFERENCES THINGS)"));
    // Part 1 points at THINGID 0, the key of the row saved above, so the server refuses to delete
    // that row.
    lfDB()->ExecuteDirect(QStringLiteral("INSERT INTO PARTS VALUES (1, 0)"));
    EXPECT_ANY_THROW(list.Delete());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item()->ItemState(), isBrowse);
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("Tomatoes"));
    lfDB()->ExecuteDirect(QStringLiteral("DELETE FROM PARTS"));
    // With the reference gone the same row can be deleted, so the failed attempt left nothing
    // behind that blocks a second one.
    list.Delete();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(
        lfDB()
            ->SingleValueFetch(QStringLiteral("COUNT(*)"), QStringLiteral("THINGS"), QString())
            .toInt(),
        0);
}
