// Moving an accepted solution onto the Freundlich isotherm at a given mass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "integration/integral_isotherm.h"
#include "integration/watlay_undershoot.h"

namespace limnex {
namespace {

constexpr double Limit = 1e-15;

// K(c) = k0 (c / cref)^(N - 1), constant k0 (Limit / cref)^(N - 1) at or below Limit.
FreundlichCells freundlich(double k0, double exponent, double cref) {
    return [=](const double* c, int n, double* k) {
        for (int i = 0; i < n; ++i)
            k[i] = k0 * std::pow(std::max(c[i], Limit) / cref, exponent - 1.0);
    };
}

// The last pass of an iteration that stopped 1e-5 away from the root: the capacity of that
// estimate and the solution it gave, whose product is the scheme's mass.
struct LastPass {
    double capacity, solution;
};
LastPass lastPass(double linear, double sorbing, double k0, double exponent, double mass,
                  double estimate) {
    const double capacity = linear + sorbing * k0 * std::pow(estimate, exponent - 1.0);
    return {capacity, mass / capacity};
}

// c + 2 sqrt(c) = 8 has the root sqrt(c) = 2 (x^2 + 2x - 8 = 0), c = 4; with exponent 1.5,
// 3 c + 0.5 c^1.5 = 16 has c = 4 (12 + 4).
TEST(Isotherm, ConcentrationHoldsTheMassToRounding) {
    struct Case {
        double linear, sorbing, k0, exponent, mass, estimate;
    };
    for (const Case& t :
         {Case{1.0, 1.0, 2.0, 0.5, 8.0, 4.00004}, Case{3.0, 1.0, 0.5, 1.5, 16.0, 3.99996}}) {
        const LastPass pass = lastPass(t.linear, t.sorbing, t.k0, t.exponent, t.mass, t.estimate);
        double c = pass.solution;
        std::vector<double> work;
        holdMassOnIsotherm(1, &t.linear, &t.sorbing, &pass.capacity, &t.estimate, t.exponent, Limit,
                           freundlich(t.k0, t.exponent, 1.0), &c, work);
        EXPECT_NEAR(c, 4.0, 4e-15) << t.exponent;
    }
}

// Several cells at once. Below the concentration limit the coefficient is constant and the
// mass linear in c: mass = c (1 + K(limit)) gives c back. A cell without mass stays at 0. The
// third holds c + 1e-3 sqrt(c) = 8.008: x^2 + 1e-3 x - 8.008 = 0 for x = sqrt(c).
TEST(Isotherm, CellsBelowTheLimitAndWithoutMassStayOnTheirLine) {
    const double k0 = 1e-3, exponent = 0.5;
    const double below = 2e-16;
    const double kBelow = k0 * std::pow(Limit, exponent - 1.0);  // 31.62...
    const std::vector<double> linear = {1.0, 1.0, 1.0}, sorbing = {1.0, 1.0, 1.0};
    const std::vector<double> estimate = {below * 1.00001, 0.0, 8.0};
    const LastPass third = lastPass(1.0, 1.0, k0, exponent, 8.008, estimate[2]);
    const std::vector<double> capacity = {1.0 + kBelow, 1.0 + kBelow, third.capacity};
    std::vector<double> c = {below, 0.0, third.solution};
    std::vector<double> work;
    holdMassOnIsotherm(3, linear.data(), sorbing.data(), capacity.data(), estimate.data(), exponent,
                       Limit, freundlich(k0, exponent, 1.0), c.data(), work);
    EXPECT_NEAR(c[0], below, 1e-30);
    EXPECT_EQ(c[1], 0.0);
    const double x = (-1e-3 + std::sqrt(1e-6 + 4.0 * 8.008)) / 2.0;
    EXPECT_NEAR(c[2], x * x, 1e-14 * x * x);
}

// A course of three segments of 1 m, each storing c + 1000 c^0.25 per metre (linear 1,
// sorbing 1000, K(c) = c^-0.75), after one step. Segment 1 sits on the isotherm at 1 (1001 g):
// the first Newton step leaves it there, 1 + 1001 x 0 / slope. Segment 2 ends at -200.008 g
// (capacity 1e6, solution -2.00008e-4) as it moves 1000 x 0.5 = 500 g through its negative
// weight into segment 3: the lift leaves it at 0 and segment 3 hands the 200.008 g back.
// Segment 3's step was solved with the capacity of its estimate 0.0081 = 0.3^4, 1 + 1000 /
// 0.3^3 = 37038.037..., at 300.0081 g (0.0081 + 1000 x 0.3 on the isotherm): after the lift
// it holds 100.0001 g, which the isotherm holds at 1e-4 (1e-4 + 1000 x 0.1), eighty-one times
// below the estimate. The course keeps the step's 1101.0001 g, and the coefficients are
// asked of the three segments only.
TEST(Isotherm, SolutionTheLiftMovedFarFromItsEstimateHoldsItsMass) {
    const double exponent = 0.25;
    const double estimate3 = 0.0081;
    const double capacity3 = 1.0 + 1000.0 * std::pow(estimate3, exponent - 1.0);
    // Element 0 of the lift's arrays is no segment; the hold takes segments 1..3 from 0.
    const std::array<double, 4> length = {0.0, 1.0, 1.0, 1.0};
    const std::array<double, 4> capacity = {0.0, 1001.0, 1e6, capacity3};
    const std::array<double, 4> rod = {0.0, 0.0, 0.0, 0.0};
    const std::array<double, 4> rbd = {0.0, 0.0, -1000.0, 0.0};
    const std::array<double, 4> cOld = {0.0, 1.0, 0.0, 0.5};
    std::array<double, 4> next = {0.0, 1.0, -2.00008e-4, 300.0081 / capacity3};
    std::array<double, 4> estimate = {0.0, 1.0, 0.0, estimate3};
    undershoot::liftUndershoots(3, capacity.data(), length.data(), rod.data(), rbd.data(),
                                cOld.data(), next.data(), estimate.data());
    const std::vector<double> linear = {1.0, 1.0, 1.0}, sorbing = {1000.0, 1000.0, 1000.0};
    const FreundlichCells coefficients = freundlich(1.0, exponent, 1.0);
    int mostCells = 0;
    std::vector<double> work;
    holdMassOnIsotherm(
        3, linear.data(), sorbing.data(), capacity.data() + 1, estimate.data() + 1, exponent, Limit,
        [&](const double* c, int n, double* k) {
            mostCells = std::max(mostCells, n);
            coefficients(c, n, k);
        },
        next.data() + 1, work);
    EXPECT_EQ(next[1], 1.0);
    EXPECT_EQ(next[2], 0.0);
    EXPECT_NEAR(next[3], 1e-4, 1e-14 * 1e-4);
    double held = 0.0;
    for (int i = 1; i <= 3; ++i) held += next[i] + 1000.0 * std::pow(next[i], exponent);
    EXPECT_NEAR(held, 1101.0001, 1e-9);
    EXPECT_EQ(mostCells, 3);
}

// The bracketed solve of linear c + sorbing K(c) c = mass, K(c) = k0 (max(c, Limit) /
// cref)^(N - 1), against roots worked out by hand, over the exponents of the input's range
// and a root many orders below the first bracket (mass / linear).
struct RootCase {
    const char* name;
    double linear, sorbing, k0, exponent, cref, mass;
    double root;
};

const RootCase roots[] = {
    // c + c^0.5 = 6 at c = 4 (4 + 2).
    {"HalfExponent", 1.0, 1.0, 1.0, 0.5, 1.0, 6.0, 4.0},
    // c + c^0.2 = 34 at c = 32 (32^0.2 = 2).
    {"Exponent0.2", 1.0, 1.0, 1.0, 0.2, 1.0, 34.0, 32.0},
    // c + c^0.1 = 1026 at c = 1024 (1024^0.1 = 2).
    {"Exponent0.1", 1.0, 1.0, 1.0, 0.1, 1.0, 1026.0, 1024.0},
    // c + c^1.5 = 12 at c = 4 (4 + 8).
    {"Exponent1.5", 1.0, 1.0, 1.0, 1.5, 1.0, 12.0, 4.0},
    // Sorbed share near 1: 1e-3 c + 1000 c^0.2 = 1000.001 at c = 1.
    {"SorbedShareNearOne", 1e-3, 1000.0, 1.0, 0.2, 1.0, 1000.001, 1.0},
    // 2 x 3 (c / 4)^-0.5 c = 12 c^0.5: c + 12 c^0.5 = 45 at c = 9 (9 + 36).
    {"ReferenceConcentration", 1.0, 2.0, 3.0, 0.5, 4.0, 45.0, 9.0},
    // c + c^0.2 at c = 1e-10: 1e-10 + 1e-2; the first bracket reaches 0.01, eight orders up.
    {"RootFarBelowTheFirstBracket", 1.0, 1.0, 1.0, 0.2, 1.0, 0.0100000001, 1e-10},
    // At or below the limit the coefficient is K(Limit) = (1e-15)^-0.5: c = mass / (1 + K).
    {"RootBelowTheLimit", 1.0, 1.0, 1.0, 0.5, 1.0, 1e-16 * (1.0 + 1.0 / std::sqrt(1e-15)), 1e-16},
    {"NegativeMass", 1.0, 1.0, 1.0, 0.5, 1.0, -2e-3 * (1.0 + 1.0 / std::sqrt(1e-15)), -2e-3},
    {"NoMass", 1.0, 1.0, 1.0, 0.2, 1.0, 0.0, 0.0},
};

class BracketedRoot : public ::testing::TestWithParam<RootCase> {};

TEST_P(BracketedRoot, HoldsTheMassOnTheIsotherm) {
    const RootCase& t = GetParam();
    int evaluations = 0;
    const auto k = [&](double c) {
        ++evaluations;
        return t.k0 * std::pow(std::max(c, Limit) / t.cref, t.exponent - 1.0);
    };
    const double c = isotherm::bracketedRoot(t.mass, t.linear, t.sorbing, t.exponent, Limit, k);
    EXPECT_NEAR(c, t.root, 1e-14 * std::abs(t.root));
    // Newton takes over within a few halvings (at most 12 evaluations in these cases), where
    // halving alone would take dozens.
    EXPECT_LE(evaluations, 16);
}

INSTANTIATE_TEST_SUITE_P(Cases, BracketedRoot, ::testing::ValuesIn(roots), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == '.') ch = '_';
    return name;
});

// A coefficient that turns out not to be a number ends the solve with that.
TEST(BracketedRoot, ACoefficientThatIsNotANumberComesBack) {
    const auto k = [](double c) { return c > 1.0 ? std::nan("") : 1.0; };
    EXPECT_TRUE(std::isnan(isotherm::bracketedRoot(10.0, 1.0, 1.0, 0.5, Limit, k)));
}

}  // namespace
}  // namespace limnex
