/*
 * Finds the assessments whose valid results rest on water-model data and clears those for which
 * that data has changed. ForEachResultInUse is the common walk over projects and assessments; both
 * ways of clearing go through it. InvalidateDischargeResults leaves the question of what changed
 * to its caller. TWaterModelFilesInUse answers it itself: it must be constructed before the
 * change, when it records what is read per scenario and period, and InvalidateChanged, called
 * after the change, reads the same pairs again and compares.
 */
#include "WaterModelFilesInUse.h"

#include <algorithm>
#include <cmath>

#include "GeneralConstants.h"
#include "TCollectionGenerator_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcWaterModelDischarge_Unit.h"
#include "TdcWaterModelFiles_Unit.h"
#include "TfrmApplicationChecker.h"

namespace {

// An assessment with valid results that reads a water-model file, and what it reads of it.
struct TResultInUse {
    TdciProjects* Project;
    TdciAssessments* Assessment;
    int HydrovanID;
    int NutrientEmissionID;
    bool RunsWaterFlow;  // the chain of a soilless project runs the XML model file
    bool Placed;         // its applications are placed against the days, as a run does it
};

// The visitor gets pointers to items of collections that are open during the walk, so it should
// use them within the call and not keep them.
void ForEachResultInUse(const std::function<void(const TResultInUse&)>& aVisit) {
    TdcProjects projects;
    projects.Open();
    for (projects.First(); !projects.Eof(); projects.Next()) {
        TdciProjects* project = projects.Item();
        const bool runsWaterFlow = project->GetCultivationType() == ctSubstrate;
        const bool reused = project->SoillessWithReusedFilterWater();
        if (!runsWaterFlow && !reused) continue;
        const int emission = project->GetNutrientEmissionID();
        TdcAssessments* assessments = project->Assessments();
        assessments->Open();
        for (assessments->First(); !assessments->Eof(); assessments->Next()) {
            TdciAssessments* a = assessments->Item();
            if (!a->GetValidResults()) continue;
            const bool placed = reused && a->GetEnableInterval();
            // Neither running the water-flow model nor placed against days: such a result reads
            // nothing of the file.
            if (!runsWaterFlow && !placed) continue;
            aVisit({project, a, getHydrovanID(a->GetCropCode()), emission, runsWaterFlow, placed});
        }
        assessments->Close();
    }
    projects.Close();
}

// Clears the results; answers the assessment as "<project>: <assessment>".
QString Invalidate(const TResultInUse& aResult) {
    // The Status of a valid run speaks of the file and the days it was calculated with.
    aResult.Assessment->SetSkipIsLockedCheck(true);
    aResult.Assessment->SetErrorMessage(QString());
    aResult.Assessment->InvalidateResults();
    return aResult.Project->GetCaption() + QStringLiteral(": ") + aResult.Assessment->GetCaption();
}

// The days of a water-model file; none without a file (its id -1 has no days).
std::vector<TDateTime> DaysOf(int aWaterModelFilesID) {
    std::vector<TDateTime> days;
    TdcWaterModelDischarge discharges;
    discharges.SetFilter(TrsdWaterModelDischarge::NameWaterModelFilesID() + QStringLiteral("=%d"),
                         {aWaterModelFilesID});
    discharges.Open();
    for (int i = 0; i < discharges.Count(); ++i)
        days.push_back(discharges.ItemAt(i)->GetDischargeDate());
    discharges.Close();
    return days;
}

}  // namespace

std::vector<qint64> DischargeMinutes(const std::vector<TDateTime>& aDays) {
    std::vector<qint64> minutes;
    // Rounding to whole minutes removes the small fractions of a floating-point date: 1.5 days
    // gives 2160. Equal days are kept, so a day added twice does count as a change.
    for (const TDateTime day : aDays) minutes.push_back(std::llround(day * 24.0 * 60.0));
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

QStringList InvalidateDischargeResults(
    const std::function<bool(int aHydrovanID, int aNutrientEmissionID)>& aDaysChanged) {
    QStringList invalidated;
    ForEachResultInUse([&](const TResultInUse& aResult) {
        // The callback is asked only for placed assessments, and once for each of them, so it can
        // get the same pair of IDs more than once.
        if (aResult.Placed && aDaysChanged(aResult.HydrovanID, aResult.NutrientEmissionID))
            invalidated << Invalidate(aResult);
    });
    return invalidated;
}

TWaterModelFilesInUse::TFileRead TWaterModelFilesInUse::Read(int aHydrovanID,
                                                             int aNutrientEmissionID) {
    TFileRead read;
    // Without a matching file row all fields stay empty, so two such reads compare as equal.
    const int id = getWaterModelFilesID(aHydrovanID, aNutrientEmissionID);
    const std::vector<TDateTime> days = DaysOf(id);
    read.Days = DischargeMinutes(days);
    TdcWaterModelFiles files;
    files.SetFilter(TrsdWaterModelFiles::NameWATERMODELFILESID() + QStringLiteral("=%d"), {id});
    files.Open();
    if (!files.Eof()) {
        // Read for each file, but the model file name below is recorded only when no day lies in
        // the simulated years. That includes a file without any days, as none_of is true for an
        // empty list.
        read.XMLFileName = files.Item()->GetXMLFileName();
        // The placing notes the file by this name when it finds no day to place against.
        if (std::none_of(days.begin(), days.end(), TfrmApplicationChecker::InSimulatedYears))
            read.NamedFile = files.Item()->GetModelFileName();
    }
    files.Close();
    return read;
}

TWaterModelFilesInUse::TWaterModelFilesInUse() {
    ForEachResultInUse([this](const TResultInUse& aResult) {
        const TScenarioPeriod key{aResult.HydrovanID, aResult.NutrientEmissionID};
        // Assessments often share a scenario and period; each pair is read once.
        if (!FRead.count(key)) FRead[key] = Read(key.first, key.second);
    });
}

TInvalidatedResults TWaterModelFilesInUse::InvalidateChanged() const {
    std::map<TScenarioPeriod, TFileRead> now;
    // All pairs are read before any result is cleared. The keys are those of FRead, so now.at
    // below finds each key that passed the lookup in FRead.
    for (const auto& [key, read] : FRead) now[key] = Read(key.first, key.second);
    TInvalidatedResults invalidated;
    ForEachResultInUse([&](const TResultInUse& aResult) {
        const TScenarioPeriod key{aResult.HydrovanID, aResult.NutrientEmissionID};
        const auto before = FRead.find(key);
        // A pair that was not in use at construction has nothing to compare with, so its results
        // are left alone.
        if (before == FRead.end()) return;
        const TFileRead& was = before->second;
        const TFileRead& is = now.at(key);
        // Changed days come first, and the else keeps an assessment out of the second list: with
        // both days and XML file changed it is named under DaysChanged only. One that is not
        // placed keeps its results when only the days differ.
        if (aResult.Placed && was.Days != is.Days)
            invalidated.DaysChanged << Invalidate(aResult);
        else if ((aResult.RunsWaterFlow && was.XMLFileName != is.XMLFileName) ||
                 (aResult.Placed && was.NamedFile != is.NamedFile))
            invalidated.FileChanged << Invalidate(aResult);
    });
    return invalidated;
}
