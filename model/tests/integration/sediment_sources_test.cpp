#include <gtest/gtest.h>

#include <string>

#include "scheme_fixture.h"

// The substance formed in the sediment enters the layer, the column and the compound it is
// formed in, in the first step of a run and in the later steps alike.

namespace limnex::test {
namespace {

// Columns of two layers of 5 mm over segments of 1 m, no sorption, nothing in them at the start.
SchemeSetup cleanColumns(int numSeg) {
    SchemeSetup setup;
    setup.numSeg = numSeg;
    setup.len = numSeg;
    setup.sedimentProfile = "0.01 2\n";
    setup.extra = "table interpolate CntSysSedIni (mg.kg-1)\n0.0 0.0\nend_table\n";
    return setup;
}

// Still clean water above the columns of s, the sorption terms formed and the formation store
// made; returns that store.
SEDIMENTWATLAYCOMPOUNDPROPERTY& stillWaterFormation(SchemeRun& s) {
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    COMPOUNDS& comp = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    for (auto* p : {&conc.ConLiqWatLayExcSed, &conc.ConLiqWatLayExcSedPrv})
        comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
    auto& formation = s.run.transformation.VMRFORSEDSTORE();
    comp.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(formation);
    return formation;
}

// Two compounds over two columns of two layers of 5 mm, no sorption, no diffusion, no
// seepage and clean water above: each layer only gains what is formed in it. With the pore
// water filling half the layer and steps of 600 s, a formation rate r (g.m-3.s-1) adds
// r x 600 / 0.5 = 1200 r g.m-3 to the pore water in a step.
TEST(SedimentSources, EachLayerGainsWhatIsFormedInItsOwnColumnAndCompound) {
    SchemeRun s(twoCompounds(cleanColumns(2)));
    ASSERT_EQ(s.run.compounds.GETNUMCMP(), 2);
    auto& formation = stillWaterFormation(s);
    COMPOUNDS& comp = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    // Rates (1e-6 g.m-3.s-1) of the first and the second step, [compound][column][layer].
    const double first[2][2][2] = {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}};
    const double second[2][2][2] = {{{80, 70}, {60, 50}}, {{40, 30}, {20, 10}}};
    // Pore water (g.m-3) after the first step, 1200 x the first rate, and after the second,
    // 1200 x the sum of both.
    const double afterFirst[2][2][2] = {{{0.0012, 0.0024}, {0.0036, 0.0048}},
                                        {{0.0060, 0.0072}, {0.0084, 0.0096}}};
    const double afterSecond[2][2][2] = {{{0.0972, 0.0864}, {0.0756, 0.0648}},
                                         {{0.0540, 0.0432}, {0.0324, 0.0216}}};
    auto form = [&](const double(&rates)[2][2][2]) {
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= 2; ++seg)
                for (int lay = 1; lay <= 2; ++lay)
                    comp.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(formation, lay, seg, cmp,
                                                           1e-6 * rates[cmp - 1][seg - 1][lay - 1]);
    };
    auto expect = [&](const double(&pore)[2][2][2]) {
        for (int cmp = 1; cmp <= 2; ++cmp)
            for (int seg = 1; seg <= 2; ++seg)
                for (int lay = 1; lay <= 2; ++lay) {
                    SCOPED_TRACE(::testing::Message()
                                 << "compound " << cmp << ", column " << seg << ", layer " << lay);
                    const double e = pore[cmp - 1][seg - 1][lay - 1];
                    EXPECT_NEAR(conc.CONLIQSED(lay, seg, cmp), e, 1e-12 * e);
                }
    };
    form(first);
    conc.UPDATECONLIQSED();  // the run's first step: column by column
    expect(afterFirst);
    form(second);
    conc.UPDATECONLIQSED();  // a later step without seepage: the columns of a compound at once
    expect(afterSecond);
    EXPECT_FALSE(s.run.shell.WARNINGSISSUED);
}

// Three columns of one compound as above, in a later step whose formation takes the pore
// water of the middle column's bottom layer to 0.0012 - 0.0024 = -0.0012 g.m-3: the run stops
// there. The columns are accepted in turn up to the stop: the first holds its new value
// 0.0012 + 0.0012 = 0.0024, the last still the 0.0012 of the step before.
TEST(SedimentSources, ANegativeColumnStopsTheStepWhereTheColumnLoopStops) {
    SchemeRun s(cleanColumns(3));
    auto& formation = stillWaterFormation(s);
    COMPOUNDS& comp = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    auto form = [&](double middleBottom) {
        for (int seg = 1; seg <= 3; ++seg)
            for (int lay = 1; lay <= 2; ++lay)
                comp.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(formation, lay, seg, 1,
                                                       seg == 2 && lay == 2 ? middleBottom : 1e-6);
    };
    form(1e-6);
    conc.UPDATECONLIQSED();
    ASSERT_NEAR(conc.CONLIQSED(2, 3, 1), 0.0012, 1e-15);
    form(-2e-6);
    const std::string err = s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
    EXPECT_NE(err.find("Negative concentration of compound encountered in sediment layer   2"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("under water layer segment   2"), std::string::npos) << err;
    EXPECT_NEAR(conc.CONLIQSED(1, 1, 1), 0.0024, 1e-15);
    EXPECT_NEAR(conc.CONLIQSED(2, 2, 1), -0.0012, 1e-15);
    EXPECT_NEAR(conc.CONLIQSED(1, 3, 1), 0.0012, 1e-15);
    EXPECT_NEAR(conc.CONLIQSED(2, 3, 1), 0.0012, 1e-15);
}

// One clean column of two layers of 5 mm (pore water half the layer, nothing moves), whose
// bottom layer is set below zero after the first step: by rounding only it is set to zero, in
// the current and the previous level, else the run stops. Against the top layer's 1 g.m-3
// (0.0025 g per m2) the allowance is 64 eps x 0.0025 = 3.6e-16 g: -1e-20 g.m-3 (2.5e-23 g)
// is rounding, -1e-3 (2.5e-6 g) is not. In a column holding nothing else, -1e-310 g.m-3 is
// below the smallest normal double. So on both paths of a later step: the columns of a
// compound at once, and column by column, which the water body's upward seepage calls for (set
// alone here: the layers' seepage stays zero, so still nothing moves).
// With sorption of 1e7 L.kg-1 on organic matter (0.05 kg.kg-1 of 800 kg.m-3) at a Freundlich
// exponent of 0.1, near zero concentration (at 1e-15 g.m-3) a layer stores
// 0.5 + 8e5 x 0.5 x (1e-15)^-0.9 = 1.26e19 m3 per m3, 6.3e16 m3 per m2 of 5 mm: -1e-310 g.m-3
// there is -6.3e-294 g, a normal number, but a concentration below the smallest normal double
// all the same (nothing beside 6.3e16 x 2.2e-308 = 1.4e-291 g); -1e-300 g.m-3 is not.
TEST(SedimentSources, ALayerBelowZeroByRoundingIsZero) {
    struct Case {
        double top, bottom;
        bool rounding, columnByColumn;
        bool sorbing = false;
    };
    for (const Case& c :
         {Case{1.0, -1e-20, true, false}, Case{0.0, -1e-310, true, false},
          Case{1.0, -1e-3, false, false}, Case{1.0, -1e-20, true, true},
          Case{0.0, -1e-310, true, true}, Case{1.0, -1e-3, false, true},
          Case{0.0, -1e-310, true, false, true}, Case{0.0, -1e-300, false, false, true}}) {
        SCOPED_TRACE(::testing::Message() << c.bottom << (c.columnByColumn ? " column" : "")
                                          << (c.sorbing ? " sorbing" : ""));
        SchemeSetup setup = cleanColumns(1);
        if (c.sorbing) {
            setup.komSed = 1e7;
            setup.expFreSed = 0.1;
        }
        SchemeRun s(setup);
        stillWaterFormation(s);
        if (c.columnByColumn)
            s.run.waterLayer.SETWATERSYSTEMPROPERTY(s.run.hydrology.ws.FLWWATSPG, -1e-8);
        SYSTEMCONCENTRATION& conc = s.run.conc;
        conc.UPDATECONLIQSED();
        s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 1, 1, 1, c.top);
        s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 2, 1, 1, c.bottom);
        if (c.rounding) {
            conc.UPDATECONLIQSED();
            EXPECT_EQ(conc.CONLIQSED(1, 1, 1), c.top);
            EXPECT_EQ(conc.CONLIQSED(2, 1, 1), 0.0);
            EXPECT_EQ(s.run.compounds.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSedPrv, 2, 1, 1),
                      0.0);
        } else {
            const std::string err = s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
            EXPECT_NE(
                err.find("Negative concentration of compound encountered in sediment layer   2"),
                std::string::npos)
                << err;
        }
    }
}

// The pond of runoffPond over two layers of 5 mm, the upper one the erosion layer, with eroded
// soil of 1e-6 and 3e-6 g.m-2.s-1 over 2 m2 of the surface per metre of the 20 m pond (40 m2),
// entering 0.005 m2 of sediment cross-section: a step of 600 s brings
// E x 2 / 0.005 x 600 = 240000 E g.m-3 into the upper layer, whose pore water, half the layer,
// gains 480000 E: 0.48 and 1.44 g.m-3 a step. Only the upper layer of each column gains.
TEST(SedimentSources, EachColumnTakesTheErodedSoilOfItsOwnSegment) {
    SchemeSetup setup = runoffPond();
    setup.len = 20.0;
    setup.sedimentProfile = "0.01 2\n";
    setup.extra +=
        "0.005 ThiLayErs (m)\n"
        "table interpolate CntSysSedIni (mg.kg-1)\n0.0 0.0\nend_table\n";
    SchemeRun s(setup);
    startRunoffPond(s);
    HYDROLOGY& h = s.run.hydrology;
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.AREAERSSURPND, 40.0);
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.CROSECAREASEDERS, 0.005);
    s.run.partitioning.UPDATECONSYSSED();
    COMPOUNDS& comp = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    for (auto* p : {&conc.ConLiqWatLayExcSed, &conc.ConLiqWatLayExcSedPrv})
        comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
    auto& eroded = const_cast<WATERLAYERCOMPOUNDPROPERTY&>(s.fluxes.FLMERSTIMPLUSHLFSTORE());
    ASSERT_TRUE(eroded.created);
    comp.SETWATERLAYERCOMPOUNDPROPERTY(eroded, 1, 1, 1e-6);
    comp.SETWATERLAYERCOMPOUNDPROPERTY(eroded, 2, 1, 3e-6);
    const double gain[3] = {0.0, 0.48, 1.44};
    for (int step = 1; step <= 2; ++step) {  // column by column, then all columns at once
        conc.UPDATECONLIQSED();
        for (int seg = 1; seg <= 2; ++seg) {
            SCOPED_TRACE(::testing::Message() << "step " << step << ", column " << seg);
            EXPECT_NEAR(conc.CONLIQSED(1, seg, 1), step * gain[seg], 1e-12 * step * gain[seg]);
            EXPECT_EQ(conc.CONLIQSED(2, seg, 1), 0.0);
        }
    }
}

}  // namespace
}  // namespace limnex::test
