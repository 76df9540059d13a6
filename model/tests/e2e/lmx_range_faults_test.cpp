// Numbers of the .lmx tables outside their range, and the values that once ended a run with
// a success marker beside asterisks, NaN, a huge allocation or an overflow: each is refused
// when read, with a message naming the table (and target), the value and the range. A value
// just inside each bound still gives a complete run.
#include <gtest/gtest.h>

#include <string>

#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

const std::string kWaterBodyRow = "100   4       1.0        1.0           0.3           0.1";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the fixture: " + from);
    return text.replace(at, from.size(), to);
}

// The minimal input with its WaterBody row, Targets rows or Loadings rows replaced.
std::string withWaterBody(const std::string& row) {
    return replaced(RunFolder::fixture("minimal.lmx"), kWaterBodyRow, row);
}
std::string withTarget(const std::string& row) {
    return replaced(RunFolder::fixture("minimal.lmx"), "table Targets\nend_table",
                    "table Targets\n" + row + "\nend_table");
}
std::string withLoading(const std::string& row) {
    return replaced(RunFolder::fixture("minimal.lmx"), "table Loadings\nend_table",
                    "table Loadings\n" + row + "\nend_table");
}

// Number of the line of the input that starts with text (1 for the first line).
int lineOf(const std::string& input, const std::string& start) {
    int number = 1;
    for (std::size_t at = 0; at < input.size(); ++number) {
        if (input.compare(at, start.size(), start) == 0) return number;
        const auto end = input.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    throw std::runtime_error("no line " + start);
}

struct RangeCase {
    std::string name;
    std::string input;
    std::string row;      // the line of the input that holds the value
    std::string message;  // first line of .ERR; empty: the run completes
    std::string where;    // second line of .ERR; empty: the line of the input that holds it
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
    return out << c.name;
}

RangeCase waterBody(const std::string& name, const std::string& row, const std::string& message) {
    return {name, withWaterBody(row), row, message};
}
RangeCase target(const std::string& name, const std::string& period, const std::string& message) {
    const std::string row = "Fish     " + period + "      01-Jan    31-Dec";
    return {name, withTarget(row), row, message};
}
// The rows of table Loadings are checked once the table is read: the error names the row.
RangeCase loading(const std::string& name, const std::string& deposition,
                  const std::string& message) {
    const std::string row = "01-Jan-2000 Drift " + deposition + " 0 100";
    return {name, withLoading(row), row, message, "Event number (row) =  1"};
}

class LmxTableRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LmxTableRange, RefusesTheValueOutsideAndRunsTheValueInside) {
    const RangeCase& c = GetParam();
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run1.lmx", c.input);
    const auto result = folder.run({"run1.lmx"});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    if (c.message.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << folder.read("run1.ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    ASSERT_TRUE(folder.exists("run1.ERR")) << result.output;
    const auto error = folder.lines("run1.ERR");
    ASSERT_GE(error.size(), 2u);
    EXPECT_EQ(error[0], c.message);
    EXPECT_EQ(error[1], !c.where.empty() ? c.where
                                         : "Line " + std::to_string(lineOf(c.input, c.row)) +
                                               " of file run1.lmx: " + c.row);
}

const std::string kLen = "Len in table WaterBody must be > 0 and <= 5000 (m); it is ";
const std::string kWid = "WidWatSys in table WaterBody must be > 0 and <= 100 (m); it is ";
const std::string kSlo = "SloSidWatSys in table WaterBody must be 0 to 10 (-); it is ";
const std::string kDef = "DepWatDefPer in table WaterBody must be 0 to 10 (m); it is ";
const std::string kBot = "DepWatSysBot in table WaterBody must be 0 to 10 (m); it is ";
const std::string kTwa =
    "The TWA period of target Fish in table Targets must be > 0 and <= 999 (d); it is ";

INSTANTIATE_TEST_SUITE_P(
    WaterBody, LmxTableRange,
    ::testing::Values(
        waterBody("Len5000", "5000  4  1.0  1.0  0.3  0.1", ""),
        waterBody("Len5000p01", "5000.01  4  1.0  1.0  0.3  0.1", kLen + "5000.01"),
        waterBody("Len1e155", "1e155  4  1.0  1.0  0.3  0.1", kLen + "1e+155"),
        waterBody("Len1e300", "1e300  4  1.0  1.0  0.3  0.1", kLen + "1e+300"),
        waterBody("WidWatSys0", "100  4  0  1.0  0.3  0.1", kWid + "0.0000"),
        waterBody("WidWatSys1em6", "100  4  1e-6  1.0  0.3  0.1", ""),
        waterBody("WidWatSys100", "100  4  100  1.0  0.3  0.1", ""),
        waterBody("WidWatSys100p001", "100  4  100.001  1.0  0.3  0.1", kWid + "100.001"),
        waterBody("WidWatSys1e5", "100  4  1e5  1.0  0.3  0.1", kWid + "0.10000E+06"),
        waterBody("WidWatSys2p1e9", "100  4  2.1e9  1.0  0.3  0.1", kWid + "0.21000E+10"),
        waterBody("SloSidWatSysNegative", "100  4  1.0  -1e-6  0.3  0.1", kSlo + "-0.10000E-05"),
        waterBody("SloSidWatSys0", "100  4  1.0  0  0.3  0.1", ""),
        waterBody("SloSidWatSys10", "100  4  1.0  10  0.3  0.1", ""),
        waterBody("SloSidWatSys10p001", "100  4  1.0  10.001  0.3  0.1", kSlo + "10.001"),
        waterBody("SloSidWatSys1e6", "100  4  1.0  1e6  0.3  0.1", kSlo + "0.10000E+07"),
        waterBody("DepWatDefPerNegative", "100  4  1.0  1.0  -1e-6  0.1", kDef + "-0.10000E-05"),
        waterBody("DepWatDefPer0", "100  4  1.0  1.0  0  0.1", ""),
        waterBody("DepWatDefPer10", "100  4  1.0  1.0  10  0.1", ""),
        waterBody("DepWatDefPer10p001", "100  4  1.0  1.0  10.001  0.1", kDef + "10.001"),
        waterBody("DepWatSysBotNegative", "100  4  1.0  1.0  0.3  -1e-6", kBot + "-0.10000E-05"),
        waterBody("DepWatSysBot0", "100  4  1.0  1.0  0.3  0", ""),
        waterBody("DepWatSysBot10", "100  4  1.0  1.0  0.3  10", ""),
        waterBody("DepWatSysBot10p001", "100  4  1.0  1.0  0.3  10.001", kBot + "10.001")),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Targets, LmxTableRange,
                         ::testing::Values(target("Period999", "999", ""),
                                           target("Period999p01", "999.01", kTwa + "999.01"),
                                           target("Period1e6", "1e6", kTwa + "0.10000E+07"),
                                           target("Period1e7", "1e7", kTwa + "0.10000E+08"),
                                           target("Period1e12", "1e12", kTwa + "0.10000E+13"),
                                           target("Period1e300", "1e300", kTwa + "1e+300")),
                         [](const auto& info) { return info.param.name; });

const std::string kDeposition = "Deposition in table Loadings must be 0 to 50000 (mg.m-2); it is ";

INSTANTIATE_TEST_SUITE_P(
    Loadings, LmxTableRange,
    ::testing::Values(loading("Deposition50000", "50000", ""),
                      loading("Deposition50000p1", "50000.1", kDeposition + "50000.1"),
                      loading("Deposition1e6", "1e6", kDeposition + "0.10000E+07")),
    [](const auto& info) { return info.param.name; });

// The molar transformation fractions, and the initial content of the sediment (checked by
// the sediment table reader, with its own message).
RangeCase fraction(const std::string& name, const std::string& table, const std::string& value,
                   const std::string& message) {
    const std::string row = value + " Sub -> Sub";
    return {name,
            replaced(RunFolder::fixture("minimal.lmx"), "table " + table + " (mol.mol-1)\n",
                     "table " + table + " (mol.mol-1)\n" + row + "\n"),
            row, message};
}
RangeCase sedimentContent(const std::string& name, const std::string& value,
                          const std::string& message, const std::string& where) {
    const std::string row = "0.00  " + value;
    return {name,
            replaced(RunFolder::fixture("minimal.lmx"), "CntSysSedIni (mg.kg-1)\n0.00  0.0\n",
                     "CntSysSedIni (mg.kg-1)\n" + row + "\n"),
            row, message, where};
}

INSTANTIATE_TEST_SUITE_P(
    Sediment, LmxTableRange,
    ::testing::Values(
        fraction("FraPrtDauWat0", "FraPrtDauWat", "0", ""),
        fraction("FraPrtDauWatAbove1", "FraPrtDauWat", "1.001",
                 "Fraction in table FraPrtDauWat must be 0 to 1 (mol.mol-1); it is 1.0010"),
        fraction("FraPrtDauSedNegative", "FraPrtDauSed", "-0.001",
                 "Fraction in table FraPrtDauSed must be 0 to 1 (mol.mol-1); it is -0.10000E-02"),
        sedimentContent("CntSysSedIni10000", "10000", "", ""),
        sedimentContent("CntSysSedIni10000p1", "10000.1", "FATAL: value > maximum",
                        "The maximum value is:   10000.0000000")),
    [](const auto& info) { return info.param.name; });

// The keywords of the report through a whole run: ConSysWatIni 1e12 once gave asterisks in
// the results of a run that ended with the success marker.
TEST(LmxKeywordRangeRun, ConSysWatIniOf1e12StopsTheRunWhenRead) {
    RunFolder folder;
    folder.copySupportFiles();
    const std::string record = "1e12 ConSysWatIni (g.m-3)";
    const std::string input = replaced(RunFolder::fixture("minimal.lmx"),
                                       "0                ConSysWatIni       (g.m-3)", record);
    folder.write("run1.lmx", input);
    const auto result = folder.run({"run1.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const auto error = folder.lines("run1.ERR");
    ASSERT_GE(error.size(), 2u) << result.output;
    EXPECT_EQ(error[0], "ConSysWatIni must be 0 to 1000 (g.m-3); it is 0.10000E+13");
    EXPECT_EQ(error[1],
              "Line " + std::to_string(lineOf(input, record)) + " of file run1.lmx: " + record);
}

}  // namespace
}  // namespace limnex::e2e
