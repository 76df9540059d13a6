// Pieces of the runners' input texts that the golden files leave out: the option words at
// the ends of their ranges, the metabolite walk below water and sediment metabolites, and
// an application type without crop-interception row.

#include "ChainFixture.h"
#include "TVelmorModelKorva.h"
#include "TVelmorModelLimnex.h"
#include "TVelmorModelSubstraat.h"
#include "param_name.h"

namespace {

// The compound's attributes with some values replaced.
QStringList WithValues(QStringList aInfo, const QList<std::pair<QString, QString>>& aValues) {
    for (const auto& [name, value] : aValues) {
        for (QString& item : aInfo)
            if (item.startsWith(name + QLatin1Char('='))) item = name + QLatin1Char('=') + value;
    }
    return aInfo;
}

// The line of aText that holds aKey (empty when there is none).
QString LineWith(const QStringList& aText, const QString& aKey) {
    for (const QString& line : aText)
        if (line.contains(aKey)) return line;
    return QString();
}

// The lines between "table compounds" and the next "end_table".
QStringList CompoundTable(const QStringList& aText) {
    const qsizetype start = aText.indexOf(QStringLiteral("table compounds"));
    if (start < 0) return {};
    const qsizetype end = aText.indexOf(QStringLiteral("end_table"), start);
    return aText.mid(start + 1, end - start - 1);
}

struct TOptionCase {
    const char* Code;
    const char* SorptionLine;
    const char* CanopyLine;
};

void PrintTo(const TOptionCase& c, std::ostream* os) {
    *os << "choice " << c.Code;
}

class KorvaOptionWords : public ChainTest, public ::testing::WithParamInterface<TOptionCase> {};

TEST_P(KorvaOptionWords, NumberedChoicesBecomeWords) {
    const TOptionCase& c = GetParam();
    const QString code = QString::fromLatin1(c.Code);
    FLibrary.AddSubstance(
        QStringLiteral("{X}"),
        WithValues(CompoundInfo(QStringLiteral("{X}"), QStringLiteral("Sub")),
                   {{QStringLiteral("OptCofFreCode"), code}, {QStringLiteral("OptDspCrp"), code}}));
    TVelmorModelKorva korva(FModels, &FLibrary, FDataPath);
    const QStringList text = korva.getSubstanceText(QStringLiteral("{X}"));
    EXPECT_EQ(LineWith(text, QStringLiteral("OptCofFre_Sub")), QString::fromLatin1(c.SorptionLine));
    EXPECT_EQ(LineWith(text, QStringLiteral("OptDspCrp_Sub")), QString::fromLatin1(c.CanopyLine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KorvaOptionWords,
    ::testing::Values(
        // The first and the last choice.
        TOptionCase{"1",
                    "UserDefined      OptCofFre_Sub             pH-dependent, pH-independent, "
                    "CofFre",
                    "Lumped           OptDspCrp_Sub (d)         Lumped, Specified or Calculated"},
        TOptionCase{"3",
                    "pH-independent   OptCofFre_Sub             pH-dependent, pH-independent, "
                    "CofFre",
                    "Calculated       OptDspCrp_Sub (d)         Lumped, Specified or Calculated"},
        // A number outside the choices is written as it stands.
        TOptionCase{"0",
                    "0                OptCofFre_Sub             pH-dependent, pH-independent, "
                    "CofFre",
                    "0                OptDspCrp_Sub (d)         Lumped, Specified or Calculated"},
        TOptionCase{"4",
                    "4                OptCofFre_Sub             pH-dependent, pH-independent, "
                    "CofFre",
                    "4                OptDspCrp_Sub (d)         Lumped, Specified or Calculated"}),
    [](const auto& aInfo) { return ParamName("choice", aInfo.param.Code); });

// The LIMNEX walk follows soil metabolites (soil-bound) or recirculation-water metabolites
// (soilless) only from the parent and from such metabolites, never below a water or a
// sediment metabolite.
struct TWalkCase {
    int CultivationType;
    int SoilLike;  // the compartment walked like the soil
    int Ignored;   // the other one, not walked for this type
    QStringList Compounds;
};

void PrintTo(const TWalkCase& c, std::ostream* os) {
    *os << "cultivation type " << c.CultivationType;
}

class LimnexSubstanceWalk : public ChainTest, public ::testing::WithParamInterface<TWalkCase> {};

TEST_P(LimnexSubstanceWalk, SoilLikeMetabolitesOnlyOnTheSoilSide) {
    const TWalkCase& c = GetParam();
    const char* compounds[][2] = {{"{S1}", "Soil1"}, {"{S2}", "Soil2"}, {"{W}", "Wat"},
                                  {"{D}", "Sed"},    {"{WS}", "WatS"},  {"{DS}", "SedS"},
                                  {"{I}", "Other"}};
    for (const auto& compound : compounds)
        FLibrary.AddSubstance(
            QString::fromLatin1(compound[0]),
            CompoundInfo(QString::fromLatin1(compound[0]), QString::fromLatin1(compound[1])));
    // Parent -> Soil1 -> Soil2, and Soil2 back to the parent (already listed).
    FLibrary.AddMetabolite(QStringLiteral("{P}"), c.SoilLike, QStringLiteral("{S1}"),
                           QStringLiteral("0.4"));
    FLibrary.AddMetabolite(QStringLiteral("{S1}"), c.SoilLike, QStringLiteral("{S2}"),
                           QStringLiteral("0.3"));
    FLibrary.AddMetabolite(QStringLiteral("{S2}"), c.SoilLike, QStringLiteral("{P}"),
                           QStringLiteral("0.1"));
    FLibrary.AddMetabolite(QStringLiteral("{P}"), c.Ignored, QStringLiteral("{I}"),
                           QStringLiteral("0.2"));
    // Water and sediment metabolites whose own soil-like metabolites are left out.
    FLibrary.AddMetabolite(QStringLiteral("{P}"), cCompartmentWater, QStringLiteral("{W}"),
                           QStringLiteral("0.5"));
    FLibrary.AddMetabolite(QStringLiteral("{W}"), c.SoilLike, QStringLiteral("{WS}"),
                           QStringLiteral("0.6"));
    FLibrary.AddMetabolite(QStringLiteral("{P}"), cCompartmentSediment, QStringLiteral("{D}"),
                           QStringLiteral("0.7"));
    FLibrary.AddMetabolite(QStringLiteral("{D}"), c.SoilLike, QStringLiteral("{DS}"),
                           QStringLiteral("0.8"));
    TVelmorModelLimnex limnex(FModels, &FLibrary);
    limnex.SetCultivationType(std::uint8_t(c.CultivationType));

    const QStringList text = limnex.getSubstanceText(QStringLiteral("{P}"));

    EXPECT_EQ(CompoundTable(text), c.Compounds);
}

// The soil metabolites come before the water ones, the recirculation-water ones after the
// sediment ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimnexSubstanceWalk,
    ::testing::Values(
        TWalkCase{
            2, cCompartmentSoil, cCompartmentRecWater, {"Sub", "Soil1", "Soil2", "Wat", "Sed"}},
        TWalkCase{
            1, cCompartmentRecWater, cCompartmentSoil, {"Sub", "Wat", "Sed", "Soil1", "Soil2"}}),
    [](const auto& aInfo) { return ParamName("cultivation_type", aInfo.param.CultivationType); });

// An application type without crop-interception row for the crop's reference crop puts
// nothing on the crop and nothing in the air; a type with a row takes its fractions.
struct TInterceptionCase {
    int ReferenceCropID;
    const char* Row;
};

void PrintTo(const TInterceptionCase& c, std::ostream* os) {
    *os << "reference crop " << c.ReferenceCropID;
}

class SubstrateInterception : public ChainTest,
                              public ::testing::WithParamInterface<TInterceptionCase> {};

TEST_P(SubstrateInterception, FractionsOfTheApplicationRow) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    const int id = MakeAssessment(project, QStringLiteral("A"), QStringLiteral("{P}"), {1}, 2);
    Sql(QStringLiteral("update CROP_SCENARIOS set REFERENCECROPID=%1 where CROPCODE='T.1'")
            .arg(GetParam().ReferenceCropID));
    TdcAssessments* list = project->Assessments();
    list->Open();
    list->LocateByItemID(QString::number(id), true);
    TVelmorModelSubstraat substrate(FModels, &FLibrary);
    substrate.SetCurrentAssessment(list->Item());

    EXPECT_EQ(substrate.getApplicationsText(),
              QStringList({"-99              AFraPot (-)", "No               OptPots (-)", "",
                           "Soram        ApplicationScheme", "", "table Applications",
                           GetParam().Row, "end_table"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubstrateInterception,
    ::testing::Values(
        TInterceptionCase{9, "01-Jan-2000-0000  01-Jan-2000-0200 SprayDownward 1.5 0 0"},
        TInterceptionCase{1, "01-Jan-2000-0000  01-Jan-2000-0200 SprayDownward 1.5 0.7 0.05"}),
    [](const auto& aInfo) { return ParamName("reference_crop", aInfo.param.ReferenceCropID); });

}  // namespace
