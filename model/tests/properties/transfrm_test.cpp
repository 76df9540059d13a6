/*
 * Checks how transformation rates are built up: a half-life becomes a first-order coefficient in
 * s-1, an Arrhenius factor scales it to the temperature, and the product with the content is the
 * loss of a parent, of which a mass fraction appears as daughter. The first tests call these
 * formulas directly, the next feed fraction tables to the reader and look at its array, log and
 * error text, and the last drive whole runs. Those that compute rates depend on order: compound
 * list, water body, concentrations, partitioning, temperature, then one update call that reads the
 * input and a later one that computes.
 */
#include <gtest/gtest.h>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(Transformation, RateCoefficientOfAHalfLife) {
    // Half-life in days, coefficient in s-1: ln 2 / (10 x 86400) = 8.0225e-7. A half-life ten
    // times shorter gives a coefficient ten times larger.
    EXPECT_NEAR(rateCoefficientFromDT50(10.0), 8.0225e-7, 5e-11);
    EXPECT_NEAR(rateCoefficientFromDT50(1.0), 8.0225e-6, 5e-10);
}

TEST(Transformation, ArrheniusFactor) {
    // Temperatures are in K and the activation energy in J.mol-1, whereas the input records give
    // it in kJ.mol-1. The last row shows that the cut-off at 273.15 K goes before the rule that
    // zero energy means a factor of 1.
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
    // The daughter's molar mass comes before the parent's: 0.71 x 250 / 300 = 0.5917 g of daughter
    // per g of parent. Swapping the two would give 0.852.
    EXPECT_NEAR(massFraction(0.71, 250.0, 300.0), 0.5917, 5e-5);
    EXPECT_DOUBLE_EQ(massFraction(0.5, 100.0, 100.0), 0.5);
}

// The order in the compound table sets the numbers used below: SUB is 1 and MET1 is 2.
const std::string Compounds =
    "table compounds\nSUB\nMET1\nend_table\n"
    "300  MolMas_SUB  (g.mol-1)\n"
    "250  MolMas_MET1 (g.mol-1)\n";

TEST(Transformation, TableIsReadOnMolarBasisAndKeptOnMassBasis) {
    PropsRun run(Compounds + "table FraPrtDauWat (mol.mol-1)\n0.71 SUB -> MET1\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    std::vector<double> f;
    run.transformation.RDFRAPRTDAUWAT(f);
    // Two compounds give a 2 x 2 matrix stored with the parent index running fastest, so the
    // element is (parent - 1) + (daughter - 1) x 2.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_NEAR(f[0 + 1 * 2], 0.71 * 250.0 / 300.0, 1e-12);  // (parent 1, daughter 2)
    // Parent 2, daughter 1: no row forms SUB from MET1, so the element stays zero.
    EXPECT_DOUBLE_EQ(f[1 + 0 * 2], 0.0);
    const std::string log = run.log();
    EXPECT_NE(log.find("Transformation fractions on molar basis (mol.mol-1)\nSUB ->   0.71 MET1\n"),
              std::string::npos)
        << log;
    // The molar masses are read (and echoed) when the conversion first needs them.
    const std::size_t mass = log.find("Transformation fractions on mass basis (g.g-1)\n");
    // The next search starts at this heading, so that only a line after it counts. The log shows
    // two decimals: 0.5917 appears as 0.59.
    ASSERT_NE(mass, std::string::npos) << log;
    EXPECT_NE(log.find("\nSUB ->   0.59 MET1\n", mass), std::string::npos) << log;
}

TEST(Transformation, EmptyTableFormsNothingAndAcceptsAZeroDiagonal) {
    // A row from a compound to itself passes as long as its fraction is zero; with 0.1 the same
    // row stops the run, as tested below.
    PropsRun run(Compounds + "table FraPrtDauSed (mol.mol-1)\n0.0 SUB -> SUB\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    std::vector<double> f;
    run.transformation.RDFRAPRTDAUSED(f);
    for (double v : f) EXPECT_EQ(v, 0.0);
}

TEST(Transformation, BadTableRowsStopTheRunWithTheirMessages) {
    // A valid row has four columns: fraction, parent, arrow and daughter. Names are
    // case-sensitive, so "sub" is not SUB, and the reported row number counts from 1.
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
        // Only the start of the message is compared, over the length of the expected text, so a
        // case may leave out what follows, such as the example.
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

namespace limnex::test {
namespace {

// Two compounds dissolved in a ditch without sorption, so the total is the dissolved
// concentration; water at 10 C, reference 20 C.
std::string transformationInput(const std::string& calling = "") {
    // SUB has an activation energy in water and MET1 has none, so at 10 C only SUB's coefficient
    // differs from its reference value. The fractions differ between water (0.71) and sediment
    // (0.5), so a mix-up of the two tables changes the expected rates.
    return calling + "table compounds\nSUB\nMET1\nend_table\n" + waterBodyInput() +
           "Hourly OptMetInp\n10 TemWatIni (C)\n"
           "300 MolMas_SUB (g.mol-1)\n250 MolMas_MET1 (g.mol-1)\n"
           "10 DT50WatRef_SUB (d)\n20 DT50WatRef_MET1 (d)\n"
           "20 TemRefTraWat_SUB (C)\n20 TemRefTraWat_MET1 (C)\n"
           "65.4 MolEntTraWat_SUB (kJ.mol-1)\n0 MolEntTraWat_MET1 (kJ.mol-1)\n"
           "100 DT50SedRef_SUB (d)\n100 DT50SedRef_MET1 (d)\n"
           "20 TemRefTraSed_SUB (C)\n20 TemRefTraSed_MET1 (C)\n"
           "0 MolEntTraSed_SUB (kJ.mol-1)\n0 MolEntTraSed_MET1 (kJ.mol-1)\n"
           "table FraPrtDauWat (mol.mol-1)\n0.71 SUB -> MET1\nend_table\n"
           "table FraPrtDauSed (mol.mol-1)\n0.5 SUB -> MET1\nend_table\n"
           "0 KomSusSol_SUB (L.kg-1)\n0 KomSusSol_MET1 (L.kg-1)\n"
           "1 ExpFreSusSol_SUB (-)\n1 ExpFreSusSol_MET1 (-)\n"
           "1 ConLiqRefSusSol_SUB (mg.L-1)\n1 ConLiqRefSusSol_MET1 (mg.L-1)\n"
           "0 CofSorMph_SUB (L.kg-1)\n0 CofSorMph_MET1 (L.kg-1)\n"
           "10 ConSus (g.m-3)\n0.1 CntOmSusSol (kg.kg-1)\n0 AmaMphWatLay (g.m-2)\n";
}

TEST(TransformationRates, FollowTheWaterTemperatureAndFormDaughters) {
    PropsRun run(transformationInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    HYDROLOGY& h = run.hydrology;
    for (int seg = 0; seg <= 3; ++seg)
        run.waterLayer.SETWATERLAYERPROPERTY(h.wl.CROSECAREA, seg, 1.0);
    COMPOUNDS& c = run.compounds;
    // The array has to be created before concentrations are set in it.
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay);
    for (int seg = 1; seg <= 3; ++seg)
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 1, 2.0);
    // Partitioning derives the total from the dissolved concentration, so it runs after the
    // concentrations are set and before the rates are computed.
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    run.temperature.GETTEMPERATURESTATUS(
        Status::Initialise);  // 283.15 K in the water and every layer

    // Initialisation: input read, no rates yet.
    run.transformation.UPDATEVMRFORWAT();
    run.transformation.UPDATEVMRFORSED();
    // Water rates are indexed (segment, compound) and sediment rates (layer, segment, compound),
    // both counted from 1.
    EXPECT_DOUBLE_EQ(run.transformation.VMRTRAWAT(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(run.transformation.VMRFORSED(1, 2, 2), 0.0);
    // Reference temperatures are kept in K, 20 C as 293.15, while half-lives stay in days as read.
    EXPECT_NEAR(run.transformation.TEMREFTRAWAT(1), 293.15, 1e-12);
    EXPECT_DOUBLE_EQ(run.transformation.DT50SEDREF(2), 100.0);
    EXPECT_NEAR(run.transformation.FRAPRTDAUWAT(1, 2), 0.71 * 250.0 / 300.0, 1e-12);

    // The first water step of a shell step sets the coefficients from the temperature.
    run.timer.FLGFIRSTWATSTP = true;
    run.transformation.UPDATEVMRFORWAT();
    // The factor from 20 to 10 C at 65.4 kJ.mol-1 times 8.0225e-7 gives k1 = 3.110e-7 s-1.
    const double k1 = 0.38765382531 * rateCoefficientFromDT50(10.0);
    EXPECT_NEAR(run.transformation.COFRATTRAWAT(1), k1, 1e-16);
    // Zero activation energy makes the factor 1, so MET1 keeps the coefficient of its 20 d
    // half-life, 4.011e-7 s-1.
    EXPECT_NEAR(run.transformation.COFRATTRAWAT(2), rateCoefficientFromDT50(20.0), 1e-18);
    EXPECT_NEAR(run.transformation.VMRTRAWAT(2, 1), k1 * 2.0, 1e-16);
    // SUB is lost at k1 x 2.0 = 6.220e-7 g.m-3.s-1, and 0.5917 of that mass appears as MET1:
    // 3.680e-7.
    EXPECT_NEAR(run.transformation.VMRFORWAT(2, 2), 0.71 * 250.0 / 300.0 * k1 * 2.0, 1e-16);
    EXPECT_DOUBLE_EQ(run.transformation.VMRFORWAT(2, 1), 0.0);
    // In the sediment: no content, no rate, but the coefficient of the layer temperature.
    run.transformation.UPDATEVMRFORSED();
    EXPECT_NEAR(run.transformation.COFRATTRASED(1), rateCoefficientFromDT50(100.0), 1e-18);
    EXPECT_DOUBLE_EQ(run.transformation.VMRTRASED(1, 1, 1), 0.0);

    // Later water steps of the shell step keep the coefficients.
    run.timer.FLGFIRSTWATSTP = false;
    // Halves the concentration in segment 2; partitioning must run again before the update, or the
    // rate would still rest on the old total.
    c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, 2, 1, 1.0);
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    run.transformation.UPDATEVMRFORWAT();
    EXPECT_NEAR(run.transformation.VMRTRAWAT(2, 1), k1 * 1.0, 1e-16);
}

// Every cell of the sediment columns gets its own rate: 3 segments over 4 layers with the
// content lay + 10 seg + 100 cmp (g.m-3). Both compounds have DT50 100 d and no activation
// energy, so k = ln 2 / (100 x 86400) = 8.022536812036405e-08 s-1 at any temperature, and
// MET1 is formed at 0.5 x 250 / 300 of the rate of SUB. In the water, SUB at 1, 2 and 3 g.m-3.
TEST(TransformationRates, EveryCellHasTheRateOfItsOwnContent) {
    PropsRun run(transformationInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    for (int seg = 0; seg <= 3; ++seg)
        run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.CROSECAREA, seg, 1.0);
    COMPOUNDS& c = run.compounds;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay);
    for (int seg = 1; seg <= 3; ++seg)
        c.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 1, seg);
    run.partitioning.UPDATEPARTITIONINGWATERLAYER();
    // Bound by reference, so the contents set below land in the store that partitioning itself
    // holds; a copy would leave the rates without them.
    auto& sediment = run.partitioning.CONSYSSEDSTORE();
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(sediment);
    // Gives a different value for each combination of layer, segment and compound used here, so
    // swapped indices show up: (3, 2, 1) holds 123 and (2, 3, 1) holds 132.
    auto content = [](int lay, int seg, int cmp) { return lay + 10.0 * seg + 100.0 * cmp; };
    for (int cmp = 1; cmp <= 2; ++cmp)
        for (int seg = 1; seg <= 3; ++seg)
            for (int lay = 1; lay <= 4; ++lay)
                c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(sediment, lay, seg, cmp,
                                                    content(lay, seg, cmp));
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    TRANSFORMATION& t = run.transformation;
    t.UPDATEVMRFORWAT();  // reads the input
    t.UPDATEVMRFORSED();
    // The two calls above only initialise; with the flag set, the next two compute coefficients
    // and rates.
    run.timer.FLGFIRSTWATSTP = true;
    t.UPDATEVMRFORWAT();
    t.UPDATEVMRFORSED();

    const double k = 8.022536812036405e-08;
    // Worked by hand from the contents: (1, 1, 1) holds 111, and 111 x 8.0225e-8 = 8.905e-6
    // g.m-3.s-1.
    EXPECT_NEAR(t.VMRTRASED(1, 1, 1), 8.90501586136041e-06, 1e-19);
    EXPECT_NEAR(t.VMRTRASED(3, 2, 1), 9.867720278804778e-06, 1e-19);
    EXPECT_NEAR(t.VMRTRASED(4, 3, 1), 1.0750199328128783e-05, 1e-19);
    EXPECT_NEAR(t.VMRTRASED(2, 2, 2), 1.781003172272082e-05, 1e-19);
    // Formation of MET1 follows the content of SUB in the same cell: 0.5 x 250 / 300 x 123 x k =
    // 4.112e-6.
    EXPECT_NEAR(t.VMRFORSED(3, 2, 2), 4.1115501161686574e-06, 1e-19);
    EXPECT_NEAR(t.VMRFORSED(4, 3, 2), 4.47924972005366e-06, 1e-19);
    for (int seg = 1; seg <= 3; ++seg) {
        for (int lay = 1; lay <= 4; ++lay) {
            const std::string at =
                " at layer " + std::to_string(lay) + ", segment " + std::to_string(seg);
            EXPECT_NEAR(t.VMRTRASED(lay, seg, 1), k * content(lay, seg, 1), 1e-19) << at;
            EXPECT_NEAR(t.VMRTRASED(lay, seg, 2), k * content(lay, seg, 2), 1e-19) << at;
            // Uses the content of compound 1, the parent, although the rate belongs to compound 2.
            EXPECT_NEAR(t.VMRFORSED(lay, seg, 2), 0.5 * 250.0 / 300.0 * k * content(lay, seg, 1),
                        1e-19)
                << at;
            EXPECT_EQ(t.VMRFORSED(lay, seg, 1), 0.0) << at;
        }
        // SUB at 10 C in the water: the factor 0.38765382531 on ln 2 / (10 x 86400).
        const double kWater = 0.38765382531 * 8.022536812036405e-07;
        // The segment number doubles as the concentration set above, so segment 3 loses SUB at 3 x
        // 3.110e-7 = 9.330e-7 g.m-3.s-1.
        EXPECT_NEAR(t.VMRTRAWAT(seg, 1), kWater * seg, 1e-16) << "segment " << seg;
        EXPECT_NEAR(t.VMRFORWAT(seg, 2), 0.71 * 250.0 / 300.0 * kWater * seg, 1e-16)
            << "segment " << seg;
        EXPECT_EQ(t.VMRFORWAT(seg, 1), 0.0) << "segment " << seg;
    }
}

TEST(TransformationRates, APondOfMarelaHasNoSedimentTransformation) {
    PropsRun run(transformationInput());
    // Set before the first update, since that call decides whether the sediment records are read.
    run.shell.CALLINGPROGRAM = CallingProgram::Marela;
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    run.timer.FLGFIRSTWATSTP = true;
    run.transformation.UPDATEVMRFORSED();
    // Called twice because elsewhere the first call only reads input; zeros after one call would
    // not show that the computing step is skipped too.
    run.transformation.UPDATEVMRFORSED();
    EXPECT_DOUBLE_EQ(run.transformation.COFRATTRASED(1), 0.0);
    EXPECT_DOUBLE_EQ(run.transformation.VMRFORSED(2, 2, 2), 0.0);
    // The input does hold DT50SedRef records, so their absence from the log shows that they were
    // not read.
    EXPECT_EQ(run.log().find("DT50SedRef"), std::string::npos);
}

}  // namespace
}  // namespace limnex::test
