// Splitting the library's list texts, reading values by name and the comma text of the
// message boxes.

#include "TVOXAList.h"

#include <gtest/gtest.h>

namespace {

TEST(VoxaListSplit, DelimitedTextRules) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"a;b;c", {"a", "b", "c"}},
        {"  a;b", {"a", "b"}},
        {"a b;c", {"a", "b", "c"}},                     // an unquoted blank splits
        {"\"a b\";c", {"a b", "c"}},                    // a quoted item keeps it
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},  // doubled quotes stand for one
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a", ""}},  // a closing delimiter adds an empty item
        {"a ; b", {"a", "b"}},
        {"Name=Pestox (x)", {"Name=Pestox", "(x)"}},
        {"\"open", {"open"}},  // an unclosed quote runs to the end
        {"a\tb\nc", {"a", "b", "c"}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(SplitDelimitedText(text, QLatin1Char(';')), expected) << text.toStdString();
    }
}

TEST(VoxaListValues, FirstItemOfTheNameWithoutRegardToCase) {
    TVOXAList list;
    list.SetDelimitedText(
        QStringLiteral("SubstanceCode=P1;\"Name=A=B c\";name=second;Empty=;Flag"));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Values(QStringLiteral("substancecode")), QStringLiteral("P1"));
    EXPECT_EQ(list.Values(QStringLiteral("NAME")), QStringLiteral("A=B c"));
    EXPECT_EQ(list.Values(QStringLiteral("Empty")), QString());
    EXPECT_EQ(list.Values(QStringLiteral("Flag")), QString());  // no "=": no value
    EXPECT_EQ(list.Values(QStringLiteral("Missing")), QString());
    EXPECT_EQ(list.IndexOf(QStringLiteral("name=second")), 2);
    EXPECT_EQ(list.IndexOf(QStringLiteral("NAME=second")), -1);
}

TEST(VoxaListObjects, AttachedListsAreOwnedAndCanBeHandedOver) {
    TVOXAList list;
    auto info = std::make_unique<TVOXAList>();
    info->Add(QStringLiteral("SubstanceCode=M1"));
    list.Add(QStringLiteral("{M1}"), std::move(info));
    list.Add(QStringLiteral("{M2}"));
    EXPECT_EQ(list.Objects(0)->Values(QStringLiteral("SubstanceCode")), QStringLiteral("M1"));
    EXPECT_EQ(list.Objects(1), nullptr);
    std::unique_ptr<TVOXAList> taken = list.TakeObject(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.Strings(0), QStringLiteral("{M1}"));
}

TEST(VoxaListCommaText, QuotesItemsWithBlanksCommasOrQuotes) {
    EXPECT_EQ(CommaText({}), QString());
    EXPECT_EQ(CommaText({"A1", "B 2", "C,3", "say \"x\"", ""}),
              QStringLiteral("A1,\"B 2\",\"C,3\",\"say \"\"x\"\"\","));
    // A control character is quoted like a blank (an error file's tab).
    EXPECT_EQ(CommaText({"a\tb", "c"}), QStringLiteral("\"a\tb\",c"));
}

}  // namespace
