#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scheme_fixture.h"

namespace limnex::test {
namespace {

SchemeSetup diffusionColumn() {
    SchemeSetup setup;
    setup.numSeg = 1;
    setup.len = 1.0;
    setup.timStpWat = 300.0;
    setup.timStpSed = 300.0;
    setup.sedimentProfile = "0.1 100\n";  // layers of 1 mm
    setup.cofDifWatRef = 8.64e-5;         // 1e-9 m2.s-1 in the pore water
    setup.extra = "table interpolate CntSysSedIni (mg.kg-1)\n0.0 0.0\nend_table\n";
    return setup;
}

// diffusionColumn with 600 s steps over four layers: two of 5 mm, two of 20 mm.
SchemeSetup exchangeColumn() {
    SchemeSetup setup = diffusionColumn();
    setup.timStpWat = 600.0;
    setup.timStpSed = 600.0;
    setup.sedimentProfile = "0.01 2\n0.04 2\n";
    return setup;
}

// The water above the sediment seen by the sediment step, at the start and end levels:
// above[seg] over segments 1..numSeg.
void waterAbove(SchemeRun& s, const double* above, int numSeg) {
    COMPOUNDS& comp = s.run.compounds;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    for (auto* p : {&conc.ConLiqWatLayExcSed, &conc.ConLiqWatLayExcSedPrv}) {
        comp.CREATEWATERLAYERCOMPOUNDPROPERTY(*p);
        for (int seg = 1; seg <= numSeg; ++seg)
            comp.SETWATERLAYERCOMPOUNDPROPERTY(*p, seg, 1, above[seg]);
    }
}
void waterAbove(SchemeRun& s, double c) {
    const double above[2] = {0.0, c};
    waterAbove(s, above, 1);
}

// Diffusion from water of constant concentration into a clean half-space:
// c(z, t) = Cw erfc(z / (2 sqrt(D t))) at the layer centres.
TEST(SedimentScheme, DiffusionIntoTheSedimentFollowsTheErfcProfile) {
    SchemeRun s(diffusionColumn());
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    waterAbove(s, 1.0);
    s.run.conc.UPDATECONLIQSED();  // first call: the clean column, a step of the current length
    const int steps = 1440;        // 5 days
    for (int step = 1; step < steps; ++step) s.run.conc.UPDATECONLIQSED();
    const double D = 1e-9, t = steps * 300.0;
    double worst = 0.0;
    for (int lay = 1; lay <= 100; ++lay) {
        const double z = (lay - 0.5) * 0.001;
        worst = std::max(worst, std::abs(s.run.conc.CONLIQSED(lay, 1, 1) -
                                         std::erfc(z / (2.0 * std::sqrt(D * t)))));
    }
    EXPECT_LT(worst, 0.02);
    EXPECT_GT(s.run.conc.CONLIQSED(10, 1, 1), 0.5);  // the front reached 1 cm
}

// Linear sorption in the sediment: the initial total content becomes the pore-water
// concentration Csys / (theta + rho Kd), Kd = CntOm x KomSed.
TEST(SedimentScheme, InitialContentBecomesPoreWaterConcentration) {
    SchemeSetup setup = diffusionColumn();
    setup.cofDifWatRef = 0.0;
    setup.komSed = 10.0;  // L.kg-1
    setup.extra = "table interpolate CntSysSedIni (mg.kg-1)\n0.0 2.0\nend_table\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    waterAbove(s, 0.0);
    s.run.conc.UPDATECONLIQSED();
    // Csys = 2 mg.kg-1 x 800 kg.m-3 = 1.6 g.m-3; Kd = 0.05 x 10e-6 m3.g-1; rho 8e5 g.m-3.
    const double expected = 1.6 / (0.5 + 8.0e5 * 0.05 * 10.0e-6);
    EXPECT_NEAR(s.run.conc.CONLIQSED(1, 1, 1), expected, 1e-12);
    EXPECT_NEAR(s.run.conc.CONLIQSED(100, 1, 1), expected, 1e-12);
}

// Two columns under water of 1 and 3 g.m-3, no sorption, layers of 5, 5, 20 and 20 mm, pore
// water diffusion D, steps of 600 s. The diffusion terms are the same for both columns, the
// exchange with the water above is each column's own. By hand, with capacity 0.5:
// - interface conductance T = 0.5 D / (0.005 x 0.005 x 0.5) = 4e4 D per second;
// - conductance of layers 1 and 2 to each other 0.5 dt / (0.005 x 0.5 x 0.01) = 2.4e7 D
//   (12e6 dt-weighted per unit D at dt 600: 0.5 x 600 / 2.5e-5);
// - first step from clean layers: layer 1 takes Cw T dt / 0.5;
// - second step: layer 1 (c1 (0.5 - 1.2e7 D - T dt) + Cw T dt) / 0.5, layer 2 1.2e7 D c1 / 0.5.
TEST(SedimentScheme, EachColumnExchangesWithItsOwnWaterAbove) {
    SchemeSetup setup = exchangeColumn();
    setup.numSeg = 2;
    setup.len = 2.0;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double above[3] = {0.0, 1.0, 3.0};
    waterAbove(s, above, 2);
    const double D = s.run.fluxes.COFDIFLIQSED(1, 1);
    ASSERT_NEAR(D, 1e-9, 1e-12);
    for (int lay = 2; lay <= 4; ++lay) ASSERT_EQ(s.run.fluxes.COFDIFLIQSED(lay, 1), D);
    const double T = 4e4 * D * 600.0;  // T dt
    const double K = 1.2e7 * D;        // dt-weighted conductance of layers 1 and 2
    conc.UPDATECONLIQSED();
    for (int seg = 1; seg <= 2; ++seg) {
        SCOPED_TRACE(seg);
        const double c1 = above[seg] * T / 0.5;
        EXPECT_NEAR(conc.CONLIQSED(1, seg, 1), c1, 1e-12 * c1);
        EXPECT_EQ(conc.CONLIQSED(2, seg, 1), 0.0);
    }
    conc.UPDATECONLIQSED();
    for (int seg = 1; seg <= 2; ++seg) {
        SCOPED_TRACE(seg);
        const double c1 = above[seg] * T / 0.5;
        const double top = (c1 * (0.5 - K - T) + above[seg] * T) / 0.5;
        const double second = K * c1 / 0.5;
        EXPECT_NEAR(conc.CONLIQSED(1, seg, 1), top, 1e-12 * top);
        EXPECT_NEAR(conc.CONLIQSED(2, seg, 1), second, 1e-12 * second);
        EXPECT_EQ(conc.CONLIQSED(3, seg, 1), 0.0);
    }
}

// The second step of EachColumnExchangesWithItsOwnWaterAbove with the sediment step halved:
// the dispersion factors of the step follow it (conductance K = 2e4 D dt and interface term
// T dt = 4e4 D dt of layer 1 with dt = 300 s), not those formed for the first step.
TEST(SedimentScheme, ConductancesFollowAChangedSedimentStep) {
    SchemeRun s(exchangeColumn());
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    waterAbove(s, 2.0);
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double D = s.run.fluxes.COFDIFLIQSED(1, 1);
    ASSERT_NEAR(D, 1e-9, 1e-12);
    conc.UPDATECONLIQSED();
    const double c1 = 2.0 * 4e4 * D * 600.0 / 0.5;
    ASSERT_NEAR(conc.CONLIQSED(1, 1, 1), c1, 1e-12 * c1);
    s.run.timer.SETSTEPCHOOSER([](int& numStpWat, int& numStpSed, double& delTimWat,
                                  double& delTimSed, int& numStpWatInStpSed) {
        numStpWat = 12;
        numStpSed = 12;
        delTimWat = 300.0;
        delTimSed = 300.0;
        numStpWatInStpSed = 1;
    });
    s.run.timer.GETNUMTIMSTPWAT();
    ASSERT_EQ(s.run.timer.GETDELTIMSED(), 300.0);
    conc.UPDATECONLIQSED();
    const double T = 4e4 * D * 300.0, K = 2e4 * D * 300.0;
    const double top = (c1 * (0.5 - K - T) + 2.0 * T) / 0.5;
    const double second = K * c1 / 0.5;
    EXPECT_NEAR(conc.CONLIQSED(1, 1, 1), top, 1e-12 * top);
    EXPECT_NEAR(conc.CONLIQSED(2, 1, 1), second, 1e-12 * second);
    EXPECT_EQ(conc.CONLIQSED(3, 1, 1), 0.0);
}

// The column of EachColumnExchangesWithItsOwnWaterAbove under water of 1 g.m-3, with
// Freundlich sorption: K0 = 0.05 x 10e-6 m3.g-1, N = 0.9, cref 1 g.m-3, so the capacity of a
// layer at c is cap(c) = 0.5 + 8e5 K0 c^-0.1 = 0.5 + 0.4 c^-0.1. The step is explicit in the
// transport (T dt = 0.024 at the interface, K = 0.012 between layers 1 and 2), its capacity
// that of the new level: each layer solves cap(x) x = rhs. The roots below were found by
// bisection of that equation; the passes stop within 1e-7 of them.
struct FreundlichColumn {
    static SchemeSetup setup() {
        SchemeSetup setup = exchangeColumn();
        setup.komSed = 10.0;
        setup.expFreSed = 0.9;
        return setup;
    }
    FreundlichColumn() : s(setup()) {
        s.hydraulics(1.0, 0.0);
        s.run.partitioning.UPDATECONSYSSED();
        waterAbove(s, 1.0);
    }
    double at(int lay) { return s.run.conc.CONLIQSED(lay, 1, 1); }
    // The perimeter of the water-sediment interface, which the interface conductance holds.
    void interfacePerimeter(double perimeter) {
        s.run.sediment.SETSEDIMENTPROPERTY(s.run.hydrology.sd.LENPERSEDBOU, 0, perimeter);
    }
    SchemeRun s;
};

// Step 1: 0.5 x + 0.4 x^0.9 = 0.024 (clean column). Step 2: layer 1 solves
// cap(x) x = (cap(c1) - 0.012 - 0.024) c1 + 0.024, layer 2 cap(x) x = 0.012 c1. Step 3 with
// the interface perimeter doubled (T dt = 0.048): layer 1 solves
// cap(x) x = (cap(c1) - 0.012 - 0.048) c1 + 0.012 c2 + 0.048; with the perimeter kept it
// would come out 0.0680.
TEST(SedimentScheme, FreundlichColumnFollowsTheRootsOfItsSteps) {
    FreundlichColumn column;
    SYSTEMCONCENTRATION& conc = column.s.run.conc;
    conc.UPDATECONLIQSED();
    EXPECT_NEAR(column.at(1), 0.022107451459015895, 1e-9);
    EXPECT_EQ(column.at(2), 0.0);
    conc.UPDATECONLIQSED();
    EXPECT_NEAR(column.at(1), 0.04516128164120174, 1e-9);
    EXPECT_NEAR(column.at(2), 0.00018351942539166177, 1e-12);
    EXPECT_EQ(column.at(3), 0.0);
    column.interfacePerimeter(2.0);
    conc.UPDATECONLIQSED();
    EXPECT_NEAR(column.at(1), 0.0917704365261458, 1e-9);
    EXPECT_FALSE(column.s.run.shell.WARNINGSISSUED);
}

// Three columns of FreundlichColumn side by side (segments of 1 m) in still water, their
// sorption terms formed: the start of the tests of columns passed together.
std::unique_ptr<SchemeRun> threeFreundlichColumns() {
    SchemeSetup setup = FreundlichColumn::setup();
    setup.numSeg = 3;
    setup.len = 3.0;
    auto s = std::make_unique<SchemeRun>(setup);
    s->hydraulics(1.0, 0.0);
    s->run.partitioning.UPDATECONSYSSED();
    return s;
}

// Three columns of FreundlichColumn under water of 1, 0 and 3 g.m-3. Each column follows the
// roots of its own water (worked out by bisection as for FreundlichColumn, for 3 g.m-3 with
// the interface source 0.072), the clean one staying clean. A third step with the interface
// perimeter 50 (T dt = 1.2) leaves rdd = cap(c1) - 0.012 - 1.2 of the top layer below zero
// under both waters: -0.167 under 1 g.m-3, -0.226 under 3 g.m-3 (the clean column's capacity
// 0.5 + 0.4 x 1e-15^-0.1 = 13.1 stays above it). The warning written is that of the first
// column.
TEST(SedimentScheme, FreundlichColumnsFollowTheirOwnWater) {
    auto columns = threeFreundlichColumns();
    SchemeRun& s = *columns;
    SISHELLLMX& shell = s.run.shell;
    shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double above[4] = {0.0, 1.0, 0.0, 3.0};
    waterAbove(s, above, 3);
    struct Expected {
        double first, top, second;
    };
    const Expected roots[4] = {{},
                               {0.022107451459015895, 0.04516128164120175, 0.00018351942539166172},
                               {0.0, 0.0, 0.0},
                               {0.07048490752631564, 0.14351442528149522, 0.0006333834765129726}};
    conc.UPDATECONLIQSED();
    for (int seg = 1; seg <= 3; ++seg) {
        SCOPED_TRACE(seg);
        EXPECT_NEAR(conc.CONLIQSED(1, seg, 1), roots[seg].first, 1e-8 * roots[seg].first);
        EXPECT_EQ(conc.CONLIQSED(2, seg, 1), 0.0);
    }
    conc.UPDATECONLIQSED();
    for (int seg = 1; seg <= 3; ++seg) {
        SCOPED_TRACE(seg);
        EXPECT_NEAR(conc.CONLIQSED(1, seg, 1), roots[seg].top, 1e-8 * roots[seg].top);
        EXPECT_NEAR(conc.CONLIQSED(2, seg, 1), roots[seg].second, 1e-8 * roots[seg].second);
        EXPECT_EQ(conc.CONLIQSED(3, seg, 1), 0.0);
        // The accepted solution is also the level the next step starts from.
        EXPECT_EQ(conc.CONLIQSEDPRV(1, seg, 1), conc.CONLIQSED(1, seg, 1));
    }
    EXPECT_FALSE(shell.WARNINGSISSUED);
    s.run.sediment.SETSEDIMENTPROPERTY(s.run.hydrology.sd.LENPERSEDBOU, 0, 50.0);
    conc.UPDATECONLIQSED();
    EXPECT_TRUE(shell.WARNINGSISSUED);
    EXPECT_EQ(conc.CONLIQSED(1, 2, 1), 0.0);
    shell.units().Flush(files::UnitWarnings);
    EXPECT_NE(readFile(s.run.folder() / "run.WRN")
                  .find("Positivity condition 5 (rdd >= 0)not fulfilled\n"
                        "At layer:   1 rdd is -0.17E+00"),
              std::string::npos);
}

// Three columns of FreundlichColumn, after their clean first step, start the next from top
// layers at 2, 1 and 0.5 g.m-3 over 0.5 g.m-3 in layer 2, under water of 3, 0.1 and 3 g.m-3,
// with the interface perimeter 50 (T dt = 1.2). The top layer of the middle column solves
// cap(x) x = rdd c1 + K c2 + T dt Cw = (0.9 - 0.012 - 1.2) + 0.012 x 0.5 + 0.12 = -0.186 < 0
// (cap(1) = 0.5 + 0.4 = 0.9); the others stay positive (rdd c1 + 3.6 > 0) and so do the lower
// layers. The run stops at the middle column's top layer, and the error file shows that
// column's old level and the terms of its first pass: rdd -0.312, interface and layer
// conductances 1.2 and 0.012, capacity 0.9, no transformation, source T dt Cw = 0.12, no
// formation, the interface source factor T dt = 1.2.
TEST(SedimentScheme, NegativeColumnIsReportedWithItsOwnTerms) {
    auto columns = threeFreundlichColumns();
    SchemeRun& s = *columns;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double clean[4] = {0.0, 0.0, 0.0, 0.0};
    waterAbove(s, clean, 3);
    conc.UPDATECONLIQSED();
    const double above[4] = {0.0, 3.0, 0.1, 3.0};
    waterAbove(s, above, 3);
    const double top[4] = {0.0, 2.0, 1.0, 0.5};
    for (int seg = 1; seg <= 3; ++seg) {
        s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 1, seg, 1, top[seg]);
        s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 2, seg, 1, 0.5);
    }
    s.run.sediment.SETSEDIMENTPROPERTY(s.run.hydrology.sd.LENPERSEDBOU, 0, 50.0);
    const std::string err = s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
    EXPECT_NE(err.find(" Negative concentration of compound encountered in sediment layer   1\n"
                       " under water layer segment   2\n"),
              std::string::npos)
        << err;
    // The row under the header: date, time, compound, layer, segment, old level, step, layer
    // thickness, then the terms.
    std::istringstream lines(err);
    std::string line;
    std::getline(lines, line);
    ASSERT_NE(line.find("ConLiqSed DelTimSed"), std::string::npos) << err;
    std::getline(lines, line);
    std::istringstream row(line);
    std::vector<std::string> words;
    for (std::string word; row >> word;) words.push_back(word);
    const std::vector<std::string> expected = {"1",         "1",         "2",          "0.100E+01",
                                               "600.0",     "0.00500",   "-0.312E+00", "0.000E+00",
                                               "0.120E+01", "0.120E-01", "0.900E+00",  "0.000E+00",
                                               "0.120E+00", "0.000E+00", "0.120E+01"};
    ASSERT_EQ(words.size(), expected.size() + 2) << line;
    EXPECT_EQ(std::vector<std::string>(words.begin() + 2, words.end()), expected) << line;
}

// Two columns of four layers of 1 mm without sorption (capacity 0.5), with the largest
// pore-water diffusion D = 0.002 m2.d-1, under clean water, after their clean first step. The
// second column then holds 1 g.m-3 in its bottom layer only: layers 3 and 4 exchange with the
// conductance 0.5 x 600 D / (0.001 x 0.001) = 6.9 a step, so layer 4 solves
// 0.5 x = (0.5 - 6.9) x 1 < 0 while layer 3 takes 6.9 and layers 1 and 2 stay clean (exactly
// 0). The run stops at the bottom layer of the second column.
TEST(SedimentScheme, BottomLayerGoneNegativeIsReported) {
    SchemeSetup setup = exchangeColumn();
    setup.numSeg = 2;
    setup.len = 2.0;
    setup.cofDifWatRef = 0.002;
    setup.sedimentProfile = "0.004 4\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double clean[3] = {0.0, 0.0, 0.0};
    waterAbove(s, clean, 2);
    ASSERT_NEAR(s.run.fluxes.COFDIFLIQSED(4, 1), 0.002 / 86400.0, 1e-12);
    conc.UPDATECONLIQSED();
    s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 4, 2, 1, 1.0);
    const std::string err = s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
    EXPECT_NE(err.find(" Negative concentration of compound encountered in sediment layer   4\n"
                       " under water layer segment   2\n"),
              std::string::npos)
        << err;
}

// Columns of layers of 1 mm without sorption (capacity 0.5) under clean water, after their
// clean first step; then the bottom layer of column seg holds 1 g.m-3 and the next step takes
// it below zero, as in BottomLayerGoneNegativeIsReported. Returns the error file's text.
std::string bottomLayerStop(SchemeSetup setup, int numSeg, int numLay, int seg) {
    setup.numSeg = numSeg;
    setup.len = numSeg;
    setup.sedimentProfile = std::to_string(0.001 * numLay) + " " + std::to_string(numLay) + "\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.partitioning.UPDATECONSYSSED();
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const std::vector<double> clean(numSeg + 1, 0.0);
    waterAbove(s, clean.data(), numSeg);
    conc.UPDATECONLIQSED();
    s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, numLay, seg, 1, 1.0);
    return s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
}

// The row of the error file widens its layer and segment fields from 100 on: layer 101 of the
// column under segment 100.
TEST(SedimentScheme, ErrorRowNamesLayersAndSegmentsFrom100On) {
    SchemeSetup setup = exchangeColumn();
    setup.cofDifWatRef = 0.002;
    const std::string err = bottomLayerStop(setup, 100, 101, 100);
    EXPECT_NE(err.find(" Negative concentration of compound encountered in sediment layer 101\n"
                       " under water layer segment 100\n"),
              std::string::npos)
        << err;
    std::istringstream lines(err);
    std::string line;
    std::getline(lines, line);
    ASSERT_NE(line.find("ConLiqSed DelTimSed"), std::string::npos) << err;
    std::getline(lines, line);
    std::istringstream row(line);
    std::vector<std::string> words;
    for (std::string word; row >> word;) words.push_back(word);
    ASSERT_GE(words.size(), 5u) << line;
    // Date, time, then compound, layer and segment.
    EXPECT_EQ(std::vector<std::string>(words.begin() + 2, words.begin() + 5),
              (std::vector<std::string>{"1", "101", "100"}))
        << line;
}

// The advice of the report in every form the input takes. Four layers of 1 mm, capacity 0.5,
// pore-water diffusion D = 0.0007 m2.d-1 = 8.1019e-9 m2.s-1, sediment steps of 600 s: the
// layers exchange K dt = 0.5 x 600 D / 1e-6 = 2.43 a step, the top layer with the water twice
// that. Layer 4 (0.5 - K dt < 0) is reported; the smallest limit is the top layer's,
// dt cap / (K dt + 2 K dt) = 1e-6 / (3 D) = 86400 / 2100 = 41.142857 s. So: a water step of
// 600 s leaves both steps alike, 41.142 s; one of 10 s a sediment step of 40 s; Calc an upper
// bound of 41 s; daily input a fixed step.
TEST(SedimentScheme, StepAdviceTakesTheFormOfTheInput) {
    const std::string head =
        " Time step of  600.000 s is too large for sediment layer   4 (rdd < 0)";
    const struct {
        const char* name;
        std::string optTimStp, optInp;
        double timStpWat;
        std::string advice;
    } cases[] = {
        {"both", "Input", "Hourly", 600.0,
         ": set TimStpWat and TimStpSed to at most 41.142 s, or use thicker layers in table "
         "SedimentProfile"},
        {"sediment", "Input", "Hourly", 10.0,
         ": set TimStpSed to at most   40 s, or use thicker layers in table SedimentProfile"},
        {"calculated", "Calc", "Hourly", 600.0,
         ": set MaxTimStpSed to at most   41 s, or use thicker layers in table SedimentProfile"},
        {"daily", "Input", "Daily", 600.0,
         "; the sediment step of daily input is fixed: use thicker layers in table "
         "SedimentProfile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SchemeSetup setup = exchangeColumn();
        setup.cofDifWatRef = 0.0007;
        setup.optTimStp = c.optTimStp;
        setup.optInp = c.optInp;
        setup.timStpWat = c.timStpWat;
        setup.extra += "600 MaxTimStpWat (s)\n600 MaxTimStpSed (s)\n";
        const std::string err = bottomLayerStop(setup, 2, 4, 2);
        EXPECT_NE(err.find(head + c.advice + "\n"), std::string::npos) << err;
    }
}

// Three columns of FreundlichColumn under water of 1 g.m-3 whose middle column starts a step
// with its top layer not a number: that layer and the one below it (whose right-hand side
// takes it) never settle. After the other columns are accepted the run stops at the middle
// column with the state it reached, naming the first cell that is not a number, rather than
// with the count of passes.
TEST(SedimentScheme, ColumnThatNeverSettlesStopsTheRunNamingItsState) {
    auto columns = threeFreundlichColumns();
    SchemeRun& s = *columns;
    SYSTEMCONCENTRATION& conc = s.run.conc;
    const double above[4] = {0.0, 1.0, 1.0, 1.0};
    waterAbove(s, above, 3);
    conc.UPDATECONLIQSED();
    const double settled = conc.CONLIQSED(1, 1, 1);
    s.run.compounds.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(conc.ConLiqSed, 1, 2, 1,
                                                      std::numeric_limits<double>::quiet_NaN());
    const std::string err = s.run.errorOf([&] { conc.UPDATECONLIQSED(); });
    EXPECT_NE(err.find("Concentration in the pore water ConLiqSed of SUB is not a finite number "
                       "(NaN)\nin layer 1 of segment 2 at "),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("Number of iterations"), std::string::npos) << err;
    // The first column went on from its first step.
    EXPECT_GT(conc.CONLIQSED(1, 1, 1), settled);
}

// A later step whose interface conductance outgrows the capacity of the top layer
// (rdd = cap - K - T dt < 0) is warned about, though the steps before were sound.
TEST(SedimentScheme, LaterStepWithNegativeRightDiagonalWarns) {
    FreundlichColumn column;
    SISHELLLMX& shell = column.s.run.shell;
    shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    SYSTEMCONCENTRATION& conc = column.s.run.conc;
    conc.UPDATECONLIQSED();
    conc.UPDATECONLIQSED();
    EXPECT_FALSE(shell.WARNINGSISSUED);
    column.interfacePerimeter(1000.0);  // T dt = 24
    conc.UPDATECONLIQSED();
    EXPECT_TRUE(shell.WARNINGSISSUED);
    shell.units().Flush(files::UnitWarnings);
    EXPECT_NE(readFile(column.s.run.folder() / "run.WRN")
                  .find("Positivity condition 5 (rdd >= 0)not fulfilled\nAt layer:   1 rdd is"),
              std::string::npos);
}

}  // namespace
}  // namespace limnex::test
