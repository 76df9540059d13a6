#include <gtest/gtest.h>

#include "scheme_fixture.h"

// Whole water steps of the scheme, each solved in two or more passes (a step whose solution
// moves is never accepted after its first pass): the terms that do not depend on the estimate
// are those of the step itself in every pass, not those of the step before.

namespace limnex::test {
namespace {

double at(WATERLAYERPROPERTY& p, int i) {
    return p.SEG.at(i);
}

// Run-off of 7.2 mg.m-2.h-1 on a pond of 0.5 ha over 20 m in 600 s steps enters every
// segment with 0.3 g.m-1 per step (see WaterLayerTerms). Still water of 0.5 m2 with nothing
// else: the first step from clean water gives 0.3 / 0.5 = 0.6 g.m-3, the second
// (0.5 x 0.6 + 0.3) / 0.5 = 1.2 g.m-3, and the source total of each step is the load alone.
TEST(WaterLayerPasses, LoadsHoldInEveryPassOfTheStep) {
    SchemeRun s(runoffPond());
    startRunoffPond(s);  // the first step
    HYDROLOGY& h = s.run.hydrology;
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.water(i), 0.6, 1e-14);
        EXPECT_NEAR(at(h.wl.WRV, i), 0.3, 1e-14);
    }
    s.run.conc.UPDATECONLIQWATLAY();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.water(i), 1.2, 1e-14);
        EXPECT_NEAR(at(h.wl.WRV, i), 0.3, 1e-14);
        EXPECT_NEAR(at(h.wl.WRVLOARNF, i), 0.3, 1e-14);
    }
}

// Three segments of 1 m with linear sorption, F = 100 g.m-3 x 1e-3 m3.g-1 = 0.1. A first step
// at 0.5 m2 and 0.0002 m3.s-1, then the hydraulics change to 0.4 m2 and 0.0001 m3.s-1 for the
// second: its old-level terms take the new hydraulics. Q dt / L = 0.06 m2, of which the first
// segment's outflow takes half (weight 0.5 at the boundary) and its inflow all, times 1.1.
// The applied dispersion is the numerical dispersion the explicit step removes,
// u^2 dt / 2 = (0.0001 / 0.4)^2 x 600 / 2 = 1.875e-5 m2.s-1 (no physical dispersion), so the
// dispersion term at boundary 1 is 2 A D dt / (L (L + L)) x 1.1 = 0.0045 x 1.1.
TEST(WaterLayerPasses, OldLevelTermsFollowTheHydraulicsOfEachStep) {
    SchemeRun s(linearSolidsReach());
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.hydraulics(0.5, 0.0002);
    s.startWater();
    s.setWater(1, 1.0);
    s.setWater(2, 4.0);
    s.setWater(3, 0.25);
    s.run.conc.UPDATECONLIQWATLAY();
    const double first = s.water(2);
    s.hydraulics(0.4, 0.0001);
    s.run.conc.UPDATECONLIQWATLAY();
    EXPECT_GT(std::abs(s.water(2) - first), 1e-6);  // the solution moved: a second pass ran
    auto& wl = s.run.hydrology.wl;
    const double tol = 1e-15;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at(wl.WRDDCAP, i), 1.1 * 0.4, tol);
        EXPECT_NEAR(at(wl.WLDDCAP, i), 1.1 * 0.4, tol);
    }
    EXPECT_NEAR(at(wl.WRDDADVXMINHLF, 1), 0.06 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRDDADVXPLUSHLF, 1), 0.03 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRBDADV, 1), 0.03 * 1.1, tol);
    EXPECT_NEAR(at(wl.WRDDDISXPLUSHLF, 1), 0.0045 * 1.1, 1e-15);
    EXPECT_NEAR(at(wl.WRODDIS, 2), 0.0045 * 1.1, 1e-15);
}

// The scheme keeps the addresses of the term stores between steps: a store removed between
// two steps is created again and filled by the next, as the capacity of the still linear
// reach, (1 + 0.1) x 0.5 m2, shows on both sides.
TEST(WaterLayerPasses, StoresRemovedBetweenStepsAreFilledAgain) {
    SchemeRun s(linearSolidsReach());
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.hydraulics(0.5, 0.0);
    s.startWater();
    s.setWater(2, 4.0);
    s.run.conc.UPDATECONLIQWATLAY();
    auto& wl = s.run.hydrology.wl;
    s.run.waterLayer.DESTROYWATERLAYERPROPERTY(wl.WLDDCAP);
    s.run.waterLayer.DESTROYWATERLAYERPROPERTY(wl.WRDDCAP);
    s.run.conc.UPDATECONLIQWATLAY();
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(at(wl.WLDDCAP, i), 1.1 * 0.5, 1e-15);
        EXPECT_NEAR(at(wl.WRDDCAP, i), 1.1 * 0.5, 1e-15);
    }
}

// Still water in three segments of 1 m and 1 m2 with 0.0005 m2.s-1 of dispersion (0.3 m2 per
// 600 s step and boundary) and Freundlich sorption on 50 g.m-3 of suspended solids,
// K = 0.01 (c / 1)^-0.3 m3.g-1, so 1 + F(c) = 1 + 0.5 c^-0.3. The right-hand side of
// segment i is (1 + F) c A of the old level less 0.3 (1 + F) c per neighbour plus 0.3 (1 + F) c
// of each neighbour. Every pass divides it by the capacity A (1 + F) of its estimate; the
// iteration takes seven passes in both steps, and the accepted concentration holds the
// right-hand side on the isotherm: A c (1 + F(c)) = rhs. The last pass's diagonal is the
// capacity of its own estimate, not of the first pass. Between the steps the third segment
// is set to 1 g.m-3 from outside. Expected values from a short script of these equations
// (bisection for the isotherm).
TEST(WaterLayerPasses, LaterPassesTakeTheCapacityOfTheirEstimate) {
    SchemeRun s(freundlichStillReach());
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.hydraulics(1.0, 0.0);
    s.startWater();
    s.setWater(1, 2.0);
    s.setWater(2, 0.5);
    s.setWater(3, 0.25);
    struct Expected {
        double c[3], capacity[3];
    };
    const Expected steps[] = {{{1.5357665797207427, 0.85175147440846954, 0.32318895971864048},
                               {1.4396149173747386, 1.5246579103522315, 1.7016704261078388}},
                              {{1.327544289660171, 1.0986785828147565, 0.95533014754879808},
                               {1.4592564721804455, 1.4860812144058733, 1.5069019397770256}}};
    auto& wl = s.run.hydrology.wl;
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        if (step == 1) s.setWater(3, 1.0);
        s.run.conc.UPDATECONLIQWATLAY();
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            const Expected& e = steps[step];
            EXPECT_NEAR(s.water(i), e.c[i - 1], 1e-12 * e.c[i - 1]);
            EXPECT_NEAR(at(wl.WLDDCAP, i), e.capacity[i - 1], 1e-12 * e.capacity[i - 1]);
            EXPECT_EQ(at(wl.WLDD, i), at(wl.WLDDCAP, i));
        }
    }
}

// Six segments of 1 m and 0.4 m2 carrying 0.0001 m3.s-1 in 600 s steps, with Freundlich
// sorption F(c) = 0.5 c^-0.3 (as above) that differs from segment to segment: every term of a
// segment carries the sorbed share of the segment whose concentration it multiplies. Q dt / L
// = 0.06 m2, half of it on each side of a boundary; the applied dispersion u^2 dt / 2 gives
// 0.0045 m2 per boundary. With the old level at full weight the right-hand side of an inner
// segment i is 0.0345 (1 + F(i-1)) c(i-1) + 0.391 (1 + F(i)) c(i) - 0.0255 (1 + F(i+1)) c(i+1),
// the first and the last segment lacking the term beyond their end (0.3655 (1 + F) on the
// diagonal), and the accepted concentration holds it on the isotherm: 0.4 c (1 + F(c)) = rhs.
// Expected values from a short script of these equations (bisection for the isotherm).
TEST(WaterLayerPasses, InnerSegmentsTakeTheSorptionOfTheirNeighbours) {
    SchemeSetup setup;
    setup.numSeg = 6;
    setup.len = 6.0;
    setup.conSus = 50.0;
    setup.komSusSol = 100000.0;
    setup.expFreSusSol = 0.7;
    SchemeRun s(setup);
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.hydraulics(0.4, 0.0001);
    s.startWater();
    const double start[] = {2.0, 0.5, 3.0, 1.0, 0.25, 1.5};
    for (int i = 1; i <= 6; ++i) s.setWater(i, start[i - 1]);
    s.run.conc.UPDATECONLIQWATLAY();
    const double expected[] = {1.7719471956494348, 0.4751467648555847,  2.906038243689518,
                               1.2165103246304847, 0.23795999614816893, 1.386756785665526};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.water(i), expected[i - 1], 1e-12 * expected[i - 1]);
    }
    // The diagonal of the last pass is the capacity of its estimate alone.
    auto& wl = s.run.hydrology.wl;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(at(wl.WLDD, i), at(wl.WLDDCAP, i));
}

}  // namespace
}  // namespace limnex::test
