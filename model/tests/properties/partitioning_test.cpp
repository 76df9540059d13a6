#include <gtest/gtest.h>

#include <cmath>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(Freundlich, CoefficientOverTheConcentrationRange) {
    const double k0 = 2.0e-4;
    const double limit09 = std::pow(1.0e-15 / 1.0, 0.9 - 1.0);  // about 31.62
    struct Case {
        double exponent, c, expected;
    } cases[] = {
        {1.0, 0.0, k0},  // linear: independent of c
        {1.0, 5.0, k0},
        {1.0 + 5e-10, 5.0, k0},  // linear within the tolerance
        {0.9, 1.0, k0},          // at the reference concentration
        {0.9, 2.0, k0 * std::pow(2.0, -0.1)},
        {0.9, 0.0, k0 * 31.62277660168379},  // below the limit: the limit value
        {0.9, -1.0, k0 * 31.62277660168379},
        {0.9, 1.0e-15, k0 * 31.62277660168379},  // exactly at the limit
    };
    for (const Case& c : cases)
        EXPECT_NEAR(freundlichCoefficient(k0, c.exponent, c.c, 1.0, limit09), c.expected, 1e-9 * k0)
            << c.exponent << " " << c.c;
}

TEST(Partitioning, SorptionInputIsConvertedToCubicMetresPerGram) {
    PropsRun run(
        "table compounds\nSUB\nend_table\n"
        "100   KomSusSol_SUB (L.kg-1)\n"
        "1000  CofSorMph_SUB (L.kg-1)\n"
        "50    KomSed_SUB    (L.kg-1)\n"
        "0.9   ExpFreSed_SUB (-)\n");
    run.compounds.GETCOMPOUNDLIST();
    EXPECT_NEAR(run.partitioning.KOMSUSSOL(1), 1e-4, 1e-18);
    EXPECT_NEAR(run.partitioning.COFSORMPH(1), 1e-3, 1e-18);
    EXPECT_NEAR(run.partitioning.KOMSED(1), 5e-5, 1e-18);
    EXPECT_DOUBLE_EQ(run.partitioning.EXPFRESED(1), 0.9);
    EXPECT_DOUBLE_EQ(PARTITIONING::CONLIQFREMIN(), 1.0e-15);
}

TEST(Partitioning, InputOutsideItsBoundsStopsTheRun) {
    PropsRun high("table compounds\nSUB\nend_table\n1.6 ExpFreSed_SUB (-)\n");
    high.compounds.GETCOMPOUNDLIST();
    const std::string e1 = high.errorOf([&] { high.partitioning.EXPFRESED(1); });
    EXPECT_NE(e1.find("FATAL: value > maximum"), std::string::npos) << e1;
    EXPECT_NE(e1.find("Variable name is: ExpFreSed_SUB"), std::string::npos) << e1;

    PropsRun low("table compounds\nSUB\nend_table\n0 ConLiqRefSed_SUB (mg.L-1)\n");
    low.compounds.GETCOMPOUNDLIST();
    EXPECT_NE(low.errorOf([&] { low.partitioning.CONLIQREFSED(1); }).find("FATAL: value < minimum"),
              std::string::npos);
}

}  // namespace
}  // namespace limnex::test
