// The finiteness check of the concentration state looks at every compound: a value that left
// the range of numbers in the last compound is named with its compound, layer and segment.
#include <gtest/gtest.h>

#include <limits>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(NonFiniteConcentrationOfCompounds, TheLastCompoundIsCheckedToo) {
    PropsRun run("table compounds\nSUB\nMET\nend_table\n" + waterBodyInput());
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    COMPOUNDS& c = run.compounds;
    SYSTEMCONCENTRATION& conc = run.conc;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay);
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed);
    conc.CHECKFINITESTATE(36524.5);  // a finite state passes
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 3, 2,
                                    std::numeric_limits<double>::infinity());
    std::string err = run.errorOf([&] { conc.CHECKFINITESTATE(36524.5); });
    EXPECT_NE(err.find("ConLiqWatLay of MET is not a finite number (+Infinity)\nin segment 3 "),
              std::string::npos)
        << err;
    c.SETWATERLAYERCOMPOUNDPROPERTY(conc.ConLiqWatLay, 3, 2, 0.0);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 4, 3, 2,
                                        std::numeric_limits<double>::quiet_NaN());
    err = run.errorOf([&] { conc.CHECKFINITESTATE(36524.5); });
    EXPECT_NE(err.find("ConLiqSed of MET is not a finite number (NaN)\nin layer 4 of segment 3 "),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace limnex::test
