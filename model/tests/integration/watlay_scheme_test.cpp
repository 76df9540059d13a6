#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "scheme_fixture.h"

namespace limnex::test {
namespace {

// At Courant number 1 without physical dispersion the corrected central scheme is the exact
// upwind shift: a block moves one segment per step and leaves at the downstream end.
TEST(WaterLayerScheme, BlockMovesOneSegmentPerStepAtCourantNumberOne) {
    SchemeSetup setup;  // 20 segments of 1 m, 600 s steps
    SchemeRun s(setup);
    s.hydraulics(1.0, 1.0 / 600.0);  // u dt / dx = 1
    s.startWater();
    for (int seg = 5; seg <= 8; ++seg) s.setWater(seg, 3.0);
    for (int step = 1; step <= 14; ++step) {
        s.run.conc.UPDATECONLIQWATLAY();
        for (int seg = 1; seg <= 20; ++seg) {
            const bool inBlock = seg >= 5 + step && seg <= 8 + step;
            EXPECT_NEAR(s.water(seg), inBlock ? 3.0 : 0.0, 1e-12)
                << "step " << step << " segment " << seg;
        }
    }
}

// Four segments of 1 m without physical dispersion.
SchemeSetup fourSegments() {
    SchemeSetup setup;
    setup.numSeg = 4;
    setup.len = 4.0;
    return setup;
}

// Flow at u dt / dx = courant through sections of 1 m2 in 600 s steps, with the warnings file
// open, and the scheme started.
void startAtCourantNumber(SchemeRun& s, double courant) {
    s.hydraulics(1.0, courant / 600.0);
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.startWater();
}

// Below Courant number 1 the corrected central scheme is the Lax-Wendroff scheme, whose
// coefficient of the downstream neighbour, -C (1 - C) / 2, is negative where the physical
// dispersion is small (the segments are "too long"). Clean water entering a reach that
// still holds substance (an emission that stopped) then gives the first segment
// c1 - C (c1 + c2) / 2 + C^2 (c2 - c1) / 2 = -0.12 at C = 0.6 with c1 = 0 and c2 = 1: the
// 0.12 g that the negative weight carried to segment 2 is more than segment 1 holds. It is
// handed back: segment 1 ends at 0 and segment 2 at 0.64 x 1 - 0.12 x 1 - 0.12 = 0.40 when it
// is an inner one (weights C (1 + C) / 2, 1 - C^2 and -C (1 - C) / 2), and at
// 1 - C (1 - (1 - C) / 2) - 0.12 = 0.40 when it is the last (its outflow taken upwind); the
// segments after it keep 1. The water layer then holds the n - 1 g it held less the 0.6 g
// that left the last segment.
TEST(WaterLayerScheme, TrailingEdgeUndershootIsHandedBackByTheNeighbour) {
    for (const int numSeg : {2, 4}) {
        SCOPED_TRACE(numSeg);
        SchemeSetup setup;
        setup.numSeg = numSeg;
        setup.len = numSeg;
        SchemeRun s(setup);
        startAtCourantNumber(s, 0.6);
        for (int seg = 2; seg <= numSeg; ++seg) s.setWater(seg, 1.0);
        s.run.conc.UPDATECONLIQWATLAY();
        EXPECT_EQ(s.water(1), 0.0);
        EXPECT_NEAR(s.water(2), 0.40, 1e-12);
        double mass = s.water(1) + s.water(2);
        for (int seg = 3; seg <= numSeg; ++seg) {
            EXPECT_NEAR(s.water(seg), 1.0, 1e-12) << "segment " << seg;
            mass += s.water(seg);
        }
        EXPECT_NEAR(mass, numSeg - 1 - 0.6, 1e-12);
        s.run.shell.units().Flush(files::UnitErrors);
        EXPECT_EQ(readFile(s.run.folder() / "run.ERR"), "");
        // The scheme still warns that it is not positive there.
        s.run.shell.units().Flush(files::UnitWarnings);
        const std::string warnings = readFile(s.run.folder() / "run.WRN");
        EXPECT_NE(warnings.find("Positivity condition 4 (rbd >= 0) not fulfilled"),
                  std::string::npos)
            << warnings;
        EXPECT_NE(warnings.find("Segment lengths of waterbody too long"), std::string::npos);
    }
}

// Above Courant number 1 the step is too long for the scheme: the first segment's own weight
// 1 - C^2 is negative, and a block in it alone ends at 1 - C (1 + C) / 2 = -0.875 at C = 1.5
// with nothing carried through the weight of a neighbour. That is no undershoot to hand back:
// the negative concentration stops the run with its diagnostic row.
TEST(WaterLayerScheme, StepTooLongForTheSchemeStopsTheRun) {
    SchemeRun s(fourSegments());
    startAtCourantNumber(s, 1.5);
    s.setWater(1, 1.0);
    const std::string err = s.run.errorOf([&] { s.run.conc.UPDATECONLIQWATLAY(); });
    EXPECT_NEAR(s.water(1), -0.875, 1e-12);
    EXPECT_NE(err.find("     Date        TimLmx     C   S  ConLiqWatLay DelTim LenSeg   Wrdd"),
              std::string::npos)
        << err;
    // Compound 1, segment 1, old concentration 1, step 600 s, segment 1 m.
    EXPECT_NE(err.find("   1   1   0.100E+01   600.0     1.0"), std::string::npos) << err;
    EXPECT_NE(err.find(" Negative concentration of compound encountered in layer"),
              std::string::npos)
        << err;
}

// The same block in segment 100 of 101 (1 m each): the row names segment 100 in full, its
// field widened by one, where "**" once stood.
TEST(WaterLayerScheme, RowOfASegmentFrom100OnNamesIt) {
    SchemeSetup setup;
    setup.numSeg = 101;
    setup.len = 101.0;
    SchemeRun s(setup);
    startAtCourantNumber(s, 1.5);
    s.setWater(100, 1.0);
    const std::string err = s.run.errorOf([&] { s.run.conc.UPDATECONLIQWATLAY(); });
    EXPECT_NE(err.find("   1  100   0.100E+01   600.0     1.0"), std::string::npos) << err;
}

// One segment of still water (1 m2 over 1 m) whose concentration is below zero by a
// subnormal amount: -1e-310 g, below the smallest normal double (2.2e-308), holds nothing and
// is set to zero, and the run goes on. At -1e-300 g.m-3 the mass is a normal number, beyond
// any rounding against itself (the only mass of the water body): the run stops. The same in a
// segment storing 1e17 m3 (as strong sorption near zero concentration makes it): -1e-310
// g.m-3 is -1e-293 g, a normal mass, but a concentration below the smallest normal double
// (nothing beside 1e17 x 2.2e-308 = 2.2e-291 g), and -1e-300 g.m-3 still stops the run.
TEST(WaterLayerScheme, SubnormalConcentrationBelowZeroIsZero) {
    struct Case {
        double start, area;
    };
    for (const Case& c :
         {Case{-1e-310, 1.0}, Case{-1e-300, 1.0}, Case{-1e-310, 1e17}, Case{-1e-300, 1e17}}) {
        const double start = c.start;
        SCOPED_TRACE(::testing::Message() << start << " in " << c.area << " m2");
        SchemeSetup setup;
        setup.numSeg = 1;
        setup.len = 1.0;
        SchemeRun s(setup);
        s.hydraulics(c.area, 0.0);
        s.startWater();
        s.setWater(1, start);
        if (start > -1e-308) {
            s.run.conc.UPDATECONLIQWATLAY();
            EXPECT_EQ(s.water(1), 0.0);
            EXPECT_FALSE(std::signbit(s.water(1)));
            EXPECT_EQ(s.run.conc.CONLIQWATLAYNEW(1, 1), 0.0);
        } else {
            const std::string err = s.run.errorOf([&] { s.run.conc.UPDATECONLIQWATLAY(); });
            EXPECT_NE(err.find(" Negative concentration of compound encountered in layer"),
                      std::string::npos)
                << err;
        }
    }
}

// Still water of 0.5, 2 and 0.5 g.m-3 with a solubility of 1 mg.L-1 at every temperature:
// the warning names the second segment, the one above the solubility.
TEST(WaterLayerScheme, SolubilityWarningNamesTheSegmentAboveIt) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.slbWatRef = 1.0;
    setup.extra = "Daily OptMetInp\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.run.temperature.UPDATETEMWAT(Status::Initialise);
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.startWater();
    s.setWater(1, 0.5);
    s.setWater(2, 2.0);
    s.setWater(3, 0.5);
    s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_NEAR(s.water(2), 2.0, 1e-12);
    s.run.shell.units().Flush(files::UnitWarnings);
    const std::string warnings = readFile(s.run.folder() / "run.WRN");
    EXPECT_NE(warnings.find("Concentration in water layer of SUB exceeds solubility of  0.100E+01 "
                            "mg.L-1\n in segment   2 at "),
              std::string::npos)
        << warnings;
}

// The solubility follows the water temperature from step to step: S = SlbWatRef
// exp(-(MolEntSlb / R) (1 / T - 1 / TemRefSlb)) with 1 mg.L-1 at 20 C and 50 kJ.mol-1 is
// 0.4846 mg.L-1 at 10 C and 0.2227 mg.L-1 at 0 C (python3). Still water of 0.3 g.m-3 stays
// below it in a step at 10 C and exceeds it in the next step at 0 C.
TEST(WaterLayerScheme, SolubilityFollowsTheWaterTemperatureBetweenSteps) {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.slbWatRef = 1.0;
    setup.molEntSlb = 50.0;
    setup.extra = "Monthly OptMetInp\n";
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    TEMPERATURE& temperature = s.run.temperature;
    s.run.meteo.UPDATETEMAIRREF(10.0);
    temperature.UPDATETEMWAT(Status::Initialise);
    ASSERT_DOUBLE_EQ(temperature.TEMWAT(), 283.15);
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.startWater();
    for (int seg = 1; seg <= 3; ++seg) s.setWater(seg, 0.3);
    s.run.conc.UPDATECONLIQWATLAY();
    s.run.shell.units().Flush(files::UnitWarnings);
    EXPECT_EQ(readFile(s.run.folder() / "run.WRN").find("exceeds solubility"), std::string::npos);

    s.run.meteo.UPDATETEMAIRREF(0.0);
    temperature.UPDATETEMWAT(Status::Advance);
    ASSERT_DOUBLE_EQ(temperature.TEMWAT(), 273.15);
    s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_NEAR(s.water(1), 0.3, 1e-12);
    s.run.shell.units().Flush(files::UnitWarnings);
    const std::string warnings = readFile(s.run.folder() / "run.WRN");
    EXPECT_NE(warnings.find("Concentration in water layer of SUB exceeds solubility of  0.223E+00 "
                            "mg.L-1\n in segment   1 at "),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("and temperature of   0.0 C."), std::string::npos) << warnings;
}

// Advection and dispersion of a Gaussian pulse against the analytic solution
// c = M / sqrt(4 pi D t) exp(-(x - x0 - u t)^2 / (4 D t)), started at t0 = 50 s.
TEST(WaterLayerScheme, PulseFollowsTheAnalyticGaussian) {
    SchemeSetup setup;
    setup.numSeg = 400;
    setup.len = 400.0;
    setup.timStpWat = 0.25;
    setup.timStpSed = 0.25;
    const double D = 1.0;  // m2.s-1
    setup.cofDisPhsInp = D * 86400.0;
    SchemeRun s(setup);
    const double u = 0.1;
    s.hydraulics(1.0, u);
    s.startWater();
    const double x0 = 100.0, t0 = 50.0, mass = 100.0;
    auto analytic = [&](double x, double t) {
        const double spread = 4.0 * D * t;
        const double centre = x0 + u * t;
        return mass / std::sqrt(M_PI * spread) * std::exp(-(x - centre) * (x - centre) / spread);
    };
    for (int seg = 1; seg <= 400; ++seg) s.setWater(seg, analytic(seg - 0.5, t0));
    const int steps = 800;  // 200 s
    for (int step = 0; step < steps; ++step) s.run.conc.UPDATECONLIQWATLAY();
    const double t1 = t0 + steps * 0.25;
    const double peak = analytic(x0 + u * t1, t1);
    double worst = 0.0;
    for (int seg = 1; seg <= 400; ++seg)
        worst = std::max(worst, std::abs(s.water(seg) - analytic(seg - 0.5, t1)));
    EXPECT_LT(worst, 0.02 * peak);
}

}  // namespace
}  // namespace limnex::test

namespace limnex::test {
namespace {

// Mass per metre in segment seg with Freundlich sorption to suspended solids:
// c (1 + ConSus K0 (c / cref)^(N - 1)) A, K0 = CntOmSusSol x KomSusSol.
double totalMass(SchemeRun& s, const SchemeSetup& setup, int n) {
    const double k0 = 0.1 * setup.komSusSol * 1e-6;
    double m = 0.0;
    for (int seg = 1; seg <= n; ++seg) {
        const double c = s.water(seg);
        m += c * (1.0 + setup.conSus * k0 * std::pow(c, setup.expFreSusSol - 1.0));
    }
    return m;
}

// Dispersion in a closed reach with Freundlich sorption: the iteration makes the storage
// consistent with the new concentrations, so the sorbed and dissolved mass is conserved.
TEST(WaterLayerFreundlich, ConvergesAndConservesTheMass) {
    SchemeSetup setup;
    setup.numSeg = 10;
    setup.len = 10.0;
    setup.cofDisPhsInp = 0.0005 * 86400.0;  // m2.s-1
    setup.conSus = 50.0;
    setup.komSusSol = 100.0;
    setup.expFreSusSol = 0.7;
    SchemeRun s(setup);
    s.hydraulics(1.0, 0.0);
    s.startWater();
    for (int seg = 1; seg <= 10; ++seg) s.setWater(seg, seg <= 3 ? 2.0 : 0.5);
    const double before = totalMass(s, setup, 10);
    for (int step = 0; step < 20; ++step) s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_NEAR(totalMass(s, setup, 10), before, 1e-13 * before);
    // The front has moved: the first segment lost, the fourth gained.
    EXPECT_LT(s.water(1), 2.0 - 1e-3);
    EXPECT_GT(s.water(4), 0.5 + 1e-3);
}

// Four clean segments of 1 m2 and 1 m, flowing at 0.5 m per 600 s step, with strong sorption
// of a small exponent: 1000 g.m-3 of solids at 0.1 x 100000 L.kg-1 (0.01 m3.g-1) x c^-0.9,
// F(c) = 10 c^-0.9.
std::unique_ptr<SchemeRun> strongFreundlichReach() {
    SchemeSetup setup;
    setup.numSeg = 4;
    setup.len = 4.0;
    setup.conSus = 1000.0;
    setup.komSusSol = 100000.0;
    setup.expFreSusSol = 0.1;
    auto s = std::make_unique<SchemeRun>(setup);
    s->hydraulics(1.0, 0.5 / 600.0);
    s->startWater();
    return s;
}

// Strong sorption with a small Freundlich exponent, reached by a sharp front: the fixed-point
// iteration does not settle within its 50 passes where the sorbed share is near 1 (it shrinks
// its error by about 0.9 a pass there), and the bracketed solve finishes it. The run goes on,
// and after the first step, whose outflow at the old level is nil, the water layer holds what
// it started with: per metre 100 + 10 x 100^0.1 g (sorbed: 1000 g.m-3 x 0.1 x 0.1 m3.g-1 x
// c^-0.9 x c), summed over the isotherm of the new concentrations.
TEST(WaterLayerFreundlich, IterationThatCreepsIsFinishedOnTheIsotherm) {
    auto reach = strongFreundlichReach();
    SchemeRun& s = *reach;
    s.setWater(1, 100.0);
    s.run.conc.UPDATECONLIQWATLAY();
    double mass = 0.0;
    for (int seg = 1; seg <= 4; ++seg) {
        const double c = s.water(seg);
        EXPECT_GE(c, 0.0) << seg;
        mass += c + 10.0 * c * std::pow(std::max(c, 1e-15), -0.9);
    }
    const double before = 100.0 + 10.0 * std::pow(100.0, 0.1);
    EXPECT_NEAR(mass, before, 1e-12 * before);
    // The front has moved into segment 2.
    EXPECT_GT(s.water(2), 0.0);
    for (int step = 1; step < 5; ++step) s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_GT(s.water(3), 0.0);
}

// A drift into clean water with the strong sorption of the test above (F(c) = 10 c^-0.9, below
// 1e-15 g.m-3 that of 1e-15): the event step's fixed-point iteration starts from the capacity
// of clean water, F = 3.2e14, and creeps towards the root by a factor of about 0.9 in the
// logarithm a pass, so it has not settled after its 50 passes. The bracketed solve finishes
// it: in 1 m2 of water the drift of 11, 1.0000000001 and 1044 g per metre holds c + 10 c^0.1
// at c = 1, 1e-10 (1e-10 + 10 x 0.1) and 1024 (1024 + 10 x 2) g.m-3; a segment the drift
// misses stays clean.
TEST(WaterLayerFreundlich, EventStepThatCreepsIsFinishedOnTheIsotherm) {
    auto reach = strongFreundlichReach();
    SchemeRun& s = *reach;
    const double load[] = {11.0, 1.0000000001, 1044.0, 0.0};
    const double root[] = {1.0, 1e-10, 1024.0, 0.0};
    for (int seg = 1; seg <= 4; ++seg)
        s.run.waterLayer.SETWATERLAYERPROPERTY(s.run.hydrology.wl.LOADRF, seg, load[seg - 1]);
    s.run.events.RELEASELOADINGEVENT();
    s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_FALSE(s.run.events.FLGEVTDRF);
    for (int seg = 1; seg <= 4; ++seg)
        EXPECT_NEAR(s.water(seg), root[seg - 1], 1e-12 * root[seg - 1]) << seg;
}

// Clean water entering a reach without dispersion whose segments 2..n hold 1 g.m-3: one step
// at the given Courant number.
std::unique_ptr<SchemeRun> trailingEdgeStep(SchemeSetup setup, double courant) {
    setup.cofDisPhsInp = 0.0;
    auto s = std::make_unique<SchemeRun>(setup);
    startAtCourantNumber(*s, courant);
    for (int seg = 2; seg <= setup.numSeg; ++seg) s->setWater(seg, 1.0);
    s->run.conc.UPDATECONLIQWATLAY();
    return s;
}

// What segment seg holds per metre of 1 m2 on the isotherm c (1 + f0 c^(N - 1)), the
// coefficient below 1e-15 g.m-3 that of 1e-15.
double heldOnIsotherm(SchemeRun& s, int seg, double f0, double exponent) {
    const double c = s.water(seg);
    return c * (1.0 + f0 * std::pow(std::max(c, 1e-15), exponent - 1.0));
}

// The trailing edge of the first test of this file with Freundlich sorption (F(c) =
// 0.5 c^-0.3, below 1e-15 g.m-3 that of 1e-15): segment 1 is handed back what its negative
// weight carried out and ends at 0. The water layer holds what the scheme moved: the three
// full segments held 3 x (1 + 0.5) = 4.5 g before, less the outflow of segment 4 at the old
// level, 0.6 x 1.5 = 0.9 g: 3.6 g, summed here over the isotherm of the concentrations.
TEST(WaterLayerFreundlich, TrailingEdgeUndershootKeepsTheMassOnTheIsotherm) {
    SchemeSetup setup = freundlichStillReach();
    setup.numSeg = 4;
    setup.len = 4.0;
    auto reach = trailingEdgeStep(setup, 0.6);
    SchemeRun& s = *reach;
    double mass = 0.0;
    for (int seg = 1; seg <= 4; ++seg) {
        EXPECT_GE(s.water(seg), 0.0) << "segment " << seg;
        mass += heldOnIsotherm(s, seg, 0.5, 0.7);
    }
    EXPECT_EQ(s.water(1), 0.0);
    EXPECT_NEAR(mass, 3.6, 1e-12);
}

// The same edge at Courant number 0.9 with strong sorption of a small exponent: 1000 g.m-3 of
// solids at 0.1 x 100000 L.kg-1 (0.01 m3.g-1) x c^-0.7, F(c) = 10 c^-0.7, so that segments 2
// and 3 at 1 g.m-3 hold 11 g. Segment 1 ends at (-0.9 + 0.81) / 2 x 11 = -0.495 g and is
// handed back; segment 2 ends at 0.19 x 11 - 0.045 x 11 = 1.595 g less those 0.495 g, 1.1 g,
// which c + 10 c^0.3 holds at 0.29 times the concentration that holds 1.595 g, the one its
// passes converged to; segment 3 takes in and gives off 0.9 x 11 g and keeps 11 g. On the
// isotherm the water layer holds the 22 g less the 9.9 g that left at the old level: 12.1 g,
// segment 2 1.1 g.
TEST(WaterLayerFreundlich, SegmentLiftedFarBelowItsEstimateKeepsItsMassOnTheIsotherm) {
    SchemeSetup setup = freundlichStillReach();
    setup.conSus = 1000.0;
    setup.expFreSusSol = 0.3;
    auto reach = trailingEdgeStep(setup, 0.9);
    SchemeRun& s = *reach;
    EXPECT_EQ(s.water(1), 0.0);
    EXPECT_NEAR(heldOnIsotherm(s, 2, 10.0, 0.3), 1.1, 1e-12);
    EXPECT_NEAR(s.water(3), 1.0, 1e-12);
    double mass = 0.0;
    for (int seg = 1; seg <= 3; ++seg) mass += heldOnIsotherm(s, seg, 10.0, 0.3);
    EXPECT_NEAR(mass, 12.1, 1e-12);
}

}  // namespace
}  // namespace limnex::test
