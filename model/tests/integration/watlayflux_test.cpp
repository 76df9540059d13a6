#include <gtest/gtest.h>

#include "../support/param_name.h"
#include "scheme_fixture.h"

namespace limnex::test {
namespace {

const double henry = 0.0004757299312146692, transfer = 9.286925641279055e-07;

struct AirCase {
    const char* name;
    double conAir;        // kg.m-3 as read; the model keeps 0.001 times the value
    double flux1, flux2;  // g.m-2.s-1 out of clean water and out of water of 2 g.m-3
};

void PrintTo(const AirCase& c, std::ostream* os) {
    *os << c.name;
}

class AirExchange : public ::testing::TestWithParam<AirCase> {};

// Two segments of a compound with the properties named below, the air holding conAir
// (kg.m-3), and weather of the given kind.
SchemeSetup volatileCompound(double conAir, const std::string& metInp) {
    SchemeSetup setup;
    setup.numSeg = 2;
    setup.len = 2.0;
    setup.preVapRef = 0.01;
    setup.molEntVap = 95.0;
    setup.slbWatRef = 1.0;
    setup.molEntSlb = 27.0;
    setup.conAir = conAir;
    setup.extra = metInp + " OptMetInp\n";
    return setup;
}

// Expected values worked out from the formulas (python3): T = 283.15 K, references at
// 293.15 K, PreVapRef 0.01 Pa, MolEntVap 95 kJ.mol-1, SlbWatRef 1 mg.L-1, MolEntSlb
// 27 kJ.mol-1, molar mass 300 g.mol-1. The flux moves the water towards the concentration in
// equilibrium with the air, ConAir / H.
TEST_P(AirExchange, HenryTransferAndFluxAtTheWaterTemperature) {
    SchemeRun s(volatileCompound(GetParam().conAir, "Daily"));
    s.hydraulics(1.0, 0.0);
    s.run.temperature.UPDATETEMWAT(Status::Initialise);
    WATERLAYERFLUXES& f = s.fluxes;
    f.UPDATECOFTRFLIQ();
    s.startWater();
    s.setWater(1, 0.0);
    s.setWater(2, 2.0);
    f.UPDATEFLMEXCWATATM();
    for (int seg = 1; seg <= 2; ++seg) {
        EXPECT_NEAR(f.COFHENRY(seg, 1), henry, 1e-15);
        EXPECT_NEAR(f.COFTRFLIQ(seg, 1), transfer, 1e-18);
    }
    EXPECT_NEAR(f.FLMEXCWATATM(1, 1), GetParam().flux1, 1e-20);
    EXPECT_NEAR(f.FLMEXCWATATM(2, 1), GetParam().flux2, 1e-18);
}

INSTANTIATE_TEST_SUITE_P(Fluxes, AirExchange,
                         ::testing::Values(AirCase{"cleanAir", 0.0, 0.0, -1.857385128255811e-06},
                                           AirCase{"airHolding1e-6", 1e-3, transfer * 1e-6 / henry,
                                                   -transfer*(2.0 - 1e-6 / henry)}),
                         [](const auto& info) {
                             return std::string(info.param.name) == "cleanAir" ? "cleanAir"
                                                                               : "substanceInAir";
                         });

// The Henry coefficient follows the water temperature from step to step (it is kept while the
// temperature stays), and the flux follows the concentration at every step. The transfer
// coefficient stays at the one of the shell step's start. Henry coefficients at 30 C and
// 10 C from the formula (python3) as above; the fluxes -kl (c - ConAir / H).
TEST(Volatilisation, HenryCoefficientFollowsTheWaterTemperatureBetweenSteps) {
    SchemeRun s(volatileCompound(1e-3, "Monthly"));
    s.hydraulics(1.0, 0.0);
    TEMPERATURE& temperature = s.run.temperature;
    s.run.meteo.UPDATETEMAIRREF(10.0);
    temperature.UPDATETEMWAT(Status::Initialise);
    WATERLAYERFLUXES& f = s.fluxes;
    f.UPDATECOFTRFLIQ();
    s.startWater();
    s.setWater(1, 2.0);
    s.setWater(2, 0.0);
    f.UPDATEFLMEXCWATATM();
    EXPECT_NEAR(f.COFHENRY(1, 1), henry, 1e-15);

    const double henry30 = 0.0029876039244650142;
    s.run.meteo.UPDATETEMAIRREF(30.0);
    temperature.UPDATETEMWAT(Status::Advance);
    ASSERT_DOUBLE_EQ(temperature.TEMWAT(), 303.15);
    f.UPDATEFLMEXCWATATM();
    for (int seg = 1; seg <= 2; ++seg) EXPECT_NEAR(f.COFHENRY(seg, 1), henry30, 1e-15);
    EXPECT_NEAR(f.COFTRFLIQ(1, 1), transfer, 1e-18);
    EXPECT_NEAR(f.FLMEXCWATATM(1, 1), -transfer * (2.0 - 1e-6 / henry30), 1e-18);
    EXPECT_NEAR(f.FLMEXCWATATM(2, 1), transfer * 1e-6 / henry30, 1e-18);

    // The same temperature, another concentration: the flux moves, the coefficient stays.
    s.setWater(1, 4.0);
    f.UPDATEFLMEXCWATATM();
    EXPECT_NEAR(f.COFHENRY(1, 1), henry30, 1e-15);
    EXPECT_NEAR(f.FLMEXCWATATM(1, 1), -transfer * (4.0 - 1e-6 / henry30), 1e-18);

    // Back to 10 C.
    s.run.meteo.UPDATETEMAIRREF(10.0);
    temperature.UPDATETEMWAT(Status::Advance);
    f.UPDATEFLMEXCWATATM();
    for (int seg = 1; seg <= 2; ++seg) EXPECT_NEAR(f.COFHENRY(seg, 1), henry, 1e-15);
    EXPECT_NEAR(f.FLMEXCWATATM(2, 1), transfer * 1e-6 / henry, 1e-18);
}

TEST(Volatilisation, NonVolatileCompoundHasNoTransferAndNoFlux) {
    SchemeSetup setup;
    setup.extra = "Daily OptMetInp\n";
    setup.numSeg = 2;
    setup.len = 2.0;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.temperature.UPDATETEMWAT(Status::Initialise);
    s.startWater();
    s.setWater(1, 2.0);
    s.fluxes.UPDATECOFTRFLIQ();
    s.fluxes.UPDATEFLMEXCWATATM();
    EXPECT_EQ(s.fluxes.COFHENRY(1, 1), 0.0);
    EXPECT_EQ(s.fluxes.COFTRFLIQ(1, 1), 0.0);
    EXPECT_EQ(s.fluxes.FLMEXCWATATM(1, 1), 0.0);
}

// Henry coefficients near the threshold below which the air exchange is off: with no
// enthalpies, H = PreVapRef x 300 / (8.31432 x 283.15 x 1 g.m-3) (python3). The threshold
// 1e-12 is compared with the tolerance 1e-9 of the shell's comparisons.
struct HenryCase {
    double preVapRef;  // Pa
    double henry;      // -
    double transfer;   // m.s-1: 1 / (1 / kl + 1 / (H kg)), or 0 within the tolerance
};

void PrintTo(const HenryCase& c, std::ostream* os) {
    *os << "PreVapRef " << c.preVapRef << " Pa";
}

class HenryThreshold : public ::testing::TestWithParam<HenryCase> {};

TEST_P(HenryThreshold, TransferOnlyAboveTheThresholdAndItsTolerance) {
    SchemeSetup setup;
    setup.numSeg = 2;
    setup.len = 2.0;
    setup.preVapRef = GetParam().preVapRef;
    setup.slbWatRef = 1.0;
    setup.extra = "Daily OptMetInp\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.temperature.UPDATETEMWAT(Status::Initialise);
    s.fluxes.UPDATECOFTRFLIQ();
    EXPECT_NEAR(s.fluxes.COFHENRY(1, 1), GetParam().henry, 1e-22);
    EXPECT_NEAR(s.fluxes.COFTRFLIQ(2, 1), GetParam().transfer, 1e-25);
}

INSTANTIATE_TEST_SUITE_P(
    Fluxes, HenryThreshold,
    ::testing::Values(HenryCase{7e-9, 8.92022878460063e-10, 0.0},
                      HenryCase{1e-8, 1.2743183978000901e-09, 2.6011912190248952e-12}),
    [](const auto& aInfo) { return ParamName("PreVapRef", aInfo.param.preVapRef); });

// The reference temperature of the vapour pressure is at least 0 C.
TEST(Volatilisation, ReferenceTemperatureOfTheVapourPressureFromZeroCelsius) {
    for (double temRefVap : {0.0, -0.5}) {
        SchemeSetup setup;
        setup.numSeg = 2;
        setup.len = 2.0;
        setup.temRefVap = temRefVap;
        SchemeRun s(setup);
        if (temRefVap >= 0.0) {
            EXPECT_DOUBLE_EQ(s.fluxes.TEMREFVAP(1), 273.15);
        } else {
            EXPECT_NE(s.run.errorOf([&] { s.fluxes.TEMREFVAP(1); }).find("FATAL: value < minimum"),
                      std::string::npos);
        }
    }
}

struct ExchangeCase {
    double seepage;  // m.s-1, positive downward
    CallingProgram callingProgram;
    double flux;  // g.m-2.s-1, positive into the water
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << "seepage " << c.seepage << " m/s, calling program "
        << static_cast<int>(c.callingProgram);
}

class SedimentWaterExchange : public ::testing::TestWithParam<ExchangeCase> {};

// Drained width 10 m over a perimeter of 2 m, porosity 0.5, pore-water diffusion 1e-9 m2.s-1
// over half of a top layer of 0.005 m; water 2 g.m-3, pore water 3 g.m-3.
TEST_P(SedimentWaterExchange, SeepageAndDiffusionAcrossTheInterface) {
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 1.0;
    setup.cofDifWatRef = 8.64e-5;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.shell.CALLINGPROGRAM = GetParam().callingProgram;
    HYDROLOGY& h = s.run.hydrology;
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, 0, GetParam().seepage);
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 0, 2.0);
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 10.0);
    s.startWater();
    s.setWater(1, 2.0);
    s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, 1, 1, 1, 3.0);
    s.fluxes.UPDATEFLMSEDWATLAY();
    EXPECT_NEAR(s.fluxes.FLMSEDWATLAY(1, 1), GetParam().flux, 1e-18);
}

INSTANTIATE_TEST_SUITE_P(Fluxes, SedimentWaterExchange,
                         ::testing::Values(ExchangeCase{1e-6, CallingProgram::Soram, -9.8e-06},
                                           ExchangeCase{-1e-6, CallingProgram::Soram, 1.52e-05},
                                           ExchangeCase{-1e-6, CallingProgram::Marela, 2.0e-07},
                                           ExchangeCase{0.0, CallingProgram::Marela, 2.0e-07}),
                         [](const auto& aInfo) {
                             return ParamName("seepage", aInfo.param.seepage, "program",
                                              static_cast<int>(aInfo.param.callingProgram));
                         });

// Three segments over columns of four layers: each segment exchanges with the top layer of its
// own column (the others lie four cells apart). Water 2, 4 and 1 g.m-3, top layers 3, 1 and
// 5 g.m-3, the rest of the columns 100 g.m-3; the coefficients as above: seepage
// 10 / 2 x 1e-6 = 5e-6 m.s-1 times the concentration it carries, diffusion
// 2 x 0.5 x 1e-9 / 0.005 = 2e-7 m.s-1 times the difference.
struct ColumnsCase {
    double seepage;    // m.s-1, positive downward
    double fluxes[3];  // g.m-2.s-1 of segments 1, 2 and 3
};

void PrintTo(const ColumnsCase& c, std::ostream* os) {
    *os << "seepage " << c.seepage << " m/s";
}

class SedimentWaterExchangeOfEachColumn : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(SedimentWaterExchangeOfEachColumn, EachSegmentMeetsTheTopLayerOfItsOwnColumn) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.cofDifWatRef = 8.64e-5;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.shell.CALLINGPROGRAM = CallingProgram::Soram;
    HYDROLOGY& h = s.run.hydrology;
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, 0, GetParam().seepage);
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 0, 2.0);
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 10.0);
    s.startWater();
    const double water[] = {2.0, 4.0, 1.0}, top[] = {3.0, 1.0, 5.0};
    ASSERT_EQ(s.run.sediment.GETNUMLAY(), 4);
    for (int seg = 1; seg <= 3; ++seg) {
        s.setWater(seg, water[seg - 1]);
        for (int lay = 1; lay <= 4; ++lay)
            s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s.run.conc.ConLiqSed, lay, seg, 1,
                                                              lay == 1 ? top[seg - 1] : 100.0);
    }
    s.fluxes.UPDATEFLMSEDWATLAY();
    for (int seg = 1; seg <= 3; ++seg)
        EXPECT_NEAR(s.fluxes.FLMSEDWATLAY(seg, 1), GetParam().fluxes[seg - 1], 1e-18)
            << "segment " << seg;
}

INSTANTIATE_TEST_SUITE_P(Fluxes, SedimentWaterExchangeOfEachColumn,
                         ::testing::Values(ColumnsCase{1e-6, {-9.8e-06, -2.06e-05, -4.2e-06}},
                                           ColumnsCase{-1e-6, {1.52e-05, 4.4e-06, 2.58e-05}}),
                         [](const auto& aInfo) {
                             return aInfo.param.seepage > 0.0 ? std::string("downward")
                                                              : std::string("upward");
                         });

}  // namespace
}  // namespace limnex::test
