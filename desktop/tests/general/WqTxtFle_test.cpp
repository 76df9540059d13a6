// The model-output text reader: splitting lines into words and reading files line by line.
#include "WqTxtFle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "param_name.h"

namespace {

// The file name is fixed, so a second call with the same folder overwrites the first fixture;
// tests that do this have finished with the earlier reader. The QFile closes when it goes out of
// scope, which flushes the text before a caller opens the returned path.
QString WriteFixture(const QTemporaryDir& aDir, const QByteArray& aText) {
    const QString path = aDir.filePath(QStringLiteral("fixture.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(aText);
    return path;
}

// Counts from 1, because word 0 is the whole line, and goes by NoOfWords rather than stopping at
// an empty word, since "a,,b," has empty words in the middle and at the end.
QStringList Words(const TWqLine& aLine) {
    QStringList words;
    for (int i = 1; i <= aLine.NoOfWords(); ++i) words << aLine.GetWord(i);
    return words;
}

struct SplitCase {
    const char* WordSep;
    const char* Line;
    QStringList Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase; without it a failing case would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << "separators \"" << c.WordSep << "\", line \"" << c.Line << "\"";
}

class WqLineSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WqLineSplitTest, SplitsIntoWords) {
    const SplitCase& c = GetParam();
    TWqLine line;
    // The separator has to be set before the text, because SetStr splits with the separator in
    // force at that moment.
    line.SetWordSep(QString::fromLatin1(c.WordSep));
    line.SetStr(QString::fromLatin1(c.Line));
    EXPECT_EQ(Words(line), c.Expected) << c.WordSep << "|" << c.Line;
    EXPECT_EQ(line.NoOfWords(), c.Expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WqLineSplitTest,
    ::testing::Values(
        // Runs of blanks count as one; leading and trailing blanks make no words.
        SplitCase{"", "  1.5   2.0 ", {"1.5", "2.0"}}, SplitCase{"", "a", {"a"}},
        SplitCase{"", "   ", {}}, SplitCase{"", "", {}}, SplitCase{"", "x\ty z", {"x\ty", "z"}},
        // One separator ends a word: adjacent separators enclose an empty word, and a
        // separator at the end adds a final empty word.
        SplitCase{",", "a,,b,", {"a", "", "b", ""}}, SplitCase{",", ",a", {"", "a"}},
        SplitCase{",", "a b,c", {"a b", "c"}}, SplitCase{",", "", {}},
        SplitCase{",x", "1,2", {"1", "2"}},
        // ^ and a letter is the control character: ^I is the tab, in either case.
        SplitCase{"^I", "1\t\t2", {"1", "", "2"}}, SplitCase{"^i", "1\t2", {"1", "2"}},
        SplitCase{"^[",
                  "a\x1b"
                  "b",
                  {"a", "b"}},
        // ^ with anything else, or alone, separates at ^.
        SplitCase{"^1", "a^b", {"a", "b"}}, SplitCase{"^", "a^b\tc", {"a", "b\tc"}}),
    [](const auto& aInfo) {
        // The index keeps apart lines that differ only in blanks and control characters.
        return ParamName(aInfo.index, "sep", aInfo.param.WordSep, "line", aInfo.param.Line);
    });

TEST(WqLineTest, WordZeroIsTheLineAndMissingWordsAreEmpty) {
    TWqLine line;
    line.SetStr(QStringLiteral("  1.5   2.0 "));
    EXPECT_EQ(line.GetWord(0), QStringLiteral("  1.5   2.0 "));
    EXPECT_EQ(line.GetWord(3), QString());
    EXPECT_EQ(line.GetWord(-1), QString());
    EXPECT_EQ(line.GetLastWord(), QStringLiteral("2.0"));
    line.SetStr(QString());
    EXPECT_EQ(line.GetLastWord(), QString());
}

TEST(WqLineTest, SeparatorTakesEffectAtTheNextLine) {
    TWqLine line;
    line.SetStr(QStringLiteral("a,b c"));
    line.SetWordSep(QStringLiteral(","));
    // The words are still those of the split at blanks, although the separator is now a comma.
    EXPECT_EQ(Words(line), (QStringList{"a,b", "c"}));
    // Setting the same text again is what splits it anew, this time at the comma, so the blank
    // stays inside "b c".
    line.SetStr(line.Str());
    EXPECT_EQ(Words(line), (QStringList{"a", "b c"}));
}

TEST(WqLineTest, MatchComparesLeadingWordsExactly) {
    TWqLine line;
    line.SetStr(QStringLiteral(" Year  Conc  Flux"));
    // An empty list asks for no words, so it matches.
    EXPECT_TRUE(line.Match({}));
    EXPECT_TRUE(line.Match({"Year", "Conc"}));
    EXPECT_TRUE(line.Match({"Year", "Conc", "Flux"}));
    // Four words are asked of a line that has three.
    EXPECT_FALSE(line.Match({"Year", "Conc", "Flux", "More"}));
    EXPECT_FALSE(line.Match({"year"}));
    // "Conc" is the second word, and matching starts at the first.
    EXPECT_FALSE(line.Match({"Conc"}));
    EXPECT_TRUE(line.MatchNo(QStringLiteral("Flux"), 3));
    EXPECT_FALSE(line.MatchNo(QStringLiteral("Flux"), 2));
}

TEST(WqLineTest, MoreThan255WordsIsARangeError) {
    TWqLine line;
    QString text;
    // Each word brings its own trailing blank, so the text holds exactly 255 words and appending
    // "x" starts the 256th.
    for (int i = 0; i < 255; ++i) text += QStringLiteral("w ");
    line.SetStr(text);
    EXPECT_EQ(line.NoOfWords(), 255);
    EXPECT_EQ(line.GetLastWord(), QStringLiteral("w"));
    EXPECT_THROW(line.SetStr(text + QStringLiteral("x")), ERangeError);
    EXPECT_THROW(line.SetStr(text + QStringLiteral("x ")), ERangeError);
    line.SetWordSep(QStringLiteral(","));
    // With a comma as separator, n commas enclose n + 1 empty words: 255 commas make 256 words and
    // fail, while 254 make the 255 that are still accepted.
    EXPECT_THROW(line.SetStr(QString(255, QLatin1Char(','))), ERangeError);
    line.SetStr(QString(254, QLatin1Char(',')));
    EXPECT_EQ(line.NoOfWords(), 255);
}

TEST(WqStrIsFloatTest, AcceptsNumbersWithADecimalPoint) {
    for (const char* text : {"1.5", "-2", "+0.5", "1E-3", "2.5e+10", ".5", "5."})
        EXPECT_TRUE(WqStrIsFloat(QString::fromLatin1(text))) << text;
    // Some of these would pass a more lenient conversion: "nan" and "inf" are not accepted as
    // numbers, "1e999" is beyond the range of a double, and "1,5" has a comma for its decimal
    // point.
    for (const char* text : {"", "1,5", "abc", "1.5x", "*", "nan", "inf", "1e999", "0x10"})
        EXPECT_FALSE(WqStrIsFloat(QString::fromLatin1(text))) << text;
}

TEST(WqTextFileTest, MissingFileRaisesItsOwnError) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("absent.out"));
    try {
        TWqTextFile file(name);
        FAIL() << "no exception";
    } catch (const EWqError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("File '") + name + QStringLiteral("' not found"));
    }
    // A path that exists but is a folder raises the same error type.
    EXPECT_THROW(TWqTextFile{dir.path()}, EWqError);
}

TEST(WqTextFileTest, ReadsLinesUntilTheEnd) {
    QTemporaryDir dir;
    TWqTextFile file(WriteFixture(dir, "first line\r\n\r\n  3  4\nlast"));
    EXPECT_EQ(file.Line().NoOfWords(), 0);
    EXPECT_FALSE(file.GetEof());
    ASSERT_TRUE(file.NextLine());
    EXPECT_EQ(file.Line().Str(), QStringLiteral("first line"));
    // A blank line counts as a line: NextLine succeeds and leaves an empty text with no words.
    ASSERT_TRUE(file.NextLine());
    EXPECT_EQ(file.Line().Str(), QString());
    EXPECT_EQ(file.Line().NoOfWords(), 0);
    ASSERT_TRUE(file.NextLine());
    EXPECT_EQ(file.Line().GetWord(2), QStringLiteral("4"));
    EXPECT_FALSE(file.GetEof());
    ASSERT_TRUE(file.NextLine());
    // The end is reported as soon as the last line has been read, while that line is still to be
    // handled. A loop that tests GetEof before using the current line would lose "last".
    EXPECT_TRUE(file.GetEof());
    EXPECT_EQ(file.Line().Str(), QStringLiteral("last"));
    EXPECT_FALSE(file.NextLine());
    // A NextLine that fails leaves the previous line in place.
    EXPECT_EQ(file.Line().Str(), QStringLiteral("last"));
}

TEST(WqTextFileTest, EofAfterTheLastLineEvenWithALineBreak) {
    QTemporaryDir dir;
    TWqTextFile file(WriteFixture(dir, "only\r\n"));
    ASSERT_TRUE(file.NextLine());
    // The closing line break ends "only" and does not start another, empty line.
    EXPECT_TRUE(file.GetEof());
    EXPECT_EQ(file.Line().Str(), QStringLiteral("only"));
    EXPECT_FALSE(file.NextLine());

    TWqTextFile empty(WriteFixture(dir, ""));
    // An empty file is at its end before anything is read.
    EXPECT_TRUE(empty.GetEof());
    EXPECT_FALSE(empty.NextLine());
}

TEST(WqTextFileTest, LineBreaksAcrossTheReadBuffer) {
    // Long lines and a CR LF that falls on the reader's chunk border.
    QTemporaryDir dir;
    QByteArray text;
    QList<QByteArray> expected;
    for (int i = 0; i < 7; ++i) {
        // The first line has 65535 bytes, which puts its CR at offset 65535 and its LF at 65536,
        // on either side of a 64 KiB border. The others are two bytes shorter, so the second line
        // with its CR LF ends exactly at 131072. Each line repeats its own letter, so mixed-up
        // lines show.
        QByteArray line(65535 - (i == 0 ? 0 : 2), static_cast<char>('a' + i));
        expected << line;
        // The third and sixth lines end in a lone CR, which must end a line as well.
        text += line + (i % 3 == 2 ? "\r" : "\r\n");
    }
    TWqTextFile file(WriteFixture(dir, text));
    for (const QByteArray& line : expected) {
        ASSERT_TRUE(file.NextLine());
        EXPECT_EQ(file.Line().Str().size(), line.size());
        EXPECT_EQ(file.Line().Str(), QString::fromLatin1(line));
    }
    EXPECT_TRUE(file.GetEof());
}

TEST(WqTextFileTest, SkipUntilFloatStopsOnTheFirstNumericLine) {
    QTemporaryDir dir;
    TWqTextFile file(WriteFixture(dir, "* comment\nYear Conc\n 1.0 2.5\n 2.0 3.0\n"));
    ASSERT_TRUE(file.SkipUntilFloat());
    EXPECT_EQ(file.Line().GetWord(2), QStringLiteral("2.5"));
    // The current line is never tested: the next call moves on.
    ASSERT_TRUE(file.SkipUntilFloat());
    EXPECT_EQ(file.Line().GetWord(1), QStringLiteral("2.0"));
    // The second numeric line was the last, so the search runs to the end and fails.
    EXPECT_FALSE(file.SkipUntilFloat());

    TWqTextFile words(WriteFixture(dir, "* comment\nYear Conc\n\n"));
    EXPECT_FALSE(words.SkipUntilFloat());
    EXPECT_TRUE(words.GetEof());
}

TEST(WqTextFileTest, SkipUntilStopsOnTheMatchingLine) {
    QTemporaryDir dir;
    TWqTextFile file(WriteFixture(dir, "Table A\nx\nTable B\n1 2\nTable B\n"));
    ASSERT_TRUE(file.NextLine());
    // NextLine has made "Table A" the current line, and the search begins with the line after it,
    // so it finds nothing.
    EXPECT_FALSE(file.SkipUntil({"Table", "A"}));

    TWqTextFile again(WriteFixture(dir, "Table A\nx\nTable B\n1 2\nTable B\n"));
    ASSERT_TRUE(again.SkipUntil({"Table", "B"}));
    ASSERT_TRUE(again.NextLine());
    EXPECT_EQ(again.Line().Str(), QStringLiteral("1 2"));
    // The search goes on from "1 2" to the second "Table B". That is the last line, so success and
    // the end of the file come together.
    ASSERT_TRUE(again.SkipUntil({"Table", "B"}));
    EXPECT_TRUE(again.GetEof());
}

TEST(WqTextFileTest, WordSeparatorOfTheLineAppliesToLinesRead) {
    QTemporaryDir dir;
    TWqTextFile file(WriteFixture(dir, "a;b;;c\n"));
    // The separator is set on the reader's own line object, before the first read, and holds for
    // the lines then read into it.
    file.Line().SetWordSep(QStringLiteral(";"));
    ASSERT_TRUE(file.NextLine());
    EXPECT_EQ(Words(file.Line()), (QStringList{"a", "b", "", "c"}));
}

}  // namespace
