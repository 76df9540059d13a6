/*
 * Pins down the framework's basic conversions: the markers that stand for an absent number, float
 * and date texts, variant readers, file copying and the singleton templates. Absent values travel
 * as marker numbers, so the variant readers hand out the same markers that the text functions turn
 * into an empty string. Dates are doubles counting days, so they share the marker for doubles.
 * Refusals are checked through exceptions, whose text MessageOf captures where the wording
 * matters. Singletons live for the whole process, so the tests that create one destroy it again
 * and the next can start from "not created".
 */
#include "QORExtTypes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cstdint>

#include "QORDatabaseConnection.h"
#include "QORSingleton.h"
#include "support/ExceptionText.h"

namespace {

TEST(EmptyValues, IntegerMarkerIsLowest32BitValueAndShowsEmpty) {
    // The lowest value is written as a subtraction because the literal 2147483648 does not fit a
    // 32-bit int.
    EXPECT_TRUE(IsEmptyInteger(-2147483647 - 1));
    EXPECT_FALSE(IsEmptyInteger(0));
    EXPECT_EQ(QORIntegerToStr(-2147483647 - 1), QString());
    EXPECT_EQ(QORIntegerToStr(0), QStringLiteral("0"));
    EXPECT_EQ(QORIntegerToStr(-2147483647), QStringLiteral("-2147483647"));
}

TEST(EmptyValues, DoubleMarkerIsComparedByBitPattern) {
    // Pattern 2 is the second smallest subnormal, about 1E-323. Its neighbours, pattern 1 and 0.0,
    // are ordinary values, so a comparison with a tolerance would wrongly take them for the
    // marker.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(cDefaultEmptyValueForDouble), 2u);
    EXPECT_TRUE(IsEmptyDouble(cDefaultEmptyValueForDouble));
    const double smallestSubnormal = std::bit_cast<double>(std::uint64_t{1});
    EXPECT_FALSE(IsEmptyDouble(smallestSubnormal));
    EXPECT_FALSE(IsEmptyDouble(0.0));
    EXPECT_EQ(QORDoubleToStr(cDefaultEmptyValueForDouble), QString());
    EXPECT_EQ(QORDoubleToStr(smallestSubnormal), QStringLiteral("4.94065645841247E-324"));
    EXPECT_EQ(QORDoubleToStr(2.5), QStringLiteral("2.5"));
}

TEST(FloatFormat, GeneralFormatWithFifteenDigits) {
    // The switch to an exponent lies between 0.00001 and 0.000005 at the small end, and between
    // 123456789012345 (15 digits) and 1e15 (16 digits) at the large end. 2.0000000000000004 is the
    // next double above 2 and loses its difference in rounding to 15 digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {0.000005, "5E-6"},
        {0.00001, "0.00001"},
        {-0.25, "-0.25"},
        {0, "0"},
        {100, "100"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {-1.25e-7, "-1.25E-7"},
        {2.0000000000000004, "2"},
        {1234.5678, "1234.5678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloatGeneral(c.value), QString::fromLatin1(c.text)) << c.text;
    }
}

TEST(FloatFormat, ParsesWithPointWhateverTheLocale) {
    double value = 0;
    // Surrounding blanks are tolerated, while a decimal comma or an empty text makes the function
    // return false instead of throwing.
    EXPECT_TRUE(ParseFloatC(QStringLiteral(" 1.25 "), value));
    EXPECT_EQ(value, 1.25);
    EXPECT_TRUE(ParseFloatC(QStringLiteral("5E-6"), value));
    EXPECT_EQ(value, 5e-6);
    EXPECT_FALSE(ParseFloatC(QStringLiteral("1,25"), value));
    EXPECT_FALSE(ParseFloatC(QString(), value));
}

// For negative numbers the day is the whole part and the fraction is added to it: -1.25 is day -1,
// 29 December, at 06:00. Plain arithmetic would give 28 December 18:00.
TEST(DateTimeDays, DayZeroIs30December1899AndFractionIsTimeOfDay) {
    EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDateTime(2001, 3, 15), 36965.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(2001, 3, 15, 12), 36965.5);
    // 14:30:05 has no exact binary fraction of a day, so the round trip also shows that the way
    // back lands on the exact second.
    const QDateTime back = DateTimeToQDateTime(EncodeDateTime(2016, 1, 19, 14, 30, 5));
    EXPECT_EQ(back, QDateTime(QDate(2016, 1, 19), QTime(14, 30, 5)));
    // Before day zero the fraction still counts forward from midnight.
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

TEST(VariantReaders, NullGivesMarkersAndStoredTextsAreParsed) {
    EXPECT_TRUE(IsEmptyInteger(QORVariantToInteger(QVariant())));
    EXPECT_TRUE(IsEmptyDouble(QORVariantToDouble(QVariant())));
    EXPECT_TRUE(IsEmptyDouble(QORVariantToDateTime(QVariant())));
    EXPECT_EQ(QORVariantToInteger(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(QORVariantToDouble(QVariant(QStringLiteral("0.5"))), 0.5);
    EXPECT_EQ(QORVariantToDateTime(QVariant(QStringLiteral("2001-03-15 00:00:00"))), 36965.0);
    // Text that is no number throws; it does not pass for an absent value.
    EXPECT_THROW(QORVariantToDouble(QVariant(QStringLiteral("abc"))), Exception);
}

TEST(FileCopyTest, ReplacesExistingTargetAndAssertsMissingSource) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a.txt"));
    const QString target = dir.filePath(QStringLiteral("b.txt"));
    // The target starts with the longer text, so a copy that overwrote without truncating would
    // leave a tail behind "new". Each QFile closes at the end of its round, which puts the
    // contents on disk before the copy.
    for (const auto& [path, text] : {std::pair{source, "new"}, std::pair{target, "old content"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    EXPECT_TRUE(FileCopy(source, target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    try {
        FileCopy(dir.filePath(QStringLiteral("missing.txt")), target);
        FAIL() << "missing source accepted";
    } catch (const EAssertionFailed& e) {
        // Just the start is compared, up to the opening bracket, as the message goes on after the
        // file name.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot find file %1 (")
                                               .arg(dir.filePath(QStringLiteral("missing.txt")))));
    }
    // A source name of blanks counts as a missing file and is refused in the same way.
    EXPECT_THROW(FileCopy(QStringLiteral("  "), target), EAssertionFailed);
}

// Copying a file onto itself must not delete it, whatever spelling names the target.
TEST(FileCopyTest, RefusesTheSourceAsTarget) {
    QTemporaryDir dir;
    // The folder has to exist because the system resolves "sub/../a.txt" by passing through it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    const QString source = dir.filePath(QStringLiteral("a.txt"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    ASSERT_TRUE(QFile::link(source, dir.filePath(QStringLiteral("link.txt"))));
    const QStringList targets = {source, dir.filePath(QStringLiteral("sub/../a.txt")),
                                 dir.filePath(QStringLiteral("./a.txt")),
                                 dir.filePath(QStringLiteral("link.txt"))};
    // The source is read back after each refusal: an exception thrown after the target had been
    // removed or truncated would come too late, since both names lead to one file.
    for (const QString& target : targets) {
        EXPECT_THROW(FileCopy(source, target), EAssertionFailed) << target.toStdString();
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << target.toStdString();
        EXPECT_EQ(f.readAll(), QByteArray("precious"));
    }
}

// A small singleton that counts its lives.
class TTestSingleton : public TQORSingleton<TTestSingleton> {
    QOR_SINGLETON(TTestSingleton)
  public:
    // The body runs after the base class has been constructed, so a construction refused there
    // leaves the count unchanged.
    explicit TTestSingleton(int aValue) : FValue(aValue) { ++Alive; }
    int Value() const { return FValue; }
    static inline int Alive = 0;

  protected:
    // With a protected destructor, outside code cannot delete the object directly, so its end has
    // to come through the base class.
    ~TTestSingleton() override { --Alive; }

  private:
    int FValue;
};

TEST(Singleton, TheFourMessagesAndTheLifecycle) {
    EXPECT_EQ(MessageOf([] { TTestSingleton::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TTestSingleton.CreateSingleton."));
    // A direct new must fail even though the constructor is public, and the count of 0 below shows
    // that no half-made object stays behind.
    EXPECT_EQ(MessageOf([] { new TTestSingleton(1); }),
              QStringLiteral(
                  "Error: Do not use TTestSingleton.Create, use TTestSingleton.CreateSingleton."));
    EXPECT_EQ(TTestSingleton::Alive, 0);

    TTestSingleton::CreateSingleton(7);
    EXPECT_EQ(TTestSingleton::GetSingleton()->Value(), 7);
    EXPECT_TRUE(TTestSingleton::Created());
    EXPECT_EQ(MessageOf([] { TTestSingleton::CreateSingleton(8); }),
              QStringLiteral("Error: Object already created, use TTestSingleton.GetSingleton."));
    // The refused second creation must not replace or alter the first object, so the value is
    // still 7 and not 8.
    EXPECT_EQ(TTestSingleton::GetSingleton()->Value(), 7);

    EXPECT_EQ(MessageOf([] { TTestSingleton::GetSingleton()->Free(); }),
              QStringLiteral("Error: Do not use TTestSingleton.Destroy, this would destroy the "
                             "singleton object, use TTestSingleton.DestroySingleton !"));
    // Free throws before anything is destroyed: the object is still counted and still usable.
    EXPECT_EQ(TTestSingleton::Alive, 1);
    EXPECT_EQ(TTestSingleton::GetSingleton()->Value(), 7);

    TTestSingleton::DestroySingleton();
    EXPECT_EQ(TTestSingleton::Alive, 0);
    TTestSingleton::DestroySingleton();  // a second call does nothing
    EXPECT_FALSE(TTestSingleton::Created());
    EXPECT_EQ(MessageOf([] { TTestSingleton::GetSingleton(); }),
              QStringLiteral("Error: Object not created, use TTestSingleton.CreateSingleton."));
}

class TTestLazy : public TQORLazySingleton<TTestLazy> {
    QOR_SINGLETON(TTestLazy)
  public:
    // CreateSingleton is called without arguments here, which calls for a default constructor.
    TTestLazy() = default;

  protected:
    ~TTestLazy() override = default;
};

TEST(Singleton, LazyVariantAnswersTheExistingInstance) {
    TTestLazy* first = TTestLazy::CreateSingleton();
    // Where the plain singleton throws on a second creation, this one returns the same pointer.
    // Calls are not counted, so a single DestroySingleton ends the object after two creations.
    EXPECT_EQ(TTestLazy::CreateSingleton(), first);
    TTestLazy::DestroySingleton();
    EXPECT_FALSE(TTestLazy::Created());
}

TEST(Singleton, ConnectionOwnsItsDatabaseAndRefusesConnectWithoutInstance) {
    // This has to come before CreateSingleton, since the refusal depends on there being no
    // instance.
    EXPECT_EQ(
        MessageOf([] {
            TQORDatabaseConnection::Connect(dtOpenODBCMSAccess, QString(), QStringLiteral("x"),
                                            QString(), QString(), false);
        }),
        QStringLiteral("Error: Object not created, use TQORDatabaseConnection.CreateSingleton."));
    TQORDatabaseConnection::CreateSingleton();
    TQORDatabase* database = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_FALSE(database->Connected());
    // The server's words for true and false can be read without an open connection.
    EXPECT_EQ(database->ServerBoolTrue(), QStringLiteral("YES"));
    EXPECT_EQ(database->ServerBoolFalse(), QStringLiteral("NO"));
    TQORDatabaseConnection::DestroySingleton();
}

}  // namespace
