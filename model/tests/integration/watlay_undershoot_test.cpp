// Undershoots of the water-layer solution below zero: the transfers through negative weights
// of the neighbours' concentrations are limited so that no segment ends below zero, with the
// mass kept, or the segment is left for the caller to report. Every expected value is worked
// out by hand in the comment of its case.
#include "integration/watlay_undershoot.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace limnex::undershoot {
namespace {

// Up to three segments (element 0 is never read as a segment). Capacities 2, 1 and 4 m2 (unless
// a case says otherwise) and lengths 10, 20 and 5 m: every segment stores 20 m3 per g.m-3.
using Cells = std::array<double, 4>;
const Cells length{99.0, 10.0, 20.0, 5.0};

struct Case {
    std::string name;
    int n;
    Cells rod, rbd, cOld, next;
    Cells expected;          // next after the call
    Cells expectedEstimate;  // estimate after the call (it starts at -9 in every segment)
    Cells capacity = {99.0, 2.0, 1.0, 4.0};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case cases[] = {
    // Still water in a body holding 0.2 g (segment 1, 20 x 0.01): segment 2's -5e-17 g.m-3
    // (-1e-15 g) is below zero by rounding against the body's largest mass, 64 eps x 0.2 =
    // 2.8e-15 g, though not against its own (64 eps x 1e-15): it is set to zero.
    {"BelowZeroByTheRoundingOfTheBodysMass",
     3,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 0.01, 0.0, 0.0},
     {0, 0.01, -5e-17, 0.0},
     {0, 0.01, 0.0, 0.0},
     {0, -9, 0.0, -9}},
    // The same at -2.5e-16 g.m-3 (-5e-15 g), beyond that rounding: left as it is.
    {"BeyondTheRoundingOfTheBodysMass",
     3,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 0.01, 0.0, 0.0},
     {0, 0.01, -2.5e-16, 0.0},
     {0, 0.01, -2.5e-16, 0.0},
     {0, -9, -9, -9}},
    // Segment 2 (mass 20 x -0.6 = -12 g) transfers 0.4 x 3 x 20 = 24 g to segment 3 through
    // its negative weight. Its low-order mass -12 + 24 = 12 g keeps half of it: segment 3
    // takes back 12 g and ends at (40 - 12) / 20 = 1.4, segment 2 at 0. Segment 1 keeps its
    // 0.113 to the bit (which 20 x 0.113 / 20 would not).
    {"DownstreamNeighbourTakesBackWhatItGot",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.4, 0},
     {0, 1.0, 0.1, 3.0},
     {0, 0.113, -0.6, 2.0},
     {0, 0.113, 0.0, 1.4},
     {0, -9, 0.0, -9}},
    // The mirror, in small amounts: segment 2 (mass 20 x -0.006 = -0.12 g) transfers
    // 0.004 x 3 x 20 = 0.24 g to segment 1, while the positive weight of segment 3 (0.5 x 1)
    // transfers nothing. Half comes back: segment 1 ends at (40 - 0.12) / 20 = 1.994, and
    // segment 3 keeps its 0.113 to the bit.
    {"UpstreamNeighbourTakesBackWhatItGot",
     3,
     {0, 0, -0.004, 0},
     {0, 0, 0.5, 0},
     {0, 3.0, 0.1, 1.0},
     {0, 2.0, -0.006, 0.113},
     {0, 1.994, 0.0, 0.113},
     {0, -9, 0.0, -9}},
    // Two segments, in small amounts: segment 1 (mass 20 x -0.002 = -0.04 g) transfers
    // 0.005 x 2 x 10 = 0.1 g to segment 2 and keeps 0.06 / 0.1 of it; segment 2 ends at
    // (20 - 0.04) / 20 = 0.998.
    {"TwoSegments",
     2,
     {0, 0, 0, 0},
     {0, -0.005, 0, 0},
     {0, 0.0, 2.0, 0},
     {0, -0.002, 1.0, 0},
     {0, 0.0, 0.998, 0},
     {0, 0.0, -9, -9}},
    // Segment 1 has no upstream neighbour: its WROD (-1, with 5 in element 0) is not read. It
    // transfers 0.5 x 4 x 10 = 20 g downstream and holds -1 g; its low-order mass 19 g keeps
    // 19/20 of it, and segment 2 ends at (60 - 1) / 20 = 2.95.
    {"FirstSegmentTransfersOnlyDownstream",
     3,
     {0, -1.0, 0, 0},
     {0, -0.5, 0, 0},
     {5.0, 0.0, 4.0, 1.0},
     {0, -0.05, 3.0, 1.0},
     {0, 0.0, 2.95, 1.0},
     {0, 0.0, -9, -9}},
    // The last segment has no downstream neighbour: its WRBD (-1) is not read. It transfers
    // 0.5 x 2 x 5 = 5 g upstream and holds -5 g; its low-order mass 0 keeps nothing, and
    // segment 2 ends at (30 - 5) / 20 = 1.25.
    {"LastSegmentTransfersOnlyUpstream",
     3,
     {0, 0, 0, -0.5},
     {0, 0, 0, -1.0},
     {0, 1.0, 2.0, 0.0},
     {0, 1.0, 1.5, -0.25},
     {0, 1.0, 1.25, 0.0},
     {0, -9, -9, 0.0}},
    // A cascade upstream. Segment 3 (mass -4 g) transfers 1 x 1 x 5 = 5 g to segment 2, which
    // transfers 0.5 x 1 x 20 = 10 g to segment 1. Low-order masses: 20 - 10 = 10, 1 + 10 - 5 =
    // 6 and -4 + 5 = 1 g. Segment 3 keeps 1/5 of its transfer; segment 2 then holds
    // 1 - 4 = -3 g and keeps 6/10 of its own; segment 1 ends at (20 - 4) / 20 = 0.8, segment 2
    // with the 1 g segment 3 still transfers at 1 / 20 = 0.05, segment 3 at 0.
    {"NeighbourLimitedInTurnWhenItFallsBelowZero",
     3,
     {0, 0, -0.5, -1.0},
     {0, 0, 0, 0},
     {0, 1.0, 1.0, 1.0},
     {0, 1.0, 0.05, -0.2},
     {0, 0.8, 0.05, 0.0},
     {0, -9, 0.0, 0.0}},
    // Two segments below zero side by side. Transfers: segment 2 gives 0.4 x 1 x 20 = 8 g to
    // segment 1, segment 3 gives 0.5 x 1 x 5 = 2.5 g to segment 2. Low-order masses: 20 - 8 =
    // 12, -2 + 8 - 2.5 = 3.5 and -2 + 2.5 = 0.5 g. Segment 2 keeps 3.5/8 of its transfer and
    // segment 3 0.5/2.5 = 1/5 of its; segment 1 ends at (20 - 4.5) / 20 = 0.775, segment 2
    // with 0.5 g from segment 3 at 0.025, segment 3 at 0.
    {"AdjacentSegmentsBelowZero",
     3,
     {0, 0, -0.4, -0.5},
     {0, 0, 0, 0},
     {0, 1.0, 1.0, 1.0},
     {0, 1.0, -0.1, -0.1},
     {0, 0.775, 0.025, 0.0},
     {0, -9, 0.0, 0.0}},
    // The segment's own low-order mass is below zero: the 2 g it transfers (0.1 x 1 x 20) do
    // not explain its -8 g (a step too long for the scheme, a negative source). Left as it is.
    {"LowOrderMassBelowZeroIsLeftAsItIs",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.1, 0},
     {0, 1.0, 1.0, 1.0},
     {0, 1.0, -0.4, 1.0},
     {0, 1.0, -0.4, 1.0},
     {0, -9, -9, -9}},
    // Rounding. Segment 2 transfers 0.4 x 3 x 20 = 24 g to segment 3 (24.000000000000004 as
    // the products round), and its solution lost a little more than that: its mass is
    // 20 x -1.2000000000000004 = -24.000000000000007 g, its low-order mass -3.6e-15 g, within
    // the rounding of the 48 g summed. That is zero: segment 2 keeps none of its transfer and
    // ends at 0, segment 3 at (40 - 24) / 20 = 0.8.
    {"LowOrderMassBelowZeroByRoundingIsZero",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.4, 0},
     {0, 1.0, 0.1, 3.0},
     {0, 1.0, -1.2000000000000004, 2.0},
     {0, 1.0, 0.0, 0.8},
     {0, -9, 0.0, -9}},
    // The same with 1e-12 g.m-3 more below zero: a low-order mass of -2e-11 g is not rounding
    // of 48 g (that is some 1e-14 g), so it is left as it is.
    {"LowOrderMassBelowZeroBeyondRoundingIsLeftAsItIs",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.4, 0},
     {0, 1.0, 0.1, 3.0},
     {0, 1.0, -1.200000000001, 2.0},
     {0, 1.0, -1.200000000001, 2.0},
     {0, -9, -9, -9}},
    // Segment 2 (mass -24 g, low-order mass 3.6e-15 g) gives back all but 1.5e-16 of its
    // 24.000000000000004 g transfer. Segment 3 got them and, short of rounding, nothing else:
    // 20 x 1.1999999999999997 = 23.999999999999993 g. Without transfers of its own it ends
    // 1.1e-14 g below zero, within the rounding of the 48 g summed: it is set to zero, and
    // its estimate too.
    {"NeighbourBelowZeroByRoundingIsZero",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.4, 0},
     {0, 1.0, 0.1, 3.0},
     {0, 1.0, -1.2, 1.1999999999999997},
     {0, 1.0, 0.0, 0.0},
     {0, -9, 0.0, 0.0}},
    // Segment 2 keeps half of its 24 g (as the first case), but segment 3 held only 10 g and
    // ends at 10 - 12 = -2 g: it transfers nothing itself (its low-order mass 10 - 24 is below
    // zero), so it is left below zero, at -2 / 20 = -0.1.
    {"NeighbourWithoutTransfersIsLeftBelowZero",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.4, 0},
     {0, 1.0, 0.1, 3.0},
     {0, 1.0, -0.6, 0.5},
     {0, 1.0, 0.0, -0.1},
     {0, -9, 0.0, -9}},
    // A neighbour without storage cannot take anything back, downstream or upstream (segment 2,
    // mass -0.1 g, transfers 0.01 x 1 x 20 = 0.2 g to it): left as it is.
    {"DownstreamNeighbourWithoutStorageTakesNothingBack",
     3,
     {0, 0, 0.5, 0},
     {0, 0, -0.01, 0},
     {0, 1.0, 0.1, 1.0},
     {0, 1.0, -0.005, 2.0},
     {0, 1.0, -0.005, 2.0},
     {0, -9, -9, -9},
     {99.0, 2.0, 1.0, 0.0}},
    {"UpstreamNeighbourWithoutStorageTakesNothingBack",
     3,
     {0, 0, -0.01, 0},
     {0, 0, 0.5, 0},
     {0, 1.0, 0.1, 1.0},
     {0, 1.0, -0.005, 2.0},
     {0, 1.0, -0.005, 2.0},
     {0, -9, -9, -9},
     {99.0, 0.0, 1.0, 4.0}},
    // Segment 3 is below zero through no transfer (the weight of segment 2 is positive), so
    // nothing is limited. Segments 1 and 2 keep their 0.113 to the bit, although each
    // transfers to the other (segment 1 0.5 x 1 x 10 g, segment 2 0.5 x 1 x 20 g).
    {"NothingLimitedLeavesEverySegmentAsItIs",
     3,
     {0, 0, -0.5, 0.5},
     {0, -0.5, 0, 0},
     {0, 1.0, 1.0, 1.0},
     {0, 0.113, 0.113, -0.2},
     {0, 0.113, 0.113, -0.2},
     {0, -9, -9, -9}},
    // Negative weights on neighbours that hold nothing transfer nothing: left as it is.
    {"NothingTransferredIsLeftAsItIs",
     3,
     {0, 0, -0.5, 0},
     {0, 0, -0.4, 0},
     {0, 0.0, 0.1, 0.0},
     {0, 0.0, -0.6, 0.0},
     {0, 0.0, -0.6, 0.0},
     {0, -9, -9, -9}},
    // One segment has no neighbours: left as it is.
    {"SingleSegmentIsLeftAsItIs",
     1,
     {0, -1.0, 0, 0},
     {0, -1.0, 0, 0},
     {1.0, 0.0, 1.0, 0},
     {0, -0.2, 0, 0},
     {0, -0.2, 0, 0},
     {0, -9, -9, -9}},
    // Nothing below zero (zero itself included): nothing changes.
    {"NothingBelowZeroChangesNothing",
     3,
     {0, 0, -0.5, -0.5},
     {0, -0.5, -0.5, 0},
     {0, 1.0, 1.0, 1.0},
     {0, 0.0, 0.5, 1.0},
     {0, 0.0, 0.5, 1.0},
     {0, -9, -9, -9}},
};

class LiftUndershoots : public ::testing::TestWithParam<Case> {};

TEST_P(LiftUndershoots, LimitsTheTransfersThroughNegativeWeightsAndKeepsTheMass) {
    const Case& c = GetParam();
    Cells next = c.next;
    Cells estimate{-9, -9, -9, -9};
    liftUndershoots(c.n, c.capacity.data(), length.data(), c.rod.data(), c.rbd.data(),
                    c.cOld.data(), next.data(), estimate.data());
    double massBefore = 0.0, massAfter = 0.0;
    for (int i = 1; i <= c.n; ++i) {
        EXPECT_NEAR(next[i], c.expected[i], 1e-14) << "segment " << i;
        // A segment lifted to zero is zero exactly, not a rounding below it; one that keeps its
        // value keeps it to the bit.
        if (c.expected[i] == 0.0 || c.expected[i] == c.next[i]) {
            EXPECT_EQ(next[i], c.expected[i]) << "segment " << i;
        }
        EXPECT_EQ(estimate[i], c.expectedEstimate[i]) << "segment " << i;
        massBefore += c.capacity[i] * length[i] * c.next[i];
        massAfter += c.capacity[i] * length[i] * next[i];
    }
    EXPECT_NEAR(massAfter, massBefore, 1e-12);
    for (int i = c.n + 1; i <= 3; ++i) EXPECT_EQ(next[i], c.next[i]) << "segment " << i;
}

// A trailing edge washed out to subnormal concentrations beside a storage of 1e16 m2 per
// metre (a Freundlich isotherm with a small exponent near zero concentration). Segment 1
// (10 m, old level 0) transfers 4e14 x 3e-311 x 10 = 1.2e-295 g to segment 2 (20 m, old
// level 3e-311) through its weight -4e14, and its solution is that transfer over its storage,
// (1 / 1e16) x (-4e14 x 3e-311) = -1.2e-312 g.m-3, as the scheme forms it. Its low-order mass
// is zero; formed from the subnormal solution it comes out some 1e-307 g below zero, more
// than the rounding of the masses summed, but nothing beside the storage: segment 1 keeps none
// of its transfer and ends at 0, segment 2 at (2e17 x 1.5e-311 - 1.2e-295) / 2e17 =
// 1.44e-311.
TEST(LiftUndershootsSubnormal, ConcentrationRoundedInAHugeStorageIsLifted) {
    const Cells capacity{99.0, 1e16, 1e16, 99.0};
    const Cells rod{0, 0, 0, 0};
    const Cells rbd{0, -4e14, 0, 0};
    const Cells cOld{0, 0.0, 3e-311, 0};
    Cells next{0, (1.0 / capacity[1]) * (rbd[1] * cOld[2]), 1.5e-311, 0};
    Cells estimate{-9, -9, -9, -9};
    ASSERT_LT(next[1], 0.0);
    liftUndershoots(2, capacity.data(), length.data(), rod.data(), rbd.data(), cOld.data(),
                    next.data(), estimate.data());
    EXPECT_EQ(next[1], 0.0);
    EXPECT_EQ(estimate[1], 0.0);
    EXPECT_NEAR(next[2], 1.44e-311, 1e-9 * 1.44e-311);
    EXPECT_EQ(estimate[2], -9.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LiftUndershoots, ::testing::ValuesIn(cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::undershoot
