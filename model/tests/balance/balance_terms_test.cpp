// Cumulative mass terms of a whole run, read from the balance module after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "integration/watlayflux.h"
#include "properties/partitioning.h"
#include "properties/sedliqflux.h"
#include "properties/sysconc.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "target_integrals.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

using e2e::withRecord;

// The minimal ditch (4 x 25 m, 0.3 m deep, bottom 1 m, side slope 1) with 1 g.m-3 of the
// substance in the water at the start and no sorption on suspended solids.
std::string withInitialMass() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    input = withRecord(input, "ConSysWatIni", "1.0 ConSysWatIni (g.m-3) !");
    input = withRecord(input, "KomSusSol_Sub", "0 KomSusSol_Sub (L.kg-1) !");
    return input;
}

TEST(BalanceTerms, InitialMassOfTheWaterLayerIsBookedOnceAndNotInTheAnnualCopy) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    const BALANCE& balance = *model.run.modules().balance;
    // 1 g.m-3 x (0.3 x 1 + 0.3 x 0.3 x 1) m2 x 100 m.
    EXPECT_NEAR(balance.AMAINIWATLAYCUM(1), 39.0, 1e-9);
    EXPECT_DOUBLE_EQ(balance.WATLAYANNCUM(BALANCE::WatTerm::Ini, 1), 0.0);
    EXPECT_DOUBLE_EQ(balance.AMAINISEDCUM(1), 0.0);
    EXPECT_DOUBLE_EQ(balance.SEDANNCUM(BALANCE::SedTerm::Ini, 1), 0.0);
    // The year row starts from it.
    const auto sum = model.folder.read("run1.sum");
    std::istringstream lines(sum);
    int rows = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() != 14 || w[0] != "2000") continue;  // the annual water-layer row
        ++rows;
        EXPECT_EQ(w[2], "39.0000") << line;
    }
    EXPECT_EQ(rows, 1) << sum;
}

TEST(BalanceTerms, StatusCodesOtherThanTheFourLeaveEveryStoreAlone) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    BALANCE& balance = *model.run.modules().balance;
    const double before = balance.AMAINIWATLAYCUM(1);
    const double transformed = balance.WATLAYCUM(BALANCE::WatTerm::Tra, 1);
    for (Status status : {Status::ReadNext, Status::Print, Status::Finish, Status::Profiles,
                          Status::Reinitialise}) {
        balance.UPDATECUMULATIVE(status);
    }
    EXPECT_DOUBLE_EQ(balance.AMAINIWATLAYCUM(1), before);
    EXPECT_DOUBLE_EQ(balance.WATLAYCUM(BALANCE::WatTerm::Tra, 1), transformed);
    EXPECT_FALSE(balance.SUBSTANCEREMOVED());
    EXPECT_DOUBLE_EQ(balance.AMAWATLAYTOT(), 0.0);
}

// The exchange across the top of the sediment and the loss across its bottom, one sediment
// step: per segment g x perimeter x length x dts of the liquid flux g (g.m-2.s-1) of the top
// layer (into the sediment when positive) and of the bottom layer. At the end of a run of the
// flowing ditch the sediment gives back mass, a flux that differs per segment, and nothing
// crosses the closed bottom: a flux read from another cell gives other sums.
TEST(BalanceTerms, SedimentExchangeAndBottomLossFollowTheFluxOfEachColumn) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    ASSERT_EQ(numSeg, 4);
    ASSERT_EQ(numLay, 4);
    const double dts = m.timer->GETDELTIMSED();
    auto& fluxes = *m.sedimentLiquidFluxes;
    double in = 0.0, out = 0.0, down = 0.0;
    std::vector<double> seen;
    for (int seg = 1; seg <= numSeg; ++seg) {
        const double length = m.waterLayer->LENSEG(seg);
        const double top = fluxes.FLMLIQSED(1, seg, 1);
        const double bottom = fluxes.FLMLIQSED(numLay, seg, 1);
        const double mass = top * m.hydrology->LENPERSEDBOU(0) * length * dts;
        (top > 0.0 ? in : out) -= mass;
        down -= bottom * m.hydrology->LENPERSEDBOU(numLay) * length * dts;
        seen.push_back(top);
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "fluxes must differ";
    ASSERT_NE(out, 0.0);
    using S = BALANCE::SedTerm;
    const double before[] = {b.SEDCUM(S::WatLayIn, 1), b.SEDCUM(S::WatLayOut, 1),
                             b.SEDCUM(S::Dwn, 1), b.SEDANNCUM(S::WatLayIn, 1),
                             b.SEDANNCUM(S::Dwn, 1)};
    b.UPDATEAMAWATLAYSEDCUM();
    b.UPDATEAMADWNSEDCUM();
    const double tolerance = 1e-12 * (std::abs(in) + std::abs(out) + std::abs(down));
    EXPECT_NEAR(b.SEDCUM(S::WatLayIn, 1) - before[0], in, tolerance);
    EXPECT_NEAR(b.SEDCUM(S::WatLayOut, 1) - before[1], out, tolerance);
    EXPECT_NEAR(b.SEDCUM(S::Dwn, 1) - before[2], down, tolerance);
    EXPECT_NEAR(b.SEDANNCUM(S::WatLayIn, 1) - before[3], in, tolerance);
    EXPECT_NEAR(b.SEDANNCUM(S::Dwn, 1) - before[4], down, tolerance);
}

// A sediment step adds dts x value / 86400 to the time integral of every cell, also when the
// integral's table is laid out wider than the sediment (a segment more).
class SedimentIntegralLayout : public ::testing::TestWithParam<bool> {};

TEST_P(SedimentIntegralLayout, EveryCellGetsItsOwnValueTimesTheStep) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    auto& c = *m.compounds;
    BALANCE& b = *m.balance;
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    if (GetParam()) {
        SEDIMENTWATLAYCOMPOUNDPROPERTY wider;
        wider.nl = numLay;
        wider.ns = numSeg + 1;
        wider.nc = 1;
        wider.LAYSEGCMP.assign(static_cast<std::size_t>(numLay * (numSeg + 1)), 0.0);
        wider.created = true;
        wider.timeStamp = b.CONLIQSEDCUM.timeStamp;
        b.CONLIQSEDCUM = wider;
    }
    auto& liquid = m.systemConcentration->ConLiqSed;
    for (int seg = 1; seg <= numSeg; ++seg)
        for (int lay = 1; lay <= numLay; ++lay)
            c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(liquid, lay, seg, 1, 100.0 * lay + seg);
    std::vector<double> before;
    for (int seg = 1; seg <= numSeg; ++seg)
        for (int lay = 1; lay <= numLay; ++lay)
            before.push_back(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(b.CONLIQSEDCUM, lay, seg, 1));
    b.UPDATESEDCONCUM();
    const double dts = m.timer->GETDELTIMSED();
    std::size_t k = 0;
    for (int seg = 1; seg <= numSeg; ++seg) {
        for (int lay = 1; lay <= numLay; ++lay, ++k) {
            const double expected = before[k] + dts * (100.0 * lay + seg) / 86400.0;
            EXPECT_DOUBLE_EQ(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(b.CONLIQSEDCUM, lay, seg, 1),
                             expected)
                << "layer " << lay << " segment " << seg;
        }
    }
    if (GetParam()) {
        for (int lay = 1; lay <= numLay; ++lay)
            EXPECT_EQ(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(b.CONLIQSEDCUM, lay, numSeg + 1, 1), 0.0);
    }
}

// The target layer's content, pore-water concentration and sorbed content, refreshed from the
// sediment at the end of the run, add dts x value / 86400 per segment to their time integrals
// in a sediment step.
TEST(BalanceIntegrals, TargetLayerIntegralsAddEachSegmentsValueTimesTheStep) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    auto& c = *m.compounds;
    BALANCE& b = *m.balance;
    const int numSeg = m.waterLayer->GETNUMSEG();
    const double dts = m.timer->GETDELTIMSED();
    const auto tables = testing::refreshedTargetIntegrals(b);
    std::vector<double> before, expected;
    for (const auto& t : tables) {
        for (int seg = 1; seg <= numSeg; ++seg) {
            const double value = (b.*t.value)(seg, 1);
            ASSERT_GT(value, 0.0) << seg;
            before.push_back(c.GETWATERLAYERCOMPOUNDPROPERTY(t.integral, seg, 1));
            expected.push_back(before.back() + dts * value / 86400.0);
        }
    }
    b.UPDATESEDCONCUM();
    std::size_t k = 0;
    for (const auto& t : tables) {
        for (int seg = 1; seg <= numSeg; ++seg, ++k) {
            EXPECT_DOUBLE_EQ(c.GETWATERLAYERCOMPOUNDPROPERTY(t.integral, seg, 1), expected[k]) << k;
            EXPECT_NE(expected[k], before[k]) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BalanceIntegrals, SedimentIntegralLayout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wider" : "SameShape"; });

// A time integral beyond the range of numbers stops the run naming the integral, the layer and
// the segment (the minimal ditch has 4 segments and 4 layers).
TEST(BalanceIntegrals, ANonFiniteIntegralNamesItsLayerAndSegment) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    ASSERT_EQ(m.sediment->GETNUMLAY(), 4);
    m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.systemConcentration->ConLiqSed, 3, 4, 1,
                                                   1e308);
    const std::string time = SISHELLLMX::DAYTOSTR(m.timer->GETTIMLMX());
    testing::InFolder inFolder(model.folder.path());  // the stop writes run1.ERR
    EXPECT_THROW(m.balance->UPDATESEDCONCUM(), LimnexStop);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(e.routine, "UpdateSedConCum");
    EXPECT_EQ(e.line[0], "Time integral of ConLiqSed of Sub is not a finite number (+Infinity)");
    EXPECT_EQ(e.line[1], "in layer 3 of segment 4 at " + TrimRight(time));
}

// The integral of the concentration averaged over the water layer names its compound.
TEST(BalanceIntegrals, ANonFiniteAverageIntegralNamesItsCompound) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    m.compounds->SETCOMPOUNDPROPERTY(m.systemConcentration->ConLiqWatNLAvg, 1, 1e308);
    const std::string time = TrimRight(SISHELLLMX::DAYTOSTR(m.timer->GETTIMLMX()));
    testing::InFolder inFolder(model.folder.path());  // the stop writes run1.ERR
    EXPECT_THROW(m.balance->UPDATEWATLAYCONCUM(), LimnexStop);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(e.routine, "UpdateWatLayConCum");
    EXPECT_EQ(e.line[0],
              "Time integral of ConLiqWatNLAvg of Sub is not a finite number (+Infinity)");
    EXPECT_EQ(e.line[1], "in the water layer at " + time);
}

// A cumulative term beyond the range of numbers stops the run naming the term and its
// compartment: a transformation rate of 1e308 g.m-3.s-1 in one sediment layer makes the
// sediment's transformation term -Infinity while every water-layer term stays finite.
TEST(BalanceTerms, ANonFiniteSedimentTermIsNamedAsTheSediments) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.transformation->VMRTRASEDSTORE(), 1, 1, 1,
                                                   1e308);
    m.integral->FLGSEDSTP = true;
    const std::string time = TrimRight(SISHELLLMX::DAYTOSTR(m.timer->GETTIMLMX()));
    testing::InFolder inFolder(model.folder.path());  // the stop writes run1.ERR
    EXPECT_THROW(m.balance->UPDATECUMULATIVE(Status::Advance), LimnexStop);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(e.routine, "UpdateCumulative");
    EXPECT_EQ(e.line[0], "Cumulative mass AmaTraSed of Sub is not a finite number (-Infinity)");
    EXPECT_EQ(e.line[1], "in the sediment at " + time);
}

// A mass present or a cumulative term out of the range of numbers stops the step that made it,
// naming the first such value in the check's order, wherever the cell stands among the
// segments and layers (the minimal ditch has 4 of each).
struct NonFiniteMass {
    const char* name;
    std::function<void(Modules&)> inject;
    const char* line0;
    const char* where;
};

void PrintTo(const NonFiniteMass& c, std::ostream* os) {
    *os << c.name;
}

class BalanceNonFiniteMass : public ::testing::TestWithParam<NonFiniteMass> {};

TEST_P(BalanceNonFiniteMass, StopsTheStepNamingTheValueAndItsCompartment) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    ASSERT_EQ(m.waterLayer->GETNUMSEG(), 4);
    ASSERT_EQ(m.sediment->GETNUMLAY(), 4);
    // A clean step first: the check after it finds nothing.
    m.integral->FLGSEDSTP = true;
    m.balance->UPDATECUMULATIVE(Status::Advance);
    GetParam().inject(m);
    const std::string time = TrimRight(SISHELLLMX::DAYTOSTR(m.timer->GETTIMLMX()));
    testing::InFolder inFolder(model.folder.path());  // the stop writes run1.ERR
    EXPECT_THROW(m.balance->UPDATECUMULATIVE(Status::Advance), LimnexStop);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(e.routine, "UpdateCumulative");
    EXPECT_EQ(e.line[0], GetParam().line0);
    EXPECT_EQ(e.line[1], std::string(GetParam().where) + " at " + time);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

void setDrift(Modules& m, int seg, double value) {
    m.waterLayer->SETWATERLAYERPROPERTY(m.hydrology->wl.LOADRF, seg, value);
}
void setCrossSection(Modules& m, int seg, double value) {
    m.waterLayer->SETWATERLAYERPROPERTY(m.hydrology->wl.CROSECAREA, seg, value);
}
void setSedimentTransformation(Modules& m, int lay, int seg, double value) {
    m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.transformation->VMRTRASEDSTORE(), lay, seg, 1,
                                                   value);
}

INSTANTIATE_TEST_SUITE_P(
    Balance, BalanceNonFiniteMass,
    ::testing::Values(
        NonFiniteMass{"DriftNaNInAMiddleSegment", [](Modules& m) { setDrift(m, 2, NaN); },
                      "Cumulative mass AmaDrfWatLay of Sub is not a finite number (NaN)",
                      "in the water layer"},
        NonFiniteMass{"DriftInfinityInTheLastSegment", [](Modules& m) { setDrift(m, 4, Inf); },
                      "Cumulative mass AmaDrfWatLay of Sub is not a finite number (+Infinity)",
                      "in the water layer"},
        NonFiniteMass{
            "CrossSectionNaNInAMiddleSegment", [](Modules& m) { setCrossSection(m, 3, NaN); },
            "Mass present AmaWatLay of Sub is not a finite number (NaN)", "in the water layer"},
        NonFiniteMass{"CrossSectionInfinityInTheLastSegment",
                      [](Modules& m) { setCrossSection(m, 4, Inf); },
                      "Mass present AmaWatLay of Sub is not a finite number (+Infinity)",
                      "in the water layer"},
        NonFiniteMass{"SedimentTransformationInAMiddleCell",
                      [](Modules& m) { setSedimentTransformation(m, 2, 3, 1e308); },
                      "Cumulative mass AmaTraSed of Sub is not a finite number (-Infinity)",
                      "in the sediment"},
        NonFiniteMass{"SedimentTransformationInTheLastCell",
                      [](Modules& m) { setSedimentTransformation(m, 4, 4, NaN); },
                      "Cumulative mass AmaTraSed of Sub is not a finite number (NaN)",
                      "in the sediment"}),
    [](const ::testing::TestParamInfo<NonFiniteMass>& info) { return info.param.name; });

// The sediment's balance check weighs its error against the mass present plus every gain,
// formation among them. Still water with every process off leaves the sediment empty and every
// sediment term 0; one step then finds c = 1 g.m-3 in the top cell of the first column while
// r x dts = 3 g.m-3 was formed there. Over the cell's volume V: error = -1 V + 3 V, gains
// = 1 V + 3 V, so the warning reads 2 / 4 = 50 %.
TEST(BalanceTerms, SedimentBalanceWarningCountsFormationAmongTheGains) {
    testing::InProcessRun model(testing::stillWaterInput());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    using S = BALANCE::SedTerm;
    ASSERT_EQ(b.AMASED(1), 0.0);
    for (S t : {S::Tra, S::For, S::WatLayIn, S::WatLayOut, S::Dwn, S::Ers, S::Ini})
        ASSERT_EQ(b.SEDCUM(t, 1), 0.0);
    const double dts = m.timer->GETDELTIMSED();
    m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.partitioning->CONSYSSEDSTORE(), 1, 1, 1, 1.0);
    m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.transformation->VMRFORSEDSTORE(), 1, 1, 1,
                                                   3.0 / dts);
    m.integral->FLGSEDSTP = true;
    testing::InFolder inFolder(model.folder.path());  // the warning writes run1.WRN
    m.shell->ERRORRECORD.set(0, "", "");
    b.UPDATECUMULATIVE(Status::Advance);
    b.UPDATECUMULATIVE(Status::BalanceCheck);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(e.routine, "UpdateCumulative");
    EXPECT_EQ(TrimRight(e.line[0]),
              "Mass balance error of substance: Sub in sediment layer > 0.1%");
    EXPECT_EQ(TrimRight(e.line[2]),
              "Difference in cumulative fluxes and mass present (%):    50.00");
}

// The water's balance check weighs its error against the mass present plus every gain; uptake
// from the air is one where the volatilisation term is positive. Still water with every process
// off; one step finds c = 1 g.m-3 in the first segment (mass M = c A L) while the exchange with
// the air booked V = 3 M into it. Error = -M + V = 2 M, gains M + V = 4 M: 50 %. Without the
// uptake among the gains it would read 200 % for a balance whose only fault is M - V.
TEST(BalanceTerms, WaterBalanceWarningCountsUptakeFromTheAirAmongTheGains) {
    testing::InProcessRun model(testing::stillWaterInput());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    using W = BALANCE::WatTerm;
    ASSERT_EQ(b.AMAWATLAY(1), 0.0);
    const double area = m.hydrology->CROSECAREA(1);
    const double length = m.waterLayer->LENSEG(1);
    const double width = m.hydrology->WIDWATSYSSURTIMPLUSHLF(1);
    const double dtw = m.timer->GETDELTIMWAT();
    ASSERT_GT(area * length * width * dtw, 0.0);
    const double mass = area * length;  // c = 1 g.m-3
    auto& sys = const_cast<WATERLAYERCOMPOUNDPROPERTY&>(m.partitioning->CONSYSWATLAYSTORE());
    m.compounds->SETWATERLAYERCOMPOUNDPROPERTY(sys, 1, 1, 1.0);
    auto& air = const_cast<WATERLAYERCOMPOUNDPROPERTY&>(m.waterLayerFluxes->FLMEXCWATATMSTORE());
    m.compounds->SETWATERLAYERCOMPOUNDPROPERTY(air, 1, 1, 3.0 * mass / (dtw * width * length));
    testing::InFolder inFolder(model.folder.path());  // the warning writes run1.WRN
    m.shell->ERRORRECORD.set(0, "", "");
    b.UPDATECUMULATIVE(Status::Advance);
    ASSERT_NEAR(b.AMAWATLAY(1), mass, 1e-12 * mass);
    ASSERT_NEAR(b.WATLAYCUM(W::Vol, 1), 3.0 * mass, 1e-9 * mass);
    b.UPDATECUMULATIVE(Status::BalanceCheck);
    const ErrorRecord& e = m.shell->ERRORRECORD;
    EXPECT_EQ(TrimRight(e.line[0]), "Mass balance error of substance: Sub in water layer > 0.1%");
    EXPECT_EQ(TrimRight(e.line[2]),
              "Difference in cumulative fluxes and mass present (%):    50.00");
}

// The sediment books its exchange with the water when its step ends, the water layer in every
// water step; with steps from the input that fill no hour whole, an hour can end within a
// sediment step. The check compares the two over the steps both have booked: after the first
// of two water steps of a sediment step it finds nothing; after the second, which ends the
// sediment step, it compares the two water steps with the sediment's step. Flux f into the
// sediment (negative) or out of it in every segment; the sediment books share x what the water
// booked. 2 % less is 0.02 of the water side (test a, guarded by the water's loss to the
// sediment), and, out of the sediment, 0.02 / 0.98 = 2.04082 % of the sediment side (test b).
struct ExchangeCase {
    const char* name;
    double flux;             // g.m-2.s-1, positive out of the sediment
    double share;            // of the water's exchange that the sediment books
    const char* difference;  // the warning's third line, or empty
};

void PrintTo(const ExchangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ExchangeCheck : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeCheck, ComparesTheStepsBothSidesBooked) {
    const ExchangeCase& c = GetParam();
    testing::InProcessRun model(testing::stillWaterInput());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    ASSERT_EQ(b.WATLAYCUM(BALANCE::WatTerm::SedIn, 1), 0.0);
    ASSERT_EQ(b.SEDCUM(BALANCE::SedTerm::WatLayIn, 1), 0.0);
    const int numSeg = m.waterLayer->GETNUMSEG();
    const int numLay = m.sediment->GETNUMLAY();
    const double dtw = m.timer->GETDELTIMWAT(), dts = m.timer->GETDELTIMSED();
    auto& water = const_cast<WATERLAYERCOMPOUNDPROPERTY&>(m.waterLayerFluxes->FLMSEDWATLAYSTORE());
    auto& pore =
        const_cast<SEDIMENTWATLAYCOMPOUNDPROPERTY&>(m.sedimentLiquidFluxes->FLMLIQSEDSTORE());
    ASSERT_TRUE(water.created && pore.created);
    for (int seg = 1; seg <= numSeg; ++seg) {
        m.compounds->SETWATERLAYERCOMPOUNDPROPERTY(water, seg, 1, c.flux);
        m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(pore, 1, seg, 1,
                                                       c.share * c.flux * 2.0 * dtw / dts);
        m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(pore, numLay, seg, 1, 0.0);
    }
    testing::InFolder inFolder(model.folder.path());  // a warning writes run1.WRN
    // The clock back at the start: the steps below are not the last of the run.
    m.shell->RESETSHELLTIM();
    ErrorRecord& e = m.shell->ERRORRECORD;
    for (bool sedimentStep : {false, true}) {
        SCOPED_TRACE(sedimentStep ? "second water step" : "first water step");
        m.integral->FLGSEDSTP = sedimentStep;
        e.set(0, "", "");
        b.UPDATECUMULATIVE(Status::Advance);
        b.UPDATECUMULATIVE(Status::BalanceCheck);
        if (!sedimentStep || std::string(c.difference).empty()) {
            EXPECT_EQ(TrimRight(e.line[0]), "");
        } else {
            EXPECT_EQ(TrimRight(e.line[0]),
                      "Mass fluxes between water and sediment not consistent");
            EXPECT_EQ(TrimRight(e.line[2]), c.difference);
        }
    }
    // The water booked both steps, the sediment its one step.
    const double booked =
        b.WATLAYCUM(BALANCE::WatTerm::SedIn, 1) + b.WATLAYCUM(BALANCE::WatTerm::SedOut, 1);
    const double sediment =
        b.SEDCUM(BALANCE::SedTerm::WatLayIn, 1) + b.SEDCUM(BALANCE::SedTerm::WatLayOut, 1);
    ASSERT_NE(booked, 0.0);
    EXPECT_NEAR(-sediment, c.share * booked, 1e-12 * std::abs(booked));
}

const ExchangeCase exchangeCases[] = {
    {"IntoTheSedimentAlike", -1e-4, 1.0, ""},
    {"IntoTheSedimentTwoPercentLess", -1e-4, 0.98,
     "Difference in cumulative of mass fluxes (%):  2.00000"},
    {"OutOfTheSedimentAlike", 1e-4, 1.0, ""},
    {"OutOfTheSedimentTwoPercentLess", 1e-4, 0.98,
     "Difference in cumulative of mass fluxes (%):  2.04082"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExchangeCheck, ::testing::ValuesIn(exchangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// At the end of the run the check compares every water step the water booked: a water step
// that no sediment step followed is then a difference (the run closes its last sediment step
// with it, so a sound run never shows one). Flux 1e-4 g.m-2.s-1 into the sediment in the one
// water step; the sediment books none of it: 100 % of the water side.
TEST(ExchangeCheckAtRunEnd, ComparesEveryWaterStepOfTheRun) {
    testing::InProcessRun model(testing::stillWaterInput());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    ASSERT_TRUE(m.timer->SHELLSTEPENDSRUN());
    auto& water = const_cast<WATERLAYERCOMPOUNDPROPERTY&>(m.waterLayerFluxes->FLMSEDWATLAYSTORE());
    for (int seg = 1; seg <= m.waterLayer->GETNUMSEG(); ++seg)
        m.compounds->SETWATERLAYERCOMPOUNDPROPERTY(water, seg, 1, -1e-4);
    testing::InFolder inFolder(model.folder.path());
    ErrorRecord& e = m.shell->ERRORRECORD;
    e.set(0, "", "");
    m.integral->FLGSEDSTP = false;
    b.UPDATECUMULATIVE(Status::Advance);
    b.UPDATECUMULATIVE(Status::BalanceCheck);
    EXPECT_EQ(TrimRight(e.line[0]), "Mass fluxes between water and sediment not consistent");
    EXPECT_EQ(TrimRight(e.line[2]), "Difference in cumulative of mass fluxes (%):100.00000");
}

// The check after a step in which every value stayed finite lets the run go on, also after
// many steps, and the terms keep adding up: the drift of each step is booked once.
TEST(BalanceTerms, FiniteStepsPassTheCheckAndBookTheirDrift) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    const double before = m.balance->WATLAYCUM(BALANCE::WatTerm::Drf, 1);
    testing::InFolder inFolder(model.folder.path());  // a warning of the check writes files
    for (int step = 1; step <= 3; ++step) {
        // 0.01 g per m of segment in every segment of 25 m: 4 x 25 x 0.01 = 1 g a step.
        for (int seg = 1; seg <= 4; ++seg) setDrift(m, seg, 0.01);
        EXPECT_NO_THROW(m.balance->UPDATECUMULATIVE(Status::Advance));
        EXPECT_NO_THROW(m.balance->UPDATECUMULATIVE(Status::BalanceCheck));
    }
    EXPECT_NEAR(m.balance->WATLAYCUM(BALANCE::WatTerm::Drf, 1) - before, 3.0, 1e-12);
}

// A step without drift books nothing, and a load in the last segment alone is booked in
// full: 0.02 g per m over 25 m is 0.5 g.
TEST(BalanceTerms, DriftInOneSegmentIsBookedAfterStepsWithout) {
    testing::InProcessRun model(withInitialMass());
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    using W = BALANCE::WatTerm;
    const double before = m.balance->WATLAYCUM(W::Drf, 1);
    const double annualBefore = m.balance->WATLAYANNCUM(W::Drf, 1);
    testing::InFolder inFolder(model.folder.path());
    m.balance->UPDATEAMADRFCUM();
    EXPECT_EQ(m.balance->WATLAYCUM(W::Drf, 1), before);
    setDrift(m, 4, 0.02);
    m.balance->UPDATEAMADRFCUM();
    EXPECT_NEAR(m.balance->WATLAYCUM(W::Drf, 1) - before, 0.5, 1e-12);
    EXPECT_NEAR(m.balance->WATLAYANNCUM(W::Drf, 1) - annualBefore, 0.5, 1e-12);
    // The load is consumed: the next step books nothing more.
    m.balance->UPDATEAMADRFCUM();
    EXPECT_NEAR(m.balance->WATLAYCUM(W::Drf, 1) - before, 0.5, 1e-12);
}

}  // namespace
}  // namespace limnex
