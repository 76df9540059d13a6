// Format patterns, filters, field definitions and the SELECT statements built from them.

#include <gtest/gtest.h>

#include "QORException.h"
#include "QORFilter.h"
#include "QORFormat.h"
#include "QORRecordSetDefs.h"
#include "QORSQLGenerator.h"
#include "rows_test_support.h"

namespace {

// The order of the names fixes the field indexes: PROJECTID is 0 and LOCKED is 9, so a field added
// by a test gets 10. The constructor is public and the class is no singleton, so a test can add
// fields to its own object without touching the others.
class TrsdTestProjects : public TQORRecordSetDefs {
  public:
    TrsdTestProjects() {
        for (const char* name :
             {"PROJECTID", "CAPTION", "DESCRIPTION", "CULTIVATIONTYPE", "NUTRIENTEMISSIONID",
              "CREATIONDATE", "MODIFICATIONDATE", "BUSY", "COMMENT", "LOCKED"})
            AddNormalField(QString::fromLatin1(name), ftString);
    }
    QString BrowseFrom() const override { return QStringLiteral("PROJECTS"); }
    QString SaveFrom() const override { return QStringLiteral("PROJECTS"); }
    QString Where() const override { return {}; }
    QString GroupBy() const override { return {}; }
    QString NameID() const override { return QStringLiteral("PROJECTID"); }
};

}  // namespace

TEST(QORFormat, FillsPatternsLikeTheStandardFormatFunction) {
    struct Case {
        const char* format;
        TQORFormatArgs args;
        const char* expected;
    };
    // For integers the precision is a minimum number of digits without the sign: 5 becomes 005 and
    // -5 becomes -005. For text it is a maximum length. An index such as %1:s picks an argument,
    // and a plain %s goes on after the last one picked, so the third item of "%1:s %0:s %s" is
    // argument 1 again. A star takes the width from the arguments: 4 is used up as width and 7 is
    // printed.
    const Case cases[] = {
        {"%s=%d", {"CULTIVATIONTYPE", 1}, "CULTIVATIONTYPE=1"},
        {"%S=%D", {"CAPTION", -12}, "CAPTION=-12"},
        {"_%.3d", {5}, "_005"},
        {"%.3d", {-5}, "-005"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%d", {qint64(9000000000)}, "9000000000"},
        {"%x", {255}, "FF"},
        {"%.2s", {"abc"}, "ab"},
        {"%s", {QChar(u'q')}, "q"},
        {"%f", {0.5}, "0.50"},
        {"%.1f", {-2.25}, "-2.2"},
        {"%.3e", {1234.5}, "1.23E+003"},
        {"%g", {0.000005}, "5E-6"},
        {"%g", {0.5}, "0.5"},
        {"100%%", {}, "100%"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%*d", {4, 7}, "   7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QORFormat(QString::fromLatin1(c.format), c.args).toStdString(), c.expected)
            << c.format;
}

// Arguments are not converted to fit the letter: the text "7" is refused for %d, and so is the
// integer 1 for %f, though it could be written as a float. Too few arguments, an unknown letter
// and a lone percent sign end in the same message, which quotes the whole pattern.
TEST(QORFormat, RefusesArgumentsThatDoNotFit) {
    const QString message = QStringLiteral("Format '%1' invalid or incompatible with argument");
    for (const auto& [format, args] : std::vector<std::pair<QString, TQORFormatArgs>>{
             {QStringLiteral("%d"), {QStringLiteral("7")}},
             {QStringLiteral("%s"), {7}},
             {QStringLiteral("%d"), {true}},
             {QStringLiteral("%f"), {1}},
             {QStringLiteral("%s=%s"), {QStringLiteral("A")}},
             {QStringLiteral("%q"), {1}},
             {QStringLiteral("%"), {}},
         })
        EXPECT_EQ(MessageOf([&] { QORFormat(format, args); }), message.arg(format));
}

// The pattern, compared without regard to case, identifies a condition. The third call therefore
// meets the first one at index 0 and replaces both its pattern and its values; the condition keeps
// its place in the order and the count stays at 2.
TEST(QORFilter, SamePatternInOtherLetterCaseReplacesTheValues) {
    TQORFilter filter;
    filter.FilterAdd(QStringLiteral("%s=%d"), {"CULTIVATIONTYPE", 1});
    // The quoted x belongs to the pattern, so it is upper-cased too and comes out as 'X'. A value
    // whose letter case matters has to be passed as an argument, as 'Tomato' is further down.
    filter.FilterAdd(QStringLiteral("caption<>'x'"), {});
    filter.FilterAdd(QStringLiteral("%S=%D"), {"CULTIVATIONTYPE", 2});
    ASSERT_EQ(filter.Count(), 2);
    EXPECT_EQ(filter.FilterFormat(0), QStringLiteral("%S=%D"));
    EXPECT_EQ(filter.FilterValues(0), (TQORFormatArgs{"CULTIVATIONTYPE", 2}));
    // Literal text of a pattern is upper-cased; argument values keep their case.
    filter.FilterAdd(QStringLiteral("description=%s"), {"'Tomato'"});
    EXPECT_EQ(filter.FullFilterString(),
              QStringLiteral("CULTIVATIONTYPE=2 AND CAPTION<>'X' AND DESCRIPTION='Tomato'"));
    filter.FiltersClear();
    EXPECT_EQ(filter.Count(), 0);
    EXPECT_EQ(filter.FullFilterString(), QString());
}

// Adding a known pattern again may change the values but not how many there are: two were given
// first, so three are refused. With one condition stored, 0 is the only valid index.
TEST(QORFilter, Refusals) {
    TQORFilter filter;
    filter.FilterAdd(QStringLiteral("%s=%d"), {"A", 1});
    EXPECT_EQ(MessageOf([&] {
                  filter.FilterAdd(QStringLiteral("%s=%d"), {"A", 1, 2});
              }),
              QStringLiteral("TQORFilter.FilterAdd: Number of format values changed."));
    EXPECT_EQ(MessageOf([&] { filter.FilterAdd(QString(), {}); }),
              QStringLiteral("TQORFilter.FilterAdd: No format given."));
    EXPECT_EQ(MessageOf([&] { filter.FilterFormat(1); }),
              QStringLiteral("TQORFilter.FilterFormat: illegal index (1)"));
    EXPECT_EQ(MessageOf([&] { filter.FilterValues(-1); }),
              QStringLiteral("TQORFilter.FilterValues: illegal index (-1)"));
    // The refused call left the condition as it was.
    EXPECT_EQ(filter.FullFilterString(), QStringLiteral("A=1"));
}

// Names are found in any letter case and returned as they were defined. An unknown name and an
// index past the end give the same message, with the index written as text.
TEST(QORRecordSetDefs, FieldsAreLookedUpByNameOrIndex) {
    TrsdTestProjects defs;
    ASSERT_EQ(defs.Count(), 10);
    EXPECT_EQ(defs.GetFieldName(QStringLiteral("caption")), QStringLiteral("CAPTION"));
    EXPECT_EQ(defs.GetFieldName(9), QStringLiteral("LOCKED"));
    EXPECT_EQ(defs.GetFieldOrigin(0), foPersistent);
    EXPECT_FALSE(defs.GetFieldIsExpression(QStringLiteral("Busy")));
    EXPECT_EQ(defs.AllFields(), QStringLiteral("*"));
    EXPECT_EQ(MessageOf([&] { defs.GetFieldName(QStringLiteral("Colour")); }),
              QStringLiteral("TrsdTestProjects.GetFieldIndex: Field \"Colour\" not found"));
    EXPECT_EQ(MessageOf([&] { defs.GetFieldType(10); }),
              QStringLiteral("TrsdTestProjects.GetFieldIndex: Field \"10\" not found"));
    // The name is trimmed and upper-cased before it is compared, so it collides with CAPTION. The
    // count checked below shows that the refused field was not added.
    EXPECT_EQ(MessageOf([&] { defs.AddNormalField(QStringLiteral(" caption "), ftString); }),
              QStringLiteral("TrsdTestProjects.AddNormalField: Field name \"CAPTION\" defined "
                             "more than once"));
    EXPECT_EQ(defs.Count(), 10);
}

// Ten fields exist already, so this one has index 10. Its upper-cased name is cut to 26 characters
// and _010 is added, which makes 30, the value of cMaxLength. The index keeps two long names with
// the same beginning apart.
TEST(QORRecordSetDefs, LongExpressionAliasEndsInItsIndex) {
    TrsdTestProjects defs;
    defs.AddExpressionField(QStringLiteral("a_very_long_expression_field_name_35"), ftInteger,
                            QStringLiteral("COUNT(*)"));
    const QString alias = defs.GetFieldName(10);
    EXPECT_EQ(alias, QStringLiteral("A_VERY_LONG_EXPRESSION_FIE_010"));
    EXPECT_EQ(alias.size(), TQORRecordSetDefs::cMaxLength);
    EXPECT_TRUE(defs.GetFieldIsExpression(alias));
    EXPECT_EQ(defs.GetFieldOrigin(alias), foExpression);
    EXPECT_EQ(defs.GetFieldExpression(10), QStringLiteral("COUNT(*)"));
}

// A name or an expression made of blanks counts as missing. These errors are EAssertionFailed, and
// the last check compares just the start of the message because more text may follow it.
TEST(QORRecordSetDefs, MisuseIsAnAssertion) {
    TrsdTestProjects defs;
    EXPECT_THROW(defs.AddNormalField(QStringLiteral("  "), ftString), EAssertionFailed);
    EXPECT_THROW(defs.AddNormalField(QStringLiteral("X"), ftString, foExpression),
                 EAssertionFailed);
    EXPECT_THROW(defs.AddExpressionField(QStringLiteral("X"), ftString, QStringLiteral(" ")),
                 EAssertionFailed);
    EXPECT_TRUE(MessageOf([&] { defs.AddNormalField(QStringLiteral("X"), ftString, foExpression); })
                    .startsWith(QStringLiteral("TrsdTestProjects.AddNormalField: Field Expression "
                                               "cannot be defined with AddNormalField method, use "
                                               "AddFieldExpression.")));
}

// The statement comes as a list of lines with one field on each, and every field but the last ends
// in a comma. With no fixed condition set, the filter itself opens the WHERE line.
TEST(QORSQLGenerator, ProjectsOfOneCultivationTypeOrderedByCaption) {
    TrsdTestProjects defs;
    TQORSQLGenerator generator;
    for (int i = 0; i < defs.Count(); ++i) generator.SelectFieldsAdd(defs.GetFieldName(i));
    generator.FromSet(defs.BrowseFrom());
    generator.FilterAdd(QStringLiteral("%s=%d"), {"CULTIVATIONTYPE", 1});
    generator.OrderByAdd(QStringLiteral("CAPTION"));
    EXPECT_EQ(generator.SQLStrings(),
              (QStringList{"SELECT PROJECTID,", "CAPTION,", "DESCRIPTION,", "CULTIVATIONTYPE,",
                           "NUTRIENTEMISSIONID,", "CREATIONDATE,", "MODIFICATIONDATE,", "BUSY,",
                           "COMMENT,", "LOCKED", "FROM PROJECTS", "WHERE CULTIVATIONTYPE=1",
                           "ORDER BY CAPTION"}));
}

// A condition from WhereSet takes the WHERE line, and the filters follow on a line of their own
// that starts with AND. The pattern text validresults is upper-cased while its argument True is
// kept.
TEST(QORSQLGenerator, FixedWhereFiltersGroupAndOrder) {
    TQORSQLGenerator generator;
    generator.SelectFieldsAdd(QStringLiteral("CROPCODE"));
    generator.SelectFieldsAdd(QStringLiteral("COUNT(*) AS N"));
    generator.FromSet(QStringLiteral("ASSESSMENTS"));
    generator.WhereSet(QStringLiteral("PROJECTID=7"));
    generator.FilterAdd(QStringLiteral("%s=%s"), {"CROPCODE", "'1.2'"});
    generator.FilterAdd(QStringLiteral("validresults=%s"), {"True"});
    generator.GroupByAdd(QStringLiteral("CROPCODE"));
    generator.GroupByAdd(QStringLiteral("PROJECTID"));
    generator.OrderByAdd(QStringLiteral("CROPCODE"));
    generator.OrderByAdd(QStringLiteral("N DESC"));
    EXPECT_EQ(generator.SQLStrings(),
              (QStringList{"SELECT CROPCODE,", "COUNT(*) AS N", "FROM ASSESSMENTS",
                           "WHERE PROJECTID=7", "AND CROPCODE='1.2' AND VALIDRESULTS=True",
                           "GROUP BY CROPCODE,PROJECTID", "ORDER BY CROPCODE,N DESC"}));
    // Without Clear the second statement would still carry the fields, conditions, grouping and
    // order of the first. The result shows that fields and a table are enough for a statement.
    generator.Clear();
    generator.SelectFieldsAdd(QStringLiteral("DBVERSION"));
    generator.FromSet(QStringLiteral("SYSDBINFO"));
    EXPECT_EQ(generator.SQLStrings(), (QStringList{"SELECT DBVERSION", "FROM SYSDBINFO"}));
}

TEST(QORSQLGenerator, Refusals) {
    TQORSQLGenerator generator;
    // The generator is still empty here, and the missing fields are reported before the missing
    // table.
    EXPECT_THROW(generator.SQLStrings(), EAssertionFailed);
    EXPECT_TRUE(MessageOf([&] {
                    generator.SQLStrings();
                }).startsWith(QStringLiteral("TQORSQLGenerator.SQLStrings: No fields selected.")));
    // The empty braces pass a default-made argument, which the methods refuse when called and not
    // later in SQLStrings. The calls can share one generator because each is expected to throw.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { generator.SelectFieldsAdd({}); }, "TQORSQLGenerator.SelectFieldsAdd: Empty field."},
        {[&] { generator.GroupByAdd({}); }, "TQORSQLGenerator.GroupByAdd: Empty field."},
        {[&] { generator.OrderByAdd({}); }, "TQORSQLGenerator.OrderByAdd: Empty field."},
        {[&] { generator.FromSet({}); }, "TQORSQLGenerator.FromSet: No SQL FROM string given."},
        {[&] { generator.WhereSet({}); }, "TQORSQLGenerator.WhereSet: No SQL WHERE string given."},
    };
    for (const auto& [action, message] : cases) EXPECT_EQ(MessageOf(action).toStdString(), message);
}
