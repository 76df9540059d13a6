#include <gtest/gtest.h>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(Transformation, RateCoefficientOfAHalfLife) {
    EXPECT_NEAR(rateCoefficientFromDT50(10.0), 8.0225e-7, 5e-11);
    EXPECT_NEAR(rateCoefficientFromDT50(1.0), 8.0225e-6, 5e-10);
}

TEST(Transformation, ArrheniusFactor) {
    struct Case {
        double t, tRef, molEnt, expected;
    } cases[] = {
        {283.15, 293.15, 65400.0, 0.38765},  // 20 -> 10 C at 65.4 kJ/mol
        {293.15, 293.15, 65400.0, 1.0},      // at the reference temperature
        {283.15, 293.15, 0.0, 1.0},          // no activation energy: no dependence
        {273.16, 293.15, 65400.0, 0.14035},  // just above freezing
        {273.15, 293.15, 65400.0, 0.0},      // frozen water: no transformation
        {260.0, 293.15, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(arrheniusFactor(c.t, c.tRef, c.molEnt), c.expected, 5e-5) << c.t;
}

TEST(Transformation, MolarToMassFraction) {
    EXPECT_NEAR(massFraction(0.71, 250.0, 300.0), 0.5917, 5e-5);
    EXPECT_DOUBLE_EQ(massFraction(0.5, 100.0, 100.0), 0.5);
}

const std::string Compounds =
    "table compounds\nSUB\nMET1\nend_table\n"
    "300  MolMas_SUB  (g.mol-1)\n"
    "250  MolMas_MET1 (g.mol-1)\n";

TEST(Transformation, TableIsReadOnMolarBasisAndKeptOnMassBasis) {
    PropsRun run(Compounds + "table FraPrtDauWat (mol.mol-1)\n0.71 SUB -> MET1\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    std::vector<double> f;
    run.transformation.RDFRAPRTDAUWAT(f);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_NEAR(f[0 + 1 * 2], 0.71 * 250.0 / 300.0, 1e-12);  // (parent 1, daughter 2)
    EXPECT_DOUBLE_EQ(f[1 + 0 * 2], 0.0);
    const std::string log = run.log();
    EXPECT_NE(log.find("Transformation fractions on molar basis (mol.mol-1)\nSUB ->   0.71 MET1\n"),
              std::string::npos)
        << log;
    // The molar masses are read (and echoed) when the conversion first needs them.
    const std::size_t mass = log.find("Transformation fractions on mass basis (g.g-1)\n");
    ASSERT_NE(mass, std::string::npos) << log;
    EXPECT_NE(log.find("\nSUB ->   0.59 MET1\n", mass), std::string::npos) << log;
}

TEST(Transformation, EmptyTableFormsNothingAndAcceptsAZeroDiagonal) {
    PropsRun run(Compounds + "table FraPrtDauSed (mol.mol-1)\n0.0 SUB -> SUB\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    std::vector<double> f;
    run.transformation.RDFRAPRTDAUSED(f);
    for (double v : f) EXPECT_EQ(v, 0.0);
}

TEST(Transformation, BadTableRowsStopTheRunWithTheirMessages) {
    struct Case {
        const char* rows;
        const char* expected;
    } cases[] = {
        {"0.71 SUB MET1\n",
         "Number of columns should be 4 in table FraPrtDauWat\nExample:\n0.71   C ->  MET-C\n"},
        {"0.71 SUB -> MET1 extra\n", "Number of columns should be 4 in table FraPrtDauWat\n"},
        {"0.5 sub -> MET1\n",
         "Illegal compoundname found for parent in table FraPrtDauWat\nRow number is  1\n"},
        {"0.5 SUB -> MET1\n0.5 SUB -> MET2\n",
         "Illegal compoundname found for daughter in table FraPrtDauWat\nRow number is  2\n"},
        {"0.1 SUB -> SUB\n", "Diagonal of transformation table must be zero\n"},
        {"* comment\n", "Number of columns should be 4 in table FraPrtDauWat\n"},
    };
    for (const Case& c : cases) {
        PropsRun run(Compounds + "table FraPrtDauWat (mol.mol-1)\n" + c.rows + "end_table\n");
        run.compounds.GETCOMPOUNDLIST();
        std::vector<double> f;
        const std::string err = run.errorOf([&] { run.transformation.RDFRAPRTDAUWAT(f); });
        EXPECT_EQ(err.substr(0, std::string(c.expected).size()), c.expected) << c.rows;
    }
}

TEST(Transformation, MissingTableStopsTheRun) {
    PropsRun run(Compounds);
    run.compounds.GETCOMPOUNDLIST();
    std::vector<double> f;
    EXPECT_NE(run.errorOf([&] { run.transformation.RDFRAPRTDAUSED(f); })
                  .find("Cannot find record FraPrtDauSed"),
              std::string::npos);
}

}  // namespace
}  // namespace limnex::test
