// The rate coefficient of the transformation in the sediment follows the layer temperature by
// the Arrhenius factor around each compound's own sediment reference temperature.
#include <gtest/gtest.h>

#include <cmath>

#include "props_fixture.h"

namespace limnex::test {
namespace {

// Water and sediment at 10 C. Expected coefficients, by hand from
// ln 2 / (DT50 x 86400) x exp(-(E / 8.31432) x (1 / 283.15 - 1 / Tref)):
//   SUB:  DT50 100 d, Tref 25 C, E 54 kJ.mol-1 -> factor 0.315371834510868 -> 2.530082151842892e-08
//   MET1: DT50 40 d,  Tref 15 C, E 80 kJ.mol-1 -> factor 0.554518500105413
//   -> 1.1121612700127216e-07
TEST(TransformationRates, SedimentCoefficientAtItsOwnReferenceTemperature) {
    PropsRun run("table compounds\nSUB\nMET1\nend_table\n" + waterBodyInput() +
                 "Hourly OptMetInp\n10 TemWatIni (C)\n"
                 "100 DT50SedRef_SUB (d)\n40 DT50SedRef_MET1 (d)\n"
                 "25 TemRefTraSed_SUB (C)\n15 TemRefTraSed_MET1 (C)\n"
                 "54 MolEntTraSed_SUB (kJ.mol-1)\n80 MolEntTraSed_MET1 (kJ.mol-1)\n");
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.temperature.GETTEMPERATURESTATUS(1);
    run.transformation.UPDATEVMRTRASED();  // reads the input
    EXPECT_NEAR(run.transformation.TEMREFTRASED(1), 298.15, 1e-12);
    EXPECT_NEAR(run.transformation.TEMREFTRASED(2), 288.15, 1e-12);
    run.timer.FLGFIRSTWATSTP = true;
    run.transformation.UPDATEVMRTRASED();
    EXPECT_NEAR(run.transformation.COFRATTRASED(1), 2.530082151842892e-08, 1e-20);
    EXPECT_NEAR(run.transformation.COFRATTRASED(2), 1.1121612700127216e-07, 1e-19);
}

}  // namespace
}  // namespace limnex::test
