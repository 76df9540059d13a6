// Sediment: profile, output layers, property tables and the calculated properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "waterbody_harness.h"

namespace limnex::test {
namespace {

// Builds a whole input file around one table SedimentProfile. Each row gives a horizon's thickness
// and its number of layers and must end with a newline, because end_table follows directly. The
// heading is a parameter so that a test can spoil the column names or the units; one unit is
// enough for the two columns, as NumLay has none.
std::string profile(const std::string& rows,
                    const std::string& outputDepths = "None OutputDepths\n",
                    const std::string& heading = "ThiHor NumLay\n(m)\n") {
    return baseInput() + "table SedimentProfile\n" + heading + rows + "end_table\n" + outputDepths;
}

// Two horizons of two layers each: 0.01 m / 2 gives layers of 0.005 m and 0.04 m / 2 gives layers
// of 0.02 m. Heights are negative downwards from the sediment surface at 0.
TEST(Sediment, WorkedExampleProfile) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 2\n0.04 2\n",
                             "table OutputDepths (m)\n0.0\n0.005\n0.012\n0.045\nend_table\n"));
    run.sediment.GETSEDIMENTPROFILE();
    auto& s = run.sediment;
    ASSERT_EQ(s.GETNUMLAY(), 4);
    // A node lies midway between its layer's boundaries, so layer 3 has (-0.01 - 0.03) / 2 =
    // -0.02. DELZ is the step from a node to the next one down: -0.02 - (-0.0075) = -0.0125 across
    // the change of horizon.
    const double zbou[] = {0, -0.005, -0.01, -0.03, -0.05}, thi[] = {0.005, 0.005, 0.02, 0.02},
                 z[] = {-0.0025, -0.0075, -0.02, -0.04}, delz[] = {-0.005, -0.0125, -0.02};
    const int hor[] = {1, 1, 2, 2};
    // Boundary 0 is the sediment surface and boundary i the bottom of layer i, so there is one
    // boundary more than there are layers. Layers count from 1, the expected arrays from 0.
    for (int i = 0; i <= 4; ++i) EXPECT_NEAR(s.ZBOU(i), zbou[i], 1e-15);
    for (int l = 1; l <= 4; ++l) {
        EXPECT_NEAR(s.THILAY(l), thi[l - 1], 1e-15);
        EXPECT_NEAR(s.Z(l), z[l - 1], 1e-15);
        EXPECT_EQ(s.HOR[l], hor[l - 1]);
    }
    for (int l = 1; l <= 3; ++l) EXPECT_NEAR(s.DELZ(l), delz[l - 1], 1e-15);
    // Four depths give three output nodes: 0.0 and 0.005 both fall in layer 1, as a depth on a
    // boundary counts to the layer above it, and a layer is taken once. Depth 0.012 falls in layer
    // 3 (0.01 to 0.03) and 0.045 in layer 4. The status of an output node is its layer number.
    ASSERT_EQ(s.GETNUMOUTPUTSEDIMENTNODES(), 3);
    EXPECT_EQ(s.GETOUTPUTSEDIMENTSTATUS(1), 1);
    EXPECT_EQ(s.GETOUTPUTSEDIMENTSTATUS(2), 3);
    EXPECT_EQ(s.GETOUTPUTSEDIMENTSTATUS(3), 4);

    const auto log = run.log();
    const std::vector<std::string> heading = {
        std::string(80, '-'),
        "Sediment Profile:", "Node       ZBou          Z       DelZ     ThiLay  horiZon  output",
        "            (m)        (m)        (m)        (m)"};
    // The title is searched for because other lines may precede the block. The dashes stand just
    // before it, hence the comparison from start - 1.
    const auto start = std::find(log.begin(), log.end(), "Sediment Profile:");
    ASSERT_NE(start, log.end());
    EXPECT_EQ(std::vector<std::string>(start - 1, start + 3), heading);
    // The last layer has no node below it, so its DelZ column stays blank. The rows are compared
    // with the end of the log, so nothing may be logged after them.
    const std::vector<std::string> rows = {
        "   1    -0.0050    -0.0025    -0.0050     0.0050      1       Yes",
        "   2    -0.0100    -0.0075    -0.0125     0.0050      1        No",
        "   3    -0.0300    -0.0200    -0.0200     0.0200      2       Yes",
        "   4    -0.0500    -0.0400                0.0200      2       Yes"};
    EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()), rows);
    const auto out = run.out();
    ASSERT_EQ(out.size(), 1u);
    // The output file gets the node depths as positive numbers, and only those of the output
    // layers 1, 3 and 4.
    EXPECT_EQ(out[0], "    0.000 " + std::string(29, ' ') + "Z " +
                          "  0.25000E-02  0.20000E-01  0.40000E-01");
}

// The smallest profile: the only node is also the last one, so there is no DelZ to print.
TEST(Sediment, OneLayerAndAllOutput) {
    TempFolder dir;
    WaterBodyRun run(profile("0.1 1\n", "All OutputDepths\n"));
    run.sediment.GETSEDIMENTPROFILE();
    ASSERT_EQ(run.sediment.GETNUMLAY(), 1);
    EXPECT_DOUBLE_EQ(run.sediment.Z(1), -0.05);
    EXPECT_EQ(run.sediment.GETNUMOUTPUTSEDIMENTNODES(), 1);
    EXPECT_EQ(run.log().back(),
              "   1    -0.1000    -0.0500                0.1000      1       Yes");
}

// Exactly 500 layers, summed over the horizons, is still accepted; the fault cases below show that
// 501 is not. The tolerance is wider here because rounding adds up over 500 thicknesses.
TEST(Sediment, ProfileOfTheMostLayers) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 250\n0.04 250\n"));
    run.sediment.GETSEDIMENTPROFILE();
    EXPECT_EQ(run.sediment.GETNUMLAY(), 500);
    EXPECT_NEAR(run.sediment.ZBOU(500), -0.05, 1e-12);
}

// An input and the complete list of error lines it must give, in order.
struct ProfileFault {
    std::string input;
    std::vector<std::string> message;
};

TEST(Sediment, FaultsInTableSedimentProfile) {
    const std::string depthsTable = "table OutputDepths (m)\n";
    // The limit of 500 holds for the sum of the rows, so 250 + 250 + 1 fails at row 3. The count
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits; it must be reported as too large
    // and not as a count that is not positive. A negative thickness gives the message on ascending
    // depths, a zero one the message on thickness.
    const ProfileFault cases[] = {
        {profile(""), {"There should be at least one horizon in the SedimentProfile table"}},
        {profile("0.01 x\n"),
         {"Error while reading table SedimentProfile", "Last row read was:  1"}},
        {profile("0.01 2\n-0.02 2\n"),
         {"Horizon boundary depths must be ascending", "Last row read was:  2"}},
        {profile("0.01 2\n0 2\n"),
         {"Thickness of horizon in table SedimentProfile must be > 0", "Last row read was:  2"}},
        {profile("0.01 0\n"),
         {"Number of layers in table SedimentProfile must be > 0", "Last row read was:  1"}},
        {profile("0.01 -1\n"),
         {"Number of layers in table SedimentProfile must be > 0", "Last row read was:  1"}},
        {profile("0.01 501\n"),
         {"Number of layers in table SedimentProfile must be <= 500 in all",
          "Last row read was:  1"}},
        {profile("0.01 250\n0.04 250\n0.05 1\n"),
         {"Number of layers in table SedimentProfile must be <= 500 in all",
          "Last row read was:  3"}},
        {profile("0.01 4294967296\n"),
         {"Number of layers in table SedimentProfile must be <= 500 in all",
          "Last row read was:  1"}},
        {profile("0.01 2\n", "None OutputDepths\n", "ThiHor NumLay Extra\n(m)\n"),
         {"Number of columns in table SedimentProfile must be 2"}},
        {profile("0.01 2\n", "None OutputDepths\n", "thiHor NumLay\n(m)\n"),
         {"2nd line in table SedimentProfile must be: ThiHor NumLay"}},
        {profile("0.01 2\n", "None OutputDepths\n", "ThiHor NumLay\n(m) (m)\n"),
         {"Number of dimension identifiers in Sedimentprofile must be 1"}},
        {profile("0.01 2\n", "None OutputDepths\n", "ThiHor NumLay\n(cm)\n"),
         {"3rd line in table SedimentProfile must be:    (m)"}},
        // A row fault is reported before a heading fault.
        {profile("0.01 x\n", "None OutputDepths\n", "thiHor NumLay\n(m)\n"),
         {"Error while reading table SedimentProfile", "Last row read was:  1"}},
        {profile("0.01 2\n", depthsTable + "0.01\n-0.02\nend_table\n"),
         {"Depth in table OutputDepths must be > 0", "Last line read is line-number  2"}},
    };
    // Each case has its own folder and run, so no files or state pass from one fault to the next.
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(c.input);
        EXPECT_EQ(run.errorOf([&] { run.sediment.GETSEDIMENTPROFILE(); }), c.message) << c.input;
    }
}

// Puts a property table behind the profile of the worked example, so the nodes lie at 0.0025,
// 0.0075, 0.02 and 0.04 m. The option word selects whether the porosity is read (Input) or
// calculated from Rho and CntOm (Calculate).
std::string properties(const std::string& option, const std::string& table) {
    return profile("0.01 2\n0.04 2\n") + option + " OptSedProperties\n" + table;
}

TEST(Sediment, CalculatedPorosityAndDiffusion) {
    TempFolder dir;
    WaterBodyRun run(
        properties("Calculate",
                   "table interpolate SedimentProperties\nz Rho CntOm\n(kg.m-3) (kg.kg-1)\n"
                   "0.0 800 0.09\nend_table\n"));
    run.sediment.GETSEDIMENTPROFILE();
    // The table's single row at depth 0 serves every layer. The expected porosity agrees with 1 -
    // 800 * (0.09 / 1400 + 0.91 / 2650) = 0.67385, and the relative diffusion coefficient with 1 /
    // (1 - 2 ln 0.67385) = 0.55882. RHO returns the bulk density in g.m-3, a thousand times the
    // input in kg.m-3.
    for (int l = 1; l <= 4; ++l) {
        EXPECT_NEAR(run.sediment.THETASAT(l), 0.67385, 5e-6);
        EXPECT_NEAR(run.sediment.COFDIFREL(l), 0.55882, 5e-6);
        EXPECT_DOUBLE_EQ(run.sediment.RHO(l), 800000.0);
    }
    // Index 0 belongs to no layer and holds zero.
    EXPECT_EQ(run.sediment.THETASAT(0), 0.0);
    const auto log = run.log();
    EXPECT_EQ(log.back(),
              "         CofDifRel                (-) -0.40000E-01  0.55882         (calculated)");
}

TEST(Sediment, CalculatedPorosityOutsideZeroToOneIsFatal) {
    TempFolder dir;
    // Horizon 2 holds only organic matter at a bulk density above its own density:
    // 1 - 2000000 / 1400000 = -0.42857. Its first layer has its node at 0.02 m.
    WaterBodyRun run(properties("Calculate",
                                "table horizon SedimentProperties\nhor Rho CntOm\n"
                                "(kg.m-3) (kg.kg-1)\n1 800 0.09\n2 2000 1.0\nend_table\n"));
    run.sediment.GETSEDIMENTPROFILE();
    // Reading the profile succeeds; the fault comes with the first request for a property. Asking
    // for layer 1 already reports layer 3, because that request calculates the layers together.
    EXPECT_EQ(run.errorOf([&] { run.sediment.THETASAT(1); }),
              (std::vector<std::string>{
                  "Calculated porosity ThetaSat must be > 0 and <= 1; it is -0.42857",
                  "at depth 0.20000E-01 m (sediment layer 3)",
                  "Check Rho and CntOm in table SedimentProperties"}));
}

TEST(Sediment, InterpolatedAndHorizonTables) {
    TempFolder dir;
    WaterBodyRun run(properties(
        "Input",
        "table interpolate SedimentProperties\nz Rho CntOm ThetaSat\n"
        "(kg.m-3) (kg.kg-1) (m3.m-3)\n0.005 1000 0.1 0.5\n0.04 1700 0.05 0.8\nend_table\n"
        "table horizon DispersionLength\nhor LenDisSedLiq\n(m)\n2 0.2\n1 0.1\nend_table\n"));
    run.sediment.GETSEDIMENTPROFILE();
    // Nodes at 0.0025 (above the first row), 0.0075, 0.02 and 0.04 m (at the last row).
    EXPECT_DOUBLE_EQ(run.sediment.RHO(1), 1000000.0);
    // Linear between the rows at 0.005 and 0.04 m, which lie 0.035 m apart: node 2 is 0.0025 m
    // past the first row, giving 1050000, and node 3 is 0.015 m past it, giving 1300000. Outside
    // the rows the nearest row's value holds.
    EXPECT_NEAR(run.sediment.RHO(2), 1000000.0 + 700000.0 * 0.0025 / 0.035, 1e-6);
    EXPECT_NEAR(run.sediment.RHO(3), 1000000.0 + 700000.0 * 0.015 / 0.035, 1e-6);
    EXPECT_DOUBLE_EQ(run.sediment.RHO(4), 1700000.0);
    EXPECT_DOUBLE_EQ(run.sediment.THETASAT(4), 0.8);
    SEDIMENTPROPERTY len;
    run.sediment.RDSEDIMENTPROPERTIES(len, "DispersionLength", "LenDisSedLiq", "(m)", 1, 0.0,
                                      std::nullopt, 0.01, 1.0);
    // The table lists horizon 2 before horizon 1: rows are matched by horizon number, not by
    // position. Layers 1 and 2 take the value of horizon 1, layers 3 and 4 that of horizon 2.
    EXPECT_DOUBLE_EQ(len.LAY[1], 0.1);
    EXPECT_DOUBLE_EQ(len.LAY[2], 0.1);
    EXPECT_DOUBLE_EQ(len.LAY[3], 0.2);
    EXPECT_DOUBLE_EQ(len.LAY[4], 0.2);
}

TEST(Sediment, PropertyTableFaults) {
    struct Case {
        std::string table;
        std::vector<std::string> message;
    };
    // The last two cases differ in the check they reach: one row for two horizons fails on the row
    // count, while rows 1 and 3 pass the count and fail when horizon 2 is looked up.
    const Case cases[] = {
        {"table interpolate SedimentProperties\nz Rho\n(kg.m-3)\n0 49.9\nend_table\n",
         {"FATAL: value < minimum", "Input was:    49.90000    ; the mimimum value is:    50.00000",
          "Variable name is: SedimentProperties"}},
        {"table interpolate SedimentProperties\nz Density\n(kg.m-3)\n0 800\nend_table\n",
         {"Check column names in table SedimentProperties", "Column name is Rho",
          "Name found is Density"}},
        {"table interpolate SedimentProperties\nz Rho\n(g.m-3)\n0 800\nend_table\n",
         {"Check dimension names in table SedimentProperties"}},
        {"table linear SedimentProperties\nz Rho\n(kg.m-3)\n0 800\nend_table\n",
         {"Illegal mode for table SedimentProperties", "Mode must be interpolate or horizon"}},
        {"table horizon SedimentProperties\nh Rho\n(kg.m-3)\n1 800\nend_table\n",
         {"Number of rows in table SedimentProperties does not correspond with number of "
          "horizons"}},
        {"table horizon SedimentProperties\nh Rho\n(kg.m-3)\n1 800\n3 900\nend_table\n",
         {"Cannot find horizon  2 (Table SedimentProperties) in Sediment profile"}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WaterBodyRun run(properties("Input", c.table));
        run.sediment.GETSEDIMENTPROFILE();
        // The table is checked at the first request for a property, so the error is caught around
        // RHO and not around the reading of the profile.
        EXPECT_EQ(run.errorOf([&] { run.sediment.RHO(1); }), c.message) << c.table;
    }
}

TEST(Sediment, EmptySingleColumnTableGivesZeros) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 2\n") + "table interpolate CntSysSedIni (mg.kg-1)\nend_table\n");
    run.sediment.GETSEDIMENTPROFILE();
    SEDIMENTPROPERTY p;
    run.sediment.RDSEDIMENTPROPERTY(p, "CntSysSedIni", "(mg.kg-1)", std::nullopt, std::nullopt,
                                    0.0);
    // Two layers plus the unused index 0 make three values.
    EXPECT_EQ(p.LAY, std::vector<double>(3, 0.0));
}

TEST(Sediment, HorizonRowsMustMatchTheHorizons) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 2\n0.04 2\n") +
                     "table horizon Multi\nh Value\n(-)\n2.7 5\n1 3\n2 9\nend_table\n"
                     "table horizon Single (-)\n2.7 5\n1 3\n2 9\nend_table\n");
    run.sediment.GETSEDIMENTPROFILE();
    SEDIMENTPROPERTY multi, single;
    // Three rows for two horizons: the row count must match the horizons.
    EXPECT_EQ(
        run.errorOf([&] { run.sediment.RDSEDIMENTPROPERTIES(multi, "Multi", "Value", "(-)", 1); }),
        std::vector<std::string>{
            "Number of rows in table Multi does not correspond with number of horizons"});
}

// The two rows match the two horizons in number, but 2.7 is cut to 2, so both rows name horizon 2
// and the lookup of horizon 1 fails.
TEST(Sediment, MissingHorizonIsFatal) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 2\n0.04 2\n") +
                     "table horizon Multi\nh Value\n(-)\n2.7 5\n2 9\nend_table\n"
                     "table horizon Single (-)\n1 3\n1 4\nend_table\n");
    run.sediment.GETSEDIMENTPROFILE();
    SEDIMENTPROPERTY multi;
    EXPECT_EQ(
        run.errorOf([&] { run.sediment.RDSEDIMENTPROPERTIES(multi, "Multi", "Value", "(-)", 1); }),
        std::vector<std::string>{"Cannot find horizon  1 (Table Multi) in Sediment profile"});
}

TEST(Sediment, HorizonRowsTruncateTheirNumber) {
    TempFolder dir;
    WaterBodyRun run(profile("0.01 2\n0.04 2\n") +
                     "table horizon Multi\nh Value\n(-)\n2.7 5\n1 3\nend_table\n"
                     "table horizon Single (-)\n2 6\n1 3\nend_table\n");
    run.sediment.GETSEDIMENTPROFILE();
    SEDIMENTPROPERTY multi, single;
    // The row 2.7 counts as horizon 2, so its value 5 goes to layers 3 and 4.
    run.sediment.RDSEDIMENTPROPERTIES(multi, "Multi", "Value", "(-)", 1);
    // The single-column form has its unit on the table line and no column headings, yet its rows
    // are matched to the horizons in the same way.
    run.sediment.RDSEDIMENTPROPERTY(single, "Single", "(-)");
    EXPECT_EQ(multi.LAY, (std::vector<double>{0, 3, 3, 5, 5}));
    EXPECT_EQ(single.LAY, (std::vector<double>{0, 3, 3, 6, 6}));
}

}  // namespace
}  // namespace limnex::test
