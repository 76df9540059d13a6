#include "shell/fortran_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

namespace limnex {
namespace {

// Each case reads two variables from one record, starting at a = -7 and b = -9; the status is
// the first that is not Ok. Expected values and statuses are those of a Fortran runtime's
// list-directed read (end of record where it reports end of file for an internal record).
template <typename T>
struct Case {
    const char* record;
    ReadStatus status;
    T a;
    T b;
};

template <typename T>
ReadStatus ReadTwo(std::string_view record, T& a, T& b) {
    ListReader reader(record);
    ReadStatus status = reader.Read(a);
    if (status != ReadStatus::Ok) return status;
    return reader.Read(b);
}

template <typename T, std::size_t N>
void CheckCases(const Case<T> (&cases)[N], const T& initialA, const T& initialB) {
    for (const auto& c : cases) {
        T a = initialA;
        T b = initialB;
        EXPECT_EQ(ReadTwo(c.record, a, b), c.status) << c.record;
        EXPECT_EQ(a, c.a) << c.record;
        EXPECT_EQ(b, c.b) << c.record;
        if constexpr (std::is_floating_point_v<T>) {
            EXPECT_EQ(std::signbit(a), std::signbit(c.a)) << c.record;
        }
    }
}

const Case<double> kRealCases[] = {
    {"5", ReadStatus::EndOfRecord, 5.0, -9.0},
    {"0.25", ReadStatus::EndOfRecord, 0.25, -9.0},
    {"-1.5e-3", ReadStatus::EndOfRecord, -0.0015, -9.0},
    {"1.5d3", ReadStatus::EndOfRecord, 1500.0, -9.0},
    {"1.5D-2", ReadStatus::EndOfRecord, 0.015, -9.0},
    {"1,5", ReadStatus::Ok, 1.0, 5.0},
    {"  7  8", ReadStatus::Ok, 7.0, 8.0},
    {"1.5+3", ReadStatus::EndOfRecord, 1500.0, -9.0},
    {"1.5-3", ReadStatus::EndOfRecord, 0.0015, -9.0},
    {"1.5e", ReadStatus::BadValue, -7.0, -9.0},
    {"5.", ReadStatus::EndOfRecord, 5.0, -9.0},
    {".5", ReadStatus::EndOfRecord, 0.5, -9.0},
    {"+.5E+2", ReadStatus::EndOfRecord, 50.0, -9.0},
    {"-", ReadStatus::BadValue, -7.0, -9.0},
    {"+", ReadStatus::BadValue, -7.0, -9.0},
    {"e5", ReadStatus::BadValue, -7.0, -9.0},
    {"abc", ReadStatus::BadValue, -7.0, -9.0},
    {"1.5x", ReadStatus::BadValue, -7.0, -9.0},
    {"", ReadStatus::EndOfRecord, -7.0, -9.0},
    {"   ", ReadStatus::EndOfRecord, -7.0, -9.0},
    {",", ReadStatus::EndOfRecord, -7.0, -9.0},
    {",5", ReadStatus::Ok, -7.0, 5.0},
    {"5,,6", ReadStatus::Ok, 5.0, -9.0},
    {"5 , , 6", ReadStatus::Ok, 5.0, -9.0},
    {"1e-400", ReadStatus::EndOfRecord, 0.0, -9.0},
    {"-1e-400", ReadStatus::EndOfRecord, -0.0, -9.0},
    {"2*3.5", ReadStatus::Ok, 3.5, 3.5},
    {"1*3.5 4", ReadStatus::Ok, 3.5, 4.0},
    {"0*3.5", ReadStatus::BadValue, -7.0, -9.0},
    {"/", ReadStatus::Ok, -7.0, -9.0},
    {"1.5/ 2", ReadStatus::Ok, 1.5, -9.0},
    {"1.5 ,2", ReadStatus::Ok, 1.5, 2.0},
    {"\t3\t4", ReadStatus::Ok, 3.0, 4.0},
    {"1.5E+", ReadStatus::BadValue, -7.0, -9.0},
    {"3 abc", ReadStatus::BadValue, 3.0, -9.0},
    {"0.1E-2,", ReadStatus::EndOfRecord, 0.001, -9.0},
    {"-0", ReadStatus::EndOfRecord, -0.0, -9.0},
    {"12345678901234567890", ReadStatus::EndOfRecord, 1.2345678901234567e+19, -9.0},
};

TEST(FortranRead, RealsMatchFortranRuntime) {
    CheckCases(kRealCases, -7.0, -9.0);
}

// Each text reads as the double nearest to its decimal value, which is what the compiler
// makes of the same text as a literal: short numbers, powers of ten near the limits of an
// exact scaling, and numbers with more digits than a double holds exactly.
TEST(FortranRead, RealsAreTheNearestDouble) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"0.3", 0.3},
        {"0.1", 0.1},
        {"7.1e-3", 7.1e-3},
        {"-2.735d1", -27.35},
        {"123456789012345.6", 123456789012345.6},
        {"1.23456789e-5", 1.23456789e-5},
        {"0.000001", 1e-6},
        {"4.9e-22", 4.9e-22},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"3.14159e-22", 3.14159e-22},
        {"9007199254740991", 9007199254740991.0},
        {"9007199254740993", 9007199254740992.0},
        // 2^53 + 1 is not a double: scaled after a rounding to 2^53 it would land a step
        // below the nearest double of the whole value.
        {"9007199254740993e5", 9007199254740993e5},
        {"0.30000000000000004", 0.30000000000000004},
        {"-0.0", -0.0},
        {"000000000000000000000000012.5", 12.5},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        // Beyond an exact scaling, with the exponent given by its sign alone, negative.
        {"-1.25-300", -1.25e-300},
        {"-12345678901234567890d-5", -123456789012345.67890},
        // Longer than the rewritten text's room on the stack.
        {"11111111111111111111111111111111111111111111111111111111111111111111111",
         11111111111111111111111111111111111111111111111111111111111111111111111.0},
    };
    for (const auto& c : cases) {
        double value = -7.0;
        ListReader reader(c.text);
        EXPECT_EQ(reader.Read(value), ReadStatus::Ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
    }
}

// Where this reader deliberately differs from the runtime: texts that the runtime takes as
// NaN or Infinity, an overflow to Infinity and the quad-precision exponent letter Q are bad
// values, because the model needs finite numbers; a lone "." leaves the variable unchanged.
TEST(FortranRead, NonFiniteAndOddTextsAreBadValues) {
    for (const char* record : {"nan", "NaN", "inf", "-Infinity", "1e400", "-1d999", "1.5q3", "."}) {
        double a = -7.0;
        double b = -9.0;
        EXPECT_EQ(ReadTwo(record, a, b), ReadStatus::BadValue) << record;
        EXPECT_EQ(a, -7.0) << record;
    }
}

const Case<int> kIntegerCases[] = {
    {"12", ReadStatus::EndOfRecord, 12, -9},
    {"-3", ReadStatus::EndOfRecord, -3, -9},
    {"+4", ReadStatus::EndOfRecord, 4, -9},
    {"1.5", ReadStatus::BadValue, -7, -9},
    {"1e3", ReadStatus::BadValue, -7, -9},
    {"2147483648", ReadStatus::BadValue, -7, -9},
    {"7,8", ReadStatus::Ok, 7, 8},
    {"abc", ReadStatus::BadValue, -7, -9},
    {"", ReadStatus::EndOfRecord, -7, -9},
    {"2147483647 -2147483648", ReadStatus::Ok, 2147483647, -2147483647 - 1},
    {"-2147483649", ReadStatus::BadValue, -7, -9},
};

TEST(FortranRead, IntegersMatchFortranRuntime) {
    CheckCases(kIntegerCases, -7, -9);
    long long wide = 0;
    ListReader reader("-9223372036854775808 9223372036854775808");
    EXPECT_EQ(reader.Read(wide), ReadStatus::Ok);
    EXPECT_EQ(wide, std::numeric_limits<long long>::min());
    EXPECT_EQ(reader.Read(wide), ReadStatus::BadValue);
}

const Case<std::string> kWordCases[] = {
    {"abc def", ReadStatus::Ok, "abc", "def"},
    {"'a b' c", ReadStatus::Ok, "a b", "c"},
    {"01-Jan-1990,2", ReadStatus::Ok, "01-Jan-1990", "2"},
    {"\"x\"\"y\" z", ReadStatus::Ok, "x\"y", "z"},
    {"ab/cd e", ReadStatus::Ok, "ab", "-"},
    {"  word", ReadStatus::EndOfRecord, "word", "-"},
};

TEST(FortranRead, WordsMatchFortranRuntime) {
    CheckCases(kWordCases, std::string("-"), std::string("-"));
}

TEST(FortranRead, MixedItemsAndTheRestOfTheRecord) {
    // A loading row: a word, an integer, a date word and two numbers; the rest is not read.
    ListReader reader("Appl 3 01-May-1990-09h00 1.5D-1, 0.25 comment words");
    std::string label;
    std::string date;
    int number = 0;
    double mass = 0.0;
    double cover = 0.0;
    EXPECT_EQ(reader.Read(ListTarget(&label)), ReadStatus::Ok);
    EXPECT_EQ(reader.Read(ListTarget(&number)), ReadStatus::Ok);
    EXPECT_EQ(reader.Read(ListTarget(&date)), ReadStatus::Ok);
    EXPECT_EQ(reader.Read(ListTarget(&mass)), ReadStatus::Ok);
    EXPECT_EQ(reader.Read(ListTarget(&cover)), ReadStatus::Ok);
    EXPECT_EQ(label, "Appl");
    EXPECT_EQ(number, 3);
    EXPECT_EQ(date, "01-May-1990-09h00");
    EXPECT_DOUBLE_EQ(mass, 0.15);
    EXPECT_DOUBLE_EQ(cover, 0.25);
}

TEST(FortranRead, FirstValueOfARecord) {
    double value = -1.0;
    EXPECT_EQ(ReadFirstReal("1,5 TimStart (d)", value), ReadStatus::Ok);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(ReadFirstReal("-1.5e-3 DepWat (m) comment", value), ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(value, -1.5e-3);
    EXPECT_EQ(ReadFirstReal("   ", value), ReadStatus::EndOfRecord);
    EXPECT_EQ(ReadFirstReal("yes DepWat", value), ReadStatus::BadValue);
    EXPECT_DOUBLE_EQ(value, -1.5e-3);
}

// The input file's fields are words: each value is its whole word, so a word that holds more
// than a number is one bad value, where the plain list-directed read splits it at the comma.
// The Fortran forms of a number still read as they do in a plain read.
TEST(FortranRead, WholeWordValues) {
    const struct {
        const char* record;
        ReadStatus status;
        double value;
        const char* text;  // the text of the item, for the message
    } cases[] = {
        {"1.5D+03 Len", ReadStatus::Ok, 1500.0, "1.5D+03"},
        {"1.E5 Len", ReadStatus::Ok, 1e5, "1.E5"},
        {".5 Len", ReadStatus::Ok, 0.5, ".5"},
        {"+3 Len", ReadStatus::Ok, 3.0, "+3"},
        {"-2.5e-3\tLen", ReadStatus::Ok, -2.5e-3, "-2.5e-3"},
        {"0.5, Len", ReadStatus::Ok, 0.5, "0.5"},
        {"0.5,", ReadStatus::Ok, 0.5, "0.5"},
        {"2*0.5 Len", ReadStatus::Ok, 0.5, "0.5"},
        {"0,09 CntOmSusSol", ReadStatus::BadValue, -7.0, "0,09"},
        {"15,5 ConSus", ReadStatus::BadValue, -7.0, "15,5"},
        {"1,5", ReadStatus::BadValue, -7.0, "1,5"},
        {"0.5,,", ReadStatus::BadValue, -7.0, "0.5,,"},
        {"1/2 Len", ReadStatus::BadValue, -7.0, "1/2"},
        {"0.0.9 Len", ReadStatus::BadValue, -7.0, "0.0.9"},
        {"15mg Len", ReadStatus::BadValue, -7.0, "15mg"},
        {"   ", ReadStatus::EndOfRecord, -7.0, ""},
        // A word without a value is no null here but a bad value, named by its word.
        {",                ConSus", ReadStatus::BadValue, -7.0, ","},
        {"/  ConSus", ReadStatus::BadValue, -7.0, "/"},
        {"/comment ConSus", ReadStatus::BadValue, -7.0, "/comment"},
        {"2*  ConSus", ReadStatus::BadValue, -7.0, "2*"},
        {"2*, ConSus", ReadStatus::BadValue, -7.0, "2*"},
        {",5 Len", ReadStatus::BadValue, -7.0, ",5"},
    };
    for (const auto& c : cases) {
        double value = -7.0;
        ListReader reader(c.record, true);
        EXPECT_EQ(reader.Read(value), c.status) << c.record;
        EXPECT_EQ(value, c.value) << c.record;
        EXPECT_EQ(reader.LastText(), c.text) << c.record;
    }
    // After a bad word the next word is read, also after a word without a value.
    for (const char* record : {"0,09 7", ", 7", ",5  7"}) {
        ListReader reader(record, true);
        double value = 0.0;
        EXPECT_EQ(reader.Read(value), ReadStatus::BadValue) << record;
        EXPECT_EQ(reader.Read(value), ReadStatus::Ok) << record;
        EXPECT_EQ(value, 7.0) << record;
    }
}

// What four reads of a record give, one after the other: each value read, "n" for a null
// (the variable kept its value), "end" for the end of the record, and "!" with the word of a
// bad value, after which nothing more is read.
std::string FourReads(std::string_view record, bool wholeWords) {
    ListReader reader(record, wholeWords);
    std::string read;
    for (int k = 0; k < 4; ++k) {
        double value = -7.0;
        const ReadStatus status = reader.Read(value);
        const bool null = reader.LastWasNull();
        if (!read.empty()) read += " ";
        if (status != ReadStatus::Ok || null) EXPECT_EQ(value, -7.0) << record;
        if (null) EXPECT_EQ(status, ReadStatus::Ok) << record;
        if (status == ReadStatus::BadValue) return read + "!" + std::string(reader.LastText());
        if (status == ReadStatus::EndOfRecord) {
            read += "end";
        } else if (null) {
            read += "n";
        } else {
            std::ostringstream text;
            text << value;
            read += text.str();
        }
    }
    return read;
}

// The words of a row read one value each: a comma ends the word it is written at, a comma
// standing alone is a word without a value, and so is everything after a "/": each a bad
// value, never a null.
TEST(FortranRead, WholeWordRows) {
    const struct {
        const char* record;
        const char* read;
    } cases[] = {
        {"0.00  800  0.09 1", "0 800 0.09 1"},
        {"0.00, 800, 0.09, 1,", "0 800 0.09 1"},
        {"2*0.5 3*7", "0.5 0.5 7 7"},
        {"0.00  800  ,", "0 800 !,"},
        {"0.00 , 800 1", "0 !,"},
        {"100 4 1.0 /", "100 4 1 !/"},
        {"100 4/ 1.0 1.0", "100 4 !/"},
        {"1 2 3 2* 4", "1 2 3 !2*"},
        {"1 ,, 2 3", "1 !,,"},
        {"1 2", "1 2 end end"},
    };
    for (const auto& c : cases) EXPECT_EQ(FourReads(c.record, true), c.read) << c.record;
    // Past the "/" every read is the same bad value.
    ListReader reader("1 / 2", true);
    double value = 0.0;
    EXPECT_EQ(reader.Read(value), ReadStatus::Ok);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(reader.Read(value), ReadStatus::BadValue);
        EXPECT_EQ(reader.LastText(), "/");
    }
    EXPECT_EQ(value, 1.0);
}

// A plain read tells a null from a value, so that a record that needs every field can refuse
// it; the text of a null is empty.
TEST(FortranRead, NullValuesAreTold) {
    const struct {
        const char* record;
        const char* read;
    } cases[] = {
        {"101.3,,0.3", "101.3 n 0.3 end"},
        {"101.3/ 1.0 0.3", "101.3 n n n"},
        {"2.7,,0.6", "2.7 n 0.6 end"},
        {"1 2* 3", "1 n n 3"},
        {"2*5 ,", "5 5 end end"},
        {"5 , , 6", "5 n 6 end"},
        {",", "n end end end"},
        {"1.5 ,2", "1.5 2 end end"},
        {"7 8 9 10", "7 8 9 10"},
        {"7 x", "7 !x"},
    };
    for (const auto& c : cases) EXPECT_EQ(FourReads(c.record, false), c.read) << c.record;
    ListReader reader("1,,2");
    double value = 0.0;
    reader.Read(value);
    EXPECT_EQ(reader.Read(value), ReadStatus::Ok);
    EXPECT_TRUE(reader.LastWasNull());
    EXPECT_EQ(reader.LastText(), "");
}

TEST(FortranRead, DecimalCommaWord) {
    const struct {
        const char* record;
        const char* word;
    } cases[] = {
        {"Westland 2000 1 15 2800 15,5 0.85", "15,5"},
        {"  0.0417  01-Jan-2000-01h00  0,0101", "0,0101"},
        {"1 2\t3,5", "3,5"},
        {"1 3,5", "3,5"},
        {"0.0417,01-Jan-2000-01h00,0.0101", ""},  // commas alone separate
        {"  1.5,2.5  ", ""},
        {"1.5, 2.5 3", ""},
        {"1.5 ,2.5", ""},
        {"a,b 1", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalCommaWord(c.record), c.word) << c.record;
}

TEST(FortranRead, IntegerField) {
    int value = -1;
    EXPECT_EQ(ReadIntegerField("1990", value), ReadStatus::Ok);
    EXPECT_EQ(value, 1990);
    EXPECT_EQ(ReadIntegerField("  12", value), ReadStatus::Ok);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(ReadIntegerField("    ", value), ReadStatus::Ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ReadIntegerField("19x0", value), ReadStatus::BadValue);
    // Blanks inside the field are left out, as at its ends; also in a field longer than a
    // date's.
    EXPECT_EQ(ReadIntegerField(" 1 9\t9 0", value), ReadStatus::Ok);
    EXPECT_EQ(value, 1990);
    EXPECT_EQ(ReadIntegerField(std::string(40, ' ') + "-4 2", value), ReadStatus::Ok);
    EXPECT_EQ(value, -42);
}

// A record that is the first part of a longer text reads only its own characters, also where
// the text goes on with digits: in the whole part, the fraction and the exponent.
TEST(FortranRead, ARecordWithinALongerTextEndsAtItsLength) {
    const struct {
        std::string_view text;
        std::size_t length;
        double expected;
    } cases[] = {{"12345", 2, 12.0}, {"0.25125", 4, 0.25}, {"2.0e15", 5, 20.0}};
    for (const auto& c : cases) {
        double value = -7.0;
        ListReader reader(c.text.substr(0, c.length));
        EXPECT_EQ(reader.Read(value), ReadStatus::Ok) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// The codes a Fortran runtime gives: end of file -1, end of record -2, a bad value 5010.
TEST(FortranRead, IoStatOfEachStatus) {
    EXPECT_EQ(IoStat(ReadStatus::Ok), 0);
    EXPECT_EQ(IoStat(ReadStatus::EndOfFile), -1);
    EXPECT_EQ(IoStat(ReadStatus::EndOfRecord), -2);
    EXPECT_EQ(IoStat(ReadStatus::BadValue), 5010);
}

}  // namespace
}  // namespace limnex
