/*
 * Looks up single table rows and copies the needed columns into plain structs, so callers hold no
 * table objects. The scenario functions differ in list class, key column and the lambda that
 * copies the fields, while ReadFirst opens, tests and closes the list for them. The row from
 * FindCropScenario holds the scenario ids and the reference crop id that the other functions take
 * as keys.
 */
#include "ScenarioRows.h"

#include "QORDialect.h"
#include "TdcCropInterceptions_Unit.h"
#include "TdcCrop_Scenarios_Unit.h"
#include "TdcScenarios_HYDROVAN_Unit.h"
#include "TdcScenarios_KORVA_Unit.h"
#include "TdcScenarios_LIMNEX_Unit.h"
#include "TdcScenarios_SUBSTRATE_Unit.h"

namespace {

// Opens a list with one condition and reads its first row through aRead.
template <class TList, class TRead>
bool ReadFirst(const QString& aColumn, const TQORFormatArg& aValue, const char* aFormat,
               TRead aRead) {
    // The list lives only in this call, so aRead must copy what it needs from the item and not
    // keep the pointer.
    TList list;
    // The format is appended to the column name and must fit the type of aValue: "=%d" with the
    // number 5 gives the condition column=5.
    list.SetFilter(aColumn + QString::fromLatin1(aFormat), {aValue});
    list.Open();
    const bool found = !list.Eof();
    // Without a row aRead is not called and the caller's output keeps its former contents, so the
    // return value has to be tested before the output is used.
    if (found) aRead(list.Item());
    list.Close();
    return found;
}

}  // namespace

bool FindCropScenario(const QString& aCropCode, TCropScenarioRow& aRow) {
    // The quotes come from QuotedStr, not from the format, so the code must not be passed in
    // already quoted.
    return ReadFirst<TdcCrop_Scenarios>(
        TrsdCrop_Scenarios::NameCropCode(), TQORDialect::QuotedStr(aCropCode), "=%s",
        [&](TdciCrop_Scenarios* r) {
            aRow.Scenario_LIMNEX_ID = r->GetScenario_LIMNEX_ID();
            aRow.Scenario_Substrate_ID = r->GetScenario_Substrate_ID();
            aRow.Scenario_Hydrovan_ID = r->GetScenario_Hydrovan_ID();
            aRow.Scenario_KORVA_ID = r->GetScenario_KORVA_ID();
            aRow.ReferenceCropID = r->GetReferenceCropID();
            aRow.LAI = r->GetLAI();
            aRow.StartYear = r->GetStartYear();
            aRow.EndYear = r->GetEndYear();
        });
}

bool FindLimnexScenario(int aScenarioID, TLimnexScenarioRow& aRow) {
    return ReadFirst<TdcScenarios_LIMNEX>(TrsdScenarios_LIMNEX::NameSCENARIO_LIMNEX_ID(),
                                          aScenarioID, "=%d", [&](TdciScenarios_LIMNEX* r) {
                                              aRow.MeteoFileName = r->GetMeteoFileName();
                                              aRow.Data = r->GetLIMNEX_data();
                                              aRow.Meteo = r->GetLIMNEX_meteo();
                                              aRow.Flux = r->GetLIMNEX_flux();
                                          });
}

bool FindKorvaScenario(int aScenarioID, TKorvaScenarioRow& aRow) {
    return ReadFirst<TdcScenarios_KORVA>(TrsdScenarios_KORVA::NameSCENARIO_KORVA_ID(), aScenarioID,
                                         "=%d", [&](TdciScenarios_KORVA* r) {
                                             aRow.Caption = r->GetCaption();
                                             aRow.MeteoFileName = r->GetMeteoFileName();
                                             aRow.BotFileName = r->GetBotFileName();
                                             aRow.Data = r->GetKORVA_data();
                                             aRow.Meteo = r->GetKORVA_meteo();
                                             aRow.Bot = r->GetKORVA_bot();
                                         });
}

bool FindSubstrateScenario(int aScenarioID, QString& aData) {
    // One column is needed here, so it goes straight into the caller's string, which stays
    // unchanged when there is no row.
    return ReadFirst<TdcScenarios_SUBSTRATE>(
        TrsdScenarios_SUBSTRATE::NameSCENARIOS_SUBSTRATE_ID(), aScenarioID, "=%d",
        [&](TdciScenarios_SUBSTRATE* r) { aData = r->GetSUBSTRATE_data(); });
}

bool FindHydrovanScenario(int aScenarioID, THydrovanScenarioRow& aRow) {
    return ReadFirst<TdcScenarios_HYDROVAN>(TrsdScenarios_HYDROVAN::NameSCENARIOS_HYDROVAN_ID(),
                                            aScenarioID, "=%d", [&](TdciScenarios_HYDROVAN* r) {
                                                aRow.ModelFileName = r->GetModelFileName();
                                                aRow.Data = r->GetHYDROVAN_data();
                                            });
}

TInterception FindInterception(int aReferenceCropID, int aApplicationTypeID) {
    // Starts from the defaults of the struct: without a row Found stays false, Interception and
    // ToAir stay 0.0 and Pots stays -99.0. Callers must look at Found, since 0.0 alone does not
    // tell a missing row from a stored zero.
    TInterception result;
    // ReadFirst takes a single condition; this lookup has two, so it repeats the same open, test,
    // read and close steps itself.
    TdcCropInterceptions list;
    list.SetFilter(TrsdCropInterceptions::NameReferenceCropID() + QStringLiteral("=%d"),
                   {aReferenceCropID});
    list.SetFilter(TrsdCropInterceptions::NameApplicationTypeID() + QStringLiteral("=%d"),
                   {aApplicationTypeID});
    list.Open();
    if (!list.Eof()) {
        result.Found = true;
        result.Interception = list.Item()->GetInterception();
        result.ToAir = list.Item()->GetToAir();
        result.Pots = list.Item()->GetArealFraction_Pots();
    }
    list.Close();
    return result;
}
