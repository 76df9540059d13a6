// Cumulative drainage, run-off and upstream terms of the water layer in runs of a ditch
// (4 x 25 m) or a pond fed by a loading file of constant fluxes over two days.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "../main/in_process_run.h"
#include "../support/param_name.h"
#include "balance/balance.h"
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "integration/integral.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {
namespace {

using e2e::withRecord;
using W = BALANCE::WatTerm;

const std::filesystem::path kGreenhouse =
    std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "greenhouse";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 48 hourly records of 01-Jan-2000 01h00 to 03-Jan-2000 00h00, each "<date> <values>"
// or, with the time in days first, "<time> <date> <values>".
std::string hourly(const std::string& header, const std::string& values, bool withTime = false) {
    std::string text = header;
    char date[48];
    for (int k = 1; k <= 48; ++k) {
        if (withTime)
            std::snprintf(date, sizeof date, "%.4f %02d-Jan-2000-%02dh00", k / 24.0, 1 + k / 24,
                          k % 24);
        else
            std::snprintf(date, sizeof date, "%02d-Jan-2000-%02dh00", 1 + k / 24, k % 24);
        text += std::string(date) + " " + values + "\n";
    }
    return text;
}

// Seconds of constant flux in the 48 hours: each record's flux rises linearly over the 60
// water steps (60 s) of its hour from the previous record's, which is 0 before the first, so
// the first hour carries (N - 1) / (2N) = 59/120 of its record.
constexpr double FluxSeconds = 3600.0 * (47.0 + 59.0 / 120.0);

// The substance and report records of an online run, which the hydrology-only files leave out.
const std::string Extra =
    "0.01 PreVapRef_Sub (Pa)\n20 TemRefVap_Sub (C)\n95 MolEntVap_Sub (kJ.mol-1)\n"
    "1.0 SlbWatRef_Sub (mg.L-1)\n20 TemRefSlb_Sub (C)\n27 MolEntSlb_Sub (kJ.mol-1)\n"
    "Westland Location\nSub SubstanceName\nNo PercentileReport\nNo ExposureReport\n"
    "01-Apr StaTimPrdTgt\n30-Sep EndTimPrdTgt\nInput OptDis\n1500 CofDisPhsInp (m2.d-1)\n"
    "0.0 ConAir (kg.m-3)\n";

struct LateralCase {
    const char* OptFloWat;
    const char* OptLoa;
    const char* FileName;  // the loading file, written in the run folder
    std::string File;
    double Dra, Rno, Ups;  // g, by hand
    const char* OptUpsInp = "No";
    const char* OptSys = "Soilless";
};

void PrintTo(const LateralCase& c, std::ostream* os) {
    *os << c.OptFloWat << " flow, loading " << c.OptLoa << " from " << c.FileName
        << ", upstream input " << c.OptUpsInp << ", " << c.OptSys;
}

// The greenhouse run of the hydrology tests made an online run, with the loading option and
// file of the case and water steps short enough for the flow.
std::string ditchInput(const LateralCase& c) {
    std::string input = readText(kGreenhouse / "gh.lmx");
    input = withRecord(input, "OptHyd", "OnLine");
    input = withRecord(input, "OptLoa", c.OptLoa);
    input = withRecord(input, "OptFloWat", c.OptFloWat);
    input = withRecord(input, "OptUpsInp", c.OptUpsInp);
    input = withRecord(input, "OptSys", c.OptSys);
    input = withRecord(input, "TimStpWat", "60 TimStpWat (s) !");
    input = withRecord(input, "MaxTimStpWat", "60 MaxTimStpWat (s) !");
    input.insert(input.find("table compounds"),
                 Extra + "20 WidFldRnf (m)\n20 WidFldErs (m)\n0.5 RatInfDir (-)\ntable Soil\n" +
                     c.FileName + "\nend_table\n");
    return input;
}

// Starts the run of a case in its folder, with the soil file and the case's loading file;
// the start's error, or "".
std::string startDitch(testing::InProcessRun& model, const LateralCase& c) {
    std::filesystem::copy_file(kGreenhouse / "Westland_C.s2l",
                               model.folder.path() / "Westland_C.s2l");
    model.folder.write(c.FileName, c.File);
    return model.start();
}

class BalanceLateralTerms : public ::testing::TestWithParam<LateralCase> {};

TEST_P(BalanceLateralTerms, CumulativeTermsOfTheLoadingFile) {
    const LateralCase& c = GetParam();
    testing::InProcessRun model(ditchInput(c));
    ASSERT_EQ(startDitch(model, c), "");
    const BALANCE& b = *model.run.modules().balance;
    EXPECT_NEAR(b.WATLAYCUM(W::Dra, 1), c.Dra, 1e-9 * (1.0 + c.Dra));
    EXPECT_NEAR(b.WATLAYCUM(W::Rno, 1), c.Rno, 1e-9 * (1.0 + c.Rno));
    EXPECT_NEAR(b.WATLAYCUM(W::Ups, 1), c.Ups, 1e-9 * (1.0 + c.Ups));
    // What the balance books is what entered: the water layer's balance closes.
    EXPECT_EQ(model.folder.read("run1.WRN").find("Mass balance error"), std::string::npos);
}

// The drainage file's 3.6 mg.m-2.h-1 per second, with its single-precision factor.
constexpr double Macro = 3.6 * 2.7777779097151425e-7;
// The run-off file's 7.2 mg.m-2.h-1 per second.
constexpr double Przm = 7.2 / 3.6e6;
// The greenhouse's 0.001 g.m-2.h-1 from 1 ha, per second.
constexpr double Soram = 1e4 * 0.001 / 3600.0;
// The soil files' matrix drainage of 0.001 m.d-1 at 1e-3 kg.m-3 and bypass drainage of
// 0.002 m.d-1 at 2e-3 kg.m-3, per m2 of field and second (their run-off does not count).
constexpr double Korva = (0.001 * 1e-3 + 0.002 * 2e-3) * 1000.0 / 86400.0;

// Drainage files of 0.36 mm.h-1 carrying 3.6 mg.m-2.h-1, run-off files of 0.36 mm.h-1 carrying
// 7.2 mg.m-2.h-1 without erosion, and greenhouse files of 0.0036 m.h-1 carrying 0.001 g.m-2.h-1.
const std::string DrainFile =
    hourly("* drainage\n*   Compound : Sub\n#NumApp  0\n* No Date Mass\n", "0.36 3.6");
const std::string RunoffFile =
    hourly("* run-off\n*  Chemical: Sub\n#NumApp  0\n* No Date Mass\n", "0.36 7.2 0 0 0");
const std::string GreenhouseFile = hourly(
    "* greenhouse\n*  Number of substances:   1\n*  Substance name:  Sub\n", "0.0036 0.001", true);
const std::string SoilFile = hourly(
    "* soil\n*  Number of substances:   1\n*  NumApp    0\n* No Date Mass\n"
    "* Drain flux and concentration data for substance Sub\n",
    "0.01 0.001 0.002 0.5 1e-3 2e-3", true);

INSTANTIATE_TEST_SUITE_P(
    Sources, BalanceLateralTerms,
    ::testing::Values(
        // Drainage from 10 m of field along 100 m; without upstream input nothing enters
        // at the upstream end.
        LateralCase{"Variable", "MACRO", "drain.m2l", DrainFile, Macro * 10.0 * 100.0 * FluxSeconds,
                    0.0, 0.0},
        // With upstream input the treated 1 ha x 0.5 of the catchment drains alike.
        LateralCase{"Variable", "MACRO", "drain.m2l", DrainFile, Macro * 10.0 * 100.0 * FluxSeconds,
                    0.0, 1e4 * 0.5 * Macro* FluxSeconds, "Yes"},
        // Run-off from 20 m of field along 100 m, and with upstream input from the treated
        // 1 ha x 0.5 of the catchment.
        LateralCase{"Variable", "PRZM", "runoff.r2l", RunoffFile, 0.0,
                    Przm * 20.0 * 100.0 * FluxSeconds, 0.0},
        LateralCase{"Variable", "PRZM", "runoff.r2l", RunoffFile, 0.0,
                    Przm * 20.0 * 100.0 * FluxSeconds, 1e4 * 0.5 * Przm* FluxSeconds, "Yes"},
        // The greenhouse's point source enters the first segment.
        LateralCase{"Variable", "SORAM", "run1.q2l", GreenhouseFile, 0.0, 0.0, Soram* FluxSeconds},
        // The soil-bound greenhouse of 1 ha drains through the point source.
        LateralCase{"Variable", "SORAM", "run1_1.k2l", SoilFile, 0.0, 0.0, 1e4 * Korva* FluxSeconds,
                    "No", "Soil_bound"},
        // The soil files as the loading option: drainage from 10 m of field along 100 m.
        LateralCase{"Variable", "KORVA", "run1_1.k2l", SoilFile, Korva * 10.0 * 100.0 * FluxSeconds,
                    0.0, 0.0}),
    [](const auto& aInfo) {
        return ParamName(aInfo.index, aInfo.param.OptFloWat, aInfo.param.OptLoa,
                         aInfo.param.FileName, aInfo.param.OptSys);
    });

// A pond takes the drainage or run-off of a field as large as its own surface (0.1 ha); its
// 600 s water steps give the first hour 5/12 of its record.
constexpr double PondSeconds = 3600.0 * (47.0 + 5.0 / 12.0);

// Eroded soil of the run-off file (3.6 mg.m-2.h-1, no run-off) from 20 m of field along 100 m
// enters the sediment's erosion layer at every sediment step of 600 s, the tenth water step
// of 60 s: within the first hour at 9/60, 19/60, ... 59/60 of the record's flux (3.4 in all),
// then six full steps an hour for the remaining 47 hours.
TEST(BalanceLateralTermsErosion, ErodedSoilEntersTheSedimentAsTheBalanceBooksIt) {
    const std::string file =
        hourly("* run-off\n*  Chemical: Sub\n#NumApp  0\n* No Date Mass\n", "0 0 5 3.6 0");
    const LateralCase c{"Variable", "PRZM", "runoff.r2l", file, 0.0, 0.0, 0.0};
    testing::InProcessRun model(ditchInput(c));
    ASSERT_EQ(startDitch(model, c), "");
    const BALANCE& b = *model.run.modules().balance;
    const double flux = 3.6 / 3.6e6;  // g.m-2.s-1
    EXPECT_NEAR(b.SEDCUM(BALANCE::SedTerm::Ers, 1),
                flux * 20.0 * 100.0 * 600.0 * (3.4 + 47.0 * 6.0), 1e-9);
    EXPECT_EQ(b.WATLAYCUM(W::Rno, 1), 0.0);
    EXPECT_EQ(model.folder.read("run1.WRN").find("Mass balance error"), std::string::npos);
}

class BalanceLateralTermsPond : public ::testing::TestWithParam<LateralCase> {};

TEST_P(BalanceLateralTermsPond, EntriesOverThePondSurface) {
    const LateralCase& c = GetParam();
    const auto marela =
        std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "marela";
    std::string input = readText(marela / "pond.lmx");
    input = withRecord(input, "OptHyd", "OnLine");
    input = withRecord(input, "OptLoa", c.OptLoa);
    input = withRecord(input, "CofRatSpgInp", "0 CofRatSpgInp (d-1) !");  // no seepage
    input.insert(input.find("table compounds"),
                 Extra + "0.5 RatInfDir (-)\ntable Soil\n" + c.FileName + "\nend_table\n");
    // The substance records after the molar mass, as in the greenhouse run.
    const std::string greenhouse = readText(kGreenhouse / "gh.lmx");
    input += greenhouse.substr(greenhouse.find("4.3e-5           CofDifWatRef_Sub"));
    testing::InProcessRun model(input);
    std::filesystem::copy_file(marela / "Pondside.met", model.folder.path() / "Pondside.met");
    model.folder.write(c.FileName, c.File);
    ASSERT_EQ(model.start(), "");
    const BALANCE& b = *model.run.modules().balance;
    EXPECT_NEAR(b.WATLAYCUM(W::Dra, 1), c.Dra, 1e-9 * (1.0 + c.Dra));
    EXPECT_NEAR(b.WATLAYCUM(W::Rno, 1), c.Rno, 1e-9 * (1.0 + c.Rno));
    EXPECT_EQ(b.WATLAYCUM(W::Ups, 1), 0.0);  // a pond has no upstream catchment
}

INSTANTIATE_TEST_SUITE_P(Sources, BalanceLateralTermsPond,
                         ::testing::Values(LateralCase{"Variable", "MACRO", "drain.m2l", DrainFile,
                                                       Macro * 1000.0 * PondSeconds, 0.0, 0.0},
                                           LateralCase{"Variable", "PRZM", "runoff.r2l", RunoffFile,
                                                       0.0, Przm * 1000.0 * PondSeconds, 0.0}),
                         [](const auto& aInfo) {
                             return ParamName(aInfo.index, aInfo.param.OptFloWat,
                                              aInfo.param.OptLoa, aInfo.param.FileName,
                                              aInfo.param.OptSys);
                         });

// The ditch with a product Met that the parent forms in water (0.5 mol.mol-1): with upstream
// input, 0.4 of the upstream product is formed in the treated catchment and arrives with the
// parent's drainage; Met has no drainage file of its own.
std::string withProduct(std::string input) {
    input = withRecord(input, "CallingProgram", "ZENTRO");
    input = withRecord(input, "OptUpsInp", "Yes");
    // A ZENTRO water course has no system bottom in its table.
    const std::string table = "DepWatDefPer  DepWatSysBot\n";
    const auto at = input.find(table);
    const auto end = input.find("end_table", at);
    input.replace(at, end - at, "DepWatDefPer\n(m) (-) (m) (-) (m)\n100 4 1.0 1.0 0.1\n");
    input = e2e::withSecondCompound(input);
    input += "0.4 FraMetForUps_Met (-)\nDemo ApplicationScheme\n";
    // The parts of the sediment amounts are kept up to date only when printed.
    input = withRecord(input, "print_QBou", "Yes print_AmaLiqSed\nYes print_AmaSorSed\nYes");
    // Its representative channel: 8640 m3.d-1 to a weir 1.0 m wide and 0.5 m high.
    input +=
        "8640 QBasRepCha (m3.d-1)\n10 AreaUpStrRepCha (ha)\n1.0 WidCreRepCha (m)\n"
        "0.5 HgtCreRepCha (m)\n2.0 WidBotRepCha (m)\n0.005 SloSidRepCha (-)\n"
        "0.001 SloBotRepCha (-)\n30 CofRghRef (-)\n1.1 CofVelHea (-)\n300 LenRepCha (m)\n";
    input.replace(input.find("table FraPrtDauWat (mol.mol-1)\n"), 31,
                  "table FraPrtDauWat (mol.mol-1)\n0.5 Sub -> Met\n");
    return input;
}

TEST(BalanceLateralTermsProduct, UpstreamProductArrivesWithTheParentsDrainage) {
    const LateralCase c{"Variable", "MACRO", "drain.m2l", DrainFile, 0.0, 0.0, 0.0};
    testing::InProcessRun model(withProduct(ditchInput(c)));
    ASSERT_EQ(startDitch(model, c), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    // 1 ha x 0.5 treated, x 0.5 formed x 0.4 formed upstream for Met.
    EXPECT_NEAR(b.WATLAYCUM(W::Ups, 1), 1e4 * 0.5 * Macro * FluxSeconds, 1e-9);
    EXPECT_NEAR(b.WATLAYCUM(W::Ups, 2), 1e4 * 0.5 * 0.5 * 0.4 * Macro * FluxSeconds, 1e-9);
    EXPECT_NEAR(b.WATLAYCUM(W::Dra, 1), Macro * 10.0 * 100.0 * FluxSeconds, 1e-9);
    EXPECT_EQ(b.WATLAYCUM(W::Dra, 2), 0.0);

    // The sediment amounts of the second compound: 2 g.m-3 in all, 3 g.m-3 in the pore water
    // and 1e-6 g.g-1 sorbed, in every layer and segment. The lining of layers 0.005, 0.005,
    // 0.02 and 0.02 m thick (centres 0.0025 to 0.04 m deep) under a trapezium of bottom 1 m,
    // side slope 1 and depth 0.1 m holds, along 100 m,
    //   100 x sum of thickness x (1 - 2 z tan(pi/8) + 2 (0.1 - z) sqrt 2) = 6.87132034 m3,
    // of porosity 1 - 0.8/1.4 x 0.09 - 0.91 x 0.8/2.65 = 0.673854447 and density 800 kg.m-3.
    for (int seg = 1; seg <= 4; ++seg) {
        for (int lay = 1; lay <= 4; ++lay) {
            m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.partitioning->CONSYSSEDSTORE(), lay,
                                                           seg, 2, 2.0);
            m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.systemConcentration->ConLiqSed, lay,
                                                           seg, 2, 3.0);
            m.compounds->SETSEDIMENTWATLAYCOMPOUNDPROPERTY(m.partitioning->CNTSORSEDSTORE(), lay,
                                                           seg, 2, 1e-6);
        }
    }
    m.integral->FLGSEDSTP = true;
    b.UPDATECUMULATIVE(Status::Advance);
    EXPECT_NEAR(b.AMASED(2), 13.742640687119284, 1e-9);
    EXPECT_NEAR(b.AMALIQSED(2), 13.890809319864506, 1e-9);
    EXPECT_NEAR(b.AMASORSED(2), 5.497056274847713, 1e-9);
}

// A spray-drift event on the whole ditch (1 mg.m-2 at 09:00 on the first day, the time of the
// drain file's application) without drainage: the product formed upstream arrives with the
// parent's drift, 0.5 treated x 0.5 formed x 0.4 formed upstream x 5/6 of it, and the scheme
// adds what the balance books, so the product's balance closes.
TEST(BalanceLateralTermsProduct, UpstreamProductArrivesWithTheParentsDrift) {
    const std::string drain = hourly(
        "* drainage\n*   Compound : Sub\n#NumApp  1\n* No Date Mass\n#App 1 1-Jan-2000 0.8\n",
        "0 0");
    const LateralCase c{"Variable", "MACRO", "drain.m2l", drain, 0.0, 0.0, 0.0};
    std::string input = withProduct(ditchInput(c));
    input.replace(input.find("table Loadings\n"), 15,
                  "table Loadings\n01-Jan-2000 Drift 1.0 0 100\n");
    // A slow base flow, so that the scheme carries the loaded ditch without undershoots.
    input = withRecord(input, "QBasWatCrsInp", "0.864 QBasWatCrsInp (m3.d-1) !");
    testing::InProcessRun model(input);
    ASSERT_EQ(startDitch(model, c), "");
    const BALANCE& b = *model.run.modules().balance;
    const double parent = b.WATLAYCUM(W::Drf, 1);
    EXPECT_GT(parent, 0.0);
    EXPECT_NEAR(b.WATLAYCUM(W::Drf, 2), 0.5 * 0.5 * 0.4 * (5.0 / 6.0) * parent, 1e-12 * parent);
    EXPECT_EQ(model.folder.read("run1.WRN").find("Mass balance error"), std::string::npos);
}

// Only a ZENTRO water course with upstream input receives drift of the product formed
// upstream: with the same course, options and fractions under another calling program,
// the parent's drift (0.01 g per m of the 4 segments of 25 m, 1 g) is booked alone.
TEST(BalanceLateralTermsProduct, UpstreamProductDriftOnlyUnderZentro) {
    const LateralCase c{"Variable", "MACRO", "drain.m2l", DrainFile, 0.0, 0.0, 0.0};
    testing::InProcessRun model(withProduct(ditchInput(c)));
    ASSERT_EQ(startDitch(model, c), "");
    Modules& m = model.run.modules();
    BALANCE& b = *m.balance;
    struct Case {
        CallingProgram program;
        double parent, product;  // g booked by one call
    };
    // 0.5 treated x 0.5 formed x 0.4 formed upstream x 5/6 of the parent's 1 g.
    const double formed = 0.5 * 0.5 * 0.4 * 5.0 / 6.0;
    for (const Case& k :
         {Case{CallingProgram::Zentro, 1.0, formed}, Case{CallingProgram::Soram, 1.0, 0.0},
          Case{CallingProgram::Velmor, 1.0, 0.0}, Case{CallingProgram::Marela, 1.0, 0.0}}) {
        SCOPED_TRACE(static_cast<int>(k.program));
        m.shell->CALLINGPROGRAM = k.program;
        for (int seg = 1; seg <= 4; ++seg)
            m.waterLayer->SETWATERLAYERPROPERTY(m.hydrology->wl.LOADRF, seg, 0.01);
        const double parent = b.WATLAYCUM(W::Drf, 1);
        const double product = b.WATLAYCUM(W::Drf, 2);
        b.UPDATEAMADRFCUM();
        EXPECT_NEAR(b.WATLAYCUM(W::Drf, 1) - parent, k.parent, 1e-12);
        EXPECT_NEAR(b.WATLAYCUM(W::Drf, 2) - product, k.product, 1e-12);
    }
}

// With a drainage file for the product as well, the loadings summary of the report names the
// product as a soil metabolite after the line of the loading source.
TEST(BalanceLateralTermsProduct, ReportNamesTheProductOfTheSecondDrainageFile) {
    const LateralCase c{"Variable", "MACRO", "drain.m2l\ndrain_met.m2l", DrainFile, 0.0, 0.0, 0.0};
    testing::InProcessRun model(withProduct(ditchInput(c)));
    std::filesystem::copy_file(kGreenhouse / "Westland_C.s2l",
                               model.folder.path() / "Westland_C.s2l");
    std::string metFile = DrainFile;
    const std::string compound = "Compound : Sub";
    metFile.replace(metFile.find(compound), compound.size(), "Compound : Met");
    model.folder.write("drain.m2l", DrainFile);
    model.folder.write("drain_met.m2l", metFile);
    ASSERT_EQ(model.start(), "");
    EXPECT_EQ(model.run.modules().compounds->GETNUMCMPSOL(), 2);
    const std::string sum = model.folder.read("run1.sum");
    EXPECT_NE(sum.find("*\n* Lateral entry: drainage       Simulated by: MACRO\n"
                       "* Soil metabolite: Met\n*\n*\n"),
              std::string::npos)
        << sum;
}

// Each compound's maximum of its own drainage: the product's file carries twice the parent's
// flux (7.2 against 3.6 mg.m-2.h-1 on 0.36 mm.h-1), which the parent's row must not take.
TEST(BalanceLateralTermsProduct, ReportHoldsTheDrainageMaximumOfEachCompound) {
    const LateralCase c{"Variable", "MACRO", "drain.m2l\ndrain_met.m2l", DrainFile, 0.0, 0.0, 0.0};
    testing::InProcessRun model(withProduct(ditchInput(c)));
    std::filesystem::copy_file(kGreenhouse / "Westland_C.s2l",
                               model.folder.path() / "Westland_C.s2l");
    model.folder.write("drain.m2l", DrainFile);
    model.folder.write(
        "drain_met.m2l",
        hourly("* drainage\n*   Compound : Met\n#NumApp  0\n* No Date Mass\n", "0.36 7.2"));
    ASSERT_EQ(model.start(), "");
    const std::string sum = model.folder.read("run1.sum");
    // In the entering water: 10 and 20 mg.L-1.
    for (const char* row :
         {"  2000   Drainage              Sub        3.600   mg.m-2.hr-1      01-Jan-2000-01h00\n",
          "  2000   Drainage              Sub      10000.0        ug.L-1      01-Jan-2000-01h00\n",
          "  2000   Drainage              Met        7.200   mg.m-2.hr-1      01-Jan-2000-01h00\n",
          "  2000   Drainage              Met      20000.0        ug.L-1      01-Jan-2000-01h00\n"})
        EXPECT_NE(sum.find(row), std::string::npos) << row << sum;
}

// The lateral entries' hourly maxima of the year in the report: water, substance flux and its
// concentration in the entering water, and with run-off the eroded substance. Each record's
// flux rises over the first hour and then stays, so each maximum is met at the end of the first
// hour and only equalled after it.
struct LateralMaximaCase {
    const char* OptLoa;
    const char* FileName;
    std::string File;
    std::vector<std::string> Rows;  // by hand
};

void PrintTo(const LateralMaximaCase& c, std::ostream* os) {
    *os << c.OptLoa;
}

class BalanceLateralMaxima : public ::testing::TestWithParam<LateralMaximaCase> {};

TEST_P(BalanceLateralMaxima, ReportHoldsTheHourlyMaximaOfTheYear) {
    const LateralMaximaCase& m = GetParam();
    const LateralCase c{"Variable", m.OptLoa, m.FileName, m.File, 0.0, 0.0, 0.0};
    // The greenhouse program's report leaves the lateral entries out; the other weir-course
    // program takes its base flow upstream, here small enough for the 60 s steps.
    std::string input = withRecord(ditchInput(c), "CallingProgram", "VELMOR");
    input = withRecord(input, "QBasWatCrsInp", "86.4 QBasWatCrsInp (m3.d-1)");
    testing::InProcessRun model(input);
    ASSERT_EQ(startDitch(model, c), "");
    const std::string sum = model.folder.read("run1.sum");
    for (const std::string& row : m.Rows) EXPECT_NE(sum.find(row), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Sources, BalanceLateralMaxima,
                         ::testing::Values(
                             // 0.36 mm.h-1 of drain water carrying 3.6 mg.m-2.h-1: 10 mg.L-1. The
                             // water flux is the record's from the first step on.
                             LateralMaximaCase{"MACRO",
                                               "drain.m2l",
                                               DrainFile,
                                               {"  2000             Water                 0.3600   "
                                                "mm.m-2.hr-1      01-Jan-2000-00h00\n",
                                                "  2000   Drainage              Sub        3.600   "
                                                "mg.m-2.hr-1      01-Jan-2000-01h00\n",
                                                "  2000   Drainage              Sub      10000.0   "
                                                "     ug.L-1      01-Jan-2000-01h00\n"}},
                             // 0.36 mm.h-1 of run-off carrying 7.2 mg.m-2.h-1 (20 mg.L-1), and 3.6
                             // mg.m-2.h-1 on eroded soil.
                             LateralMaximaCase{
                                 "PRZM",
                                 "runoff.r2l",
                                 hourly("* run-off\n*  Chemical: Sub\n#NumApp  0\n* No Date Mass\n",
                                        "0.36 7.2 5 3.6 0"),
                                 {"  2000             Water                 0.3600   mm.m-2.hr-1   "
                                  "   01-Jan-2000-00h00\n",
                                  "  2000   Runoff                Sub        7.200   mg.m-2.hr-1   "
                                  "   01-Jan-2000-01h00\n",
                                  "  2000   Runoff                Sub      20000.0        ug.L-1   "
                                  "   01-Jan-2000-01h00\n",
                                  "  2000   Erosion               Sub        3.600   mg.m-2.hr-1   "
                                  "   01-Jan-2000-01h00\n"}}),
                         [](const auto& aInfo) { return std::string(aInfo.param.OptLoa); });

}  // namespace
}  // namespace limnex
