/*
 * Finds the assessments whose valid results rest on discharge days and invalidates those whose
 * days have changed. A TDischargeDaysInUse object notes the days at construction, and
 * InvalidateChanged reads them again and compares, so the object must be built before the days are
 * altered. Both steps walk the assessments through ForEachPlacedResult and thus select them by the
 * same conditions.
 */
#include "DischargeDaysInUse.h"

#include <algorithm>
#include <cmath>

#include "TCollectionGenerator_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcWaterModelDischarge_Unit.h"

namespace {

// Every assessment with valid results whose applications are placed against discharge days,
// with its project and the water-flow scenario and period that pick its water-model file.
void ForEachPlacedResult(
    const std::function<void(TdciProjects* aProject, TdciAssessments* aAssessment, int aHydrovanID,
                             int aNutrientEmissionID)>& aVisit) {
    TdcProjects projects;
    projects.Open();
    for (projects.First(); !projects.Eof(); projects.Next()) {
        TdciProjects* project = projects.Item();
        if (!project->SoillessWithReusedFilterWater()) continue;
        // The emission belongs to the project and is read once for all its assessments, while the
        // scenario follows from each assessment's own crop.
        const int emission = project->GetNutrientEmissionID();
        TdcAssessments* assessments = project->Assessments();
        assessments->Open();
        for (assessments->First(); !assessments->Eof(); assessments->Next()) {
            TdciAssessments* a = assessments->Item();
            if (!a->GetValidResults() || !a->GetEnableInterval()) continue;
            aVisit(project, a, getHydrovanID(a->GetCropCode()), emission);
        }
        assessments->Close();
    }
    projects.Close();
}

// The days of the water-model file that a water-flow scenario and a period pick; none
// without a file (its id -1 has no days).
std::vector<qint64> DaysRead(int aHydrovanID, int aNutrientEmissionID) {
    const int file = getWaterModelFilesID(aHydrovanID, aNutrientEmissionID);
    std::vector<TDateTime> days;
    TdcWaterModelDischarge discharges;
    discharges.SetFilter(TrsdWaterModelDischarge::NameWaterModelFilesID() + QStringLiteral("=%d"),
                         {file});
    discharges.Open();
    for (int i = 0; i < discharges.Count(); ++i)
        days.push_back(discharges.ItemAt(i)->GetDischargeDate());
    discharges.Close();
    return DischargeMinutes(days);
}

}  // namespace

std::vector<qint64> DischargeMinutes(const std::vector<TDateTime>& aDays) {
    std::vector<qint64> minutes;
    // A TDateTime counts days, so 1.5 gives 2160 minutes. Rounding to whole minutes keeps tiny
    // floating-point differences from passing for a changed day.
    for (const TDateTime day : aDays) minutes.push_back(std::llround(day * 24.0 * 60.0));
    // Sorted, so that two readings compare equal whatever order the records came in. Duplicates
    // stay: dropping one of two equal days counts as a change.
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

QStringList InvalidateDischargeResults(
    const std::function<bool(int aHydrovanID, int aNutrientEmissionID)>& aDaysChanged) {
    QStringList invalidated;
    ForEachPlacedResult([&](TdciProjects* aProject, TdciAssessments* aAssessment, int aHydrovanID,
                            int aNutrientEmissionID) {
        // Asked once for each selected assessment, so the same pair can come up repeatedly; a
        // costly test should have its answers ready, as InvalidateChanged does.
        if (!aDaysChanged(aHydrovanID, aNutrientEmissionID)) return;
        // The Status of a valid run speaks of the days it was placed against.
        aAssessment->SetSkipIsLockedCheck(true);
        aAssessment->SetErrorMessage(QString());
        aAssessment->InvalidateResults();
        invalidated << aProject->GetCaption() + QStringLiteral(": ") + aAssessment->GetCaption();
    });
    return invalidated;
}

TDischargeDaysInUse::TDischargeDaysInUse() {
    ForEachPlacedResult(
        [this](TdciProjects*, TdciAssessments*, int aHydrovanID, int aNutrientEmissionID) {
            const TScenarioPeriod key{aHydrovanID, aNutrientEmissionID};
            // Assessments that share a scenario and a period share one entry, so their days are
            // read only once.
            if (!FDays.count(key)) FDays[key] = DaysRead(aHydrovanID, aNutrientEmissionID);
        });
}

QStringList TDischargeDaysInUse::InvalidateChanged() const {
    std::map<TScenarioPeriod, bool> changed;
    // All pairs are compared before the walk starts, which then only looks up the answers.
    for (const auto& [key, days] : FDays) changed[key] = DaysRead(key.first, key.second) != days;
    return InvalidateDischargeResults([&changed](int aHydrovanID, int aNutrientEmissionID) {
        const auto it = changed.find({aHydrovanID, aNutrientEmissionID});
        // A pair that was not noted at construction counts as unchanged, so results that first
        // appeared under it afterwards stay valid.
        return it != changed.end() && it->second;
    });
}
