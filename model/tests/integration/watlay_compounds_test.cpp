#include <gtest/gtest.h>

#include "scheme_fixture.h"

// The passes of a water step work on the levels, the applied dispersion and the right-hand
// side of their own compound: a later pass of the second compound takes nothing of the
// passes of the first.

namespace limnex::test {
namespace {

// Three still segments of 1 m and 1 m2 in 600 s steps with 0.0005 m2.s-1 of dispersion:
// 2 A D dt / (L (L + L)) = 0.3 m2 at each inner boundary. Freundlich sorption K = 0.01 (c /
// 1)^-0.3 m3.g-1 on 50 g.m-3 of solids, so 1 + F(c) = 1 + 0.5 c^-0.3. With the old level at
// full weight the right-hand side of segment i is (1 + F) c (A - 0.3 per neighbour) plus
// 0.3 (1 + F) c of each neighbour, and the accepted concentration holds it on the isotherm,
// A c (1 + F(c)) = rhs; each compound takes several passes. Expected values from a short
// script of these equations (bisection for the isotherm).
TEST(WaterLayerCompounds, EachCompoundsLaterPassesTakeItsOwnLevels) {
    SchemeRun s(twoCompounds(freundlichStillReach()));
    ASSERT_EQ(s.run.compounds.GETNUMCMP(), 2);
    s.run.shell.units().OpenNew(files::UnitWarnings, "run.WRN");
    s.hydraulics(1.0, 0.0);
    s.startWater();
    const double start[2][3] = {{2.0, 0.5, 0.25}, {0.4, 3.0, 1.0}};
    for (int cmp = 1; cmp <= 2; ++cmp) {
        for (int i = 1; i <= 3; ++i)
            s.run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(s.run.conc.ConLiqWatLay, i, cmp,
                                                          start[cmp - 1][i - 1]);
    }
    s.run.conc.UPDATECONLIQWATLAY();
    const double expected[2][3] = {{1.5357665797207427, 0.8517514744084695, 0.3231889597186405},
                                   {1.139936459741131, 1.5890561353000754, 1.5837935167278085}};
    for (int cmp = 1; cmp <= 2; ++cmp) {
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(::testing::Message() << "compound " << cmp << ", segment " << i);
            const double e = expected[cmp - 1][i - 1];
            EXPECT_NEAR(s.run.conc.CONLIQWATLAY(i, cmp), e, 1e-12 * e);
        }
    }
}

}  // namespace
}  // namespace limnex::test
