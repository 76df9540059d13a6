// A concentration state that left the range of numbers stops the run, naming the quantity,
// the compound, the segment or layer and the model time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../integration/scheme_fixture.h"
#include "../support/param_name.h"

namespace limnex::test {
namespace {

struct NonFiniteCase {
    bool sediment;
    int lay, seg;
    double value;
    std::string err;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) {
    *os << (c.sediment ? "sediment" : "water") << " layer " << c.lay << ", segment " << c.seg
        << ", value " << c.value;
}

class NonFiniteConcentration : public ::testing::TestWithParam<NonFiniteCase> {};

// Day 36524.5 is 01-Jan-2000 12:00 (day 0 is 01-Jan-1900).
TEST_P(NonFiniteConcentration, StopsTheRunNamingWhereAndWhen) {
    const auto& c = GetParam();
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.startWater();
    s.run.conc.CHECKFINITESTATE(36524.5);  // a finite state passes
    if (c.sediment)
        s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, c.lay, c.seg, 1,
                                                          c.value);
    else
        s.setWater(c.seg, c.value);
    EXPECT_EQ(s.run.errorOf([&] { s.run.conc.CHECKFINITESTATE(36524.5); }), c.err);
}

const double Nan = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    States, NonFiniteConcentration,
    ::testing::Values(
        NonFiniteCase{false, 0, 3, Nan,
                      "Concentration in the water ConLiqWatLay of SUB is not a finite number "
                      "(NaN)\nin segment 3 at 01-Jan-2000-12h00\n"
                      "The input leads to a state outside the range of numbers\n"},
        NonFiniteCase{false, 0, 1, -Inf,
                      "Concentration in the water ConLiqWatLay of SUB is not a finite number "
                      "(-Infinity)\nin segment 1 at 01-Jan-2000-12h00\n"
                      "The input leads to a state outside the range of numbers\n"},
        NonFiniteCase{true, 4, 2, Inf,
                      "Concentration in the pore water ConLiqSed of SUB is not a finite number "
                      "(+Infinity)\nin layer 4 of segment 2 at 01-Jan-2000-12h00\n"
                      "The input leads to a state outside the range of numbers\n"},
        // The bottom layer of the last segment is the last value the check reaches.
        NonFiniteCase{true, 4, 3, Nan,
                      "Concentration in the pore water ConLiqSed of SUB is not a finite number "
                      "(NaN)\nin layer 4 of segment 3 at 01-Jan-2000-12h00\n"
                      "The input leads to a state outside the range of numbers\n"},
        NonFiniteCase{true, 1, 1, -Inf,
                      "Concentration in the pore water ConLiqSed of SUB is not a finite number "
                      "(-Infinity)\nin layer 1 of segment 1 at 01-Jan-2000-12h00\n"
                      "The input leads to a state outside the range of numbers\n"}),
    [](const auto& aInfo) {
        return ParamName(aInfo.index, aInfo.param.sediment ? "sediment" : "water", "layer",
                         aInfo.param.lay, "segment", aInfo.param.seg);
    });

// The Freundlich iteration of a state outside the range of numbers never converges; the run
// stops naming the state, not the iteration count.
TEST(NonFiniteConcentration, WaterStepOfANonFiniteStateNamesTheState) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.startWater();
    s.setWater(2, Nan);
    const std::string err = s.run.errorOf([&] { s.run.conc.UPDATECONLIQWATLAY(); });
    EXPECT_EQ(err.rfind("Concentration in the water ConLiqWatLay of SUB is not a finite number "
                        "(NaN)\nin segment ",
                        0),
              0u)
        << err;
}

}  // namespace
}  // namespace limnex::test
