// The program's build date: the compiler's date text turned into dd-Mmm-yyyy.
#include "BuildDate.h"

#include <gtest/gtest.h>

#include "support/CompilerDate.h"

namespace {

TEST(BuildDate, TheCompilersDateIsShownAsDayMonthYear) {
    const struct {
        const char* CompilerDate;
        const char* Shown;
    } cases[] = {
        {"Mar  5 2026", "05-Mar-2026"},  // a day below 10 is padded with a blank
        {"Dec 17 2026", "17-Dec-2026"},
        {"Jan  1 2027", "01-Jan-2027"},
        {"Feb 29 2028", "29-Feb-2028"},  // a leap day
        {"Feb 29 2027", ""},             // no such day
        {"Foo 10 2026", ""},
        {"Mar 10", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildDateText(c.CompilerDate), QLatin1String(c.Shown)) << c.CompilerDate;
}

// The date is the program's own: the day the build's compiler gives a unit of the tests that
// is compiled with the program's build date, read here without the program's routine.
TEST(BuildDate, TheProgramsBuildDateIsTheDayOfItsBuild) {
    const QStringList days = ProgramBuildDays();
    ASSERT_FALSE(days.first().isEmpty());
    EXPECT_TRUE(days.contains(ProgramBuildDate()))
        << ProgramBuildDate().toStdString() << " not in " << days.join(' ').toStdString();
}

// The tests' own reading of a compiler date, against dates written out by hand.
TEST(BuildDate, TheTestsReadACompilerDateOfTheirOwn) {
    const struct {
        const char* CompilerDate;
        const char* Shown;
    } cases[] = {
        {"Mar  5 2026", "05-Mar-2026"},
        {"Dec 31 2027", "31-Dec-2027"},
        {"Jan 10 2030", "10-Jan-2030"},
        {"Feb 30 2026", ""},
        {"Xyz 10 2026", ""},
        {"Mar 5 2026", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownDate(CompilerDateOf(c.CompilerDate)), QLatin1String(c.Shown))
            << c.CompilerDate;
}

}  // namespace
