// The ranges of the .lmx keywords: every keyword of the range table read through the keyword
// reader from a small input file, with a value just inside and just outside each bound.
#include "shell/lmx_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "../support/param_name.h"
#include "sishell_fixture.h"

namespace limnex::testing {
namespace {

// One input line and its expected outcome: keywordCases() fills these from the range table, and
// LmxKeywordRange writes each into a file and reads it back.
struct KeywordCase {
    std::string keyword;  // as written in the file
    std::string unit;     // "(m)"
    double value;
    bool refused;
};

// GoogleTest prints a parameter through this operator, which it finds only in the namespace of
// KeywordCase. The default six digits can hide the step: 1000.001 prints as 1000.
std::ostream& operator<<(std::ostream& out, const KeywordCase& c) {
    return out << c.keyword << " " << c.value;
}

// A step beyond a bound that the file's number text keeps: relative, or absolute at 0.
double step(double bound) {
    // A bound of 1000 gives a step of 0.001, and -90 gives 0.00009. Without fabs a negative bound
    // would give a negative step, and lo - step(lo) would land inside the range.
    return bound == 0.0 ? 1e-9 : std::fabs(bound) * 1e-6;
}

// Seventeen significant digits bring a double back unchanged from its text. With the default six,
// 1000.001 would be written as 1000 and the refused case would become an accepted one.
std::string text(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

std::vector<KeywordCase> keywordCases() {
    std::vector<KeywordCase> cases;
    for (const LmxRange& entry : lmxRanges()) {
        // Entries that belong to a table are left out, as the cases here are single records of
        // value, keyword and unit.
        if (!entry.table.empty()) continue;
        const ValueRange& r = entry.range;
        // A keyword given per compound is found only with a suffix, so a made-up compound "Sub" is
        // added: MolMas becomes MolMas_Sub.
        const std::string keyword =
            std::string(r.name) + (entry.perCompound ? std::string("_Sub") : std::string());
        const std::string unit = "(" + std::string(r.unit) + ")";
        const double lo = r.minimum, hi = r.maximum;
        // With aboveMinimum the minimum itself is refused: for a minimum of 0, the value 0 must
        // stop the run and 1e-9 must be read. Otherwise 0 is read and -1e-9 is refused.
        if (r.aboveMinimum) {
            cases.push_back({keyword, unit, lo, true});
            cases.push_back({keyword, unit, lo + step(lo), false});
        } else {
            cases.push_back({keyword, unit, lo, false});
            cases.push_back({keyword, unit, lo - step(lo), true});
        }
        cases.push_back({keyword, unit, hi, false});
        cases.push_back({keyword, unit, hi + step(hi), true});
    }
    return cases;
}

class LmxKeywordRange : public ShellTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(LmxKeywordRange, ValueJustInsideIsReadAndJustOutsideStopsTheRun) {
    const KeywordCase& c = GetParam();
    const std::string record = text(c.value) + " " + c.keyword + " " + c.unit;
    SISHELLLMX& shell = start({record});
    double value = 0.0;
    if (!c.refused) {
        // No bounds are passed, so the outcome rests on the table's range alone.
        shell.RDFLOAT(value, c.keyword, c.unit);
        EXPECT_DOUBLE_EQ(value, c.value);
        return;
    }
    const auto lines = expectStop([&] { shell.RDFLOAT(value, c.keyword, c.unit); });
    ASSERT_GE(lines.size(), 2u);
    // rfind from position 0 tests that the line starts with this text. The bounds and the value
    // that follow differ per case and are not compared here.
    EXPECT_EQ(lines[0].rfind(c.keyword + " must be ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" " + c.unit + "; it is "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Line 1 of file run1.lmx: " + record);
}

// Test names must be unique, so the index is appended in case two texts reduce to the same name.
INSTANTIATE_TEST_SUITE_P(Table, LmxKeywordRange, ::testing::ValuesIn(keywordCases()),
                         [](const auto& info) {
                             return ParamNameOfText(info.param.keyword + " " +
                                                    text(info.param.value)) +
                                    "_" + std::to_string(info.index);
                         });

class LmxKeywordMessage : public ShellTest {};

// The reported values, with the whole message.
TEST_F(LmxKeywordMessage, NamesTheKeywordTheRangeTheValueAndTheLine) {
    struct Case {
        const char* record;
        const char* keyword;
        const char* message;
    };
    // The value is expected with five significant digits, and in exponent form when large: 1e12
    // appears as 0.10000E+13, 91 as 91.000.
    const Case cases[] = {
        {"1e12 ConSysWatIni (g.m-3)", "ConSysWatIni",
         "ConSysWatIni must be 0 to 1000 (g.m-3); it is 0.10000E+13"},
        {"1e6 ConAir (kg.m-3)", "ConAir", "ConAir must be 0 to 1 (kg.m-3); it is 0.10000E+07"},
        {"-1 MetLvlObs (m)", "MetLvlObs", "MetLvlObs must be 0.1 to 1000 (m); it is -1.0000"},
        {"91 LocLat (Degrees)", "LocLat", "LocLat must be -90 to 90 (Degrees); it is 91.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        SISHELLLMX& shell = start({"* comment", c.record});
        double value = 0.0;
        // The unit argument is left empty, yet the message must still show the unit.
        const auto lines = expectStop([&] { shell.RDFLOAT(value, c.keyword, {}); });
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.message);
        EXPECT_EQ(lines[1], std::string("Line 2 of file run1.lmx: ") + c.record);
    }
}

// A reader that passes bounds or a unit other than the table's is a programming error: the
// input reference would then tell users another range than the one checked.
TEST_F(LmxKeywordMessage, BoundsOrUnitOtherThanTheTablesAreRefused) {
    // An empty bound means that the caller passes none.
    struct Case {
        const char* unit;
        std::optional<double> minimum, maximum;
        bool refused;
    };
    const Case cases[] = {
        {"(m3.m-2.d-1)", 0.0, 0.01, false},  // the table's
        {"(m3.m-2.d-1)", std::nullopt, std::nullopt, false},
        {"(m3.m-2.d-1)", 0.001, 0.01, true},  // another minimum
        {"(m3.m-2.d-1)", 0.0, 0.02, true},    // another maximum
        {"(m3.m-2.d-1)", std::nullopt, 1.0, true},
        {"(m.d-1)", std::nullopt, std::nullopt, true},  // another unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.refused ? " refused" : " accepted"));
        // The value 0.005 lies within the bounds of every case, so a refusal can only come from
        // the mismatch with the table. The record carries the same unit as the call, so those two
        // never disagree.
        SISHELLLMX& shell = start({std::string("0.005 FlwWatSpg ") + c.unit});
        double value = 0.0;
        if (c.refused) {
            EXPECT_THROW(shell.RDFLOAT(value, "FlwWatSpg", c.unit, c.minimum, c.maximum),
                         std::logic_error);
        } else {
            shell.RDFLOAT(value, "FlwWatSpg", c.unit, c.minimum, c.maximum);
            EXPECT_DOUBLE_EQ(value, 0.005);
        }
    }
}

// The stem ends at the first underscore, so MolMas_Met_1 leads to MolMas although its compound
// name holds another one. A keyword that is not per compound, such as ConAir, is not found with a
// suffix.
TEST(LmxRangeTable, FindsKeywordsOfCompoundsByTheirStemOnly) {
    ASSERT_NE(findLmxKeyword("MolMas_Sub"), nullptr);
    EXPECT_EQ(findLmxKeyword("MolMas_Sub")->range.name, "MolMas");
    EXPECT_EQ(findLmxKeyword("MolMas_Met_1")->range.name, "MolMas");
    EXPECT_EQ(findLmxKeyword("MolMas"), nullptr);  // always written with a compound
    EXPECT_EQ(findLmxKeyword("ConAir_Sub"), nullptr);
    ASSERT_NE(findLmxKeyword("ConAir"), nullptr);
    EXPECT_EQ(findLmxKeyword("NoSuchKeyword"), nullptr);
    EXPECT_EQ(lmxColumn("WaterBody", "WidWatSys").range.maximum, 100.0);
    // Unlike findLmxKeyword, which returns null for an unknown keyword, the column lookup throws.
    EXPECT_THROW(lmxColumn("WaterBody", "Nothing"), std::logic_error);
}

}  // namespace
}  // namespace limnex::testing
