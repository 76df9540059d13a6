// A transformation product formed in the water of the greenhouse example, with no load of its
// own: Met, with Sub's properties, formed by 0.3 Sub -> Met. Water without Met enters the
// ditch at its upstream end, so Met rises steeply from zero there, where the scheme's weights
// are not positive. The run ends with its marker, the parent's results are those of the same
// run without formation to the digit, and Met's formation and balances are as booked.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct Variant {
    std::string name;
    std::string optTimStp;  // Input or Calc
    bool linear;            // Freundlich exponents 1 instead of 0.9
    std::string molMasMet;  // g.mol-1
    // Mass formed per mass of Sub transformed in the water: 0.3 mol.mol-1 x Met's molar mass /
    // Sub's (300 g.mol-1).
    double formedPerTransformed;
};

void PrintTo(const Variant& v, std::ostream* os) {
    *os << v.name;
}

const Variant variants[] = {
    {"InputSteps", "Input", false, "300", 0.3},
    {"CalculatedSteps", "Calc", false, "300", 0.3},
    {"LinearSorption", "Input", true, "300", 0.3},
    {"LighterProduct", "Input", false, "250", 0.25},
};

// The cumulative and amount variables the test reads back from the .out file.
const char* const amounts[] = {
    "AmaWatLay",       "AmaSed",          "AmaTraWatLay", "AmaVolWatLay", "AmaForWatLay",
    "AmaDrfWatLay",    "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay", "AmaSedInWatLay",
    "AmaSedOutWatLay", "AmaDwnWatLay",    "AmaUpsWatLay", "AmaTraSed",    "AmaForSed",
    "AmaWatLayInSed",  "AmaWatLayOutSed", "AmaDwnSed",    "AmaErsSed"};

std::string input(const Variant& v, bool formation) {
    std::string text = withSecondCompound(RunFolder::example("greenhouse.lmx"));
    text = withRecord(text, "OptTimStp", v.optTimStp + " OptTimStp");
    text = withRecord(text, "MolMas_Met", v.molMasMet + " MolMas_Met (g.mol-1)");
    if (v.linear) {
        for (const char* keyword :
             {"ExpFreSusSol_Sub", "ExpFreSed_Sub", "ExpFreSusSol_Met", "ExpFreSed_Met"})
            text = withRecord(text, keyword, std::string("1.0 ") + keyword + " (-)");
    }
    // Every digit the output file can carry.
    text = withRecord(text, "RealFormat", "e24.15 RealFormat");
    for (const char* variable : amounts) text += std::string("Yes print_") + variable + "\n";
    if (formation) {
        const std::string empty = "table FraPrtDauWat (mol.mol-1)\nend_table\n";
        text.replace(text.find(empty), empty.size(),
                     "table FraPrtDauWat (mol.mol-1)\n0.3 Sub -> Met\nend_table\n");
    }
    return text;
}

struct ProductRun {
    ProductRun(const Variant& v, bool formation) {
        for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
            folder.write(name, RunFolder::example(name));
        folder.write("greenhouse.lmx", input(v, formation));
        result = folder.run({"greenhouse.lmx"});
    }
    RunFolder folder;
    RunResult result;
};

// The data rows of the mass-balance tables of one compound in the .sum file, trailing blanks
// removed.
std::vector<std::string> balanceRows(const RunFolder& folder, const std::string& compound) {
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line : folder.lines("greenhouse.sum")) {
        if (line.find("for compound:") != std::string::npos) {
            std::istringstream words(line.substr(line.find("for compound:") + 13));
            std::string name;
            words >> name;
            inTable = name == compound;
            continue;
        }
        if (line.rfind("* Table", 0) == 0 || line.rfind("* LIMNEX REPORT", 0) == 0) inTable = false;
        line.erase(line.find_last_not_of(" \r") + 1);
        if (inTable && !line.empty() && line[0] != '*') rows.push_back(line);
    }
    return rows;
}

class WaterFormedProduct : public ::testing::TestWithParam<Variant> {};

TEST_P(WaterFormedProduct, RunsWithTheParentUnchangedAndTheProductBooked) {
    const Variant& v = GetParam();
    ProductRun formed(v, true);
    ProductRun plain(v, false);
    ASSERT_TRUE(plain.folder.exists("limnex.ok")) << plain.result.output;
    ASSERT_TRUE(formed.folder.exists("limnex.ok"))
        << formed.result.output << formed.folder.read("greenhouse.ERR");
    EXPECT_FALSE(formed.folder.exists("greenhouse.ERR"));
    const std::string warnings = formed.folder.read("greenhouse.WRN");
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;

    // The parent does not depend on its product: every line of it, in the output file and in
    // the balance tables of the summary, is that of the run without formation.
    const auto parentLines = outLines(formed.folder, "greenhouse.out", "Sub");
    ASSERT_GT(parentLines.size(), 31u * 20u);
    EXPECT_EQ(parentLines, outLines(plain.folder, "greenhouse.out", "Sub"));
    const auto parentRows = balanceRows(formed.folder, "Sub");
    ASSERT_EQ(parentRows.size(), 4u);  // water and sediment, monthly and annual
    EXPECT_EQ(parentRows, balanceRows(plain.folder, "Sub"));

    // The product is formed from what the parent loses by transformation in the water.
    auto sub = outValues(formed.folder, "greenhouse.out", "Sub");
    auto met = outValues(formed.folder, "greenhouse.out", "Met");
    const double transformed = -sum(sub["AmaTraWatLay"]);
    const double formedMass = sum(met["AmaForWatLay"]);
    ASSERT_GT(transformed, 1e-4);
    EXPECT_NEAR(formedMass, v.formedPerTransformed * transformed, 1e-10 * formedMass);
    EXPECT_EQ(sum(sub["AmaForWatLay"]), 0.0);
    EXPECT_EQ(sum(met["AmaForSed"]), 0.0);

    // Met's balances close: the mass present at the end is what its terms brought since the
    // start (it starts with none), in the water layer and in the sediment.
    expectClosing(met, "AmaWatLay", waterLayerTerms);
    expectClosing(
        met, "AmaSed",
        {"AmaTraSed", "AmaForSed", "AmaWatLayInSed", "AmaWatLayOutSed", "AmaDwnSed", "AmaErsSed"});

    // The summary's water-layer row of Met (g, 4 decimals): the change of the mass present
    // is the sum of the terms within their rounding, and the mass formed is the one above.
    const auto productRows = balanceRows(formed.folder, "Met");
    ASSERT_EQ(productRows.size(), 4u);
    std::istringstream row(productRows[0]);
    int year = 0;
    std::string month;
    row >> year >> month;
    std::vector<double> columns;  // DelAma, AmaIni ... AmaVol
    for (double x = 0.0; row >> x;) columns.push_back(x);
    ASSERT_EQ(columns.size(), 13u) << productRows[0];
    double terms = 0.0;
    for (std::size_t k = 1; k < columns.size(); ++k) terms += columns[k];
    EXPECT_NEAR(columns[0], terms, 13 * 0.00005 + 1e-12);
    EXPECT_NEAR(columns[11], formedMass, 0.00005 + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Variants, WaterFormedProduct, ::testing::ValuesIn(variants),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::e2e
