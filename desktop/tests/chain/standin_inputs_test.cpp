// The inputs a user sets move the stand-ins' results: the end-of-pipe removal of the substrate
// emission stand-in, the fraction intercepted of the soil leaching stand-in, and the mean
// concentration of the leached water in the soil leaching stand-in's report. Each is run on
// its own on a small input with numbers worked out by hand, and through the real runners.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "ChainFixture.h"
#include "ModelTextFile.h"
#include "StandInRun.h"
#include "param_name.h"

namespace {

// ---------------------------------------------------------------------------------------
// Substrate emission stand-in on its own.

struct TRemovalCase {
    const char* Name;
    const char* RemovalLine;  // the FraRedEndOfPipe record, or empty
    double Emitted, Removed;  // g.m-2
    double FirstHour;         // load of the first hour (g.m-2.h-1)
};

void PrintTo(const TRemovalCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmissionRemoval : public ::testing::TestWithParam<TRemovalCase> {};

// 1 kg.ha-1 into the nutrient solution (0.1 g.m-2) on 1 January 2000, a solution of
// 0.01 m3.m-2. The hour before that day discharges from an empty solution. Hour 1
// discharges 0.005 m3.m-2: half the mass, 0.05 g.m-2, leaves the greenhouse. Hour 2
// discharges nothing. Hour 3 discharges 0.002 m3.m-2: a fifth of the 0.05 left, 0.01 g.m-2.
// In all 0.06 g.m-2 leaves, 0.04 g.m-2 stays in the solution; the treatment removes the
// fraction f of what leaves.
TEST_P(EmissionRemoval, TheTreatmentRemovesItsFractionOfWhatLeaves) {
    const TRemovalCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList input{QStringLiteral("W  WatFluxFile"),
                      QStringLiteral("0.01  VolSol (m3.m-2)"),
                      QStringLiteral("table compounds"),
                      QStringLiteral("Sub"),
                      QStringLiteral("end_table"),
                      QStringLiteral("table Applications"),
                      QStringLiteral("01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0"),
                      QStringLiteral("end_table")};
    if (*c.RemovalLine) input.append(QString::fromLatin1(c.RemovalLine));
    SaveModelLines(dir.filePath(QStringLiteral("7_sub.inp")), input);
    SaveModelLines(dir.filePath(QStringLiteral("W.wat")),
                   {QStringLiteral("* water flux"), QStringLiteral("WatFlxDat"),
                    // Before the application: nothing in the solution yet.
                    QStringLiteral("31-Dec-1999-23h00  0.0000  0.005"),
                    QStringLiteral("01-Jan-2000-01h00  0.0417  0.005"),
                    QStringLiteral("01-Jan-2000-02h00  0.0833  0.0"),
                    QStringLiteral("01-Jan-2000-03h00  0.1250  0.002")});
    ASSERT_TRUE(
        RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), dir.path(), QStringLiteral("7")));

    const QString sum = dir.filePath(QStringLiteral("7_sub.sum"));
    EXPECT_NEAR(LastNumber(sum, QStringLiteral("Applied ")), 0.1, 1e-12);
    EXPECT_NEAR(LastNumber(sum, QStringLiteral("Emitted ")), c.Emitted, 1e-12);
    EXPECT_NEAR(LastNumber(sum, QStringLiteral("Removed end of pipe ")), c.Removed, 1e-12);
    EXPECT_NEAR(LastNumber(sum, QStringLiteral("In the solution ")), 0.04, 1e-12);
    // The loading file carries what reaches the ditch.
    QList<double> loads;
    for (const QString& line : LoadModelLines(dir.filePath(QStringLiteral("7_sub.q2l")))) {
        if (!line.startsWith(QLatin1Char('*')))
            loads.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(3).toDouble());
    }
    ASSERT_EQ(loads.size(), 4);
    EXPECT_EQ(loads[0], 0.0);
    EXPECT_NEAR(loads[1], c.FirstHour, 1e-12);
    EXPECT_EQ(loads[2], 0.0);
    EXPECT_NEAR(loads[1] + loads[3], c.Emitted, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, EmissionRemoval,
    ::testing::Values(
        TRemovalCase{"none_given", "", 0.06, 0.0, 0.05},
        TRemovalCase{"zero", "0  FraRedEndOfPipe_Sub (-)", 0.06, 0.0, 0.05},
        TRemovalCase{"half", "0.5  FraRedEndOfPipe_Sub (-)", 0.03, 0.03, 0.025},
        TRemovalCase{"ninety_percent", "0.9  FraRedEndOfPipe_Sub (-)", 0.006, 0.054, 0.005},
        TRemovalCase{"all", "1  FraRedEndOfPipe_Sub (-)", 0.0, 0.06, 0.0},
        // A metabolite's removal does not act on the parent.
        TRemovalCase{"other_compound", "0.5  FraRedEndOfPipe_Met (-)", 0.06, 0.0, 0.05}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A spraying of 1 kg.ha-1 (0.1 g.m-2) with 0.3 on the crop and 0.1 to air puts 0.06 g.m-2 into
// the solution; one hour that discharges twice the solution volume lets all of it leave (not
// more), and half of that is removed.
TEST(EmissionBalance, CropAndAirKeepTheirPartsOutOfTheSolution) {
    QTemporaryDir dir;
    SaveModelLines(
        dir.filePath(QStringLiteral("7_sub.inp")),
        {QStringLiteral("W  WatFluxFile"), QStringLiteral("0.01  VolSol (m3.m-2)"),
         QStringLiteral("table compounds"), QStringLiteral("Sub"), QStringLiteral("end_table"),
         QStringLiteral("0.5  FraRedEndOfPipe_Sub (-)"), QStringLiteral("table Applications"),
         QStringLiteral("01-Jan-2000-0000  01-Jan-2000-0200 SprayDownward 1.0 0.3 0.1"),
         QStringLiteral("end_table")});
    SaveModelLines(
        dir.filePath(QStringLiteral("W.wat")),
        {QStringLiteral("WatFlxDat"), QStringLiteral("01-Jan-2000-01h00  0.0417  0.02")});
    ASSERT_TRUE(
        RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), dir.path(), QStringLiteral("7")));
    const QString sum = dir.filePath(QStringLiteral("7_sub.sum"));
    const struct {
        const char* Label;
        double Mass;
    } expected[] = {{"Applied ", 0.1},  {"On the crop ", 0.03},         {"To air ", 0.01},
                    {"Emitted ", 0.03}, {"Removed end of pipe ", 0.03}, {"In the solution ", 0.0}};
    for (const auto& e : expected)
        EXPECT_NEAR(LastNumber(sum, QLatin1String(e.Label)), e.Mass, 1e-12) << e.Label;
}

TEST(EmissionRemovalRange, AFractionOutsideZeroToOneIsRefused) {
    for (const char* value : {"1.5", "-0.1", "nan", "half"}) {
        QTemporaryDir dir;
        SaveModelLines(
            dir.filePath(QStringLiteral("7_sub.inp")),
            {QStringLiteral("W  WatFluxFile"), QStringLiteral("0.01  VolSol"),
             QStringLiteral("table compounds"), QStringLiteral("Sub"), QStringLiteral("end_table"),
             QString::fromLatin1(value) + QStringLiteral("  FraRedEndOfPipe_Sub (-)")});
        SaveModelLines(dir.filePath(QStringLiteral("W.wat")),
                       {QStringLiteral("WatFlxDat"), QStringLiteral("01-Jan-2000-01h00 0 0.005")});
        EXPECT_FALSE(
            RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), dir.path(), QStringLiteral("7")))
            << value;
        const QStringList error = LoadModelLines(dir.filePath(QStringLiteral("7.err")));
        ASSERT_EQ(error.size(), 2) << value;
        EXPECT_TRUE(error[1].contains(QStringLiteral("FraRedEndOfPipe_Sub"))) << value;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("7_sub.q2l")))) << value;
    }
}

// ---------------------------------------------------------------------------------------
// Soil leaching stand-in on its own.

struct TLeachingCase {
    const char* Name;
    const char* Application;  // row of table Applications
    double FlxDra;
    double Intercepted;    // g.m-2
    const char* Year2000;  // concentration column of each period (ug.L-1)
    const char* Year2001;
    const char* Whole;
};

void PrintTo(const TLeachingCase& c, std::ostream* os) {
    *os << c.Name;
}

// The input of a run from 31 December 2000 to 1 January 2001 of one compound with a half-life
// of one day, a tenth of the store leached a day, with one application row.
QString WriteKorvaInput(const QTemporaryDir& aDir, double aFlxDra, const QString& aApplication) {
    const QString input = aDir.filePath(QStringLiteral("5.krv"));
    SaveModelLines(
        input, {QStringLiteral("31-Dec-2000  TimStart"), QStringLiteral("01-Jan-2001  TimEnd"),
                QStringLiteral("Soil  SolvarID"),
                QString::number(aFlxDra) + QStringLiteral("  FlxDra (m.d-1)"),
                QStringLiteral("0.1  FraLeaDay (-)"), QStringLiteral("table Applications"),
                aApplication, QStringLiteral("end_table"), QStringLiteral("table compounds"),
                QStringLiteral("Sub"), QStringLiteral("end_table"),
                QStringLiteral("300  MolMas_Sub (g.mol-1)"), QStringLiteral("1  DT50Ref_Sub (d)")});
    return input;
}

class KorvaLeachedWater : public ::testing::TestWithParam<TLeachingCase> {};

// A half-life of one day, a tenth of the store leached per day, 5 mm of drain water per day,
// from 31 December 2000 to 1 January 2001. 1 kg.ha-1 on 31 December puts 0.1 g.m-2 on the
// soil: half transforms, a tenth of the rest leaches, 0.005 g.m-2 in 0.005 m of water:
// 1 g.m-3 = 1000 ug.L-1. On 1 January the store of 0.045 g.m-2 leaches 0.00225 g.m-2 in 0.005 m:
// 450 ug.L-1. Over both days 0.00725 g.m-2 in 0.01 m: 725 ug.L-1. Half of a spraying on the
// crop intercepted halves all three.
TEST_P(KorvaLeachedWater, ReportsTheMeanConcentrationPerYearAndOverTheRun) {
    const TLeachingCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = WriteKorvaInput(dir, c.FlxDra, QString::fromLatin1(c.Application));
    ASSERT_TRUE(RunStandIn(QStringLiteral("KORVA/Korvamodel"), dir.path(), input));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("korva.ok"))));

    const QString sum = dir.filePath(QStringLiteral("5.sum"));
    const QStringList lines = LoadModelLines(sum);
    const qsizetype header = lines.indexOf(
        QStringLiteral("* KORVA REPORT: Mean concentration in the leached water (ug.L-1)"));
    ASSERT_GE(header, 1);
    EXPECT_EQ(lines[header - 1], QStringLiteral("Concentration in the leached water"));
    const QStringList expected[] = {
        {"Sub", "2000", c.Year2000}, {"Sub", "2001", c.Year2001}, {"Sub", "2000-2001", c.Whole}};
    ASSERT_GT(lines.size(), header + 6);
    EXPECT_EQ(lines[header + 1],
              QStringLiteral("Compound  Period  Leached(g.m-2)  Water(m)  Concentration(ug.L-1)"));
    for (int i = 0; i < 3; ++i) {
        const QStringList words = lines[header + 2 + i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(words.size(), 5) << lines[header + 2 + i].toStdString();
        EXPECT_EQ(words[0], expected[i][0]);
        EXPECT_EQ(words[1], expected[i][1]);
        if (expected[i][2] == QStringLiteral("NA"))
            EXPECT_EQ(words[4], QStringLiteral("NA"));
        else
            EXPECT_NEAR(words[4].toDouble(), expected[i][2].toDouble(), 1e-9) << i;
    }
    // A run shorter than the warm-up is assessed whole; the result says so.
    const QString result = QStringLiteral(
        "The mean concentration in the leached water of Sub over the assessment "
        "years 2000-2001 is ");
    ASSERT_TRUE(lines[header + 5].startsWith(result)) << lines[header + 5].toStdString();
    if (expected[2][2] == QStringLiteral("NA")) {
        EXPECT_EQ(lines[header + 5].mid(result.size()), QStringLiteral("NA: no water drained"));
    } else {
        EXPECT_TRUE(lines[header + 5].endsWith(QStringLiteral(" ug.L-1")));
        EXPECT_NEAR(lines[header + 5].mid(result.size()).chopped(7).toDouble(),
                    expected[2][2].toDouble(), 1e-9);
    }
    EXPECT_EQ(lines[header + 6],
              QStringLiteral("* End of KORVA REPORT: Mean concentration in the leached water"));
    // The mass balance keeps the intercepted part apart.
    const QStringList balance = LineOf(sum, QStringLiteral("Sub  "));
    ASSERT_EQ(balance.size(), 7);
    EXPECT_NEAR(balance[1].toDouble(), 0.1, 1e-12);
    EXPECT_NEAR(balance[2].toDouble(), c.Intercepted, 1e-12);
    // Transformed: half the store each day, 0.05 + 0.0225 g.m-2 of what reached the soil.
    EXPECT_NEAR(balance[4].toDouble(), 0.0725 * (0.1 - c.Intercepted) / 0.1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Applications, KorvaLeachedWater,
    ::testing::Values(
        TLeachingCase{"on_the_soil", "31-Dec  AppSolSur  1.0", 0.005, 0.0, "1000", "450", "725"},
        TLeachingCase{"on_the_crop_half_intercepted", "31-Dec  AppCrpUsr  1.0  0.5", 0.005, 0.05,
                      "500", "225", "362.5"},
        TLeachingCase{"on_the_crop_none_intercepted", "31-Dec  AppCrpUsr  1.0  0", 0.005, 0.0,
                      "1000", "450", "725"},
        TLeachingCase{"on_the_crop_all_intercepted", "31-Dec  AppCrpUsr  1.0  1", 0.005, 0.1, "0",
                      "0", "0"},
        // The fourth word of an injection is its depth, not a fraction.
        TLeachingCase{"injected", "31-Dec  AppSolInj  1.0  0.25", 0.005, 0.0, "1000", "450", "725"},
        // Twice the water, half the concentration.
        TLeachingCase{"more_water", "31-Dec  AppSolSur  1.0", 0.01, 0.0, "500", "225", "362.5"},
        TLeachingCase{"no_drainage", "31-Dec  AppSolSur  1.0", 0.0, 0.0, "NA", "NA", "NA"}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// A daughter of half the parent's molar mass formed at 0.5 mol.mol-1: on 31 December 0.05
// g.m-2 of the parent transforms and forms 0.5 x 0.05 x 150 / 300 = 0.0125 g.m-2, on 1 January
// 0.0225 g.m-2 forms 0.005625 g.m-2: 0.018125 g.m-2 formed.
TEST(KorvaDaughters, FormTheirShareOfTheTransformedParent) {
    QTemporaryDir dir;
    const QString input = WriteKorvaInput(dir, 0.005, QStringLiteral("31-Dec  AppSolSur  1.0"));
    QStringList lines = LoadModelLines(input);
    lines.insert(lines.indexOf(QStringLiteral("table compounds")) + 2, QStringLiteral("Met"));
    lines << QStringLiteral("150  MolMas_Met (g.mol-1)") << QStringLiteral("1000  DT50Ref_Met (d)")
          << QStringLiteral("table FraPrtDau") << QStringLiteral("0.5  Sub -> Met")
          << QStringLiteral("end_table");
    SaveModelLines(input, lines);
    ASSERT_TRUE(RunStandIn(QStringLiteral("KORVA/Korvamodel"), dir.path(), input));
    const QStringList balance =
        LineOf(dir.filePath(QStringLiteral("5.sum")), QStringLiteral("Met "));
    ASSERT_EQ(balance.size(), 7);
    EXPECT_EQ(balance[1].toDouble(), 0.0);
    EXPECT_NEAR(balance[3].toDouble(), 0.018125, 1e-9);
    // What formed on 31 December is in the daughter's store on 1 January: with a half-life of
    // 1000 days 2^(-1/1000) of it stays untransformed, a tenth of that leaches.
    EXPECT_NEAR(balance[5].toDouble(), 0.0125 * std::pow(2.0, -0.001) * 0.1, 1e-9);
}

TEST(KorvaInterceptionRange, AFractionOutsideZeroToOneIsRefused) {
    for (const char* value : {"1.5", "-0.1", "nan"}) {
        QTemporaryDir dir;
        const QString input = WriteKorvaInput(
            dir, 0.005, QStringLiteral("31-Dec  AppCrpUsr  1.0  ") + QLatin1String(value));
        RunStandIn(QStringLiteral("KORVA/Korvamodel"), dir.path(), input);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("korva.ok")))) << value;
        const QStringList error = LoadModelLines(dir.filePath(QStringLiteral("5.err")));
        ASSERT_EQ(error.size(), 2) << value;
        EXPECT_EQ(error[1], QStringLiteral("Fraction intercepted must lie between 0 and 1: ") +
                                QLatin1String(value));
    }
}

// ---------------------------------------------------------------------------------------
// Through the runners: what the user sets in the assessment reaches the stand-ins.

class StandInInputsChain : public ChainTest {
  protected:
    QString ModelFile(int aProjectID, int aID, const char* aModel, const QString& aSuffix) const {
        return DataFolder(aProjectID, aID) + QLatin1Char('/') + QLatin1String(aModel) +
               QLatin1Char('/') + QString::number(aID) + aSuffix;
    }
};

TEST_F(StandInInputsChain, AnEndOfPipeRemovalOfHalfHalvesTheEmittedMass) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int projectID = project->GetPROJECTID();
    const int none = MakeAssessment(project, QStringLiteral("None"), QStringLiteral("{P}"), {1}, 1);
    const int half = MakeAssessment(project, QStringLiteral("Half"), QStringLiteral("{P}"), {1}, 1);
    Sql(QStringLiteral("insert into MITIGATION values (601, %1, 'Sub', '{P}', 0.5)").arg(half));
    FManager->SetCultivationType(1);
    ASSERT_TRUE(FManager->runProject(project));

    const QString sumNone = ModelFile(projectID, none, "SUBSTANCE", QStringLiteral("_sub.sum"));
    const QString sumHalf = ModelFile(projectID, half, "SUBSTANCE", QStringLiteral("_sub.sum"));
    EXPECT_EQ(LineOf(ModelFile(projectID, half, "SUBSTANCE", QStringLiteral("_sub.inp")),
                     QStringLiteral("0.5 ")),
              QStringList({"0.5", "FraRedEndOfPipe_Sub", "(-)"}));
    const double emittedNone = LastNumber(sumNone, QStringLiteral("Emitted "));
    ASSERT_GT(emittedNone, 0.0);
    EXPECT_EQ(LastNumber(sumNone, QStringLiteral("Removed end of pipe ")), 0.0);
    // The report prints seven digits.
    EXPECT_NEAR(LastNumber(sumHalf, QStringLiteral("Emitted ")), emittedNone / 2,
                1e-6 * emittedNone);
    EXPECT_NEAR(LastNumber(sumHalf, QStringLiteral("Removed end of pipe ")), emittedNone / 2,
                1e-6 * emittedNone);
    // Every hour of the loading file the ditch model reads carries half the load.
    auto loads = [&](int aID) {
        QList<double> values;
        for (const QString& line :
             LoadModelLines(ModelFile(projectID, aID, "SUBSTANCE", QStringLiteral("_sub.q2l")))) {
            if (!line.startsWith(QLatin1Char('*')))
                values.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(3).toDouble());
        }
        return values;
    };
    const QList<double> loadsNone = loads(none);
    const QList<double> loadsHalf = loads(half);
    ASSERT_EQ(loadsHalf.size(), loadsNone.size());
    double total = 0.0;
    for (qsizetype i = 0; i < loadsNone.size(); ++i) {
        EXPECT_NEAR(loadsHalf[i], loadsNone[i] / 2, 1e-8 * loadsNone[i]) << i;
        total += loadsNone[i];
    }
    EXPECT_NEAR(total, emittedNone, 1e-6 * emittedNone);
    // 1.5 kg.ha-1 dosed into the solution is 0.15 g.m-2, all of it applied.
    EXPECT_NEAR(LastNumber(sumHalf, QStringLiteral("Applied ")), 0.15, 1e-12);
    // The removal reaches the report of the assessment.
    EXPECT_TRUE(Column(half, "ASSESSMENTREPORT").contains(QStringLiteral("Removed end of pipe")));
}

TEST_F(StandInInputsChain, InterceptionOfHalfHalvesWhatReachesTheSoil) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 3, 1);
    const int projectID = project->GetPROJECTID();
    const int none = MakeAssessment(project, QStringLiteral("None"), QStringLiteral("{P}"), {1}, 5);
    const int half = MakeAssessment(project, QStringLiteral("Half"), QStringLiteral("{P}"), {1}, 5);
    Sql(QStringLiteral("update APPLICATIONS set APPLICATIONPARAMETER=0 where ASSESSMENTID=%1")
            .arg(none));
    Sql(QStringLiteral("update APPLICATIONS set APPLICATIONPARAMETER=0.5 where ASSESSMENTID=%1")
            .arg(half));
    FManager->SetCultivationType(3);
    ASSERT_TRUE(FManager->runProject(project));

    const QString sumNone = ModelFile(projectID, none, "KORVA", QStringLiteral(".sum"));
    const QString sumHalf = ModelFile(projectID, half, "KORVA", QStringLiteral(".sum"));
    const QStringList balanceNone = LineOf(sumNone, QStringLiteral("Sub "));
    const QStringList balanceHalf = LineOf(sumHalf, QStringLiteral("Sub "));
    ASSERT_EQ(balanceNone.size(), 7);
    ASSERT_EQ(balanceHalf.size(), 7);
    // 1.5 kg.ha-1 on 1 January of the seven simulated years 1994 to 2000: 7 x 0.15 g.m-2.
    EXPECT_NEAR(balanceNone[1].toDouble(), 1.05, 1e-9);
    EXPECT_NEAR(balanceHalf[1].toDouble(), 1.05, 1e-9);
    EXPECT_EQ(balanceNone[2].toDouble(), 0.0);
    EXPECT_NEAR(balanceHalf[2].toDouble(), 0.525, 1e-9);
    // Transformed, leached and left in the soil: half of each.
    for (int i = 4; i <= 6; ++i) {
        const double soil = balanceNone[i].toDouble();
        ASSERT_GT(soil, 0.0) << i;
        EXPECT_NEAR(balanceHalf[i].toDouble(), soil / 2, 1e-6 * soil) << i;
    }
}

TEST_F(StandInInputsChain, TheGroundwaterReportGivesTheConcentrationOfTheLeachedWater) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 3, 1);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 6);
    FManager->SetCultivationType(3);
    ASSERT_TRUE(FManager->runProject(project));

    const QString sum = ModelFile(project->GetPROJECTID(), id, "KORVA", QStringLiteral(".sum"));
    const QStringList balance = LineOf(sum, QStringLiteral("Sub "));
    ASSERT_EQ(balance.size(), 7);
    ASSERT_GT(balance[5].toDouble(), 0.0);
    // The crop's year 2000 is the one assessment year after the six warm-up years 1994 to 1999:
    // 2 mm of drain water on each of its 366 days, 0.732 m. 0.15 g.m-2 on 1 January of every
    // year, a half-life of 40 days and 1 % of the store leached a day leach 0.0545858318 g.m-2
    // in 2000 (worked out day by day by a short script from the stand-in's formula), 74.570808
    // ug.L-1: the leached mass over that water, g.m-3 = mg.L-1, times 1000 for ug.L-1.
    const QStringList whole = LineOf(sum, QStringLiteral("Sub  2000-2000 "));
    ASSERT_EQ(whole.size(), 5);
    EXPECT_NEAR(whole[2].toDouble(), 0.05458583182, 1e-6 * 0.0545858);
    EXPECT_NEAR(whole[3].toDouble(), 0.732, 1e-12);
    EXPECT_NEAR(whole[4].toDouble(), 74.57080850, 1e-6 * 74.57);
    EXPECT_TRUE(LineOf(sum, QStringLiteral("Sub  1994-")).isEmpty());
    // 1996, a leap year: 366 days of 2 mm.
    const QStringList leap = LineOf(sum, QStringLiteral("Sub  1996 "));
    ASSERT_EQ(leap.size(), 5);
    EXPECT_NEAR(leap[3].toDouble(), 0.732, 1e-12);
    EXPECT_NEAR(leap[4].toDouble(), leap[2].toDouble() / 0.732 * 1000.0, 1e-6 * leap[4].toDouble());

    // The assessment's report takes the block with its title and closing line.
    const QString report = Column(id, "ASSESSMENTREPORT");
    for (const QString& line :
         {QStringLiteral("Concentration in the leached water@"),
          QStringLiteral("* KORVA REPORT: Mean concentration in the leached water (ug.L-1)@"),
          whole.join(QStringLiteral("  ")) + QLatin1Char('@'),
          QStringLiteral("The mean concentration in the leached water of Sub over the "
                         "assessment years 2000-2000 is ") +
              whole[4] + QStringLiteral(" ug.L-1@"),
          QStringLiteral("* End of KORVA REPORT: Mean concentration in the leached water@"),
          QStringLiteral("Concentration = leached mass / drained water@")})
        EXPECT_TRUE(report.contains(line)) << line.toStdString() << "\n" << report.toStdString();
}

}  // namespace
