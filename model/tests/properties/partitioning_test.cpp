#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

namespace limnex::test {
namespace {

std::string sorptionInput() {
    return "table compounds\nSUB\nMET\nend_table\n" + waterBodyInput() +
           "Input OptSedProperties\n"
           "table interpolate SedimentProperties\nz Rho CntOm ThetaSat CofDifRel\n"
           "(kg.m-3) (kg.kg-1) (m3.m-3) (-)\n0.0 800 0.05 0.6 0.5\nend_table\n"
           "table horizon CntSysSedIni (mg.kg-1)\n1 1.0\n2 1.0\nend_table\n"
           "100 KomSusSol_SUB (L.kg-1)\n100 KomSusSol_MET (L.kg-1)\n"
           "1 ExpFreSusSol_SUB (-)\n1 ExpFreSusSol_MET (-)\n"
           "1 ConLiqRefSusSol_SUB (mg.L-1)\n1 ConLiqRefSusSol_MET (mg.L-1)\n"
           "1000 CofSorMph_SUB (L.kg-1)\n0 CofSorMph_MET (L.kg-1)\n"
           "20 KomSed_SUB (L.kg-1)\n20 KomSed_MET (L.kg-1)\n"
           "0.9 ExpFreSed_SUB (-)\n0.9 ExpFreSed_MET (-)\n"
           "1 ConLiqRefSed_SUB (mg.L-1)\n1 ConLiqRefSed_MET (mg.L-1)\n"
           "20 ConSus (g.m-3)\n0.1 CntOmSusSol (kg.kg-1)\n10 AmaMphWatLay (g.m-2)\n";
}

// sorptionInput() with some of its lines replaced (each pair: the text as it stands, the new).
std::string sorptionInputWith(std::initializer_list<std::pair<const char*, const char*>> edits) {
    std::string input = sorptionInput();
    for (auto [from, to] : edits) input.replace(input.find(from), std::string(from).size(), to);
    return input;
}

// The compounds and the three segments of the input, 0.5 m deep with a section of 0.75 m2.
void waterBodyHalfFull(PropsRun& run) {
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    HYDROLOGY& h = run.hydrology;
    for (int seg = 0; seg <= 3; ++seg) {
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.DEPWAT, seg, 0.5);
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.CROSECAREA, seg, 0.75);
    }
    h.UPDATELENWETPERSUR();
}

TEST(PartitioningState, InitialSedimentContentGoesToTheParentOnly) {
    PropsRun run(sorptionInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.partitioning.UPDATECONSYSSED();
    for (int seg = 1; seg <= 3; ++seg) {
        for (int lay = 1; lay <= 4; ++lay) {
            EXPECT_NEAR(run.partitioning.CONSYSSED(lay, seg, 1), 0.8, 1e-12);  // 1 mg/kg, 800 kg/m3
            EXPECT_DOUBLE_EQ(run.partitioning.CONSYSSED(lay, seg, 2), 0.0);
        }
    }
}

TEST(PartitioningState, WaterLayerTotalHoldsDissolvedSuspendedAndMacrophyteShares) {
    PropsRun run(sorptionInput());
    waterBodyHalfFull(run);  // wetted perimeter 1 + 2 x 0.5 x sqrt(2)
    COMPOUNDS& c = run.compounds;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay);
    for (int seg = 1; seg <= 3; ++seg) {
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 1, 2.0);
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 2, 1.0);
    }
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    const double perimeter = 1.0 + std::sqrt(2.0);
    EXPECT_NEAR(run.partitioning.COFFRESUSSOL(2, 1), 1.0e-5, 1e-18);  // 0.1 x 100 L/kg
    EXPECT_NEAR(run.partitioning.CNTSORSUSSOL(2, 1), 2.0e-5, 1e-18);
    EXPECT_NEAR(run.partitioning.CNTSORMPH(2, 1), 2.0e-3, 1e-16);
    EXPECT_NEAR(run.partitioning.CONSYSWATLAY(2, 1),
                2.0 + 10.0 * perimeter * 2.0e-3 / 0.75 + 20.0 * 2.0e-5, 1e-12);
    // No macrophyte sorption for the metabolite.
    EXPECT_NEAR(run.partitioning.CONSYSWATLAY(3, 2), 1.0 + 20.0 * 1.0e-5, 1e-12);
}

// A later call takes the concentrations and the cross-section of its own time: 3 and 0.5 g.m-3
// in a section of 0.6 m2 after 2 and 1 g.m-3 in 0.75 m2 (shares as above).
TEST(PartitioningState, WaterLayerTotalFollowsEachCall) {
    PropsRun run(sorptionInput());
    waterBodyHalfFull(run);
    COMPOUNDS& c = run.compounds;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay);
    auto concentrations = [&](double parent, double metabolite) {
        for (int seg = 1; seg <= 3; ++seg) {
            c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 1, parent);
            c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 2, metabolite);
        }
    };
    concentrations(2.0, 1.0);
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    concentrations(3.0, 0.5);
    run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.CROSECAREA, 2, 0.6);
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    const double perimeter = 1.0 + std::sqrt(2.0);
    EXPECT_NEAR(run.partitioning.CNTSORSUSSOL(2, 1), 3.0e-5, 1e-18);
    EXPECT_NEAR(run.partitioning.CNTSORMPH(2, 1), 3.0e-3, 1e-16);
    EXPECT_NEAR(run.partitioning.CONSYSWATLAY(2, 1),
                3.0 + 10.0 * perimeter * 3.0e-3 / 0.6 + 20.0 * 3.0e-5, 1e-12);
    EXPECT_NEAR(run.partitioning.CONSYSWATLAY(1, 1),
                3.0 + 10.0 * perimeter * 3.0e-3 / 0.75 + 20.0 * 3.0e-5, 1e-12);
    EXPECT_NEAR(run.partitioning.CNTSORSUSSOL(3, 2), 0.5e-5, 1e-18);
    EXPECT_NEAR(run.partitioning.CONSYSWATLAY(3, 2), 0.5 + 20.0 * 0.5e-5, 1e-12);
}

TEST(PartitioningState, SedimentTotalOfPoreWaterAndSorbed) {
    PropsRun run(sorptionInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.partitioning.UPDATECONSYSSED();
    COMPOUNDS& c = run.compounds;
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed, 2, 1, 1, 2.0);
    run.partitioning.UPDATEPARTITIONINGSEDIMENT();
    const double k = 0.05 * 20.0e-6 * std::pow(2.0, -0.1);  // CntOm x KomSed x (c/cref)^(N-1)
    EXPECT_NEAR(run.partitioning.COFFRESED(2, 1, 1), k, 1e-18);
    EXPECT_NEAR(run.partitioning.CNTSORSED(2, 1, 1), k * 2.0, 1e-18);
    EXPECT_NEAR(run.partitioning.CONSYSSED(2, 1, 1), 0.6 * 2.0 + 800000.0 * k * 2.0, 1e-9);
    // Empty pore water: the coefficient at the concentration limit, the total zero.
    EXPECT_NEAR(run.partitioning.COFFRESED(1, 1, 1), 0.05 * 20.0e-6 * std::pow(1.0e-15, -0.1),
                1e-15);
    EXPECT_DOUBLE_EQ(run.partitioning.CONSYSSED(1, 1, 1), 0.0);
}

// The power of every cell is kept between calls: a changed concentration, in the store or
// handed to COFFRESEDCOLUMN, must give the coefficient of the new value.
TEST(PartitioningState, SedimentCoefficientFollowsEveryNewConcentration) {
    PropsRun run(sorptionInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.partitioning.UPDATECONSYSSED();
    COMPOUNDS& c = run.compounds;
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed);
    const double k0 = 0.05 * 20.0e-6;  // CntOm x KomSed of layer 2
    for (double conc : {2.0, 4.0, 2.0, 0.0, 2.0}) {
        c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed, 2, 1, 1, conc);
        run.partitioning.UPDATEPARTITIONINGSEDIMENT();
        const double k = k0 * std::pow(conc > 0.0 ? conc : 1.0e-15, 0.9 - 1.0);
        EXPECT_NEAR(run.partitioning.COFFRESED(2, 1, 1), k, 1e-15 * k) << conc;
        EXPECT_NEAR(run.partitioning.CNTSORSED(2, 1, 1), k * conc, 1e-15 * k) << conc;
    }
    // The column form: layer 2 of the column at 8, then at 0.5.
    for (double conc : {8.0, 0.5}) {
        const double column[2] = {0.0, conc};
        double out[2];
        run.partitioning.COFFRESEDCOLUMN(1, 1, column, 2, out);
        EXPECT_NEAR(out[1], k0 * std::pow(conc, 0.9 - 1.0), 1e-15 * k0) << conc;
    }
}

// Each compound's column uses that compound's exponent and reference, and an exponent within
// 1e-9 of 1 is linear: the coefficient is K0 at every concentration.
TEST(PartitioningState, SedimentColumnUsesTheSorptionOfItsCompound) {
    PropsRun run(sorptionInputWith({{"0.9 ExpFreSed_SUB", "1.0000000005 ExpFreSed_SUB"},
                                    {"0.9 ExpFreSed_MET", "0.8 ExpFreSed_MET"},
                                    {"1 ConLiqRefSed_MET", "2 ConLiqRefSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    const double k0 = 0.05 * 20.0e-6;  // CntOm x KomSed of both compounds
    const double column[4] = {1.0e6, 4.0, 0.5, 0.0};
    double out[4];
    run.partitioning.COFFRESEDCOLUMN(1, 2, column, 4, out);
    for (double k : out) EXPECT_DOUBLE_EQ(k, k0);
    run.partitioning.COFFRESEDCOLUMN(2, 3, column, 4, out);
    // K0 (c / 2)^(0.8 - 1), at the limit 1e-15 for the empty layer.
    const double expected[4] = {k0 * 0.0724779663677696, k0 * 0.8705505632961241,
                                k0 * 1.3195079107728942, k0 * 1148.6983549970332};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], expected[k], 1e-12 * expected[k]) << k;
}

// Concentrations that creep from evaluation to evaluation (by less and by more than 1e-3 at
// a time, up and down) keep the coefficient K0 (c / cref)^(N - 1) to rounding, for the
// exponents 0.9 and 1.5.
TEST(PartitioningState, SedimentCoefficientOfCreepingConcentrations) {
    PropsRun run(sorptionInputWith({{"0.9 ExpFreSed_MET", "1.5 ExpFreSed_MET"},
                                    {"1 ConLiqRefSed_MET", "2 ConLiqRefSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    const double k0 = 0.05 * 20.0e-6;  // CntOm x KomSed of layer 2, both compounds
    const double moves[] = {5e-4, 9.9e-4, -7e-4, 2e-4, 1.2e-3, -3e-4, 1e-9, -2.5e-3};
    double column[2] = {0.0, 0.37};
    for (int i = 0; i < 80; ++i) {
        column[1] *= 1.0 + moves[i % 8];
        double out[2];
        run.partitioning.COFFRESEDCOLUMN(1, 1, column, 2, out);
        const double sub = k0 * std::pow(column[1], 0.9 - 1.0);
        EXPECT_NEAR(out[1], sub, 2e-15 * sub) << i;
        run.partitioning.COFFRESEDCOLUMN(2, 1, column, 2, out);
        const double met = k0 * std::pow(column[1] / 2.0, 1.5 - 1.0);
        EXPECT_NEAR(out[1], met, 2e-15 * met) << i;
    }
}

// A column evaluated again at the same concentrations takes the powers it kept, except for a
// cell at the limit itself, which keeps the limit's coefficient K0 (1e-15 / cref)^(N - 1).
TEST(PartitioningState, SedimentColumnAtTheLimitKeepsTheLimitCoefficient) {
    PropsRun run(sorptionInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    const double k0 = 0.05 * 20.0e-6;  // CntOm x KomSed, every layer
    const double column[2] = {1.0e-15, 2.0};
    const double expected[2] = {k0 * 31.622776601683793, k0 * 0.9330329915368074};
    for (int call = 0; call < 3; ++call) {
        double out[2];
        run.partitioning.COFFRESEDCOLUMN(1, 1, column, 2, out);
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(out[k], expected[k], 1e-14 * expected[k]) << call << " " << k;
    }
}

// One call may meet every state of a cell at once: empty or below the limit, unchanged since
// its last evaluation, moved a little (within 1e-3) or far. Every layer of the four-layer
// column keeps K0 (c / cref)^(N - 1), N = 0.9 and cref = 1 mg/L, whatever the others do.
TEST(PartitioningState, SedimentColumnOfCellsInDifferentStates) {
    PropsRun run(sorptionInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    const double k0 = 0.05 * 20.0e-6;  // CntOm x KomSed, every layer
    const double columns[][4] = {
        {0.0, 2.0, 3.0, 4.0},              // first evaluation
        {0.0, 2.0, 3.0015, 6.0},           // limit, unchanged, near, far
        {2.0e-16, 2.0004, 3.0015, 5.982},  // below the limit, near, unchanged, far
        {1.0, 2.0004, 3.0, 5.982},         // far, unchanged, near again, unchanged
        {1.0005, 1.0e-15, 3.0, 5.9826},    // near, at the limit, unchanged, near
    };
    for (int step = 0; step < 5; ++step) {
        double out[4];
        run.partitioning.COFFRESEDCOLUMN(1, 2, columns[step], 4, out);
        for (int k = 0; k < 4; ++k) {
            const double c = columns[step][k] > 1.0e-15 ? columns[step][k] : 1.0e-15;
            const double expected = k0 * std::pow(c, -0.1);
            EXPECT_NEAR(out[k], expected, 2e-15 * expected) << step << " " << k;
        }
    }
}

// A column is known, so that a caller needing no coefficients may leave its evaluation out,
// only where the evaluation would change nothing: every cell above the limit at the
// concentration it was last evaluated at (a cell at or below the limit counts as known), and
// no concentration above 1e300. A linear compound is always known.
TEST(PartitioningState, SedimentColumnKnownOnlyAtItsLastConcentrations) {
    PropsRun run(sorptionInputWith({{"0.9 ExpFreSed_MET", "1 ExpFreSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    PARTITIONING& p = run.partitioning;
    double out[3];
    const double evaluated[3] = {0.0, 2.0, 3.0};
    EXPECT_FALSE(p.SEDIMENTCOLUMNKNOWN(1, 1, evaluated, 3));  // never evaluated
    p.COFFRESEDCOLUMN(1, 1, evaluated, 3, out);
    EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(1, 1, evaluated, 3));
    EXPECT_FALSE(p.SEDIMENTCOLUMNKNOWN(1, 2, evaluated, 3));  // another column
    const double limit[3] = {1.0e-15, 2.0, 3.0};
    EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(1, 1, limit, 3));
    const double moved[3] = {0.0, 2.0, 3.0 * (1.0 + 1e-15)};
    EXPECT_FALSE(p.SEDIMENTCOLUMNKNOWN(1, 1, moved, 3));
    // The known answer follows every evaluation.
    p.COFFRESEDCOLUMN(1, 1, moved, 3, out);
    EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(1, 1, moved, 3));
    EXPECT_FALSE(p.SEDIMENTCOLUMNKNOWN(1, 1, evaluated, 3));
    const double huge[3] = {0.0, 2.0, 2.0e300};
    p.COFFRESEDCOLUMN(1, 1, huge, 3, out);
    EXPECT_FALSE(p.SEDIMENTCOLUMNKNOWN(1, 1, huge, 3));
    // The linear compound keeps nothing.
    EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(2, 3, moved, 3));
}

// The sorbed and total contents of every layer of every column of both compounds, K c and
// THETASAT c + RHO K c, with porosity, density and organic matter changing with depth:
// K = CntOm KomSed (c / cref)^(N - 1) for the parent (N = 0.9, cref 1 mg/L), CntOm KomSed for
// the linear metabolite.
TEST(PartitioningState, SedimentContentsOfEveryColumnAndCompound) {
    PropsRun run(sorptionInputWith(
        {{"0.0 800 0.05 0.6 0.5\n", "0.0 800 0.05 0.6 0.5\n0.05 1200 0.01 0.4 0.5\n"},
         {"0.9 ExpFreSed_MET", "1 ExpFreSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.partitioning.UPDATECONSYSSED();
    SEDIMENT& sed = run.sediment;
    ASSERT_NE(sed.RHO(1), sed.RHO(4));
    ASSERT_NE(sed.THETASAT(1), sed.THETASAT(4));
    COMPOUNDS& c = run.compounds;
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed);
    auto conc = [](int lay, int seg, int cmp) { return seg + 0.5 * lay + 3.0 * (cmp - 1); };
    for (int step = 0; step < 2; ++step) {
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= 3; ++seg)
                for (int lay = 1; lay <= 4; ++lay)
                    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed, lay, seg, cmp,
                                                        conc(lay, seg, cmp) * (1.0 + step));
        run.partitioning.UPDATEPARTITIONINGSEDIMENT();
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= 3; ++seg)
                for (int lay = 1; lay <= 4; ++lay) {
                    const double cl = conc(lay, seg, cmp) * (1.0 + step);
                    const double k =
                        sed.CNTOM(lay) * 20.0e-6 * (cmp == 1 ? std::pow(cl, -0.1) : 1.0);
                    const double sorbed = run.partitioning.CNTSORSED(lay, seg, cmp);
                    EXPECT_NEAR(sorbed, k * cl, 1e-14 * k * cl) << step << lay << seg << cmp;
                    const double total = sed.THETASAT(lay) * cl + sed.RHO(lay) * k * cl;
                    EXPECT_NEAR(run.partitioning.CONSYSSED(lay, seg, cmp), total, 1e-13 * total)
                        << step << lay << seg << cmp;
                }
    }
}

// Every column of a compound at once gets what a call of its own gives: K0 (c / cref)^(N - 1)
// with the K0 = CntOm KomSed of its layer (organic matter falling with depth here), N = 0.9,
// cref = 1 mg/L, whatever state each cell is in, and each column is known afterwards. A
// linear compound gets K0 everywhere.
TEST(PartitioningState, SedimentCompoundGivesEveryColumnItsOwnCoefficients) {
    PropsRun run(sorptionInputWith(
        {{"0.0 800 0.05 0.6 0.5\n", "0.0 800 0.05 0.6 0.5\n0.05 800 0.01 0.6 0.5\n"},
         {"0.9 ExpFreSed_MET", "1 ExpFreSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    SEDIMENT& sed = run.sediment;
    ASSERT_NE(sed.CNTOM(1), sed.CNTOM(4));
    PARTITIONING& p = run.partitioning;
    // Segments 1 to 3 of four layers each, as the store holds them.
    double conc[12] = {0.0, 2.0, 3.0, 4.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0};
    double out[12];
    auto expectCoefficients = [&](const char* when) {
        for (int k = 0; k < 12; ++k) {
            const int lay = k % 4 + 1;
            const double c = conc[k] > 1.0e-15 ? conc[k] : 1.0e-15;
            const double expected = sed.CNTOM(lay) * 20.0e-6 * std::pow(c, -0.1);
            EXPECT_NEAR(out[k], expected, 2e-15 * expected) << when << " " << k;
        }
    };
    // The middle column was evaluated on its own before.
    p.COFFRESEDCOLUMN(1, 2, conc + 4, 4, out + 4);
    EXPECT_FALSE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    p.COFFRESEDCOMPOUND(1, conc, out);
    expectCoefficients("first");
    EXPECT_TRUE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    for (int seg = 1; seg <= 3; ++seg)
        EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(1, seg, conc + 4 * (seg - 1), 4)) << seg;
    // The last cell of the last column moves: the compound is no longer known.
    conc[11] *= 1.0 + 1e-15;
    EXPECT_FALSE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    conc[11] = 8.0;
    // One cell of the last column moves a little, one of the first far.
    conc[10] *= 1.0 + 5e-4;
    EXPECT_FALSE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    EXPECT_TRUE(p.SEDIMENTCOLUMNKNOWN(1, 1, conc, 4));
    conc[1] = 9.0;
    p.COFFRESEDCOMPOUND(1, conc, out);
    expectCoefficients("moved");
    EXPECT_TRUE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    // Nothing moved: the kept powers.
    p.COFFRESEDCOMPOUND(1, conc, out);
    expectCoefficients("again");
    conc[7] = 2.0e300;
    p.COFFRESEDCOMPOUND(1, conc, out);
    EXPECT_FALSE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    // The linear compound.
    p.COFFRESEDCOMPOUND(2, conc, out);
    for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(out[k], sed.CNTOM(k % 4 + 1) * 20.0e-6) << k;
    EXPECT_TRUE(p.SEDIMENTCOMPOUNDKNOWN(2, conc));
}

// The last two of three columns at once: each cell gets K0 (c / cref)^(N - 1) of its own layer
// and concentration (N = 0.9, cref = 1 mg/L), whether its power was kept from the evaluation
// of the whole compound, moves a little from there or far; the first column is left alone.
TEST(PartitioningState, SedimentColumnsFromALaterSegmentOn) {
    PropsRun run(sorptionInputWith(
        {{"0.0 800 0.05 0.6 0.5\n", "0.0 800 0.05 0.6 0.5\n0.05 800 0.01 0.6 0.5\n"},
         {"0.9 ExpFreSed_MET", "1 ExpFreSed_MET"}}));
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    SEDIMENT& sed = run.sediment;
    PARTITIONING& p = run.partitioning;
    double conc[12] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
    double out[12];
    p.COFFRESEDCOMPOUND(1, conc, out);
    auto expectColumns = [&](const char* when) {
        for (int k = 4; k < 12; ++k) {
            const double expected = sed.CNTOM(k % 4 + 1) * 20.0e-6 * std::pow(conc[k], -0.1);
            EXPECT_NEAR(out[k], expected, 2e-15 * expected) << when << " " << k;
        }
        EXPECT_EQ(out[0], -1.0) << when;
    };
    out[0] = -1.0;
    p.COFFRESEDCOLUMNS(1, 2, 2, conc + 4, out + 4);
    expectColumns("kept");
    conc[5] *= 1.0 + 2e-4;
    conc[11] = 0.5;
    p.COFFRESEDCOLUMNS(1, 2, 2, conc + 4, out + 4);
    expectColumns("moved");
    EXPECT_TRUE(p.SEDIMENTCOMPOUNDKNOWN(1, conc));
    p.COFFRESEDCOLUMNS(2, 3, 1, conc + 8, out + 8);
    for (int k = 8; k < 12; ++k) EXPECT_DOUBLE_EQ(out[k], sed.CNTOM(k % 4 + 1) * 20.0e-6) << k;
}

// Some columns of three at once, over four, two and one layers whose organic matter falls with
// depth: the cells of the columns asked for get K0 (c / cref)^(N - 1) with the K0 = CntOm x
// 20e-6 m3.g-1 of their own layer (cref 1 mg/L, N = 0.9), or K0 for the linear compound; the
// cells before and after them keep what they held.
TEST(PartitioningState, SedimentColumnsFillOnlyTheirOwnCells) {
    struct Case {
        int numLay, cmp, seg, count;
    };
    for (const Case& c : {Case{4, 1, 1, 2}, Case{4, 2, 1, 2}, Case{4, 1, 2, 1}, Case{4, 2, 2, 1},
                          Case{4, 2, 1, 3}, Case{2, 1, 3, 1}, Case{2, 2, 3, 1}, Case{2, 1, 2, 2},
                          Case{1, 1, 1, 3}, Case{1, 2, 2, 1}, Case{1, 1, 3, 1}}) {
        SCOPED_TRACE(std::to_string(c.numLay) + " layers, compound " + std::to_string(c.cmp) +
                     ", from segment " + std::to_string(c.seg) + " " + std::to_string(c.count));
        const char* profile = c.numLay == 4   ? "0.01 2\n0.04 2\n"
                              : c.numLay == 2 ? "0.02 2\n"
                                              : "0.03 1\n";
        PropsRun run(sorptionInputWith(
            {{"0.9 ExpFreSed_MET", "1 ExpFreSed_MET"},
             {"0.0 800 0.05 0.6 0.5\n", "0.0 800 0.05 0.6 0.5\n0.05 800 0.01 0.6 0.5\n"},
             {"0.01 2\n0.04 2\n", profile}}));
        run.compounds.GETCOMPOUNDLIST();
        run.buildWaterBody();
        SEDIMENT& sed = run.sediment;
        ASSERT_EQ(sed.GETNUMLAY(), c.numLay);
        if (c.numLay > 1) ASSERT_NE(sed.CNTOM(1), sed.CNTOM(2));
        const int cells = 3 * c.numLay;
        std::vector<double> conc(cells), out(cells, -1.0);
        for (int k = 0; k < cells; ++k) conc[k] = 0.5 * (k + 1);
        const int first = (c.seg - 1) * c.numLay, end = first + c.count * c.numLay;
        run.partitioning.COFFRESEDCOLUMNS(c.cmp, c.seg, c.count, conc.data() + first,
                                          out.data() + first);
        for (int k = 0; k < cells; ++k) {
            if (k < first || k >= end) {
                EXPECT_EQ(out[k], -1.0) << k;
            } else {
                const double k0 = sed.CNTOM(k % c.numLay + 1) * 20.0e-6;
                const double expected = c.cmp == 1 ? k0 * std::pow(conc[k], -0.1) : k0;
                EXPECT_NEAR(out[k], expected, 2e-15 * expected) << k;
            }
        }
    }
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

// The power of every segment is kept between evaluations: a new concentration, in the store or
// handed to COFFRESUSSOLCELLS, must give K0 (c / cref)^(N - 1) of the new value, with
// K0 = 0.1 kg/kg x 100 L/kg = 1e-5 m3/g, N = 0.8 and cref = 2 mg/L.
TEST(PartitioningState, SuspendedSolidsCoefficientFollowsEveryNewConcentration) {
    PropsRun run(sorptionInputWith({{"1 ExpFreSusSol_SUB", "0.8 ExpFreSusSol_SUB"},
                                    {"1 ConLiqRefSusSol_SUB", "2 ConLiqRefSusSol_SUB"}}));
    waterBodyHalfFull(run);
    COMPOUNDS& c = run.compounds;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay);
    const double k0 = 1.0e-5;
    // (c / 2)^(0.8 - 1), the empty segment at the limit 1e-15.
    const std::pair<double, double> factor[] = {{4.0, 0.8705505632961241},
                                                {0.5, 1.3195079107728942},
                                                {1.0e6, 0.07247796636776954},
                                                {0.0, 1148.6983549970355},
                                                {3.0, 0.9221079114817278}};
    auto expected = [&](double conc) {
        for (auto [x, f] : factor)
            if (x == conc) return k0 * f;
        ADD_FAILURE() << conc;
        return 0.0;
    };
    for (double conc : {4.0, 4.0, 0.5, 0.0, 4.0, 1.0e6, 3.0}) {
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, 2, 1, conc);
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, 3, 1, 4.0);
        run.partitioning.UPDATEPARTITIONINGWATERLAYER();
        const double k = expected(conc);
        EXPECT_NEAR(run.partitioning.COFFRESUSSOL(2, 1), k, 1e-14 * k) << conc;
        EXPECT_NEAR(run.partitioning.CNTSORSUSSOL(2, 1), k * conc, 1e-14 * k * conc) << conc;
        EXPECT_NEAR(run.partitioning.CNTSORSUSSOL(3, 1), expected(4.0) * 4.0, 1e-14) << conc;
        // The same segments at other concentrations, and the linear metabolite.
        const double cells[3] = {0.5, 3.0, 1.0e6};
        double out[3];
        run.partitioning.COFFRESUSSOLCELLS(1, cells, 3, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], expected(cells[i]), 1e-14 * expected(cells[i])) << i;
        run.partitioning.COFFRESUSSOLCELLS(2, cells, 3, out);
        for (double kMet : out) EXPECT_DOUBLE_EQ(kMet, k0);
    }
}

}  // namespace
}  // namespace limnex::test
