// The .wat reader refuses what would store wrong discharge days: lines out of time order or
// repeated, date words that only look like dd-Mon-yyyy-hh, and it names what stands in the
// file's place when that is no file. Its messages show binary bytes escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ChainFixture.h"
#include "DischargeImport.h"
#include "QORException.h"
#include "WatDischargeReader.h"

namespace {

// A .wat file: a comment, the header (line 2), then aLines (raw bytes) from line 3 on.
QString WriteRawWat(const QTemporaryDir& aDir, const QList<QByteArray>& aLines) {
    const QString path = aDir.filePath(QStringLiteral("flux.wat"));
    QFile file(path);
    // ASSERT_TRUE needs a function that returns void, so in this function a failed open is only
    // recorded with EXPECT_TRUE and the caller goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("* Water flux\r\nWatFlxDat  Time(d)  WatFlx\r\n");
    // The file is opened without the Text flag, so the bytes reach the disk unchanged, control
    // bytes and bytes above 0x7F included. Entry i of aLines, counted from 0, becomes line i + 3
    // of the file.
    for (const QByteArray& line : aLines) file.write(line + "\r\n");
    // The QFile goes out of scope here, which closes and flushes it, so the caller can read the
    // file straight away.
    return path;
}

// The time column holds the same 0.5 in each line built here, so the cases differ only in the date
// word and the flux.
QByteArray Hour(const QByteArray& aDateHour, const QByteArray& aFlux) {
    return aDateHour + "  0.5  " + aFlux;
}

// Expected starts with the line number in the file, not the index in Lines: the third entry of
// "day_before" is the one refused, and two head lines stand above the entries, hence "5: ".
struct TRefusalCase {
    const char* Name;
    QList<QByteArray> Lines;
    const char* Expected;  // after "<file>, line "
};

// GoogleTest finds this overload through the parameter's type. Without it a failing case would be
// listed as the raw bytes of the struct.
void PrintTo(const TRefusalCase& c, std::ostream* os) {
    *os << c.Name;
}

class WatRefusal : public ::testing::TestWithParam<TRefusalCase> {};

// The whole message is compared, not a part of it, so a change of wording, of the quoted word or
// of the line number fails the case.
TEST_P(WatRefusal, NamesTheFileTheLineAndWhy) {
    QTemporaryDir dir;
    const TRefusalCase& c = GetParam();
    const QString path = WriteRawWat(dir, c.Lines);
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              path + QStringLiteral(", line ") + QString::fromLatin1(c.Expected));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Byte arrays with binary bytes are given their length: "05-Mar-2003-0", one raw
// byte and "h00" make 17. In "binary_month" the date has the right shape and the month itself is
// refused, so that message quotes only the month, in upper case.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatRefusal,
    ::testing::Values(
        // Each of the three would start a discharge on 5 March: stored twice.
        TRefusalCase{"day_before",
                     {Hour("05-Mar-2003-01h00", "2"), Hour("05-Mar-2003-02h00", "0"),
                      Hour("04-Mar-2003-01h00", "2"), Hour("05-Mar-2003-03h00", "2")},
                     "5: '04-Mar-2003-01h00' is not later than the line before it "
                     "('05-Mar-2003-02h00'): the lines must be in time order"},
        TRefusalCase{"same_hour_again",
                     {Hour("05-Mar-2003-01h00", "2"), Hour("05-Mar-2003-02h00", "0"),
                      Hour("05-Mar-2003-02h00", "2")},
                     "5: '05-Mar-2003-02h00' is not later than the line before it "
                     "('05-Mar-2003-02h00'): the lines must be in time order"},
        // Minutes are no later hour.
        TRefusalCase{"same_hour_other_minutes",
                     {Hour("05-Mar-2003-02h00", "0"), Hour("05-Mar-2003-02h30", "2")},
                     "4: '05-Mar-2003-02h30' is not later than the line before it "
                     "('05-Mar-2003-02h00'): the lines must be in time order"},
        TRefusalCase{"year_before",
                     {Hour("05-Mar-2003-01h00", "0"), Hour("05-Mar-2002-02h00", "2")},
                     "4: '05-Mar-2002-02h00' is not later than the line before it "
                     "('05-Mar-2003-01h00'): the lines must be in time order"},
        // Words that only look like a date and hour.
        TRefusalCase{"five_digit_year",
                     {Hour("05-Mar-20031-01h00", "2")},
                     "3: '05-Mar-20031-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"signed_day",
                     {Hour("+5-Mar-2003-01h00", "2")},
                     "3: '+5-Mar-2003-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"signed_hour",
                     {Hour("05-Mar-2003--1h00", "2")},
                     "3: '05-Mar-2003--1h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"other_separator",
                     {Hour("05-Mar-2003x01h00", "2")},
                     "3: '05-Mar-2003x01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"other_day_separator",
                     {Hour("05xMar-2003-01h00", "2")},
                     "3: '05xMar-2003-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"other_month_separator",
                     {Hour("05-Mar+2003-01h00", "2")},
                     "3: '05-Mar+2003-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"signed_year",
                     {Hour("05-Mar--003-01h00", "2")},
                     "3: '05-Mar--003-01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"minutes_not_digits",
                     {Hour("05-Mar-2003-01hxx", "2")},
                     "3: '05-Mar-2003-01hxx' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"minutes_without_h",
                     {Hour("05-Mar-2003-01m00", "2")},
                     "3: '05-Mar-2003-01m00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"more_after_the_minutes",
                     {Hour("05-Mar-2003-01h000", "2")},
                     "3: '05-Mar-2003-01h000' is not a date and hour as dd-Mon-yyyy-hh"},
        // Binary bytes are shown escaped, printable ones as they are.
        TRefusalCase{"binary_flux",
                     {Hour("05-Mar-2003-01h00", QByteArray("1\x1b[2J\x07\xff", 7))},
                     "3: '1\\x1B[2J\\x07\\xFF' is not a water flux"},
        TRefusalCase{"del_in_flux",
                     {Hour("05-Mar-2003-01h00", QByteArray("1\x7f", 2))},
                     "3: '1\\x7F' is not a water flux"},
        TRefusalCase{"del_in_date",
                     {Hour(QByteArray("05-Mar-2003-0\x7fh00", 17), "1")},
                     "3: '05-Mar-2003-0\\x7Fh00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"binary_date",
                     {Hour(QByteArray("05-Mar-2003-0\x01h00", 17), "1")},
                     "3: '05-Mar-2003-0\\x01h00' is not a date and hour as dd-Mon-yyyy-hh"},
        TRefusalCase{"binary_month",
                     {Hour(QByteArray("05-M\xe4r-2003-01h00", 17), "1")},
                     "3: Unable to decode month \"M\\xE4R\" in *.wat file"},
        TRefusalCase{"earlier_hour",
                     {Hour("05-Mar-2003-02h00", "0"), Hour("05-Mar-2003-01h00", "1")},
                     "4: '05-Mar-2003-01h00' is not later than the line before it "
                     "('05-Mar-2003-02h00'): the lines must be in time order"}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// Starts holds the expected discharge starts as "yyyy-MM-dd hh:mm" text, in the order in which the
// reader returns them.
struct TAcceptedCase {
    const char* Name;
    QList<QByteArray> Lines;
    QStringList Starts;
};

void PrintTo(const TAcceptedCase& c, std::ostream* os) {
    *os << c.Name;
}

class WatAccepted : public ::testing::TestWithParam<TAcceptedCase> {};

// A refusal would leave ReadDischargeStarts as an exception and fail the test, so each case also
// shows that its lines are accepted.
TEST_P(WatAccepted, GivesTheStarts) {
    QTemporaryDir dir;
    const TAcceptedCase& c = GetParam();
    QStringList starts;
    for (TDateTime s : TWatDischargeReader::ReadDischargeStarts(WriteRawWat(dir, c.Lines)))
        starts << DateTimeToQDateTime(s).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    EXPECT_EQ(starts, c.Starts);
}

// A start is a line with flux after one without, or a first line that already has flux. In
// "hour_zero_then_one" the fluxes 0, 2, 0, 3 give only 00:00 of 6 March: the flux of 3 at 02h00
// falls on the same day and adds no second start. In the last case the 1999 line is passed over,
// so 5 March keeps its start and 6 March gets one at 02:00, after its zero at 01:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatAccepted,
    ::testing::Values(
        TAcceptedCase{"without_minutes",
                      {Hour("05-Mar-2003-01", "0"), Hour("05-Mar-2003-02", "2")},
                      {"2003-03-05 02:00"}},
        TAcceptedCase{"hour_zero_then_one",
                      {Hour("05-Mar-2003-23h00", "0"), Hour("06-Mar-2003-00h00", "2"),
                       Hour("06-Mar-2003-01h00", "0"), Hour("06-Mar-2003-02h00", "3")},
                      {"2003-03-06 00:00"}},
        // Lines that do not count are not held to the order of those that do.
        TAcceptedCase{"outside_the_years_in_any_order",
                      {Hour("05-Mar-2003-01h00", "2"), Hour("01-Jan-1999-01h00", "0"),
                       Hour("06-Mar-2003-01h00", "0"), Hour("06-Mar-2003-02h00", "2")},
                      {"2003-03-05 01:00", "2003-03-06 02:00"}}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(WatFileKind, WhatIsNotAFileIsNamed) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.wat"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir.filePath(QStringLiteral("fifo.wat"));
    // Opening a FIFO for reading normally blocks until a writer opens it, and no writer comes
    // here. The reader therefore has to find out the kind of file before it opens it, or this test
    // would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = dir.filePath(QStringLiteral("none.wat"));
    // This path goes through a regular file as if it were a folder. The system reports that with
    // another error than a missing name, yet the message has to be the same "not found".
    const QString underAFile = dir.filePath(QStringLiteral("flux.wat/x.wat"));
    // Creates flux.wat, which has to exist before the loop for the path underAFile and is the
    // target of the link further down.
    WriteRawWat(dir, {});
    const struct {
        QString Path;
        QString Expected;
    } cases[] = {
        {folder, QStringLiteral("File '%1' is a folder, not a file").arg(folder)},
        {fifo, QStringLiteral("File '%1' is a FIFO (named pipe), not a file").arg(fifo)},
        {QStringLiteral("/dev/null"), QStringLiteral("File '/dev/null' is a device, not a file")},
        {missing, QStringLiteral("File '%1' not found").arg(missing)},
        {underAFile, QStringLiteral("File '%1' not found").arg(underAFile)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(c.Path); }), c.Expected);
    }
    // A link to a file is read as the file.
    const QString link = dir.filePath(QStringLiteral("link.wat"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("flux.wat")), link));
    // flux.wat holds only the comment and the header. No data lines means an empty list, not a
    // refusal.
    EXPECT_TRUE(TWatDischargeReader::ReadDischargeStarts(link).empty());
}

// A file name with control characters is quoted with them as \xHH; other characters, also
// beyond ASCII, as they are.
TEST(WatFileKind, ControlCharactersOfTheFileNameAreShownEscaped) {
    QTemporaryDir dir;
    // U+0085 is a control character beyond ASCII and must be escaped, while U+00E9 next to it is a
    // printable letter and must stay as it is.
    const QString name = QStringLiteral("fl\x1b[2J\x01ux\x7f\u00e9") + QChar(0x85);
    const QString shown = dir.path() + QStringLiteral("/fl\\x1B[2J\\x01ux\\x7F\u00e9\\x85");
    const QString path = dir.filePath(name + QStringLiteral(".wat"));
    // The same path is tried in three states: missing, a folder, and a file with a bad flux. The
    // name is quoted by different messages, and each has to escape it in the same way.
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              QStringLiteral("File '%1.wat' not found").arg(shown));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              QStringLiteral("File '%1.wat' is a folder, not a file").arg(shown));
    // The folder has to go first, because the file below is created under the same name.
    ASSERT_TRUE(QDir().rmdir(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("* Water flux\r\nWatFlxDat  Time(d)  WatFlx\r\n05-Mar-2003-01h00  0.5  x\r\n");
    // Closing writes out the buffered lines. The QFile object lives until the end of the test, so
    // without this the reader could find an empty file.
    file.close();
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(path); }),
              shown + QStringLiteral(".wat, line 3: 'x' is not a water flux"));
    // A name that holds a place marker of the message is quoted as it is.
    const QString marked = dir.filePath(QStringLiteral("%2%3.wat"));
    // If the message were filled by one arg() call after another, "%2" and "%3" from the file name
    // would be replaced by the later values. A failed copy needs no check of its own, since the
    // message would then differ from the expected one.
    QFile::copy(path, marked);
    EXPECT_EQ(MessageOf([&] { TWatDischargeReader::ReadDischargeStarts(marked); }),
              marked + QStringLiteral(", line 3: 'x' is not a water flux"));
}

class WatRefusalImport : public ChainTest {};

// The refused file's row keeps the days it had.
TEST_F(WatRefusalImport, ARefusedFileKeepsTheOldDays) {
    // The second value is the id of the file's row, the 2 that is passed to ImportWatFile and used
    // in the select below.
    Sql(QStringLiteral("insert into WATERMODELDISCHARGE values (1, 2, '2001-04-01 00:00:00')"));
    QTemporaryDir dir;
    // The first two lines are in order and the first would give a start on 5 March; only the third
    // is refused. The import may therefore change nothing in the table before the whole file has
    // been read.
    const QString path =
        WriteRawWat(dir, {Hour("05-Mar-2003-01h00", "2"), Hour("05-Mar-2003-02h00", "0"),
                          Hour("04-Mar-2003-01h00", "2")});
    EXPECT_EQ(MessageOf([&] { TDischargeImport::ImportWatFile(2, path); }),
              path + QStringLiteral(", line 5: '04-Mar-2003-01h00' is not later than the line "
                                    "before it ('05-Mar-2003-02h00'): the lines must be in time "
                                    "order"));
    // Only the old day may come back: it was not deleted, and 5 March 2003 was not added.
    EXPECT_EQ(Sql(QStringLiteral(
                  "select DISCHARGEDATE from WATERMODELDISCHARGE where WATERMODELFILESID=2")),
              QStringLiteral("2001-04-01 00:00:00"));
}

}  // namespace
