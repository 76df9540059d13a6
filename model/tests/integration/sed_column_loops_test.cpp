#include "integration/sed_column_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// The sweeps over one sediment column, against values worked out by hand from the scheme's
// formulas: capacity cap = THETASAT + RHO K, transformation cap k w dt, left diagonal base +
// cap + transformation, the pass rhs / ldd and the Newton step
// c + ldd (pass - c) / (ldd + f RHO K (N - 1)), taken above the concentration limit unless it
// turns a positive pass negative.

namespace limnex::test {
namespace {

void expectCells(const std::vector<double>& actual, const std::vector<double>& expected,
                 const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-14 * std::max(1.0, std::abs(expected[k])))
            << what << " cell " << k;
}

struct PassCase {
    const char* name;
    bool newton;
    double k, weight, dt, f, exponent;
    std::vector<double> theta, rho, kf, base, rhs, c;
    // Expected.
    std::vector<double> sorbed, cap, tra, ldd, x;
    bool negative, converged;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class CapacityPass : public ::testing::TestWithParam<PassCase> {};

// Cell 1: sorbed 2 x 0.25 = 0.5, cap 1, transformation 1 x 0.1 x 0.5 x 2 = 0.1, ldd 1.5, pass
// 2, slope 1.5 + 1.1 x 0.5 x -0.5 = 1.225, step 1 + 1.5 x 1 / 1.225. Cell 2 at concentration
// 0 (below the limit): cap 0.5, transformation 0.05, ldd 0.6, the pass 2. Cell 3: ldd
// -3 + 1.1 = -1.9 (negative), pass -2, slope -2.175, step 1 - 1.9 x 3 / 2.175, taken as the
// pass is not positive.
const PassCase kMixed{"Newton",
                      true,
                      0.1,
                      0.5,
                      2.0,
                      1.1,
                      0.5,
                      {0.5, 0.4, 0.5},
                      {2.0, 1.0, 2.0},
                      {0.25, 0.1, 0.25},
                      {0.4, 0.05, -3.0},
                      {3.0, 1.2, 3.8},
                      {1.0, 0.0, 1.0},
                      {0.5, 0.1, 0.5},
                      {1.0, 0.5, 1.0},
                      {0.1, 0.05, 0.1},
                      {1.5, 0.6, -1.9},
                      {1.0 + 1.5 / 1.225, 2.0, 1.0 - 5.7 / 2.175},
                      true,
                      false};

INSTANTIATE_TEST_SUITE_P(
    SedColumnLoops, CapacityPass,
    ::testing::Values(
        kMixed,
        // The same without the Newton step: the passes.
        [] {
            PassCase c = kMixed;
            c.name = "Passes";
            c.newton = false;
            c.x = {2.0, 2.0, -2.0};
            return c;
        }(),
        // Cap 1.1, ldd 1.1, pass 0.1; slope 1.1 - 0.5 = 0.6 and step 1 - 1.1 x 0.9 / 0.6 =
        // -0.65: Newton would turn the positive pass negative, so the pass stands.
        PassCase{"OvershootKeepsThePass",
                 true,
                 0.0,
                 0.5,
                 2.0,
                 1.0,
                 0.5,
                 {0.1},
                 {1.0},
                 {1.0},
                 {0.0},
                 {0.11},
                 {1.0},
                 {1.0},
                 {1.1},
                 {0.0},
                 {1.1},
                 {0.1},
                 false,
                 false},
        // ldd 2 and rhs 2c: the pass returns the estimate, which has converged.
        PassCase{"Converged", false,      0.0,         0.5,        2.0,
                 1.0,         1.0,        {1.0, 1.0},  {0.0, 0.0}, {0.0, 0.0},
                 {1.0, 1.0},  {3.0, 0.5}, {1.5, 0.25}, {0.0, 0.0}, {1.0, 1.0},
                 {0.0, 0.0},  {2.0, 2.0}, {1.5, 0.25}, false,      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(CapacityPass, FormsTheDiagonalAndSolvesTheColumn) {
    const PassCase& p = GetParam();
    const int n = static_cast<int>(p.theta.size());
    std::vector<double> kf = p.kf, sorbed(n), ddCap(n), ddTra(n), ldd(n), x(n);
    bool negative = !p.negative;
    const bool converged = sedloops::capacityPass(
        n, p.theta.data(), p.rho.data(), kf.data(), sorbed.data(), p.k, p.weight, p.dt,
        p.base.data(), ddCap.data(), ddTra.data(), ldd.data(), p.rhs.data(), p.newton, p.c.data(),
        p.f, p.exponent, 1e-7, x.data(), negative);
    expectCells(sorbed, p.sorbed, "sorbed");
    expectCells(kf, p.cap, "capacity in place of K");
    expectCells(ddCap, p.cap, "capacity term");
    expectCells(ddTra, p.tra, "transformation term");
    expectCells(ldd, p.ldd, "left diagonal");
    expectCells(x, p.x, "solution");
    EXPECT_EQ(negative, p.negative);
    EXPECT_EQ(converged, p.converged);
}

// The same cells through capacityDiagonal and solveColumn, the two halves of the sweep.
TEST_P(CapacityPass, HalvesAgreeWithTheSweep) {
    const PassCase& p = GetParam();
    const int n = static_cast<int>(p.theta.size());
    std::vector<double> kf = p.kf, sorbed(n), ddCap(n), ddTra(n), ldd(n), x(n);
    sedloops::capacityDiagonal(n, p.theta.data(), p.rho.data(), kf.data(), sorbed.data(), p.k,
                               p.weight, p.dt, p.base.data(), ddCap.data(), ddTra.data(),
                               ldd.data());
    expectCells(ldd, p.ldd, "left diagonal");
    EXPECT_EQ(sedloops::anyNegative(n, ldd.data()), p.negative);
    EXPECT_EQ(sedloops::solveColumn(n, ldd.data(), p.rhs.data(), p.newton, sorbed.data(),
                                    p.c.data(), p.f, p.exponent, 1e-7, x.data()),
              p.converged);
    expectCells(x, p.x, "solution");
}

// Two columns of the cells of kMixed one after another. The first has K 1.5 in its third cell
// (sorbed 3, cap 3.5, transformation 0.35, ldd -3 + 3.85 = 0.85, nothing negative) and the
// right-hand side ldd c of the estimate 1, 2, 1, so that its pass returns the estimate and
// the column has converged; the second is kMixed itself, negative and not converged.
TEST(SedColumnLoops, CapacityPassesTakeEachColumnInTurn) {
    const PassCase& m = kMixed;
    auto join = [](std::vector<double> a, const std::vector<double>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<double> kf = join({0.25, 0.1, 1.5}, m.kf), sorbed(6), ddCap(6), ddTra(6), ldd(6),
                        x(6);
    const std::vector<double> rhs = join({1.5, 1.2, 0.85}, m.rhs), c = join({1.0, 2.0, 1.0}, m.c);
    bool converged[2] = {false, true}, negative[2] = {true, false};
    sedloops::capacityPasses(2, 3, m.theta.data(), m.rho.data(), kf.data(), sorbed.data(), m.k,
                             m.weight, m.dt, m.base.data(), ddCap.data(), ddTra.data(), ldd.data(),
                             rhs.data(), m.newton, c.data(), m.f, m.exponent, 1e-7, x.data(),
                             converged, negative);
    EXPECT_TRUE(converged[0]);
    EXPECT_FALSE(negative[0]);
    EXPECT_FALSE(converged[1]);
    EXPECT_TRUE(negative[1]);
    expectCells(sorbed, join({0.5, 0.1, 3.0}, m.sorbed), "sorbed");
    expectCells(kf, join({1.0, 0.5, 3.5}, m.cap), "capacity in place of K");
    expectCells(ddCap, join({1.0, 0.5, 3.5}, m.cap), "capacity term");
    expectCells(ddTra, join({0.1, 0.05, 0.35}, m.tra), "transformation term");
    expectCells(ldd, join({1.5, 0.6, 0.85}, m.ldd), "left diagonal");
    expectCells(x, join({1.0, 2.0, 1.0}, m.x), "solution");
}

// Cell 1: cap 1, left 1 x 0.1 x 0.5 x 2 = 0.1, right 1 x 0.1 x 0.25 x 2 = 0.05, ldd 0.4 + 1 +
// 0.1, rdd -2 + 1 - 0.05 (negative). Cell 2: cap 0.5, left 0.05, right 0.025, ldd -1 + 0.5 +
// 0.05 (negative), rdd 0.5 - 0.025. Sources 0.5 + 0.25 and 0 + 1.
TEST(SedColumnLoops, FirstPassTermsShareTheCapacityOfBothLevels) {
    const std::vector<double> theta{0.5, 0.4}, rho{2.0, 1.0}, lddBase{0.4, -1.0},
        rddBase{-2.0, 0.0}, rvErs{0.5, 0.0}, rvFor{0.25, 1.0};
    std::vector<double> kf{0.25, 0.1}, sorbed(2), capOld(2), lCap(2), lTra(2), rCap(2), rTra(2),
        ldd(2), rdd(2), rv(2);
    const int negative = sedloops::firstPassTerms(
        2, theta.data(), rho.data(), kf.data(), sorbed.data(), capOld.data(), 0.1, 0.5, 0.25, 2.0,
        lddBase.data(), rddBase.data(), rvErs.data(), rvFor.data(), lCap.data(), lTra.data(),
        rCap.data(), rTra.data(), ldd.data(), rdd.data(), rv.data());
    EXPECT_EQ(negative, 3);
    expectCells(sorbed, {0.5, 0.1}, "sorbed");
    for (const auto* v : {&capOld, &lCap, &rCap}) expectCells(*v, {1.0, 0.5}, "capacity");
    expectCells(kf, {0.25, 0.1}, "coefficients as they were");
    expectCells(lTra, {0.1, 0.05}, "new-level transformation");
    expectCells(rTra, {0.05, 0.025}, "old-level transformation");
    expectCells(ldd, {1.5, -0.45}, "left diagonal");
    expectCells(rdd, {-1.05, 0.475}, "right diagonal");
    expectCells(rv, {0.75, 1.0}, "sources");
    // Only the left diagonal negative, then only the right one.
    std::vector<double> lddSound{0.4, 1.0}, rddSound{0.0, 0.0};
    EXPECT_EQ(sedloops::firstPassTerms(2, theta.data(), rho.data(), kf.data(), sorbed.data(),
                                       capOld.data(), 0.1, 0.5, 0.25, 2.0, lddBase.data(),
                                       rddSound.data(), rvErs.data(), rvFor.data(), lCap.data(),
                                       lTra.data(), rCap.data(), rTra.data(), ldd.data(),
                                       rdd.data(), rv.data()),
              1);
    EXPECT_EQ(sedloops::firstPassTerms(2, theta.data(), rho.data(), kf.data(), sorbed.data(),
                                       capOld.data(), 0.1, 0.5, 0.25, 2.0, lddSound.data(),
                                       rddBase.data(), rvErs.data(), rvFor.data(), lCap.data(),
                                       lTra.data(), rCap.data(), rTra.data(), ldd.data(),
                                       rdd.data(), rv.data()),
              2);
}

// The first-pass terms of count columns of two layers from column first on, out of three laid
// one after another and a fourth after them; theta 0.5 and 0.4, rho 2 and 1, the bases and
// k 0.1, wl 0.5, wr 0.25, dt 2 are those of every column (left = 0.1 cap, right = 0.05 cap).
// Column A, K 1 and 1: sorbed 2 and 1, cap 2.5 and 1.4, ldd 0.4 + 2.5 + 0.25 and
// -1 + 1.4 + 0.14, rdd -2 + 2.5 - 0.125 and 1.4 - 0.07, nothing negative. Column B, K 1.25
// and 0.1: cap 3 and 0.5, ldd 3.7 and -0.45 (negative), rdd 0.85 and 0.475. Column C, K 0.25
// and 1: cap 1 and 1.4, ldd 1.5 and 0.54, rdd -1.05 (negative) and 1.33. The flags of the
// columns taken add up; the columns not taken keep what their outputs held.
TEST(SedColumnLoops, FirstPassColumnsTakeEachColumnInTurn) {
    struct Column {
        std::vector<double> kf, rvErs, rvFor, sorbed, cap, lTra, rTra, ldd, rdd, rv;
    };
    const Column columns[4] = {{{1.0, 1.0},
                                {1.0, 2.0},
                                {0.5, 0.25},
                                {2.0, 1.0},
                                {2.5, 1.4},
                                {0.25, 0.14},
                                {0.125, 0.07},
                                {3.15, 0.54},
                                {0.375, 1.33},
                                {1.5, 2.25}},
                               {{1.25, 0.1},
                                {0.5, 0.0},
                                {0.25, 1.0},
                                {2.5, 0.1},
                                {3.0, 0.5},
                                {0.3, 0.05},
                                {0.15, 0.025},
                                {3.7, -0.45},
                                {0.85, 0.475},
                                {0.75, 1.0}},
                               {{0.25, 1.0},
                                {3.0, 0.125},
                                {0.0, 0.5},
                                {0.5, 1.0},
                                {1.0, 1.4},
                                {0.1, 0.14},
                                {0.05, 0.07},
                                {1.5, 0.54},
                                {-1.05, 1.33},
                                {3.0, 0.625}},
                               // Never taken: its inputs would make every output differ from 99.
                               {{0.0, 0.0}, {1.0, 1.0}, {1.0, 1.0}, {}, {}, {}, {}, {}, {}, {}}};
    struct Call {
        int first, count, negative;
    };
    const std::vector<double> theta{0.5, 0.4}, rho{2.0, 1.0}, lddBase{0.4, -1.0},
        rddBase{-2.0, 0.0};
    for (const Call& call : {Call{0, 3, 3}, Call{0, 2, 1}, Call{1, 2, 3}, Call{2, 1, 2},
                             Call{0, 1, 0}, Call{1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(call.first) + " " + std::to_string(call.count));
        std::vector<double> kf, rvErs, rvFor;
        for (const Column& c : columns) {
            kf.insert(kf.end(), c.kf.begin(), c.kf.end());
            rvErs.insert(rvErs.end(), c.rvErs.begin(), c.rvErs.end());
            rvFor.insert(rvFor.end(), c.rvFor.begin(), c.rvFor.end());
        }
        std::vector<double> sorbed(8, 99.0), capOld(8, 99.0), lCap(8, 99.0), lTra(8, 99.0),
            rCap(8, 99.0), rTra(8, 99.0), ldd(8, 99.0), rdd(8, 99.0), rv(8, 99.0);
        const int o = 2 * call.first;
        EXPECT_EQ(sedloops::firstPassColumns(call.count, 2, theta.data(), rho.data(), kf.data() + o,
                                             sorbed.data() + o, capOld.data() + o, 0.1, 0.5, 0.25,
                                             2.0, lddBase.data(), rddBase.data(), rvErs.data() + o,
                                             rvFor.data() + o, lCap.data() + o, lTra.data() + o,
                                             rCap.data() + o, rTra.data() + o, ldd.data() + o,
                                             rdd.data() + o, rv.data() + o),
                  call.negative);
        auto part = [](const std::vector<double>& v, int j) {
            return std::vector<double>(v.begin() + 2 * j, v.begin() + 2 * j + 2);
        };
        for (int j = 0; j < 4; ++j) {
            const std::string name = "column " + std::to_string(j) + " ";
            if (j < call.first || j >= call.first + call.count) {
                for (const auto* v :
                     {&sorbed, &capOld, &lCap, &lTra, &rCap, &rTra, &ldd, &rdd, &rv})
                    expectCells(part(*v, j), {99.0, 99.0}, name + "not taken");
                continue;
            }
            const Column& c = columns[j];
            expectCells(part(sorbed, j), c.sorbed, name + "sorbed");
            for (const auto* v : {&capOld, &lCap, &rCap}) expectCells(part(*v, j), c.cap, name);
            expectCells(part(lTra, j), c.lTra, name + "new-level transformation");
            expectCells(part(rTra, j), c.rTra, name + "old-level transformation");
            expectCells(part(ldd, j), c.ldd, name + "left diagonal");
            expectCells(part(rdd, j), c.rdd, name + "right diagonal");
            expectCells(part(rv, j), c.rv, name + "sources");
            expectCells(part(kf, j), c.kf, name + "coefficients as they were");
        }
    }
}

// The old level's right-hand side and its solution of count columns of two layers from column
// first on, out of two laid one after another and a third after them; rod 2 (of layer 2) and
// rbd 4 (of layer 1) are those of every column, f 2 and N 0.5. Column 1: rhs 1 + 4 x 2 + 0.1
// = 9.1 and 2 x 1 + 0.5 x 2 + 0.2 = 3.2 over ldd 2 and 4, passes 4.55 and 0.8; nothing sorbed,
// so the Newton step is the pass, which is the estimate: converged. Column 2: rhs 2 x 0.5 +
// 4 x 1 = 5 and 2 x 0.5 + 1 + 0.5 = 2.5 over ldd 2 and 1.25, passes 2.5 and 2; sorbed 1 and
// 0.5 give the slopes 2 - 2 x 1 x 0.5 = 1 and 1.25 - 2 x 0.5 x 0.5 = 0.75 and the steps from
// 2 and 1: 2 + 2 x 0.5 / 1 = 3 and 1 + 1.25 x 1 / 0.75 = 8/3, not converged. The columns not
// taken keep their outputs and flags.
TEST(SedColumnLoops, SolveRightHandSidesTakeEachColumnInTurn) {
    struct Column {
        std::vector<double> rdd, rv, old, ldd, sorbed, c, rhs, x;
        bool converged;
    };
    const Column columns[3] = {
        {{1.0, 0.5},
         {0.1, 0.2},
         {1.0, 2.0},
         {2.0, 4.0},
         {0.0, 0.0},
         {4.55, 0.8},
         {9.1, 3.2},
         {4.55, 0.8},
         true},
        {{2.0, 1.0},
         {0.0, 0.5},
         {0.5, 1.0},
         {2.0, 1.25},
         {1.0, 0.5},
         {2.0, 1.0},
         {5.0, 2.5},
         {3.0, 8.0 / 3.0},
         false},
        // Never taken: it would not converge, and its outputs would differ from 99.
        {{1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {1.0, 1.0}, {0.0, 0.0}, {5.0, 5.0}, {}, {}, false}};
    const std::vector<double> rod{100.0, 2.0}, rbd{4.0, 100.0};
    struct Call {
        int first, count;
    };
    for (const Call& call : {Call{0, 2}, Call{0, 1}, Call{1, 1}}) {
        SCOPED_TRACE(std::to_string(call.first) + " " + std::to_string(call.count));
        std::vector<double> rdd, rv, old, ldd, sorbed, c;
        for (const Column& col : columns) {
            for (auto [to, from] : {std::pair{&rdd, &col.rdd},
                                    {&rv, &col.rv},
                                    {&old, &col.old},
                                    {&ldd, &col.ldd},
                                    {&sorbed, &col.sorbed},
                                    {&c, &col.c}})
                to->insert(to->end(), from->begin(), from->end());
        }
        std::vector<double> rhs(6, 99.0), x(6, 99.0);
        bool converged[3] = {true, true, true};
        const int o = 2 * call.first;
        sedloops::solveRightHandSides(call.count, 2, rod.data(), rdd.data() + o, rbd.data(),
                                      rv.data() + o, old.data() + o, ldd.data() + o, true,
                                      sorbed.data() + o, c.data() + o, 2.0, 0.5, 1e-7,
                                      rhs.data() + o, x.data() + o, converged + call.first);
        for (int j = 0; j < 3; ++j) {
            const std::string name = "column " + std::to_string(j) + " ";
            const std::vector<double> r(rhs.begin() + 2 * j, rhs.begin() + 2 * j + 2),
                s(x.begin() + 2 * j, x.begin() + 2 * j + 2);
            if (j < call.first || j >= call.first + call.count) {
                expectCells(r, {99.0, 99.0}, name + "not taken");
                expectCells(s, {99.0, 99.0}, name + "not taken");
                EXPECT_TRUE(converged[j]) << name;
                continue;
            }
            expectCells(r, columns[j].rhs, name + "right-hand side");
            expectCells(s, columns[j].x, name + "solution");
            EXPECT_EQ(converged[j], columns[j].converged) << name;
        }
    }
}

// rhs = rod c(l - 1) + rdd c(l) + rbd c(l + 1) + rv, without a neighbour above the top layer
// or below the bottom one (the 100s would show if one were taken).
TEST(SedColumnLoops, RightHandSideTakesTheNeighboursWithinTheColumn) {
    const std::vector<double> rod{100.0, 2.0, 3.0}, rdd{1.0, 0.5, 0.25}, rbd{4.0, 5.0, 100.0},
        rv{0.1, 0.2, 0.3}, c{1.0, 2.0, 4.0};
    std::vector<double> rhs(3);
    sedloops::rightHandSide(3, rod.data(), rdd.data(), rbd.data(), rv.data(), c.data(), rhs.data());
    // 1 + 8 + 0.1; 2 + 1 + 20 + 0.2; 6 + 1 + 0.3.
    expectCells(rhs, {9.1, 23.2, 7.3}, "three layers");
    rhs.assign(2, 0.0);
    sedloops::rightHandSide(2, rod.data(), rdd.data(), rbd.data(), rv.data(), c.data(), rhs.data());
    expectCells(rhs, {9.1, 2.0 + 1.0 + 0.2}, "two layers");
    rhs.assign(1, 0.0);
    sedloops::rightHandSide(1, rod.data(), rdd.data(), rbd.data(), rv.data(), c.data(), rhs.data());
    expectCells(rhs, {1.1}, "one layer");
}

// The right-hand side of the old level, 9.1 and 3.2, then its pass over ldd 2 and 4: 4.55 and
// 0.8, converged from that estimate, not from 1 and 1.
TEST(SedColumnLoops, SolveRightHandSideSolvesTheOldLevelsRightHandSide) {
    const std::vector<double> rod{0.0, 2.0}, rdd{1.0, 0.5}, rbd{4.0, 0.0}, rv{0.1, 0.2},
        old{1.0, 2.0}, ldd{2.0, 4.0}, sorbed{0.0, 0.0};
    std::vector<double> rhs(2), x(2);
    // 1 + 8 + 0.1 = 9.1; 2 + 1 + 0.2 = 3.2.
    const std::vector<double> near{4.55, 0.8}, far{1.0, 1.0};
    EXPECT_TRUE(sedloops::solveRightHandSide(2, rod.data(), rdd.data(), rbd.data(), rv.data(),
                                             old.data(), ldd.data(), false, sorbed.data(),
                                             near.data(), 1.0, 1.0, 1e-7, rhs.data(), x.data()));
    expectCells(rhs, {9.1, 3.2}, "right-hand side");
    expectCells(x, {4.55, 0.8}, "solution");
    EXPECT_FALSE(sedloops::solveRightHandSide(2, rod.data(), rdd.data(), rbd.data(), rv.data(),
                                              old.data(), ldd.data(), false, sorbed.data(),
                                              far.data(), 1.0, 1.0, 1e-7, rhs.data(), x.data()));
}

TEST(SedColumnLoops, AcceptCopiesTheSolutionAndTellsANegativeCell) {
    struct Case {
        std::vector<double> x;
        bool negative;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{{1.0, 0.0, 2.5}, false}, Case{{1.0, -1e-300, 2.5}, true},
                          Case{{-3.0, 1.0, 2.0}, true}, Case{{nan, 1.0, 2.0}, false}}) {
        std::vector<double> current(3, 7.0), previous(3, 8.0);
        EXPECT_EQ(sedloops::accept(3, c.x.data(), current.data(), previous.data()), c.negative);
        for (int k = 0; k < 3; ++k) {
            if (std::isnan(c.x[k])) {
                EXPECT_TRUE(std::isnan(current[k]) && std::isnan(previous[k]));
            } else {
                EXPECT_EQ(current[k], c.x[k]);
                EXPECT_EQ(previous[k], c.x[k]);
            }
        }
    }
}

// Only the first n elements count: the element after them is another layer's or not the
// column's.
TEST(SedColumnLoops, AnyNegativeLooksAtTheFirstNCells) {
    struct Case {
        std::vector<double> v;
        int n;
        bool negative;
    };
    for (const Case& c : {Case{{1.0, 0.0, -1.0}, 2, false}, Case{{1.0, -0.5, 2.0}, 2, true},
                          Case{{-1e-300, 1.0, 1.0}, 3, true}, Case{{0.0, -0.0, 3.0}, 3, false}})
        EXPECT_EQ(sedloops::anyNegative(c.n, c.v.data()), c.negative) << c.v[0] << " " << c.n;
}

// The capacity THETASAT + RHO K (sorbed RHO K), its term and its transformation cap k w dt:
// 0.5 + 2 x 0.25 = 1 and 0.4 + 1 x 0.1 = 0.5, transformed 1 x 0.1 x 0.25 x 4 = 0.1 and 0.05.
TEST(SedColumnLoops, CapacitiesAndTheirTerms) {
    const std::vector<double> theta{0.5, 0.4}, rho{2.0, 1.0};
    std::vector<double> kf{0.25, 0.1}, sorbed(2), ddCap(2), ddTra(2);
    sedloops::capacities(2, theta.data(), rho.data(), kf.data(), sorbed.data());
    expectCells(sorbed, {0.5, 0.1}, "sorbed");
    expectCells(kf, {1.0, 0.5}, "capacity");
    sedloops::capacityTerms(2, kf.data(), 0.1, 0.25, 4.0, ddCap.data(), ddTra.data());
    expectCells(ddCap, {1.0, 0.5}, "capacity term");
    expectCells(ddTra, {0.1, 0.05}, "transformation term");
}

// ldd = base + cap + transformation, rdd = base + cap - transformation, rv = eroded +
// formed; the formation rate over a step of 600 s.
TEST(SedColumnLoops, DiagonalsAndSources) {
    const std::vector<double> lddBase{0.5, -1.0}, lCap{1.0, 0.5}, lTra{0.25, 0.125},
        rddBase{-0.5, -0.25}, rCap{2.0, 1.0}, rTra{0.5, 0.0625}, rvErs{3.0, 0.0}, rvFor{0.75, 1.5};
    std::vector<double> ldd(2), rdd(2), rv(2), formed(2);
    sedloops::diagonals(2, lddBase.data(), lCap.data(), lTra.data(), rddBase.data(), rCap.data(),
                        rTra.data(), rvErs.data(), rvFor.data(), ldd.data(), rdd.data(), rv.data());
    expectCells(ldd, {1.75, -0.375}, "left diagonal");
    expectCells(rdd, {1.0, 0.6875}, "right diagonal");
    expectCells(rv, {3.75, 1.5}, "sources");
    sedloops::scaled(2, std::vector<double>{2.0e-6, 0.5}.data(), 600.0, formed.data());
    expectCells(formed, {1.2e-3, 300.0}, "formed in a step");
}

TEST(SedColumnLoops, SameValuesComparesEveryCell) {
    const std::vector<double> a{1.0, 2.0, 0.0, 4.0};
    EXPECT_TRUE(sedloops::sameValues(4, a.data(), std::vector<double>{1.0, 2.0, -0.0, 4.0}.data()));
    EXPECT_FALSE(sedloops::sameValues(4, a.data(), std::vector<double>{1.0, 2.0, 0.0, 4.5}.data()));
    EXPECT_FALSE(sedloops::sameValues(4, a.data(), std::vector<double>{0.5, 2.0, 0.0, 4.0}.data()));
    EXPECT_TRUE(sedloops::sameValues(3, a.data(), std::vector<double>{1.0, 2.0, 0.0, 9.0}.data()));
}

}  // namespace
}  // namespace limnex::test
