// Behaviours of rows, lists, the saver and the id counter that nothing else would notice
// losing: each test fails when its guard is taken out.

#include <gtest/gtest.h>

#include "QORDatabaseClass.h"
#include "TableFamilySupport.h"
#include "rows_database_fixture.h"

namespace {

class RowGuards : public ::testing::Test {
  protected:
    void SetUp() override {
        FConnection = std::make_unique<RowsConnection>(dtOpenODBCMSAccess, QString(), FFile.Path(),
                                                       QString(), cCreateThingsSqlite);
    }
    void TearDown() override { FConnection.reset(); }
    QString Sqlite3(const QString& aSql) const { return lfSqlite3(FFile.Path(), aSql); }

    TempSqliteFile FFile;
    std::unique_ptr<RowsConnection> FConnection;
};

TEST_F(RowGuards, ClosingAListRefusesAnEditedRow) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("a"));
    ASSERT_TRUE(list.Item()->Save());
    list.Item()->SetCaption(QStringLiteral("b"));
    ASSERT_EQ(list.Item()->ItemState(), isEdited);
    EXPECT_EQ(MessageOf([&] { list.Close(); }),
              QStringLiteral("TdcThings.Close : Record with ID=%1 cannot be closed")
                  .arg(list.Item()->ItemID()));
    EXPECT_TRUE(list.IsOpen());
    EXPECT_EQ(list.Item()->GetCaption(), QStringLiteral("b"));  // the edit is still there
    list.Item()->CancelChanges();
    list.Close();
    EXPECT_FALSE(list.IsOpen());
}

TEST_F(RowGuards, SavingAnEditOfAVanishedRowFailsAndKeepsTheEdit) {
    TdcThings list;
    list.Open();
    list.Insert();
    list.Item()->SetCaption(QStringLiteral("a"));
    ASSERT_TRUE(list.Item()->Save());
    lfDB()->ExecuteDirect(QStringLiteral("DELETE FROM THINGS"));  // another program's delete
    list.Item()->SetCaption(QStringLiteral("b"));
    EXPECT_TRUE(MessageOf([&] {
                    list.Item()->Save();
                }).startsWith(QStringLiteral("TQORSaver.AssertRecordExists: 0 rows of THINGS")));
    EXPECT_EQ(list.Item()->ItemState(), isEdited);
    EXPECT_EQ(Sqlite3(QStringLiteral("SELECT COUNT(*) FROM THINGS")), QStringLiteral("0"));
}

// The counter is read and raised in a transaction of its own.
TEST_F(RowGuards, NewIdsAreTakenInsideTheirOwnTransaction) {
    lfDB()->GetNewID(QStringLiteral("THINGS"), 1);  // the counter table exists from here on
    SqliteTrace trace(FFile.Path());
    ASSERT_TRUE(trace.Ok());
    const int id = lfDB()->GetNewID(QStringLiteral("THINGS"), 1);
    EXPECT_EQ(id, 1);
    const QStringList& s = trace.Statements;
    const auto find = [&](const QString& aStart) {
        for (int i = 0; i < s.size(); ++i)
            if (s[i].trimmed().startsWith(aStart, Qt::CaseInsensitive)) return i;
        return -1;
    };
    const int begin = find(QStringLiteral("BEGIN"));
    const int update = find(QStringLiteral("UPDATE SYSTABLES"));
    const int commit = find(QStringLiteral("COMMIT"));
    ASSERT_GE(begin, 0) << s.join(QStringLiteral(" | ")).toStdString();
    EXPECT_LT(begin, update);
    EXPECT_LT(update, commit);
    EXPECT_FALSE(lfDB()->WithinTransaction());
}

// Two float values are equal within 1e-12, relative to the smaller magnitude, but never
// below an absolute 1e-12 (expected results worked out from that rule by hand).
TEST(CompareFloatTest, ToleranceIsRelativeWithAnAbsoluteFloor) {
    struct Case {
        double a, b;
        int expected;
    };
    const Case cases[] = {
        {1.0, 1.0, 0},          {1.0, 1.0 + 5e-13, 0},  // inside 1e-12
        {1.0, 1.0 + 5e-12, -1},                         // outside
        {0.0, 8e-13, 0},                                // the absolute floor
        {0.0, 3e-12, -1},                               //
        {1e6, 1e6 + 5e-7, 0},                           // 1e-12 * 1e6 = 1e-6
        {1e6, 1e6 + 5e-6, -1},                          //
        {2.0, 1.0, 1},                                  //
        {-1e6, -1e6 - 5e-7, 0},                         // magnitudes, not signed values
        {-1e6, -1e6 - 5e-6, 1},                         //
    };
    for (const Case& c : cases) EXPECT_EQ(CompareFloat(c.a, c.b), c.expected) << c.a << " " << c.b;
}

}  // namespace
