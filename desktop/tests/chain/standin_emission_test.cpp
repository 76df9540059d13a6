// The substrate emission stand-in transforms what is in the nutrient solution at first order
// with the compound's half-life and forms its metabolites, which leave the greenhouse with the
// same discharges: on its own on small inputs worked out by hand, and through the runner.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "ChainFixture.h"
#include "ModelTextFile.h"
#include "StandInRun.h"

namespace {

// One hour's factor of a half-life of one hour: "0.041666666666666664" is 1/24 d.
const char* const cOneHour = "0.041666666666666664";

// Writes the input of run 7 and runs the stand-in on it; true when it ended with status 0. The
// input: 1 kg.ha-1 (0.1 g.m-2) into a solution of 0.01 m3.m-2 at 0h00 on
// 1 January 2000, the compounds Sub (300 g.mol-1), Met (150) and Met2 (150), and aLines.
// The flux file: the hour before the application discharges from an empty solution; hour 1
// discharges 0.005 m3.m-2 (half of the solution), hour 2 nothing, hour 3 0.002 (a fifth).
bool RunEmission(const QTemporaryDir& aDir, const QStringList& aLines) {
    QStringList input{QStringLiteral("W  WatFluxFile"),
                      QStringLiteral("0.01  VolSol (m3.m-2)"),
                      QStringLiteral("table compounds"),
                      QStringLiteral("Sub"),
                      QStringLiteral("Met"),
                      QStringLiteral("Met2"),
                      QStringLiteral("end_table"),
                      QStringLiteral("300  MolMas_Sub (g.mol-1)"),
                      QStringLiteral("150  MolMas_Met (g.mol-1)"),
                      QStringLiteral("150  MolMas_Met2 (g.mol-1)"),
                      QStringLiteral("table Applications"),
                      QStringLiteral("01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0"),
                      QStringLiteral("end_table")};
    SaveModelLines(aDir.filePath(QStringLiteral("7_sub.inp")), input + aLines);
    SaveModelLines(aDir.filePath(QStringLiteral("W.wat")),
                   {QStringLiteral("* water flux"), QStringLiteral("WatFlxDat"),
                    QStringLiteral("31-Dec-1999-23h00  0.0000  0.005"),
                    QStringLiteral("01-Jan-2000-01h00  0.0417  0.005"),
                    QStringLiteral("01-Jan-2000-02h00  0.0833  0.0"),
                    QStringLiteral("01-Jan-2000-03h00  0.1250  0.002")});
    return RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), aDir.path(), QStringLiteral("7"));
}

// The mass balance of a compound in the report (g.m-2).
struct TBalance {
    double Applied, Formed, Transformed, Emitted, Removed, Left;
};

const char* const cBalanceRows[] = {
    "Applied",     "Formed",  "On the crop",         "To air",
    "Transformed", "Emitted", "Removed end of pipe", "In the solution"};

// The rows of the balance block of aCompound, by their labels.
QMap<QString, double> BalanceOf(const QString& aSum, const QString& aCompound) {
    const QStringList lines = LoadModelLines(aSum);
    const qsizetype head =
        lines.indexOf(QStringLiteral("* SUBSTANCE EMISSION MODEL REPORT: Mass balance of ") +
                      aCompound + QStringLiteral(" (g.m-2)"));
    QMap<QString, double> rows;
    if (head < 0) return rows;
    for (qsizetype i = head + 1; i < lines.size() && !lines[i].startsWith(QLatin1Char('*')); ++i) {
        for (const char* label : cBalanceRows) {
            if (lines[i].startsWith(QLatin1String(label) + QLatin1Char(' ')))
                rows[QLatin1String(label)] =
                    lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).last().toDouble();
        }
    }
    return rows;
}

// applied + formed = crop + air + transformed + emitted + removed + left in the solution.
void ExpectBalanceCloses(const QMap<QString, double>& aRows) {
    ASSERT_EQ(aRows.size(), 8);
    const double in = aRows["Applied"] + aRows["Formed"];
    const double out = aRows["On the crop"] + aRows["To air"] + aRows["Transformed"] +
                       aRows["Emitted"] + aRows["Removed end of pipe"] + aRows["In the solution"];
    EXPECT_NEAR(out, in, 1e-6 * std::max(in, 1e-12));
}

void ExpectBalance(const QMap<QString, double>& aRows, const TBalance& aExpected) {
    const std::pair<const char*, double> values[] = {{"Applied", aExpected.Applied},
                                                     {"Formed", aExpected.Formed},
                                                     {"Transformed", aExpected.Transformed},
                                                     {"Emitted", aExpected.Emitted},
                                                     {"Removed end of pipe", aExpected.Removed},
                                                     {"In the solution", aExpected.Left}};
    for (const auto& [label, value] : values)
        EXPECT_NEAR(aRows.value(QLatin1String(label), -1.0), value, 1e-6 * value + 1e-15) << label;
    ExpectBalanceCloses(aRows);
}

// The hourly loads of the loading file's column of a compound (1 for the parent).
QList<double> Loads(const QString& aFile, int aColumn) {
    QList<double> loads;
    for (const QString& line : LoadModelLines(aFile)) {
        if (line.startsWith(QLatin1Char('*'))) continue;
        loads.append(
            line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2 + aColumn).toDouble());
    }
    return loads;
}

// ---------------------------------------------------------------------------------------
// The parent's half-life.

struct THalfLifeCase {
    const char* Name;
    const char* HalfLife;  // DT50RecWatRef_Sub (d), or empty
    TBalance Sub;
    double Hour1, Hour3;  // the loads of hours 1 and 3 (g.m-2.h-1)
};

void PrintTo(const THalfLifeCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmissionHalfLife : public ::testing::TestWithParam<THalfLifeCase> {};

TEST_P(EmissionHalfLife, TransformsTheSolutionAtFirstOrder) {
    const THalfLifeCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList lines;
    if (*c.HalfLife) lines << QLatin1String(c.HalfLife) + QStringLiteral("  DT50RecWatRef_Sub (d)");
    ASSERT_TRUE(RunEmission(dir, lines));

    const QString sum = dir.filePath(QStringLiteral("7_sub.sum"));
    ExpectBalance(BalanceOf(sum, QStringLiteral("Sub")), c.Sub);
    const QList<double> loads = Loads(dir.filePath(QStringLiteral("7_sub.q2l")), 1);
    ASSERT_EQ(loads.size(), 4);
    EXPECT_EQ(loads[0], 0.0);
    EXPECT_NEAR(loads[1], c.Hour1, 1e-9 * c.Hour1);
    EXPECT_EQ(loads[2], 0.0);
    EXPECT_NEAR(loads[3], c.Hour3, 1e-9 * c.Hour3);
    // Without metabolites formed, theirs stay empty.
    for (const char* m : {"Met", "Met2"})
        ExpectBalance(BalanceOf(sum, QLatin1String(m)), {0, 0, 0, 0, 0, 0});
}

// r is what an hour leaves: 2^(-1/24) for a half-life of a day, 1/2 for one of an hour.
// Hour 1: 0.1 r is left, half of it leaves; hour 2: 0.05 r^2 is left; hour 3: 0.05 r^3,
// a fifth leaves (0.01 r^3) and 0.04 r^3 stays. What does not leave or stay transformed.
const double cDay = std::pow(2.0, -1.0 / 24.0);
const double cDayEmitted = 0.05 * cDay + 0.01 * std::pow(cDay, 3);
const double cDayLeft = 0.04 * std::pow(cDay, 3);

INSTANTIATE_TEST_SUITE_P(
    HalfLives, EmissionHalfLife,
    ::testing::Values(
        // No half-life: nothing transforms, 0.05 + 0.01 g.m-2 leave.
        THalfLifeCase{"none", "", {0.1, 0, 0, 0.06, 0, 0.04}, 0.05, 0.01},
        THalfLifeCase{"one_day",
                      "1",
                      {0.1, 0, 0.1 - cDayEmitted - cDayLeft, cDayEmitted, 0, cDayLeft},
                      0.05 * cDay,
                      0.01 * std::pow(cDay, 3)},
        // Hour 1: 0.05 transforms, 0.025 leaves; hour 2: 0.0125 transforms; hour 3: 0.00625
        // transforms, 0.00125 leaves and 0.005 stays.
        THalfLifeCase{"one_hour", cOneHour, {0.1, 0, 0.06875, 0.02625, 0, 0.005}, 0.025, 0.00125}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// ---------------------------------------------------------------------------------------
// Metabolites formed in the solution.

struct TDaughterCase {
    const char* Name;
    std::vector<const char*> Lines;  // besides the parent's half-life of an hour
    TBalance Met, Met2;
    double MetHour1, MetHour3;  // Met's loads of hours 1 and 3 (g.m-2.h-1)
};

void PrintTo(const TDaughterCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmissionDaughters : public ::testing::TestWithParam<TDaughterCase> {};

TEST_P(EmissionDaughters, FormTheirShareOfTheTransformedParentAndLeaveWithTheWater) {
    const TDaughterCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList lines{QLatin1String(cOneHour) + QStringLiteral("  DT50RecWatRef_Sub (d)")};
    for (const char* line : c.Lines) lines << QLatin1String(line);
    ASSERT_TRUE(RunEmission(dir, lines));

    const QString sum = dir.filePath(QStringLiteral("7_sub.sum"));
    // The parent as without daughters.
    ExpectBalance(BalanceOf(sum, QStringLiteral("Sub")), {0.1, 0, 0.06875, 0.02625, 0, 0.005});
    {
        SCOPED_TRACE("Met");
        ExpectBalance(BalanceOf(sum, QStringLiteral("Met")), c.Met);
    }
    {
        SCOPED_TRACE("Met2");
        ExpectBalance(BalanceOf(sum, QStringLiteral("Met2")), c.Met2);
    }
    const QString q2l = dir.filePath(QStringLiteral("7_sub.q2l"));
    const QList<double> met = Loads(q2l, 2);
    ASSERT_EQ(met.size(), 4);
    EXPECT_EQ(met[0], 0.0);
    EXPECT_NEAR(met[1], c.MetHour1, 1e-9 * c.MetHour1);
    EXPECT_EQ(met[2], 0.0);
    EXPECT_NEAR(met[3], c.MetHour3, 1e-9 * c.MetHour3);
    const QList<double> met2 = Loads(q2l, 3);
    ASSERT_EQ(met2.size(), 4);
    EXPECT_NEAR(met2[0] + met2[1] + met2[2] + met2[3], c.Met2.Emitted, 1e-9);
    // The daily result file carries the day's emission of each compound.
    const QStringList day =
        LineOf(dir.filePath(QStringLiteral("7_sub.soram")), QStringLiteral("1 "));
    ASSERT_EQ(day.size(), 5);
    EXPECT_NEAR(day[3].toDouble(), c.Met.Emitted, 1e-9);
    EXPECT_NEAR(day[4].toDouble(), c.Met2.Emitted, 1e-9);
}

// Met forms 0.5 mol per mol of Sub transformed, at half Sub's molar mass: a quarter of the
// transformed mass. Hour 1: 0.05 of Sub transforms and forms 0.0125, of which half leaves
// (0.00625); hour 2: 0.0125 transforms and forms 0.003125 (Met 0.009375); hour 3: 0.00625
// forms 0.0015625 (Met 0.0109375), a fifth of it leaves (0.0021875) and 0.00875 stays.
INSTANTIATE_TEST_SUITE_P(
    Relations, EmissionDaughters,
    ::testing::Values(
        TDaughterCase{"stable_daughter",
                      {"table RecWatFraPrtDau (mol.mol-1)", "0.5 Sub -> Met", "end_table"},
                      {0, 0.0171875, 0, 0.0084375, 0, 0.00875},
                      {0, 0, 0, 0, 0, 0},
                      0.00625,
                      0.0021875},
        // Its own end-of-pipe removal halves what reaches the ditch.
        TDaughterCase{"daughter_removed_half",
                      {"table RecWatFraPrtDau (mol.mol-1)", "0.5 Sub -> Met", "end_table",
                       "0.5  FraRedEndOfPipe_Met (-)"},
                      {0, 0.0171875, 0, 0.00421875, 0.00421875, 0.00875},
                      {0, 0, 0, 0, 0, 0},
                      0.003125,
                      0.00109375},
        // Met transforms with a half-life of an hour into Met2, mol for mol at the same
        // molar mass. Hour 1: Met forms 0.0125, 0.00625 leaves. Hour 2: Met transforms
        // 0.003125 into Met2 and forms 0.003125 (Met 0.00625). Hour 3: Met transforms
        // 0.003125 and forms 0.0015625 (0.0046875), a fifth leaves (0.0009375), 0.00375 stays;
        // Met2 holds 0.00625, a fifth leaves (0.00125) and 0.005 stays.
        TDaughterCase{"daughter_of_a_daughter",
                      {"table RecWatFraPrtDau (mol.mol-1)", "0.5 Sub -> Met", "1 Met -> Met2",
                       "end_table", "0.041666666666666664  DT50RecWatRef_Met (d)"},
                      {0, 0.0171875, 0.00625, 0.0071875, 0, 0.00375},
                      {0, 0.00625, 0, 0.00125, 0, 0.005},
                      0.00625,
                      0.0009375}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

TEST(EmissionInputs, AHalfLifeOrRelationThatCannotBeUsedIsRefused) {
    const struct {
        std::vector<const char*> Lines;
        const char* Error;
    } cases[] = {
        {{"0  DT50RecWatRef_Sub (d)"}, "DT50RecWatRef_Sub must be positive: 0"},
        {{"-3  DT50RecWatRef_Sub (d)"}, "DT50RecWatRef_Sub must be positive: -3"},
        {{"nan  DT50RecWatRef_Met (d)"}, "DT50RecWatRef_Met must be positive: nan"},
        {{"table RecWatFraPrtDau", "0.5 Sub -> Other", "end_table"},
         "Unknown compound Other in table RecWatFraPrtDau"},
        {{"table RecWatFraPrtDau", "0.5 Sub Met", "end_table"}, "Bad RecWatFraPrtDau row"},
        // Four words, but no arrow between parent and daughter.
        {{"table RecWatFraPrtDau", "0.5 Sub to Met", "end_table"}, "Bad RecWatFraPrtDau row"},
        // The arrow without a daughter.
        {{"table RecWatFraPrtDau", "0.5 Sub ->", "end_table"}, "Bad RecWatFraPrtDau row"},
        {{"1.5  FraRedEndOfPipe_Met2 (-)"}, "FraRedEndOfPipe_Met2 must lie between 0 and 1: 1.5"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QStringList lines;
        for (const char* line : c.Lines) lines << QLatin1String(line);
        EXPECT_FALSE(RunEmission(dir, lines)) << c.Error;
        EXPECT_EQ(LoadModelLines(dir.filePath(QStringLiteral("7.err"))).value(1),
                  QLatin1String(c.Error));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("7_sub.q2l")))) << c.Error;
    }
}

// A relation needs both molar masses.
TEST(EmissionInputs, ARelationWithoutAMolarMassIsRefused) {
    QTemporaryDir dir;
    // Met3 is no compound of the input yet.
    EXPECT_FALSE(
        RunEmission(dir, {QStringLiteral("table RecWatFraPrtDau"),
                          QStringLiteral("0.5 Sub -> Met3"), QStringLiteral("end_table")}));
    QStringList input = LoadModelLines(dir.filePath(QStringLiteral("7_sub.inp")));
    input.insert(input.indexOf(QStringLiteral("Met2")) + 1, QStringLiteral("Met3"));
    SaveModelLines(dir.filePath(QStringLiteral("7_sub.inp")), input);
    EXPECT_FALSE(
        RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), dir.path(), QStringLiteral("7")));
    EXPECT_EQ(LoadModelLines(dir.filePath(QStringLiteral("7.err"))).value(1),
              QStringLiteral("Keyword MolMas_Met3 not found"));
}

// ---------------------------------------------------------------------------------------
// The applications and the period of the flux file.

struct TPeriodCase {
    const char* Name;
    QStringList Applications;  // rows of table Applications
    QStringList Records;       // lines of the flux table
    const char* Error;         // the refusal in 7.err, or empty
    double Applied;            // g.m-2, when accepted
};

void PrintTo(const TPeriodCase& c, std::ostream* os) {
    *os << c.Name;
}

class EmissionPeriod : public ::testing::TestWithParam<TPeriodCase> {};

// A record closes its hour: the records from 31-Dec-1999-23h00 to 01-Jan-2000-03h00 cover
// 31-Dec-1999 22h00 to 01-Jan-2000 03h00. An application enters at 0h00 of its day; one the
// flux file does not cover is refused, naming its day and the period, and nothing is written.
TEST_P(EmissionPeriod, AnApplicationOutsideTheFluxFileIsRefused) {
    const TPeriodCase& c = GetParam();
    QTemporaryDir dir;
    QStringList input{QStringLiteral("W  WatFluxFile"),  QStringLiteral("0.01  VolSol (m3.m-2)"),
                      QStringLiteral("table compounds"), QStringLiteral("Sub"),
                      QStringLiteral("end_table"),       QStringLiteral("table Applications")};
    input << c.Applications << QStringLiteral("end_table");
    SaveModelLines(dir.filePath(QStringLiteral("7_sub.inp")), input);
    SaveModelLines(
        dir.filePath(QStringLiteral("W.wat")),
        QStringList{QStringLiteral("* water flux"), QStringLiteral("WatFlxDat")} + c.Records);
    const bool ran =
        RunStandIn(QStringLiteral("SUBSTANCE/EmissionCore"), dir.path(), QStringLiteral("7"));
    if (*c.Error) {
        EXPECT_FALSE(ran);
        EXPECT_EQ(
            LoadModelLines(dir.filePath(QStringLiteral("7.err"))),
            QStringList({QStringLiteral("* Substrate emission stand-in"), QLatin1String(c.Error)}));
        for (const char* output : {"7_sub.q2l", "7_sub.sum", "7_sub.soram"})
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QLatin1String(output)))) << output;
    } else {
        ASSERT_TRUE(ran) << LoadModelLines(dir.filePath(QStringLiteral("7.err")))
                                .join(QLatin1Char('|'))
                                .toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("7.err"))));
        EXPECT_NEAR(BalanceOf(dir.filePath(QStringLiteral("7_sub.sum")), QStringLiteral("Sub"))
                        .value(QStringLiteral("Applied"), -1.0),
                    c.Applied, 1e-12);
    }
}

const QStringList cRecords{QStringLiteral("31-Dec-1999-23h00  0.0000  0.005"),
                           QStringLiteral("01-Jan-2000-01h00  0.0417  0.005"),
                           QStringLiteral("01-Jan-2000-02h00  0.0833  0.0"),
                           QStringLiteral("01-Jan-2000-03h00  0.1250  0.002")};

INSTANTIATE_TEST_SUITE_P(
    Dates, EmissionPeriod,
    ::testing::Values(
        // Two applications of 1 kg.ha-1, 0.1 g.m-2 each, both inside.
        TPeriodCase{"inside",
                    {"01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0",
                     "01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0"},
                    cRecords,
                    "",
                    0.2},
        // The second one a day after the last record: it was lost from "Applied" before.
        TPeriodCase{"after_the_last_record",
                    {"01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0",
                     "02-Jan-2000-0000  02-Jan-2000-0200 NutrientSolution 1.0"},
                    cRecords,
                    "Application on 02-Jan-2000 lies outside the period of W.wat, "
                    "31-Dec-1999-22h00 to 01-Jan-2000-03h00",
                    0},
        TPeriodCase{"a_year_later",
                    {"15-May-2001-0000  15-May-2001-0200 NutrientSolution 1.0"},
                    cRecords,
                    "Application on 15-May-2001 lies outside the period of W.wat, "
                    "31-Dec-1999-22h00 to 01-Jan-2000-03h00",
                    0},
        // 0h00 of 31 December is two hours before the first record's hour.
        TPeriodCase{"before_the_first_hour",
                    {"31-Dec-1999-0000  31-Dec-1999-0200 NutrientSolution 1.0"},
                    cRecords,
                    "Application on 31-Dec-1999 lies outside the period of W.wat, "
                    "31-Dec-1999-22h00 to 01-Jan-2000-03h00",
                    0},
        // The first record closes the hour from 0h00: an application at 0h00 enters it.
        TPeriodCase{"at_the_start_of_the_first_hour",
                    {"01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0"},
                    {QStringLiteral("01-Jan-2000-01h00  0.0417  0.005")},
                    "",
                    0.1},
        // The last record ends at 0h00 of 2 January: an application then has no hour left.
        TPeriodCase{"at_the_end_of_the_last_hour",
                    {"02-Jan-2000-0000  02-Jan-2000-0200 NutrientSolution 1.0"},
                    {QStringLiteral("01-Jan-2000-23h00  0.9583  0.005"),
                     QStringLiteral("02-Jan-2000-00h00  1.0000  0.005")},
                    "Application on 02-Jan-2000 lies outside the period of W.wat, "
                    "01-Jan-2000-22h00 to 02-Jan-2000-00h00",
                    0},
        // The hour before: entered in the last record's hour.
        TPeriodCase{"in_the_last_hour",
                    {"01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.5"},
                    {QStringLiteral("31-Dec-1999-23h00  0.9583  0.005"),
                     QStringLiteral("01-Jan-2000-01h00  1.0000  0.005")},
                    "",
                    0.15},
        TPeriodCase{"no_records",
                    {"01-Jan-2000-0000  01-Jan-2000-0200 NutrientSolution 1.0"},
                    {},
                    "Application on 01-Jan-2000 lies outside the period of W.wat, which has "
                    "no records",
                    0}),
    [](const auto& aInfo) { return std::string(aInfo.param.Name); });

// ---------------------------------------------------------------------------------------
// Through the runner: the half-life and the metabolites the user's substance has.

// A compound of the library with some attributes replaced.
QStringList WithValues(QStringList aInfo, const QList<QPair<QString, QString>>& aValues) {
    for (const auto& [name, value] : aValues) {
        for (QString& item : aInfo)
            if (item.startsWith(name + QLatin1Char('='))) item = name + QLatin1Char('=') + value;
    }
    return aInfo;
}

class EmissionChain : public ChainTest {
  protected:
    QString SubstanceFile(int aProjectID, int aID, const QString& aSuffix) const {
        return DataFolder(aProjectID, aID) + QStringLiteral("/SUBSTANCE/") + QString::number(aID) +
               aSuffix;
    }
};

// The test's water model discharges on 1 and 2 January 2000 in 24 equal hourly parts,
// 0.00002083 and 0.00007917 m3.m-2.h-1, from a solution of 0.01 m3.m-2: each hour the
// fraction a = 0.002083 (b = 0.007917) of the solution leaves. 1.5 kg.ha-1 enters it at 0h00 on
// 1 January, 0.15 g.m-2. With r = 2^(-1/(24 DT50)) of a compound left after an hour,
// x = r (1 - a) and y = r (1 - b), the emitted mass is the sum of two geometric series:
// 0.15 r a (1 - x^24) / (1 - x) + 0.15 x^24 r b (1 - y^24) / (1 - y).
TEST_F(EmissionChain, AShorterHalfLifeEmitsLess) {
    const struct {
        const char* GUID;
        const char* HalfLife;
        double Emitted;  // g.m-2, from the sums above
    } cases[] = {{"{D1}", "1", 0.014125704429496871},
                 {"{D11}", "11", 0.029629578319933788},
                 {"{D1000}", "1000", 0.03207269802431743}};
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    QList<int> ids;
    for (const auto& c : cases) {
        const QString guid = QLatin1String(c.GUID);
        FLibrary.AddSubstance(guid, WithValues(CompoundInfo(guid, QStringLiteral("Sub")),
                                               {{"DT50RecWatRef", QLatin1String(c.HalfLife)}}));
        ids << MakeAssessment(project, guid, guid, {1}, 1);
    }
    FManager->SetCultivationType(1);
    ASSERT_TRUE(FManager->runProject(project));

    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].HalfLife);
        // The user's half-life reaches the stand-in.
        QString halfLife;
        for (const QString& line : LoadModelLines(
                 SubstanceFile(project->GetPROJECTID(), ids[i], QStringLiteral("_sub.inp")))) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(1) == QStringLiteral("DT50RecWatRef_Sub")) halfLife = words[0];
        }
        EXPECT_EQ(halfLife, QLatin1String(cases[i].HalfLife));
        const QString sum =
            SubstanceFile(project->GetPROJECTID(), ids[i], QStringLiteral("_sub.sum"));
        const QMap<QString, double> balance = BalanceOf(sum, QStringLiteral("Sub"));
        EXPECT_NEAR(balance.value("Emitted"), cases[i].Emitted, 1e-6 * cases[i].Emitted);
        ExpectBalanceCloses(balance);
        // The loading file the ditch model reads carries it, hour by hour.
        double loads = 0.0;
        for (double load :
             Loads(SubstanceFile(project->GetPROJECTID(), ids[i], QStringLiteral("_sub.q2l")), 1))
            loads += load;
        EXPECT_NEAR(loads, cases[i].Emitted, 1e-6 * cases[i].Emitted);
        EXPECT_TRUE(Column(ids[i], "VALIDRESULTS") == QStringLiteral("True"))
            << Column(ids[i], "ERRORMESSAGE").toStdString();
    }
}

// The test's water model covers 1 and 2 January 2000 (records from 01-Jan-2000-01h00 to
// 03-Jan-2000-00h00). An application on 5 January falls outside: the run fails and the
// assessment's Status names the day and the period.
TEST_F(EmissionChain, AnApplicationAfterTheWaterFluxEndsTheRunWithItsDate) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1, 5}, 1);
    FManager->SetCultivationType(1);
    EXPECT_FALSE(FManager->runProject(project));
    EXPECT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("False"));
    const QString status = Column(id, "ERRORMESSAGE");
    EXPECT_TRUE(status.contains(QStringLiteral(
        "Application on 05-Jan-2000 lies outside the period of FruitVegetables_2015-2017.wat, "
        "01-Jan-2000-00h00 to 03-Jan-2000-00h00")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("EmissionCore ended with exit status 1")))
        << status.toStdString();
}

// Met forms in the solution at 0.3 mol per mol of Sub transformed, at half Sub's molar mass;
// both have a half-life of 11 days there. Hour by hour (the parent's and the daughter's
// transformation, the formation, then the hour's fraction of each leaving, as above), a short
// script gives 0.0024647746 g.m-2 of Met formed and 0.00035426408 g.m-2 emitted.
TEST_F(EmissionChain, AMetaboliteFormedInTheSolutionReceivesALoad) {
    FLibrary.AddSubstance(QStringLiteral("{M}"),
                          WithValues(CompoundInfo(QStringLiteral("{M}"), QStringLiteral("Met")),
                                     {{"MolMass", "150"}}));
    FLibrary.AddMetabolite(QStringLiteral("{P}"), cCompartmentRecWater, QStringLiteral("{M}"),
                           QStringLiteral("0.3"));
    FLibrary.AddMetabolite(QStringLiteral("{P}"), cCompartmentWater, QStringLiteral("{M}"),
                           QStringLiteral("0.3"));
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 1);
    FManager->SetCultivationType(1);
    ASSERT_TRUE(FManager->runProject(project));
    ASSERT_EQ(Column(id, "VALIDRESULTS"), QStringLiteral("True"))
        << Column(id, "ERRORMESSAGE").toStdString();

    const QString sum = SubstanceFile(project->GetPROJECTID(), id, QStringLiteral("_sub.sum"));
    const QMap<QString, double> met = BalanceOf(sum, QStringLiteral("Met"));
    EXPECT_NEAR(met.value("Formed"), 0.0024647746, 1e-6 * 0.0024647746);
    EXPECT_NEAR(met.value("Emitted"), 0.00035426408, 1e-6 * 0.00035426408);
    ExpectBalanceCloses(met);
    ExpectBalanceCloses(BalanceOf(sum, QStringLiteral("Sub")));
    // The parent emits as without its metabolite.
    EXPECT_NEAR(BalanceOf(sum, QStringLiteral("Sub")).value("Emitted"), 0.029629578319933788,
                1e-6 * 0.0296296);
    double loads = 0.0;
    for (double load :
         Loads(SubstanceFile(project->GetPROJECTID(), id, QStringLiteral("_sub.q2l")), 2))
        loads += load;
    EXPECT_NEAR(loads, 0.00035426408, 1e-6 * 0.00035426408);
    // The assessment's report shows the metabolite's balance.
    EXPECT_TRUE(Column(id, "ASSESSMENTREPORT")
                    .contains(QStringLiteral(
                        "* SUBSTANCE EMISSION MODEL REPORT: Mass balance of Met (g.m-2)@")));
}

}  // namespace
