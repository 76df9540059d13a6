// Whole runs of the minimal ditch (4 x 25 m, 0.3 m deep, bottom 1 m, side slope 1, one day
// of 144 water steps of 600 s) whose mass balance must close: the transport scheme is
// conservative, so every gram it moves has to show up in one of the booked terms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../main/in_process_run.h"
#include "balance/balance.h"
#include "hydrology/hydr.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

using e2e::withRecord;
using Changes = std::vector<std::pair<std::string, std::string>>;
using W = BALANCE::WatTerm;
using S = BALANCE::SedTerm;

// The fixture with 1 g.m-3 of the substance in the water at the start, linear sorption, and
// the records of the case replaced (value, keyword; the unit text is written again).
std::string ditch(const Changes& changes) {
    Changes all = {{"1.0", "ConSysWatIni (g.m-3)"},
                   {"1.0", "ExpFreSusSol_Sub (-)"},
                   {"1.0", "ExpFreSed_Sub (-)"}};
    all.insert(all.end(), changes.begin(), changes.end());
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    for (const auto& [value, record] : all) {
        const std::string keyword = record.substr(0, record.find(' '));
        input = withRecord(input, keyword, value + " " + record + " !");
    }
    return input;
}

const Changes StillWater = {{"0", "VelWatFlwBas (m.d-1)"}, {"0", "QBasWatCrsInp (m3.d-1)"}};
const Changes NoVolatilisation = {{"0", "PreVapRef_Sub (Pa)"}};
const Changes NoDiffusion = {{"0", "CofDifWatRef_Sub (m2.d-1)"}};
const Changes NoSorption = {{"0", "KomSusSol_Sub (L.kg-1)"}, {"0", "KomSed_Sub (L.kg-1)"}};
// The slowest decay the input allows, without temperature dependence: k = ln 2 / 1e6 d.
const Changes NoDecay = {{"1e6", "DT50WatRef_Sub (d)"},
                         {"1e6", "DT50SedRef_Sub (d)"},
                         {"0", "MolEntTraWat_Sub (kJ.mol-1)"},
                         {"0", "MolEntTraSed_Sub (kJ.mol-1)"}};
const double SlowDecayPerStep = std::log(2.0) / (1e6 * 86400.0) * 600.0;

// Mass left and mass moved by a loss of the fraction x per step, besides the slow decay,
// after the 144 steps of the day starting from 39 g.
double leftAfterDay(double x) {
    return 39.0 * std::pow(1.0 - x - SlowDecayPerStep, 144);
}
double movedInDay(double x) {
    const double r = 1.0 - x - SlowDecayPerStep;
    return 39.0 * x * (1.0 - std::pow(r, 144)) / (1.0 - r);
}

Changes join(std::initializer_list<Changes> parts) {
    Changes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

double waterError(const BALANCE& b) {
    return -b.AMAWATLAY(1) + b.WATLAYCUM(W::Ini, 1) + b.WATLAYCUM(W::Tra, 1) +
           b.WATLAYCUM(W::SedIn, 1) + b.WATLAYCUM(W::SedOut, 1) + b.WATLAYCUM(W::Dwn, 1) +
           b.WATLAYCUM(W::Ups, 1) + b.WATLAYCUM(W::Rno, 1) + b.WATLAYCUM(W::Vol, 1) +
           b.WATLAYCUM(W::Drf, 1) + b.WATLAYCUM(W::AtmDep, 1) + b.WATLAYCUM(W::Dra, 1) +
           b.WATLAYCUM(W::For, 1);
}
double sedimentError(const BALANCE& b) {
    return -b.AMASED(1) + b.SEDCUM(S::Ini, 1) + b.SEDCUM(S::Tra, 1) + b.SEDCUM(S::WatLayIn, 1) +
           b.SEDCUM(S::WatLayOut, 1) + b.SEDCUM(S::Dwn, 1) + b.SEDCUM(S::Ers, 1) +
           b.SEDCUM(S::For, 1);
}

struct ClosureCase {
    const char* name;
    Changes changes;
    W term;  // the water-layer term the case is about: it must have booked mass
};

void PrintTo(const ClosureCase& c, std::ostream* os) {
    *os << c.name;
}

class BalanceClosure : public ::testing::TestWithParam<ClosureCase> {};

TEST_P(BalanceClosure, EndOfRunBalanceClosesWithoutWarnings) {
    const ClosureCase& c = GetParam();
    testing::InProcessRun model(ditch(c.changes));
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    // The mass that entered: the initial mass of the water layer (39 g of dissolved
    // substance plus what sorbs to suspended solids).
    const double entered = b.AMAINIWATLAYCUM(1);
    ASSERT_GT(entered, 39.0 - 1e-9);
    EXPECT_GT(std::fabs(b.WATLAYCUM(c.term, 1)), 1e-3 * entered) << "no mass booked";
    EXPECT_LE(std::fabs(waterError(b)), 1e-9 * entered);
    EXPECT_LE(std::fabs(sedimentError(b)), 1e-9 * entered);
    EXPECT_NEAR(b.AMAERRWATLAY(1), waterError(b), 1e-12 * entered);
    // Both compartments booked the same exchange.
    EXPECT_NEAR(b.WATLAYCUM(W::SedIn, 1) + b.WATLAYCUM(W::SedOut, 1),
                -(b.SEDCUM(S::WatLayIn, 1) + b.SEDCUM(S::WatLayOut, 1)), 1e-9 * entered);
    const std::string warnings =
        model.folder.exists("run1.WRN") ? model.folder.read("run1.WRN") : "";
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;
}

INSTANTIATE_TEST_SUITE_P(
    Ditch, BalanceClosure,
    ::testing::Values(
        ClosureCase{"AllProcesses", {}, W::Dwn},
        ClosureCase{"Outflow", join({NoVolatilisation, NoDiffusion, NoDecay}), W::Dwn},
        ClosureCase{"Volatilisation", join({StillWater, NoDiffusion, NoDecay}), W::Vol},
        ClosureCase{"DiffusionIntoTheSediment", join({StillWater, NoVolatilisation, NoDecay}),
                    W::SedIn},
        // Still water, decay in water and sediment only: the closed system of the
        // integration tests, with 1 mg.kg-1 in the sediment at the start.
        ClosureCase{"ClosedSystemDecay",
                    join({StillWater, NoVolatilisation, NoDiffusion, NoSorption}), W::Tra},
        ClosureCase{"SorptionToSuspendedSolids",
                    join({StillWater,
                          NoVolatilisation,
                          NoDiffusion,
                          NoDecay,
                          {{"1000", "KomSusSol_Sub (L.kg-1)"}}}),
                    W::Ini}),
    [](const auto& info) { return std::string(info.param.name); });

// Freundlich sorption (exponent 0.9) to suspended solids and sediment, with all processes
// and 1 mg.kg-1 in the sediment at the start: the iteration ends within its tolerance, and
// the concentration it keeps must hold the mass the scheme moved, so that the stored masses
// and the booked terms still agree to 1e-9 of what entered.
TEST(BalanceClosureFreundlich, StoredAndBookedMassesAgree) {
    std::string input = ditch({{"0.9", "ExpFreSusSol_Sub (-)"}, {"0.9", "ExpFreSed_Sub (-)"}});
    const std::string sedIni = "table interpolate CntSysSedIni (mg.kg-1)\n0.00  0.0\n";
    input.replace(input.find(sedIni), sedIni.size(),
                  "table interpolate CntSysSedIni (mg.kg-1)\n0.00  1.0\n");
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    const double entered = b.AMAINIWATLAYCUM(1) + b.SEDCUM(S::Ini, 1);
    ASSERT_GT(b.SEDCUM(S::Ini, 1), 1.0);
    // Both compartments exchanged and changed.
    EXPECT_GT(std::fabs(b.SEDCUM(S::WatLayIn, 1) + b.SEDCUM(S::WatLayOut, 1)), 1e-3);
    EXPECT_LE(std::fabs(waterError(b)), 1e-9 * entered) << waterError(b);
    EXPECT_LE(std::fabs(sedimentError(b)), 1e-9 * entered) << sedimentError(b);
}

// One segment of 100 m that only flows (u = 100 m.d-1): each 600 s step the segment loses
// the fraction x = u dt / L of its mass across the downstream end.
TEST(BalanceTerms, OutflowOfOneSegmentFollowsTheExplicitUpwindSolution) {
    std::string input = ditch(join({NoVolatilisation, NoDiffusion, NoDecay, NoSorption}));
    const std::string body = "100   4       1.0";
    input.replace(input.find(body), body.size(), "100   1       1.0");
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    const double x = (100.0 / 86400.0) * 600.0 / 100.0;
    EXPECT_NEAR(b.AMAWATLAY(1), leftAfterDay(x), 1e-9);  // 14.30 g
    EXPECT_NEAR(b.WATLAYCUM(W::Dwn, 1), -movedInDay(x), 1e-9);
}

// Volatilisation with a Henry coefficient so large that the gas film does not limit the
// transfer: the liquid-film coefficient k = 0.2 m.h-1 x sqrt(44 / 300) carries the loss
// through the 1.6 m wide surface of the 0.39 m2 cross-section.
TEST(BalanceTerms, VolatilisationFollowsTheLiquidFilmLimitedLoss) {
    testing::InProcessRun model(ditch(join({StillWater,
                                            NoDiffusion,
                                            NoDecay,
                                            NoSorption,
                                            {{"200000", "PreVapRef_Sub (Pa)"},
                                             {"0", "MolEntVap_Sub (kJ.mol-1)"},
                                             {"0.001", "SlbWatRef_Sub (mg.L-1)"},
                                             {"0", "MolEntSlb_Sub (kJ.mol-1)"}}})));
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    const double k = 0.2 / 3600.0 * std::sqrt(44.0 / 300.0);
    const double x = 600.0 * k * 1.6 / 0.39;
    EXPECT_NEAR(b.AMAWATLAY(1), leftAfterDay(x), 1e-6 * 39.0);
    EXPECT_NEAR(b.WATLAYCUM(W::Vol, 1), -movedInDay(x), 1e-6 * 39.0);
    EXPECT_LT(b.WATLAYCUM(W::Vol, 1), 0.0);
}

// With sorption to suspended solids the initial state holds the input concentration
// dissolved plus the sorbed share ConSus x CntOmSusSol x KomSusSol x c, and that is the mass
// booked as initially present: 39 g x (1 + 15 g.m-3 x 0.09 x 100e-6 m3.g-1).
TEST(BalanceTerms, InitialWaterLayerMassIncludesTheSorbedShare) {
    testing::InProcessRun model(ditch({}));
    ASSERT_EQ(model.start(), "");
    EXPECT_NEAR(model.run.modules().balance->AMAINIWATLAYCUM(1), 39.0 * (1.0 + 15.0 * 0.09e-4),
                1e-9);
}

// The integral of the applied dispersion over the day, in m2.s-1 x s: the input 1500 m2.d-1
// plus the correction of the explicit scheme for its numerical dispersion, u^2 dt / 2, at the
// three inner boundaries; the downstream end carries none.
TEST(BalanceIntegrals, AppliedDispersionIsIntegratedOverTheRun) {
    testing::InProcessRun model(ditch(join({NoSorption})));
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    const double u = 100.0 / 86400.0;
    const double expected = 86400.0 * (1500.0 / 86400.0 + 0.5 * u * u * 600.0);  // 1534.72
    for (int seg = 1; seg <= 3; ++seg) {
        EXPECT_NEAR(m.compounds->GETWATERLAYERCOMPOUNDPROPERTY(m.hydrology->COFDISCALCCUM, seg, 1),
                    expected, 1e-9 * expected)
            << seg;
    }
    EXPECT_DOUBLE_EQ(m.compounds->GETWATERLAYERCOMPOUNDPROPERTY(m.hydrology->COFDISCALCCUM, 4, 1),
                     0.0);
}

// Every time integral has been advanced to the end of the run: one day after 1 January 2000
// 0:00, which is day 100 x 365 + 24 = 36524 since 1900. The sediment steps equal the water
// steps, so the sediment integrals have completed the day as well.
TEST(BalanceIntegrals, IntegrationTimesReachTheEndOfTheRun) {
    testing::InProcessRun model(ditch({}));
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    const double end = 36525.0;
    const std::pair<const char*, double> times[] = {
        {"ConSysWatLay", b.CONSYSWATLAYCUM.timeStamp},
        {"ConLiqWatLay", b.CONLIQWATLAYCUM.timeStamp},
        {"CntSorMph", b.CNTSORMPHCUM.timeStamp},
        {"CntSorSusSol", b.CNTSORSUSSOLCUM.timeStamp},
        {"ConLiqWatNLAvg", b.CONLIQWATNLAVGCUM.timeStamp},
        {"ConSysSed", b.CONSYSSEDCUM.timeStamp},
        {"ConLiqSed", b.CONLIQSEDCUM.timeStamp},
        {"CntSorSed", b.CNTSORSEDCUM.timeStamp},
        {"CntSedTgt", b.CNTSEDTGTCUM.timeStamp},
        {"ConLiqSedTgt", b.CONLIQSEDTGTCUM.timeStamp},
        {"CntSorSedTgt", b.CNTSORSEDTGTCUM.timeStamp}};
    for (const auto& [name, time] : times) EXPECT_NEAR(time, end, 1e-9) << name;
}

// Constant flow: 100 m.d-1 through the 0.39 m2 cross-section enters at the upstream end as
// it leaves at the downstream end, 39 m3 in the day, so the volume check closes.
TEST(BalanceVolumes, ConstantFlowEntersAtTheUpstreamEnd) {
    testing::InProcessRun model(ditch({}));
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    EXPECT_NEAR(m.hydrology->QBOU(0), 39.0 / 86400.0, 1e-15);
    EXPECT_NEAR(m.waterLayer->GETWATERSYSTEMPROPERTY(m.hydrology->ws.VOLERRWATLAY), 0.0, 1e-9);
    bool found = false;
    for (const auto& line : model.folder.lines("run1.sum")) {
        if (line.find("BalWatLay") == std::string::npos || line.rfind("  2000", 0) != 0) continue;
        found = true;
        // DelSto VolPrc VolDra VolRun VolUps VolDwn
        EXPECT_NE(line.find("0.0000      39.0000      39.0000"), std::string::npos) << line;
        // The depth stays 0.3 m: the stored volume ends as it started, 39 m3.
        std::istringstream words(line);
        std::string year, identifier;
        double delSto = -1.0;
        words >> year >> identifier >> delSto;
        EXPECT_NEAR(delSto, 0.0, 5e-5) << line;
    }
    EXPECT_TRUE(found);
}

// A VELMOR run fed by a soil leaching model's file: applications of 1.2 kg.ha-1 at 05-Jan-2000
// 09:00 and 0.8 kg.ha-1 a day later, in still water. Each deposits for the 24 hourly shell
// steps after it: 0.001 Pa lies in the class of 0.221 % of the applied mass a day, reduced
// by exp(-0.05446 (5.6 - 1)) for the 5.6 m from the crop edge to the centre of the ditch,
// onto the 1.6 m wide surface of the 100 m ditch.
TEST(BalanceTerms, AtmosphericDepositionIsBookedAsItEntersTheWater) {
    std::string input = ditch(join({StillWater,
                                    NoDiffusion,
                                    NoDecay,
                                    NoSorption,
                                    {{"0", "ConSysWatIni (g.m-3)"},
                                     {"VELMOR", "CallingProgram"},
                                     {"KORVA", "OptLoa"},
                                     {"07-Jan-2000", "TimEnd"},
                                     {"0.001", "PreVapRef_Sub (Pa)"},
                                     {"0", "MolEntVap_Sub (kJ.mol-1)"},
                                     {"2e9", "SlbWatRef_Sub (mg.L-1)"},
                                     {"5", "XCrpWatSysTop (m)"}}}));
    const std::string empty = "table Loadings\nend_table\n";
    input.replace(input.find(empty), empty.size(),
                  "table Loadings\n01-Jan-2000 L 0 0 100\n01-Jan-2000 L 0 0 100\nend_table\n");
    testing::InProcessRun model(input);
    testing::addKorvaLoadingsAndWeather(model);
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    const double perSecond = 0.01 / 86400.0 * 0.221 * std::exp(-0.05446 * 4.6);
    const double deposited = (0.12 + 0.08) * perSecond * 86400.0 * 1.6 * 100.0;  // 0.0118 g
    EXPECT_NEAR(b.WATLAYCUM(W::AtmDep, 1), deposited, 2e-6 * deposited);
    EXPECT_LE(std::fabs(waterError(b)), 1e-9 * deposited);
    const std::string warnings =
        model.folder.exists("run1.WRN") ? model.folder.read("run1.WRN") : "";
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
}

}  // namespace
}  // namespace limnex

namespace limnex {
namespace {

// Volumes beyond the range of numbers (once a water body of 1e155 m) leave the volume error
// NaN: the run stops, naming it, instead of printing "VolErrWatLay NaN" beside the marker.
TEST(BalanceVolumes, VolumeErrorThatIsNotANumberStopsTheRun) {
    testing::InProcessRun model(ditch({}));
    ASSERT_EQ(model.start(), "");
    Modules& m = model.run.modules();
    testing::InFolder inFolder(model.folder.path());
    m.hydrology->VolUps = std::numeric_limits<double>::infinity();
    m.hydrology->VolDwn = std::numeric_limits<double>::infinity();  // inf - inf
    try {
        m.balance->UPDATECUMULATIVE(Status::VolumeBalance);
        ADD_FAILURE() << "the run did not stop";
    } catch (const LimnexStop&) {
        const auto error = model.folder.lines("run1.ERR");
        ASSERT_GE(error.size(), 2u);
        EXPECT_EQ(error[0], "Volume balance error VolErrWatLay is not a finite number (NaN)");
        EXPECT_EQ(error[1].rfind("in the water layer at ", 0), 0u) << error[1];
    }
}

}  // namespace
}  // namespace limnex
