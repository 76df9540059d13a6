#include <gtest/gtest.h>

#include <cmath>

#include "scheme_fixture.h"

// The water and sediment step limits with the processes that each add their own term to the
// losses of a cell: macrophytes, volatilisation, seepage, diffusion into the sediment and
// transformation in the sediment.

namespace limnex::test {
namespace {

// One segment of 100 m carrying Q = 0.05 m3.s-1 through A = 0.5 m2: the flushing alone
// allows A / (Q / L) = 1000 s (the search starts at and never exceeds 3600 s). Every further
// process adds its loss rate (m2.s-1) to Q / L, and macrophytes add their sorbed storage to the
// capacity (but not to what the flow carries).
struct OneSegmentCase {
    const char* name;
    double amaMph;     // g.m-2, with CofSorMph 1000 L.kg-1
    double widWatSys;  // m
    double depth;      // m (A = width x depth = 0.5 m2 in every case)
    double cofTrfLiq;  // m.s-1
    double seepage;    // m.s-1 at the interface and below the top layer
    double q;          // m3.s-1
    double cofDif;     // m2.d-1 in the pore water
    double expected;   // s
};

void PrintTo(const OneSegmentCase& c, std::ostream* os) {
    *os << c.name;
}

// Worked out by hand from limit = capacity / rate, interface perimeter P0 = 2 m and a
// drained field strip of 2 m:
// - macrophytes: M = 1e-3 m3.g-1 x 125 g.m-2 x wetted perimeter (1 + 2 x 0.5) m / 0.5 m2 =
//   0.5; the capacity is (1 + M) A = 0.75 m2, the flow carries Q / L = 5e-4: 1500 s;
// - volatilisation over a surface 2 m wide: 0.5 / (5e-4 + 5e-5 x 2) = 833.333 s;
// - downward seepage of 1e-4 m.s-1 over the 2 m strip leaves at the water's own
//   concentration: 0.5 / (5e-4 + 2 x 1e-4) = 714.286 s;
// - upward seepage brings pore water in through the source vector and costs the diagonal
//   nothing: 1000 s;
// - diffusion into the sediment, D = 0.00108 m2.d-1 = 1.25e-8 m2.s-1 over half the top layer
//   (0.5 mm, porosity 0.5): 2 x 0.5 x 1.25e-8 x 2 / 0.0005 = 5e-5; with a flow of 0.01 m3.s-1
//   (1e-4 m2.s-1 per metre) the limit is 0.5 / 1.5e-4 = 3333.333 s.
class OneSegmentWaterLimit : public ::testing::TestWithParam<OneSegmentCase> {};

TEST_P(OneSegmentWaterLimit, IsTheCapacityOverTheLossRate) {
    const OneSegmentCase& c = GetParam();
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 100.0;
    setup.amaMph = c.amaMph;
    setup.cofSorMph = 1000.0;
    setup.widWatSys = c.widWatSys;
    setup.cofDifWatRef = c.cofDif;
    setup.sedimentProfile = "0.001 2\n0.04 2\n";  // a top layer of 0.5 mm
    SchemeRun s(setup);
    s.hydraulics(0.5, c.q);
    HYDROLOGY& h = s.run.hydrology;
    WATERLAYER& w = s.run.waterLayer;
    w.SETWATERLAYERPROPERTY(h.wl.DEPWAT, 1, c.depth);
    h.UPDATELENWETPERSUR();
    w.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 0, 2.0);
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, 0, c.seepage);
    s.run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, 1, c.seepage);
    s.run.fluxes.UPDATECOFDIFLIQSED();
    s.run.compounds.CREATEWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofTrfLiq);
    s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.fluxes.CofTrfLiq, 1, 1, c.cofTrfLiq);
    s.startWater();
    double dt = 3600.0;
    s.run.integral.CALCULATEDELTIMWAT(1, dt, h.wl.QBOU, h.wl.DEPWAT);
    EXPECT_NEAR(dt, c.expected, 1e-6 * c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Integral, OneSegmentWaterLimit,
    ::testing::Values(OneSegmentCase{"flushing", 0, 1, 0.5, 0, 0, 0.05, 0, 1000.0},
                      OneSegmentCase{"macrophytes", 125, 1, 0.5, 0, 0, 0.05, 0, 1500.0},
                      OneSegmentCase{"volatilisation", 0, 2, 0.25, 5e-5, 0, 0.05, 0, 0.5 / 6e-4},
                      OneSegmentCase{"seepageDown", 0, 1, 0.5, 0, 1e-4, 0.05, 0, 0.5 / 7e-4},
                      OneSegmentCase{"seepageUp", 0, 1, 0.5, 0, -1e-4, 0.05, 0, 1000.0},
                      OneSegmentCase{"diffusionIntoSediment", 0, 1, 0.5, 0, 0, 0.01, 0.00108,
                                     0.5 / 1.5e-4}),
    [](const auto& info) { return std::string(info.param.name); });

// Macrophytes along a reach: besides the storage they damp the numerical dispersion that the
// explicit step adds, which is u^2 dt / (2 (1 + M)) with sorbed share M of the storage not
// carried by the flow. The reach of the basic case (20 segments of 1 m, A = 0.5 m2,
// u = 0.01 m.s-1, D = 0.005 m2.s-1) with M = 0.5: the first segment's limit solves
// u^2 x^2 / (2 (1 + M)) + (D + u L / 2) x - (1 + M) L^2 = 0, 109.808 s; the second takes the
// upstream coefficient the first left, D + u^2 109.808 / (2 (1 + M)), and solves
// u^2 x^2 / (2 (1 + M)) + (D + Dc1) x - (1 + M) L^2 = 0: 90.029 s, the smallest of the reach
// (a script stepping through all 20 segments finds the others between 90.6 and 114.6 s).
TEST(WaterStepLimit, MacrophytesRaiseTheStorageAndDampTheNumericalDispersion) {
    SchemeSetup setup;
    setup.numSeg = 20;
    setup.len = 20.0;
    setup.cofDisPhsInp = 432.0;
    setup.amaMph = 125.0;
    setup.cofSorMph = 1000.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.005);
    s.run.hydrology.UPDATELENWETPERSUR();
    s.startWater();
    HYDROLOGY& h = s.run.hydrology;
    double dt = 3600.0;
    s.run.integral.CALCULATEDELTIMWAT(1, dt, h.wl.QBOU, h.wl.DEPWAT);
    const double D = 0.005, u = 0.01, L = 1.0, m = 1.5;
    auto root = [&](double b) {  // of u^2 x^2 / (2 m) + b x - m L^2
        const double a = u * u / (2.0 * m);
        return (-b + std::sqrt(b * b + 4.0 * a * m * L * L)) / (2.0 * a);
    };
    const double first = root(D + 0.5 * u * L);                   // 109.808 s
    const double second = root(D + D + u * u * first / (2 * m));  // 90.029 s
    EXPECT_NEAR(first, 109.808, 1e-3);
    EXPECT_NEAR(dt, second, 1e-3);
    EXPECT_NEAR(dt, 90.029, 1e-3);
}

// The sediment limit of the top layer (0.005 m over a layer of the same thickness, porosity
// 0.5, capacity C = 0.5 + 8e5 x 0.05 x 1e-6 = 0.54), with D = 1e-8 m2.s-1, perimeters
// P0 = 2 m (interface), P1 = 1.25 m (below the top layer), a top layer 1.5 m around, and
// a drained strip W = 2 m:
// - diffusion to the water 2 x 0.5 x 1e-8 / (0.5 x 0.005^2 x 1.5) = 5.333e-4 s-1 and to the
//   layer below 1.25 x 0.5 x 1e-8 / (0.005 x 0.005 x 1.5) = 1.667e-4 s-1: 0.54 / 7e-4 =
//   771.429 s;
// - seepage of 5e-7 m.s-1 in either direction adds the dispersion length (0.01 m) times the
//   pore-water velocity, 0.01 x 2 x 5e-7 / (1.25 x 0.5) = 1.6e-8 m2.s-1, and the correction
//   for the explicit step of 3600 s, (2 x 5e-7)^2 x 3600 / (2 x 1.25^2 x 0.54) = 2.133e-9:
//   the exchange with the layer below becomes 1.25 x 0.5 x 2.8133e-8 / 3.75e-5 = 4.689e-4
//   s-1, so 0.54 / 1.00222e-3 = 538.803 s;
// - transformation with a half-life of 0.02 d adds C x k, k = ln 2 / 1728 s:
//   0.54 / (7e-4 + 0.54 x 4.0113e-4) = 589.128 s (a half-life of 1e6 d changes nothing).
struct SedimentCase {
    const char* name;
    double seepage;  // m.s-1
    double dt50;     // d (transformation in the sediment)
    double expected;
};

void PrintTo(const SedimentCase& c, std::ostream* os) {
    *os << c.name;
}

class TopLayerSedimentLimit : public ::testing::TestWithParam<SedimentCase> {};

TEST_P(TopLayerSedimentLimit, IsTheCapacityOverTheLossRate) {
    const SedimentCase& c = GetParam();
    SchemeSetup setup;
    setup.timStpWat = 3600.0;  // the search evaluates the first column at 3600 s
    setup.timStpSed = 3600.0;
    setup.komSed = 1.0;
    setup.cofDifWatRef = 8.64e-4;
    setup.numSeg = 1;
    setup.len = 1.0;
    setup.extra = "0 MolEntTraSed_SUB (kJ.mol-1)\n20 TemRefTraSed_SUB (C)\n" +
                  std::to_string(c.dt50) + " DT50SedRef_SUB (d)\n";
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    SEDIMENT& sed = s.run.sediment;
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.WIDFLDDRA, 2.0);
    sed.CREATESEDIMENTPROPERTY(h.sd.FACNUMSEDBOU);  // equal layers: centre weight 0.5
    sed.SETSEDIMENTPROPERTY(h.sd.FACNUMSEDBOU, 1, 0.5);
    sed.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 0, 2.0);
    sed.SETSEDIMENTPROPERTY(h.sd.LENPERSEDBOU, 1, 1.25);
    sed.SETSEDIMENTPROPERTY(h.sd.LENPERSED, 1, 1.5);
    for (int b = 0; b <= 3; ++b) sed.SETSEDIMENTPROPERTY(h.sd.FLVSED, b, c.seepage);
    // The rate coefficient at the reference temperature (no temperature dependence).
    sed.CREATESEDIMENTPROPERTY(h.sd.TEMSED);
    for (int l = 1; l <= sed.GETNUMLAY(); ++l) sed.SETSEDIMENTPROPERTY(h.sd.TEMSED, l, 283.15);
    s.run.timer.FLGFIRSTWATSTP = true;
    s.run.transformation.UPDATEVMRTRASED();
    s.run.transformation.UPDATEVMRTRASED();
    s.startWater();
    double dtsed = 0.0;
    s.run.integral.CALCULATEDELTIMSED(1, dtsed);
    EXPECT_NEAR(dtsed, c.expected, 1e-6 * c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Integral, TopLayerSedimentLimit,
    ::testing::Values(SedimentCase{"diffusion", 0.0, 1e6, 0.54 / 7e-4},
                      SedimentCase{"seepageDown", 5e-7, 1e6, 538.8026607538804},
                      SedimentCase{"seepageUp", -5e-7, 1e6, 538.8026607538804},
                      SedimentCase{"transformation", 0.0, 0.02, 589.1282958634624}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::test
