// The soil leaching stand-in's loading files: the concentration of the drain water in the
// unit the surface-water model reads (kg.m-3), and the loading period after the warm-up.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "ModelTextFile.h"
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

// One compound with a half-life of one day, 1 kg.ha-1 on 1 January of every year, a tenth of
// the store leached per day with 5 mm of drain water. On an application day the store holds
// 0.1 g.m-2 (plus what is left of earlier years); half of it transforms, a tenth of the rest
// leaches: 0.005 g.m-2 in 0.005 m3.m-2 of water, 1 g.m-3 = 1e-3 kg.m-3. The next day the store
// holds 0.045 g.m-2, of which 0.00225 g.m-2 leaches: 4.5e-4 kg.m-3.
TEST_P(KorvaStandIn, WritesTheDrainConcentrationInKilogramsPerCubicMetre) {
    const TKorvaCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("5.krv"));
    SaveModelLines(
        input,
        {QString::fromLatin1(c.Start) + QStringLiteral("  TimStart"),
         QString::fromLatin1(c.End) + QStringLiteral("  TimEnd"), QStringLiteral("Soil  SolvarID"),
         QStringLiteral("0.005  FlxDra (m.d-1)"), QStringLiteral("0.1  FraLeaDay (-)"),
         QStringLiteral("table Applications"), QStringLiteral("01-Jan  AppSolSur  1.0"),
         QStringLiteral("end_table"), QStringLiteral("table compounds"), QStringLiteral("Sub"),
         QStringLiteral("end_table"), QStringLiteral("300  MolMas_Sub (g.mol-1)"),
         QStringLiteral("1  DT50Ref_Sub (d)")});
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

}  // namespace
