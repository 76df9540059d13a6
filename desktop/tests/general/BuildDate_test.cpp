// The program's build date: the compiler's date text turned into dd-Mmm-yyyy.
#include "BuildDate.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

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

// The date is the program's own: a real day, in English, not after today.
TEST(BuildDate, TheProgramsBuildDateIsADayOfItsBuild) {
    const QString shown = ProgramBuildDate();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d-(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|"
                                          "Dec)-\\d{4}$"))
            .match(shown)
            .hasMatch())
        << shown.toStdString();
    const QDate date = QLocale::c().toDate(shown, QStringLiteral("dd-MMM-yyyy"));
    ASSERT_TRUE(date.isValid()) << shown.toStdString();
    EXPECT_LE(date, QDate::currentDate());
    // Built from sources written in 2026 or later: no date of an older program.
    EXPECT_GE(date, QDate(2026, 1, 1));
}

}  // namespace
