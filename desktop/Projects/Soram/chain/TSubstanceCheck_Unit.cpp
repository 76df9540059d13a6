/*
 * Compares the substance checksum stored in each assessment with the library's current one and
 * withdraws results that no longer match. doCheckSubstanceChecksums walks through the assessments
 * once, and for unlocked ones lets MetabolitesChanged bring the mitigation rows in line with the
 * metabolites the library reports. Captions of affected assessments are gathered in three lists
 * during the walk and reported after the assessments are closed. Changes are saved per assessment,
 * so those made before an exception stay stored.
 */
#include "TSubstanceCheck_Unit.h"

#include <QStringList>

#include "CommonVOXAConstants.h"
#include "InvalidResults.h"
#include "QORException.h"
#include "TVOXAInterface.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdciProjects_Unit.h"

namespace {

// Replaces the GUID of a substance that is gone, so the assessment no longer refers to it.
const QString cEmptyGUID = QStringLiteral("<empty>");

QString GUIDOf(const TVOXAList& aMetabolites, int aIndex) {
    return aMetabolites.Objects(aIndex)->Values(QLatin1String(cVOXA_SubstanceGUID));
}

// Adds a mitigation row for every metabolite formed in recirculation water that has none,
// and deletes the rows of metabolites no longer formed (never the substance's own row).
// True when a row was added or deleted.
bool MetabolitesChanged(TVOXAInterface* aVoxa, TdciAssessments* aAssessment) {
    bool result = false;
    TVOXAList metabolites;
    aVoxa->GetMetaboliteGUIDList(aAssessment->GetSubstanceGUID(), cRecWater, true, true,
                                 metabolites);
    TdcMitigation* mitigation = aAssessment->Mitigation();
    mitigation->Open();
    for (int i = 0; i < metabolites.Count(); ++i) {
        const QString guid = GUIDOf(metabolites, i);
        bool found = false;
        for (mitigation->First(); !mitigation->Eof(); mitigation->Next()) {
            if (mitigation->Item()->GetSubstanceGUID() == guid) found = true;
        }
        if (!found) {
            AddMitigationRow(mitigation, guid,
                             metabolites.Objects(i)->Values(QLatin1String(cVOXA_SubstanceCode)));
            result = true;
        }
    }
    // GUIDs are collected first and deleted later, so the list is not changed while it is being
    // walked.
    QStringList toDelete;
    for (mitigation->First(); !mitigation->Eof(); mitigation->Next()) {
        const QString guid = mitigation->Item()->GetSubstanceGUID();
        if (guid == aAssessment->GetSubstanceGUID()) continue;
        bool formed = false;
        for (int i = 0; i < metabolites.Count(); ++i) {
            if (GUIDOf(metabolites, i) == guid) formed = true;
        }
        if (!formed) {
            toDelete.append(guid);
            result = true;
        }
    }
    // Each round deletes one row and leaves the loop at once, because the cursor is not relied on
    // after a deletion. The list is closed after each round and therefore opened again for the
    // next. A GUID with two rows was collected twice, so both go.
    for (const QString& guid : toDelete) {
        if (!mitigation->IsOpen()) mitigation->Open();
        for (mitigation->First(); !mitigation->Eof(); mitigation->Next()) {
            if (mitigation->Item()->GetSubstanceGUID() == guid) {
                mitigation->Delete();
                break;
            }
        }
        mitigation->Close();
    }
    if (mitigation->IsOpen()) mitigation->Close();
    return result;
}

void DeleteMitigation(TdciAssessments* aAssessment) {
    TdcMitigation* mitigation = aAssessment->Mitigation();
    mitigation->SetFilter(TrsdMitigation::NameAssessmentID() + QStringLiteral("=%d"),
                          {aAssessment->GetASSESSMENTID()});
    mitigation->Open();
    // Goes back to the first row before each deletion instead of stepping on, so no row is skipped
    // when the list shrinks. The loop depends on Delete lowering Count.
    while (mitigation->Count() > 0) {
        mitigation->First();
        mitigation->Delete();
    }
    mitigation->Close();
}

}  // namespace

// The list must be open. The new row is reached through the index that Insert returns, not through
// the cursor, and is saved separately.
void AddMitigationRow(TdcMitigation* aMitigation, const QString& aGUID, const QString& aCaption) {
    const int index = aMitigation->Insert();
    TdciMitigation* row = aMitigation->ItemAt(index);
    row->SetSubstanceGUID(aGUID);
    row->SetSubstanceCaption(aCaption);
    row->SetMitigation(0.0);
    row->Save();
}

bool doCheckSubstanceChecksums(TdciProjects* aProject) {
    QOR_ASSERT(aProject != nullptr, QStringLiteral("Project not defined in substance checksum"));
    TVOXAInterface* voxa = TVOXAInterface::GetSingleton();
    QStringList changedSubstances;
    QStringList deletedSubstances;
    QStringList changedMetabolites;
    bool result = false;
    TdcAssessments* assessments = aProject->Assessments();
    assessments->Open();
    for (assessments->First(); !assessments->Eof(); assessments->Next()) {
        TdciAssessments* assessment = assessments->Item();
        const QString current = voxa->GetSubstanceChecksumByGUID(assessment->GetSubstanceGUID());
        // Worked out before the stored checksum is touched below. If the stored one is "A1" and
        // the library returns an empty one, the branch for a vanished substance empties the stored
        // value, yet changed stays true and the block after it still withdraws the results.
        const bool changed = assessment->GetSubstanceCheckSum() != current;
        // Only assessments that had valid results are named to the user. One without results still
        // gets the new checksum further down, but there is nothing to announce.
        if (assessment->GetValidResults()) {
            if (!current.isEmpty()) {
                if (changed) changedSubstances.append(assessment->GetCaption());
            } else {
                // The substance is gone from the library.
                assessment->SetSkipIsLockedCheck(true);
                // The skip flag is set again before each of these setters, as in the run helpers
                // of the models, so that a locked assessment can be updated too. Its mitigation
                // rows are left alone while it is locked.
                assessment->SetSubstanceGUID(cEmptyGUID);
                assessment->SetSkipIsLockedCheck(true);
                assessment->SetSubstanceCheckSum(QString());
                if (!assessment->IsLocked()) DeleteMitigation(assessment);
                assessment->Save();
                deletedSubstances.append(assessment->GetCaption());
                result = true;
            }
        }
        if (changed) {
            assessment->SetSkipIsLockedCheck(true);
            assessment->SetValidResults(false);
            assessment->SetSkipIsLockedCheck(true);
            assessment->SetSubstanceCheckSum(current);
            assessment->Save();
            result = true;
        }
        // The lock tests must stay in front: MetabolitesChanged writes rows itself, and the short
        // circuit keeps it from doing so for a locked list or assessment.
        if (!assessments->ObjectListLocked() && !assessment->IsLocked() &&
            MetabolitesChanged(voxa, assessment)) {
            assessment->SetSkipIsLockedCheck(true);
            assessment->SetValidResults(false);
            assessment->Save();
            changedMetabolites.append(assessment->GetCaption());
        }
    }
    assessments->Close();
    const std::pair<const QStringList*, const char*> messages[] = {
        {&changedSubstances,
         "Results of next assessments are invalid because used substance has changed: "},
        {&deletedSubstances,
         "Results of next assessments are invalid because used substance is deleted: "},
        {&changedMetabolites,
         "Results of next assessments are invalid because metabolites of used substance are "
         "changed: "},
    };
    for (const auto& [captions, text] : messages)
        ReportInvalidResults(QLatin1String(text), *captions);
    return result;
}
