// The exchange across the water-sediment interface as the water layer and the sediment each
// book it: one flux, with diffusion over half the top layer's thickness, whatever the
// thickness of the layer below.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "scheme_fixture.h"

namespace limnex::test {
namespace {

struct InterfaceCase {
    const char* name;
    std::string profile;  // ThiHor NumLay rows
    double seepage;       // m.s-1 at the interface, positive downward
    double flux;          // g.m-2.s-1, positive from the sediment into the water
};

void PrintTo(const InterfaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Porosity 0.5 and pore-water diffusion 8.64e-5 m2.d-1 = 1e-9 m2.s-1 in the top layer, water
// 2 g.m-3 over pore water 3 g.m-3: diffusion 2 x 0.5 x 1e-9 x (3 - 2) / thickness of the top
// layer. Upward seepage of 1e-6 m.s-1 over a drained width of 10 m and a perimeter of 2 m
// brings 10 / 2 x 1e-6 x 3 = 1.5e-5 g.m-2.s-1 of pore water besides.
const InterfaceCase cases[] = {
    {"OneCentimetreOverFour", "0.01 1\n0.04 1\n", 0.0, 1.0e-7},
    {"FourCentimetresOverOne", "0.04 1\n0.01 1\n", 0.0, 2.5e-8},
    {"EqualTopLayers", "0.01 2\n0.04 2\n", 0.0, 2.0e-7},
    {"OneCentimetreOverTwoWithUpwardSeepage", "0.01 1\n0.02 1\n", -1.0e-6, 1.51e-5},
};

class InterfaceExchange : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceExchange, WaterAndSedimentBookTheSameFlux) {
    const InterfaceCase& c = GetParam();
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 1.0;
    setup.cofDifWatRef = 8.64e-5;
    setup.sedimentProfile = c.profile;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    SEDIMENT& sed = s.run.sediment;
    sed.CREATESEDIMENTPROPERTY(h.sd.FACNUMSEDBOU);
    for (int b = 0; b <= sed.GETNUMLAY(); ++b) {
        sed.SETSEDIMENTPROPERTY(h.sd.FLVSED, b, c.seepage);
        sed.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, b, 2.0);
        sed.SETSEDIMENTPROPERTY(h.sd.FACNUMSEDBOU, b, 0.5);
    }
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 10.0);
    s.startWater();
    s.setWater(1, 2.0);
    COMPOUNDS& cmp = s.run.compounds;
    for (int lay = 1; lay <= sed.GETNUMLAY(); ++lay)
        cmp.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, lay, 1, 1, 3.0);
    // The sediment sees the water over its step: here the same 2 g.m-3.
    cmp.CREATEWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLayExcSedPrv);
    cmp.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLayExcSedPrv, 1, 1, 2.0);

    s.fluxes.UPDATEFLMSEDWATLAY();
    s.run.fluxes.UPDATEFLMLIQSED();
    EXPECT_NEAR(s.fluxes.FLMSEDWATLAY(1, 1), c.flux, 1e-12 * c.flux);
    EXPECT_NEAR(s.run.fluxes.FLMLIQSED(1, 1, 1), c.flux, 1e-12 * c.flux);
}

INSTANTIATE_TEST_SUITE_P(Profiles, InterfaceExchange, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test
