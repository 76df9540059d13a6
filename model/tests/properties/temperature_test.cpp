/*
 * Checks the closed formulas of the heat balance against fixed numbers, with temperatures in
 * kelvin and angles in radians. No input is read, so each expectation depends on the arguments
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "props_fixture.h"

namespace limnex::test {
namespace {

TEST(HeatBalance, SaturationVapourPressure) {
    struct Case {
        double t, pa;
    } cases[] = {{273.15, 611.0}, {283.15, 1228.9}, {293.15, 2340.9}};
    for (const Case& c : cases) EXPECT_NEAR(heat::satVapPre(c.t), c.pa, 0.05) << c.t;
}

TEST(HeatBalance, FresnelAlbedoOfDirectRadiation) {
    struct Case {
        double zenithDegrees, albedo;
    } cases[] = {{30, 0.0211}, {60, 0.0591}, {80, 0.3469}};
    for (const Case& c : cases) {
        const double z = c.zenithDegrees * METEO::PI() / 180.0;
        // Snell's law gives the refracted angle in the water: for a zenith angle of 60 degrees,
        // asin(0.8660 / 1.33) is 40.6 degrees.
        const double r = std::asin(std::sin(z) / 1.33);
        EXPECT_NEAR(heat::fresnelAlbedo(z, r), c.albedo, 5e-5) << c.zenithDegrees;
    }
    // Sun in the zenith: the quotient is not a number, so all is reflected.
    EXPECT_DOUBLE_EQ(heat::fresnelAlbedo(0.0, 0.0), 1.0);
}

TEST(HeatBalance, FractionOfDirectRadiation) {
    struct Case {
        // The points 0.22 and 0.8 sit at the ends of branches: up to 0.22 the fraction is 0.09 x
        // kt, and above 0.8 it stays at 0.835.
        double kt, fraction;
    } cases[] = {{0.1, 0.009},   {0.22, 0.0198}, {0.3, 0.051404}, {0.5, 0.34085},
                 {0.8, 0.83473}, {0.81, 0.835},  {1.0, 0.835}};
    for (const Case& c : cases) EXPECT_NEAR(heat::fraRadDirect(c.kt), c.fraction, 5e-6) << c.kt;
}

TEST(HeatBalance, ExchangeCoefficients) {
    EXPECT_NEAR(heat::cofHeaTrf(10.0), 0.0033954, 5e-8);
    EXPECT_NEAR(heat::heaVapWat(283.15), 2477240.0, 1e-6);
    EXPECT_NEAR(heat::atmEmi(283.15, 0.8), 0.74249, 5e-6);
    // Saturated air: the rain has the air temperature.
    EXPECT_DOUBLE_EQ(heat::temPrc(283.15, 1.0, 285.0), 283.15);
    EXPECT_LT(heat::temPrc(283.15, 0.5, 285.0), 283.15);
}

}  // namespace
}  // namespace limnex::test
