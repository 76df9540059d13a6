/*
 * Answers single questions about projects, emissions, crop scenarios, application types and
 * water-model files from the database. Each look-up passes its filters to FirstRow, which opens a
 * list of its own and closes it again, so nothing is cached between calls. Some look-ups build on
 * others: getXMLFileName first needs the ids from getHydrovanID and getNutrientEmissionID. A
 * missing row is not reported as an error but gives a fallback value that differs from function to
 * function.
 */
#include "TCollectionGenerator_Unit.h"

#include "QORDialect.h"
#include "TdcApplicationTypes_Unit.h"
#include "TdcCrop_Scenarios_Unit.h"
#include "TdcNutrientEmission_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcWaterModelFiles_Unit.h"

namespace {

// Opens a fresh list with its filters, answers from the first row or gives aNotFound.
template <class TList, class TResult, class TRead>
TResult FirstRow(const QList<QPair<QString, TQORFormatArgs>>& aFilters, TResult aNotFound,
                 TRead aRead) {
    TList list;
    for (const auto& filter : aFilters) list.SetFilter(filter.first, filter.second);
    list.Open();
    // aRead is called only when there is a row, and its value is taken before the list closes.
    // Further rows are ignored.
    TResult result = list.Eof() ? aNotFound : aRead(list.Item());
    list.Close();
    return result;
}

// The water-model files of a water-flow scenario and a period, as every look-up reads them.
QList<QPair<QString, TQORFormatArgs>> WaterModelFileFilters(int aHydrovanID,
                                                            int aNutrientEmissionID) {
    return {{TrsdWaterModelFiles::NameHydrovanID() + QStringLiteral("=%d"), {aHydrovanID}},
            {TrsdWaterModelFiles::NameNutrientEmissionID() + QStringLiteral("=%d"),
             {aNutrientEmissionID}}};
}

}  // namespace

// An emission that is not found counts as one without reuse.
bool isReciculationEmission(int aEmissionID) {
    return FirstRow<TdcNutrientEmission>(
        {{QStringLiteral("%s=%d"), {TrsdNutrientEmission::NameNUTRIENTEMISSIONID(), aEmissionID}}},
        false, [](TdciNutrientEmission* row) { return row->GetFilterwaterReused(); });
}

// A project that is not found gives 1, so the result alone does not tell it from a project whose
// emission id is 1.
int getNutrientEmissionID(int aProjectID) {
    return FirstRow<TdcProjects>(
        {{QStringLiteral("%s=%d"), {TrsdProjects::NamePROJECTID(), aProjectID}}}, 1,
        [](TdciProjects* row) { return row->GetNutrientEmissionID(); });
}

// Takes two queries, from the project to its emission id and from there to the caption. An unknown
// project thus gives the caption of emission 1; the word "empty" comes back when the emission has
// no row.
QString getNutrientEmissionCaption(int aProjectID) {
    const int emission = getNutrientEmissionID(aProjectID);
    return FirstRow<TdcNutrientEmission>(
        {{QStringLiteral("%s=%d"), {TrsdNutrientEmission::NameNUTRIENTEMISSIONID(), emission}}},
        QStringLiteral("empty"), [](TdciNutrientEmission* row) { return row->GetCaption(); });
}

// An unknown crop code puts -1 into the filter and an unknown project 1. The result is empty when
// no row matches both ids.
QString getXMLFileName(int aProjectID, const QString& aCropCode) {
    return FirstRow<TdcWaterModelFiles>(
        WaterModelFileFilters(getHydrovanID(aCropCode), getNutrientEmissionID(aProjectID)),
        QString(), [](TdciWaterModelFiles* row) { return row->GetXMLFileName(); });
}

// Gives -1 when no row matches both ids.
int getWaterModelFilesID(int aHydrovanID, int aNutrientEmissionID) {
    return FirstRow<TdcWaterModelFiles>(
        WaterModelFileFilters(aHydrovanID, aNutrientEmissionID), -1,
        [](TdciWaterModelFiles* row) { return row->GetWATERMODELFILESID(); });
}

// Takes a project id and answers from the project's row, unlike isReciculationEmission, which
// takes an emission id. False when the project is not found.
bool SoillessWithReusedFilterWater(int aProjectID) {
    return FirstRow<TdcProjects>(
        {{QStringLiteral("%s=%d"), {TrsdProjects::NamePROJECTID(), aProjectID}}}, false,
        [](TdciProjects* row) { return row->SoillessWithReusedFilterWater(); });
}

QString getApplicationTypeCode(int aTypeID) {
    return FirstRow<TdcApplicationTypes>(
        {{TrsdApplicationTypes::NameAPPLICATIONTYPEID() + QStringLiteral("=%d"), {aTypeID}}},
        QString(), [](TdciApplicationTypes* row) { return row->GetKorvaCode(); });
}

// Gives -1 for an unknown crop code. If several scenarios share the code, the first row decides.
int getHydrovanID(const QString& aCropCode) {
    // The crop code is user text: it goes in as a quoted literal.
    return FirstRow<TdcCrop_Scenarios>(
        {{QStringLiteral("%s=%s"),
          {TrsdCrop_Scenarios::NameCropCode(), TQORDialect::QuotedStr(aCropCode)}}},
        -1, [](TdciCrop_Scenarios* row) { return row->GetScenario_Hydrovan_ID(); });
}
