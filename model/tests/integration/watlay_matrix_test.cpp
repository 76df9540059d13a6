#include <gtest/gtest.h>

#include <vector>

#include "scheme_fixture.h"

// The assembly of the water-layer totals from the component terms: which components enter at
// each position along the water course and with which sign, by the flow direction at the two
// ends and the direction of the seepage. Every component holds its own power of two, so each
// total is a sum that only the right selection and signs give.

namespace limnex::test {
namespace {

struct AssemblyCase {
    const char* name;
    int numSeg;
    double q;        // m3.s-1 through every boundary, the ends included
    double seepage;  // m.s-1 through the bottom of the top sediment layer
    bool event;
    std::vector<double> wrdd, wldd;  // per segment
    double wrv;                      // every segment
    double wrod, wrbd;               // inner boundaries
};

void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterLayerAssembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(WaterLayerAssembly, SelectsTheComponentsOfEachPosition) {
    const AssemblyCase& e = GetParam();
    SchemeSetup setup;
    setup.numSeg = e.numSeg;
    setup.len = e.numSeg;
    SchemeRun s(setup);
    s.hydraulics(0.5, e.q);
    HYDROLOGY& h = s.run.hydrology;
    WATERLAYER& w = s.run.waterLayer;
    for (int b = 0; b <= s.run.sediment.GETNUMLAY(); ++b)
        s.run.sediment.SETSEDIMENTPROPERTY(h.sd.FLVSED, b, e.seepage);
    auto& wl = h.wl;
    const std::vector<std::pair<WATERLAYERPROPERTY*, double>> components = {
        {&wl.WLDDCAP, 1000},       {&wl.WRDDCAP, 1000},        {&wl.WLDDTRA, 1},
        {&wl.WRDDTRA, 1},          {&wl.WLDDVOL, 2},           {&wl.WRDDVOL, 2},
        {&wl.WLDDSEDADV, 4},       {&wl.WRDDSEDADV, 4},        {&wl.WLDDSEDDIF, 8},
        {&wl.WRDDSEDDIF, 8},       {&wl.WLDDADVXMINHLF, 16},   {&wl.WRDDADVXMINHLF, 16},
        {&wl.WLDDADVXPLUSHLF, 32}, {&wl.WRDDADVXPLUSHLF, 32},  {&wl.WLDDDISXMINHLF, 64},
        {&wl.WRDDDISXMINHLF, 64},  {&wl.WLDDDISXPLUSHLF, 128}, {&wl.WRDDDISXPLUSHLF, 128},
        {&wl.WLODADV, 256},        {&wl.WRODADV, 256},         {&wl.WLODDIS, 512},
        {&wl.WRODDIS, 512},        {&wl.WLBDADV, 1024},        {&wl.WRBDADV, 1024},
        {&wl.WLBDDIS, 2048},       {&wl.WRBDDIS, 2048},        {&wl.WRVLOADRF, 1},
        {&wl.WRVLOAATMDEP, 2},     {&wl.WRVLOADRA, 4},         {&wl.WRVLOADRAUPBOU, 8},
        {&wl.WRVLOARNF, 16},       {&wl.WRVLOARNFUPBOU, 32},   {&wl.WRVVOL, 64},
        {&wl.WRVSEDADV, 128},      {&wl.WRVSEDDIF, 256},       {&wl.WRVFOR, 512}};
    for (auto [p, v] : components) {
        if (!p->created) w.CREATEWATERLAYERPROPERTY(*p);
        for (int i = 1; i <= e.numSeg; ++i) w.SETWATERLAYERPROPERTY(*p, i, v);
    }
    s.run.events.FLGEVTDRF = e.event;
    s.run.integral.MATRIXELEMENTS();
    for (int i = 1; i <= e.numSeg; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.WRDD(i), e.wrdd[i - 1]);
        EXPECT_EQ(h.WLDD(i), e.wldd[i - 1]);
        EXPECT_EQ(h.WRV(i), e.wrv);
        // The boundaries beyond the ends stay unwritten (0); a single segment keeps its
        // downstream terms, which its solution does not use.
        const bool down = i < e.numSeg || (e.numSeg == 1 && !e.event);
        EXPECT_EQ(h.WROD(i), i > 1 ? e.wrod : 0.0);
        EXPECT_EQ(h.WLOD(i), i > 1 ? -e.wrod : 0.0);
        EXPECT_EQ(h.WRBD(i), down ? e.wrbd : 0.0);
        EXPECT_EQ(h.WLBD(i), down ? -e.wrbd : 0.0);
    }
}

// By hand, with the right-hand diagonal sums
// first segment, inflow at the upstream end: -ADV+ - DIS+ + CAP - TRA - VOL [- SEDADV] - SEDDIF
// first segment, outflow there: the same + ADV-; inner: ADV- - ADV+ - DIS- - DIS+ + ...;
// last segment, outflow downstream: ADV- - ADV+ - DIS- + ...; inflow there: ADV- - DIS- + ...
// (the left-hand sums with the opposite signs). Seepage downward (or none) goes on the
// diagonal at the segment's own concentration; upward, the pore water comes in through the
// source vector (- SEDADV there). An event mixes the drift load in without transport.
INSTANTIATE_TEST_SUITE_P(
    Integral, WaterLayerAssembly,
    ::testing::Values(
        AssemblyCase{"downstreamFlowSeepingDown",
                     3,
                     0.001,
                     1e-6,
                     false,
                     {825, 777, 905},
                     {1175, 1223, 1095},
                     895,
                     768,
                     1024},
        AssemblyCase{"reversedFlowSeepingUp",
                     3,
                     -0.001,
                     -1e-6,
                     false,
                     {845, 781, 941},
                     {1155, 1219, 1059},
                     767,
                     768,
                     1024},
        AssemblyCase{"stillWaterWithoutSeepage",
                     3,
                     0.0,
                     0.0,
                     false,
                     {825, 777, 905},
                     {1175, 1223, 1095},
                     895,
                     768,
                     1024},
        AssemblyCase{"singleSegment", 1, 0.001, 1e-6, false, {841}, {1159}, 895, 0, 1024},
        AssemblyCase{"singleSegmentReversed", 1, -0.001, -1e-6, false, {845}, {1155}, 767, 0, 1024},
        AssemblyCase{
            "event", 3, 0.001, -1e-6, true, {1000, 1000, 1000}, {1000, 1000, 1000}, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The event step: only the storage and the drift load, the storage on both sides at the
// current cross-section (0.5 m2, while the step started at 0.4 m2). Freundlich sorption to
// suspended solids, F = 0.1 c^-0.5 (100 g.m-3 x 1e-3 m3.g-1 at 1 g.m-3, exponent 0.5), at
// the current iterate 4 g.m-3 (0.05) and the start of the step 0.25 g.m-3 (0.2), and
// macrophytes M = 0.25 m2 / area. Without a loading event the drift load is 0.
TEST(WaterLayerTerms, EventStepMixesAtTheCurrentCrossSection) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.conSus = 100.0;
    setup.komSusSol = 10000.0;
    setup.expFreSusSol = 0.5;
    setup.amaMph = 125.0;
    setup.cofSorMph = 1000.0;
    SchemeRun s(setup);
    s.hydraulics(0.5, 0.005);
    HYDROLOGY& h = s.run.hydrology;
    h.UPDATELENWETPERSUR();
    s.startWater();
    for (int i = 1; i <= 3; ++i) {
        s.run.waterLayer.SETWATERLAYERPROPERTY(h.wl.CROSECAREAOLD, i, 0.4);
        s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLay, i, 1, 4.0);
        s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLayOld, i, 1, 0.25);
        s.run.waterLayer.SETWATERLAYERPROPERTY(h.wl.LOADRF, i, 7.0);
    }
    s.run.events.FLGEVTDRF = true;
    s.run.integral.PROCESSELEMENTS(1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(h.WLDDCAP(i), (1.0 + 0.05 + 0.5) * 0.5, 1e-12);
        EXPECT_NEAR(h.WRDDCAP(i), (1.0 + 0.2 + 0.5) * 0.5, 1e-12);
        EXPECT_EQ(h.WRVLOADRF(i), 0.0);
    }
    // The regular step: the old level at its own cross-section, M = 0.25 / 0.4.
    s.run.events.FLGEVTDRF = false;
    s.run.integral.PROCESSELEMENTS(1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(h.WLDDCAP(i), (1.0 + 0.05 + 0.5) * 0.5, 1e-12);
        EXPECT_NEAR(h.WRDDCAP(i), (1.0 + 0.2 + 0.625) * 0.4, 1e-12);
    }
}

}  // namespace
}  // namespace limnex::test
