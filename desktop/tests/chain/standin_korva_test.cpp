// The soil leaching stand-in's loading files: the concentration of the drain water in the
// unit the surface-water model reads (kg.m-3), and the loading period after the warm-up; and
// its result, the mean concentration of the leached water over the assessment years.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "ModelTextFile.h"
#include "StandInRun.h"
#include "param_name.h"

namespace {

struct TKorvaCase {
    const char* Start;
    const char* End;
    const char* FirstRecord;  // date of the first hourly record of the loading file
    int Records;
    double FirstDay;   // drain-water concentration (kg.m-3) of the loading's first day
    double SecondDay;  // and of its second day
};

void PrintTo(const TKorvaCase& aCase, std::ostream* aStream) {
    *aStream << aCase.Start << " to " << aCase.End;
}

class KorvaStandIn : public ::testing::TestWithParam<TKorvaCase> {};

// The input of run 5 from aStart to aEnd: one compound with a half-life of one day, 1 kg.ha-1
// on 1 January of every year, a tenth of the store leached per day with 5 mm of drain water.
QString WriteInput(const QTemporaryDir& aDir, const char* aStart, const char* aEnd) {
    const QString input = aDir.filePath(QStringLiteral("5.krv"));
    SaveModelLines(
        input,
        {QString::fromLatin1(aStart) + QStringLiteral("  TimStart"),
         QString::fromLatin1(aEnd) + QStringLiteral("  TimEnd"), QStringLiteral("Soil  SolvarID"),
         QStringLiteral("0.005  FlxDra (m.d-1)"), QStringLiteral("0.1  FraLeaDay (-)"),
         QStringLiteral("table Applications"), QStringLiteral("01-Jan  AppSolSur  1.0"),
         QStringLiteral("end_table"), QStringLiteral("table compounds"), QStringLiteral("Sub"),
         QStringLiteral("end_table"), QStringLiteral("300  MolMas_Sub (g.mol-1)"),
         QStringLiteral("1  DT50Ref_Sub (d)")});
    return input;
}

// On an application day the store holds 0.1 g.m-2 (plus what is left of earlier years); half
// of it transforms, a tenth of the rest leaches: 0.005 g.m-2 in 0.005 m3.m-2 of water,
// 1 g.m-3 = 1e-3 kg.m-3. The next day the store holds 0.045 g.m-2, of which 0.00225 g.m-2
// leaches: 4.5e-4 kg.m-3.
TEST_P(KorvaStandIn, WritesTheDrainConcentrationInKilogramsPerCubicMetre) {
    const TKorvaCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = WriteInput(dir, c.Start, c.End);
    QProcess korva;
    korva.setWorkingDirectory(dir.path());
    korva.start(QStringLiteral(SORAM_MODELS_DIR "/KORVA/Korvamodel"), {input});
    ASSERT_TRUE(korva.waitForFinished(60000));
    ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("korva.ok"))));

    QList<QStringList> records;
    for (const QString& line : LoadModelLines(dir.filePath(QStringLiteral("5_1.k2l")))) {
        if (!line.startsWith(QLatin1Char('*')))
            records.append(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    ASSERT_EQ(records.size(), c.Records);
    EXPECT_EQ(records[0][1], QString::fromLatin1(c.FirstRecord));
    EXPECT_DOUBLE_EQ(records[0][3].toDouble(), 0.005);
    // The record at the end of the first day still carries that day's concentration.
    EXPECT_NEAR(records[23][6].toDouble(), c.FirstDay, 1e-9);
    EXPECT_NEAR(records[24][6].toDouble(), c.SecondDay, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, KorvaStandIn,
    ::testing::Values(
        // Shorter than the warm-up: the loading file starts with the run.
        TKorvaCase{"01-Jan-2001", "02-Jan-2001", "01-Jan-2001-01h00", 48, 1.0e-3, 4.5e-4},
        // Six warm-up years, then the loading file covers 2000, a leap year. The store of the
        // earlier years is below 1e-9 g.m-2 by then.
        TKorvaCase{"01-Jan-1994", "31-Dec-2000", "01-Jan-2000-01h00", 366 * 24, 1.0e-3, 4.5e-4}),
    // Named by the years of the run: "from_1994_to_2000".
    [](const auto& aInfo) {
        const std::string start = aInfo.param.Start;
        const std::string end = aInfo.param.End;
        return ParamName("from", start.substr(7), "to", end.substr(7));
    });

struct TAssessmentCase {
    const char* Start;
    const char* End;
    const char* Years;      // the assessment years: the seventh year of the run to its end
    double Water;           // m of drain water over those years
    const char* FirstYear;  // the run's first year, a warm-up year
    double FirstYearWater;  // m
};

void PrintTo(const TAssessmentCase& aCase, std::ostream* aStream) {
    *aStream << aCase.Start << " to " << aCase.End;
}

class KorvaAssessmentYears : public ::testing::TestWithParam<TAssessmentCase> {};

// The desktop starts a run six years before the crop's first year. With the input above, on
// the application day 0.005 g.m-2 leaches, every later day 0.45 times the day before, in
// all 0.005 / (1 - 0.45) = 1/110 g.m-2 a year (what is left at the year's end is below 1e-100).
// Two assessment years leach 2/110 g.m-2 in 5 mm of drain water a day.
TEST_P(KorvaAssessmentYears, TheResultCoversTheYearsAfterTheWarmUpOnly) {
    const TAssessmentCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = WriteInput(dir, c.Start, c.End);
    ASSERT_TRUE(RunStandIn(QStringLiteral("KORVA/Korvamodel"), dir.path(), input));
    const QString sum = dir.filePath(QStringLiteral("5.sum"));

    const QString years = QString::fromLatin1(c.Years);
    const QStringList result = LineOf(sum, QStringLiteral("Sub  ") + years + QLatin1Char(' '));
    ASSERT_EQ(result.size(), 5);
    const double concentration = 2.0 / 110.0 / c.Water * 1000.0;  // ug.L-1
    EXPECT_NEAR(result[2].toDouble(), 2.0 / 110.0, 1e-6 * 2.0 / 110.0);
    EXPECT_NEAR(result[3].toDouble(), c.Water, 1e-12);
    EXPECT_NEAR(result[4].toDouble(), concentration, 1e-6 * concentration);
    // No row over the whole run, warm-up included.
    EXPECT_TRUE(
        LineOf(sum, QStringLiteral("Sub  ") + QString::fromLatin1(c.FirstYear) + QLatin1Char('-'))
            .isEmpty());
    // The yearly rows stay, the warm-up years among them.
    const QStringList first =
        LineOf(sum, QStringLiteral("Sub  ") + QString::fromLatin1(c.FirstYear) + QLatin1Char(' '));
    ASSERT_EQ(first.size(), 5);
    EXPECT_NEAR(first[2].toDouble(), 1.0 / 110.0, 1e-6 / 110.0);
    EXPECT_NEAR(first[3].toDouble(), c.FirstYearWater, 1e-12);
    // The result, said in words.
    const QStringList sentence = LineOf(sum, QStringLiteral("The mean concentration"));
    ASSERT_FALSE(sentence.isEmpty());
    EXPECT_EQ(sentence.join(QLatin1Char(' ')),
              QStringLiteral("The mean concentration in the leached water of Sub over the "
                             "assessment years ") +
                  years + QStringLiteral(" is ") + result[4] + QStringLiteral(" ug.L-1"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KorvaAssessmentYears,
    ::testing::Values(
        // The shipped scenarios' years: 2000 is a leap year, 731 days.
        TAssessmentCase{"01-Jan-1994", "31-Dec-2001", "2000-2001", 3.655, "1994", 1.825},
        // Other years: the input tells them, 730 days.
        TAssessmentCase{"01-Jan-1988", "31-Dec-1995", "1994-1995", 3.65, "1988", 1.83}),
    [](const auto& aInfo) {
        const std::string start = aInfo.param.Start;
        const std::string end = aInfo.param.End;
        return ParamName("from", start.substr(7), "to", end.substr(7));
    });

}  // namespace
