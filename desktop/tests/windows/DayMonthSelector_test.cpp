// The day-month selector: the day list follows the chosen month of the base year.
#include "DayMonthSelector.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

QDate Chosen(const TDayMonthSelector& aSelector) {
    return DateTimeToQDateTime(aSelector.dayMonthDate()).date();
}

// What a user's choice in a list does: the index changes and activated is raised.
void UserChooses(QComboBox* aList, int aIndex) {
    aList->setCurrentIndex(aIndex);
    emit aList->activated(aIndex);
}

TEST(DayMonthSelectorTest, InitChoosesTheFirstOfJanuary) {
    TDayMonthSelector selector;
    selector.setDayMonthStr(15, 6);
    selector.init(2001);
    EXPECT_EQ(Chosen(selector), QDate(2001, 1, 1));
    EXPECT_EQ(selector.cmbMonth()->count(), 12);
    EXPECT_EQ(selector.cmbMonth()->itemText(0), QStringLiteral("Jan"));
    EXPECT_EQ(selector.cmbMonth()->itemText(11), QStringLiteral("Dec"));
    EXPECT_EQ(selector.cmbDay()->count(), 31);
    EXPECT_EQ(selector.cmbDay()->itemText(30), QStringLiteral("31"));
    EXPECT_EQ(selector.width(), 110);
}

TEST(DayMonthSelectorTest, ThirtyFirstOfJanuaryThenFebruaryGivesTheTwentyEighth) {
    TDayMonthSelector selector;
    selector.init(2001);
    int changes = 0;
    QObject::connect(&selector, &TDayMonthSelector::OnChange, [&changes] { ++changes; });
    UserChooses(selector.cmbDay(), 30);
    EXPECT_EQ(changes, 1);
    UserChooses(selector.cmbMonth(), 1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(selector.cmbDay()->count(), 28);
    EXPECT_EQ(Chosen(selector), QDate(2001, 2, 28));
    // A longer month keeps the chosen position.
    UserChooses(selector.cmbMonth(), 2);
    EXPECT_EQ(Chosen(selector), QDate(2001, 3, 28));
    EXPECT_EQ(selector.cmbDay()->count(), 31);
}

TEST(DayMonthSelectorTest, SettingTheDateIgnoresItsYear) {
    TDayMonthSelector selector;
    selector.init(2001);
    int changes = 0;
    QObject::connect(&selector, &TDayMonthSelector::OnChange, [&changes] { ++changes; });
    selector.setDayMonthDate(EncodeDateTime(2004, 2, 29));
    EXPECT_EQ(Chosen(selector), QDate(2001, 2, 28));
    // From February to 31 March: the days are refilled before the day is chosen.
    selector.setDayMonthDate(EncodeDateTime(1999, 3, 31));
    EXPECT_EQ(Chosen(selector), QDate(2001, 3, 31));
    selector.setDayMonthStr(31, 4);
    EXPECT_EQ(Chosen(selector), QDate(2001, 4, 30));
    selector.setDayMonthStr(5, 12);
    EXPECT_EQ(Chosen(selector), QDate(2001, 12, 5));
    // Choices made in code raise no OnChange.
    EXPECT_EQ(changes, 0);
}

TEST(DayMonthSelectorTest, NothingChosenGivesTheFirstOfJanuary1900) {
    TDayMonthSelector selector;
    selector.init(2001);
    selector.setDayMonthStr(3, 13);
    EXPECT_EQ(selector.dayMonthDate(), EncodeDateTime(1900, 1, 1));
    selector.setDayMonthStr(0, 5);
    EXPECT_EQ(selector.dayMonthDate(), EncodeDateTime(1900, 1, 1));
}

TEST(DayMonthSelectorTest, ALeapBaseYearOffersTheTwentyNinth) {
    TDayMonthSelector selector;
    selector.init(2004);
    selector.setDayMonthDate(EncodeDateTime(2001, 3, 1));
    EXPECT_EQ(Chosen(selector), QDate(2004, 3, 1));
    selector.setDayMonthStr(29, 2);
    EXPECT_EQ(Chosen(selector), QDate(2004, 2, 29));
}

}  // namespace
