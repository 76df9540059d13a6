/*
 * Takes a project's assessments through a chain of models and stores in each selected one whether
 * its run gave valid results. SetCultivationType picks the chain, InitModelList builds it, and
 * runProject hands the selected assessments one by one to doAssessment, which clears old results,
 * checks the input, empties the run folder and runs the models in list order. The checks pass
 * their failure text on in Ferror and a remark for a valid run in FApplicationsNote, members
 * shared by successive assessments. The cultivation type must be set before a run: its starting
 * value 4 makes InitModelList throw.
 */
#include "TModelManager.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ApplicationSettings.h"
#include "ExecuteAndWait.h"
#include "QORException.h"
#include "QORFormat.h"
#include "QORSingleton.h"
#include "TCollectionGenerator_Unit.h"
#include "TVelmorModelHydrovan.h"
#include "TVelmorModelKorva.h"
#include "TVelmorModelLimnex.h"
#include "TVelmorModelSubstraat.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TfrmApplicationChecker.h"
#include "Utils.h"
#include "VoxaSubstanceLibrary.h"

namespace {

// Returns a reference to the static pointer, so CreateSingleton and DestroySingleton can assign
// through it as well as read it.
TModelManager*& Instance() {
    static TModelManager* instance = nullptr;
    return instance;
}

const QString cResultsNotKept = QStringLiteral(
    "The results of this run were not kept: SoramDesk was closed during the calculation");

// Lets the code append folder names without adding a separator first: "/data" becomes "/data/",
// while "/data/" stays as it is.
QString WithDelimiter(const QString& aPath) {
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

}  // namespace

// FRunFolders is built from the member FVelmorDataPath, not from the argument, so it gets the path
// with its separator. This relies on FVelmorDataPath being declared before FRunFolders in the
// class, because members are initialized in declaration order.
TModelManager::TModelManager(const QString& aDataPath, const QString& aModelPath,
                             TSubstanceLibrary* aLibrary)
    : FVelmorDataPath(WithDelimiter(aDataPath)),
      FVelmorModelPath(WithDelimiter(aModelPath)),
      FRunFolders(FVelmorDataPath),
      FLibrary(aLibrary) {
    QDir().mkpath(FVelmorDataPath);
    QDir().mkpath(FVelmorModelPath);
    // The hook is static and captures this, so it is valid only as long as this manager lives; the
    // destructor takes it away again. A second manager would replace the hook of the first.
    TdciAssessments::ProjectDir = [this](int aProjectID, bool aTrailing) {
        return getProjectDir(aProjectID, aTrailing);
    };
    // A default that the owner of the manager may replace, since PlaceApplications is a public
    // member. The three setters come before the check because it works on what they set, and the
    // note is copied out before the checker is destroyed at the end of the call.
    PlaceApplications = [](TdciAssessments* aAssessment, int aNutrientEmissionID, int aHydrovanID,
                           QString& aNote) {
        TfrmApplicationChecker checker;
        checker.SetNutrientEmissionID(aNutrientEmissionID);
        checker.SetHydrovanID(aHydrovanID);
        checker.SetCurrentAssessment(aAssessment);
        const bool valid = checker.CheckAndSaveDischargeGrid();
        aNote = checker.UncheckedIntervalNote();
        return valid;
    };
}

TModelManager::~TModelManager() {
    // Without this the static hook would keep calling into a deleted manager.
    TdciAssessments::ProjectDir = nullptr;
}

// Makes sure a data path is stored in the registry, asking the user for a folder if there is none,
// and builds the manager from that path. A second call without DestroySingleton in between throws,
// and so does a cancelled or blank folder choice; in these cases no new instance is made.
void TModelManager::CreateSingleton(TSubstanceLibrary* aLibrary) {
    if (Instance()) throw Exception(QString::fromLatin1(cSingletonAlreadyExists).arg(ClassName()));
    const QString key = QLatin1String(cRegSoftwareKey);
    const QString value = QLatin1String(cRegDataPath);
    if (!HKCUVarExists(key, value, false)) {
        ErrorMes(
            QStringLiteral("Unable to find the Soram projects directory in the registry, "
                           "please select a new one...."));
        const QString chosen = TApplicationSettings::SelectFolder(QStringLiteral("/SoramProjects"));
        if (chosen.trimmed().isEmpty())
            throw Exception(QStringLiteral("No directory to export the Soram projects was chosen"));
        WriteRegistryKeyValue(HKEY_CURRENT_USER, key, value, true,
                              WithDelimiter(QDir(chosen).absolutePath()));
    }
    // The value is read back also when it has just been written, so a first start and a later one
    // use the same stored path, and a write that left no value is noticed here.
    const QString dataPath = ReadRegistryKeyValue(HKEY_CURRENT_USER, key, value);
    if (dataPath.isEmpty())
        throw Exception(QStringLiteral("No value found in registry for ") + key);
    // Holds the library until the manager exists: if the constructor throws, the library is freed
    // here. Afterwards ownership moves to FOwnedLibrary, while FLibrary keeps the plain pointer.
    // For a library passed in by the caller, owned stays empty and the caller must keep it alive.
    std::unique_ptr<TSubstanceLibrary> owned;
    if (!aLibrary) {
        owned = std::make_unique<TVoxaSubstanceLibrary>();
        aLibrary = owned.get();
    }
    Instance() = new TModelManager(
        TRunFolders::ProjectsFolderOf(dataPath),
        TApplicationSettings::ProgramFolder() + QStringLiteral("models/"), aLibrary);
    Instance()->FOwnedLibrary = std::move(owned);
}

TModelManager* TModelManager::GetSingleton() {
    if (!Instance())
        throw Exception(QString::fromLatin1(cSingletonNotCreatedErrorMsg).arg(ClassName()));
    return Instance();
}

// Deleting a null pointer does nothing, so the call is harmless when no singleton exists. Setting
// the pointer back to null is what lets Created() answer false and CreateSingleton run again.
void TModelManager::DestroySingleton() {
    delete Instance();
    Instance() = nullptr;
}

bool TModelManager::Created() {
    return Instance() != nullptr;
}

// Stores 1, 2 or 3. For another value the type falls back to 4 before the exception, so a caller
// that catches it cannot go on with the chain of the previous type: InitModelList refuses 4 as
// well.
void TModelManager::SetCultivationType(int aValue) {
    if (aValue >= 1 && aValue <= 3) {
        FCultivationType = std::uint8_t(aValue);
        return;
    }
    FCultivationType = 4;
    throw Exception(
        QStringLiteral("Unknown cultivationtype, %1").arg(QStringLiteral("SetCultivationType")));
}

// Builds the chain anew for the current type. The order of the push_back calls is the order in
// which doAssessment runs the models, so a model that reads another one's folder has to come after
// it. Clearing the list destroys the old models, which makes pointers obtained earlier from
// getModel invalid. For an unknown type the list is left empty.
void TModelManager::InitModelList() {
    FModelList.clear();
    switch (FCultivationType) {
        case 1: {
            FModelList.push_back(
                std::make_unique<TVelmorModelHydrovan>(FVelmorModelPath, FLibrary));
            auto substrate = std::make_unique<TVelmorModelSubstraat>(FVelmorModelPath, FLibrary);
            substrate->FHydrovanDir = QStringLiteral("WATERMODEL");
            FModelList.push_back(std::move(substrate));
            auto limnex = std::make_unique<TVelmorModelLimnex>(FVelmorModelPath, FLibrary);
            limnex->FSubstrateDir = QStringLiteral("SUBSTANCE");
            limnex->SetCultivationType(1);
            FModelList.push_back(std::move(limnex));
            break;
        }
        case 2: {
            auto korva =
                std::make_unique<TVelmorModelKorva>(FVelmorModelPath, FLibrary, FVelmorDataPath);
            korva->SetCultivationType(2);
            FModelList.push_back(std::move(korva));
            auto limnex = std::make_unique<TVelmorModelLimnex>(FVelmorModelPath, FLibrary);
            limnex->FKorvaDir = QStringLiteral("KORVA");
            limnex->SetCultivationType(2);
            FModelList.push_back(std::move(limnex));
            break;
        }
        case 3: {
            auto korva =
                std::make_unique<TVelmorModelKorva>(FVelmorModelPath, FLibrary, FVelmorDataPath);
            korva->SetCultivationType(3);
            FModelList.push_back(std::move(korva));
            break;
        }
        default:
            throw Exception(
                QStringLiteral("Unknown cultivationtype, %1").arg(QStringLiteral("InitModelList")));
    }
}

// Rebuilds the chain, then walks through the assessments. A failed assessment makes the result
// false but does not end the loop, so the later ones still run; only an exception stops the whole
// run. With assessments 1 and 3 selected and 1 failing, 2 gets just its update event, 3 is run,
// and the result is false.
bool TModelManager::runProject(TdciProjects* aProject) {
    if (!aProject) return false;
    InitModelList();
    const int projectID = aProject->GetPROJECTID();
    createProjectDir(projectID);
    TdcAssessments* assessments = aProject->Assessments();
    assessments->Open();
    bool result = true;
    try {
        for (int i = 0; i < assessments->Count(); ++i) {
            TdciAssessments* assessment = assessments->ItemAt(i);
            const int id = assessment->GetASSESSMENTID();
            if (!assessment->GetSelectedForExecution()) {
                if (OnAssessmentUpdate) OnAssessmentUpdate(id);
                continue;
            }
            // doAssessment shows the assessment once its results are cleared.
            if (!doAssessment(projectID, assessment)) result = false;
            if (OnAssessmentUpdate) OnAssessmentUpdate(id);
        }
    } catch (...) {
        // The run ends here: the unsaved results of the assessment in progress are dropped so
        // that the list can be closed and opened again.
        for (int i = 0; i < assessments->Count(); ++i) {
            TdciAssessments* assessment = assessments->ItemAt(i);
            // Only items with pending edits are reset. What doAssessment saved earlier, such as
            // the cleared results, stays stored.
            if (assessment->ItemState() == isEdited) assessment->CancelChanges();
        }
        assessments->Close();
        throw;
    }
    assessments->Close();
    return result;
}

// Returns true when the chain ran to its end without a stop request, and also when there is
// nothing to run. Failures of the checks, the folder or a model do not throw here but end up in
// the error message of the assessment, which is saved at the end.
bool TModelManager::doAssessment(int aProjectID, TdciAssessments* aAssessment) {
    if (!aAssessment) return true;
    // Has to come first: the run folder and the models' own folders are derived from DataDir().
    aAssessment->SetDataDir(aProjectID);
    SetRunErrorMessage(aAssessment, QString());
    SetRunAssessmentReport(aAssessment, QString());
    SetRunValidResults(aAssessment, false);
    // From here on the assessment has no results: that is stored before its run folder is
    // emptied, and shown while its models run.
    if (!FModelList.empty()) aAssessment->Save();
    if (OnAssessmentUpdate) OnAssessmentUpdate(aAssessment->GetASSESSMENTID());
    // Without a chain the results have been cleared in the object and shown, but not saved by this
    // method.
    if (FModelList.empty()) return true;
    SetRunErrorMessage(aAssessment, QString());
    bool good = CheckAssessment(aAssessment);
    // Ferror belongs to the manager and is overwritten by the next assessment's checks, so its
    // text is copied into the assessment here.
    if (!good) SetRunErrorMessage(aAssessment, QStringLiteral("[ERROR]") + Ferror);
    if (good) {
        good = createAssessmentDir(aAssessment->DataDir(), true);
        if (!good)
            SetRunErrorMessage(aAssessment,
                               QStringLiteral("Cannot create assessment directory: %1.")
                                   .arg(aAssessment->DataDir()));
    }
    if (good) {
        SetRunAssessmentReport(aAssessment, QString());
        SetRunValidResults(aAssessment, false);
        for (const auto& model : FModelList) {
            // The first failing model ends the chain, since later models may build on its output.
            // The model has put its reason in the error message, which is read and stored again
            // with the model's name in front.
            if (!model->runModel(aAssessment, true)) {
                SetRunErrorMessage(
                    aAssessment,
                    QStringLiteral("running model %1 failed: ").arg(model->ModelName()) +
                        aAssessment->GetErrorMessage());
                good = false;
                break;
            }
        }
        // Closing SoramDesk during the run was answered by stopping it: the assessment keeps
        // no results, not the report blocks of the models that ran before the stop either,
        // also when its last model had ended by itself while the question was open.
        if (ProgramStopRequested()) {
            SetRunAssessmentReport(aAssessment, QString());
            if (good) SetRunErrorMessage(aAssessment, cResultsNotKept);
            good = false;
        }
        // Set only after the stop request has been looked at, so a chain that was stopped cannot
        // be marked valid although its models returned true.
        SetRunValidResults(aAssessment, good);
        // A valid run whose interval could not be checked says so in its Status.
        if (good && !FApplicationsNote.isEmpty())
            SetRunErrorMessage(aAssessment, FApplicationsNote);
    }
    aAssessment->Save();
    return good;
}

// Prepares the same folders as a run but passes false for doRemove and doExecute, so existing
// content is not cleared first and no program is started. It stops at the first model that cannot
// write its input.
bool TModelManager::createAssessmentInput(TdciAssessments* aAssessment) {
    if (!aAssessment) return false;
    const int projectID = aAssessment->GetProjectID();
    bool good = createProjectDir(projectID);
    if (good) {
        aAssessment->SetDataDir(projectID);
        good = createAssessmentDir(aAssessment->DataDir(), false);
    }
    // The files are those a calculation would run with: written only when its checks pass.
    if (good) good = CheckAssessment(aAssessment);
    // Comes before the result of the checks is looked at, so the chain is rebuilt even when they
    // failed, and an unknown cultivation type throws in both cases.
    InitModelList();
    if (!good) return false;
    for (const auto& model : FModelList)
        if (!model->runModel(aAssessment, false)) return false;
    return true;
}

// Rebuilds the report texts of the assessments with valid results from the models' output. It uses
// FModelList as it stands, so the chain must have been built for this project's type beforehand.
// Error message and report are emptied first because the models append to the report, and a second
// call would otherwise double it.
void TModelManager::createSummary(TdciProjects* aProject, QStringList* aSummary) {
    if (!aProject) return;
    TdcAssessments* assessments = aProject->Assessments();
    assessments->Open();
    for (int i = 0; i < assessments->Count(); ++i) {
        TdciAssessments* assessment = assessments->ItemAt(i);
        if (!assessment->GetValidResults()) continue;
        assessment->SetDataDir(aProject->GetPROJECTID());
        SetRunErrorMessage(assessment, QString());
        SetRunAssessmentReport(assessment, QString());
        for (const auto& model : FModelList) model->getSummaryOutput(assessment, aSummary);
        assessment->Save();
    }
    assessments->Close();
}

bool TModelManager::createProjectDir(int aProjectID) {
    return FRunFolders.CreateProjectDir(aProjectID);
}

bool TModelManager::createAssessmentDir(const QString& aDir, bool doRemove) {
    // A folder that cannot be emptied fails the run: nothing of an earlier run may pass.
    return FRunFolders.CreateAssessmentDir(aDir, doRemove);
}

QString TModelManager::getProjectDir(int aProjectID, bool bInclude) const {
    return FRunFolders.ProjectDir(aProjectID, bInclude);
}

void TModelManager::ReportFailedCheck() {
    // The stored text starts each check's line with a line break; the box starts with the text.
    if (!FContinueOnError) ErrorMes(Ferror.trimmed());
}

// Ferror is cleared at the start, so after a success LastError() holds no text of an earlier
// check. An unknown substance is reported through ReportFailedCheck, an incomplete one through the
// library's own messages; both stay silent when FContinueOnError is set, and the text in Ferror is
// then the only trace.
bool TModelManager::checkSubstance(const QString& aSubstanceGUID) {
    Ferror.clear();
    const QStringList info = FLibrary->SubstanceInfo(aSubstanceGUID);
    if (info.isEmpty()) {
        Ferror = QStringLiteral("Substance not found: %1").arg(aSubstanceGUID);
        ReportFailedCheck();
        return false;
    }
    const QString yes = FLibrary->BooleanTrue();
    if (InfoValue(info, FLibrary->IncompleteAttributeName()) == yes ||
        InfoValue(info, FLibrary->IncompleteMetabsAttributeName()) == yes) {
        if (!FContinueOnError) FLibrary->ShowSubstanceErrorMessages(aSubstanceGUID);
        Ferror = QStringLiteral("Substance is not complete or has invalid option(s): %1")
                     .arg(InfoValue(info, QStringLiteral("SubstanceCode")));
        return false;
    }
    return true;
}

// The order matters. CheckApplications appends to Ferror without clearing it and relies on
// CheckTimeWindow having done so just before. It may also place and save applications, which
// should not happen for an assessment that the cheaper checks already refuse.
bool TModelManager::CheckAssessment(TdciAssessments* aAssessment) {
    return checkSubstance(aAssessment->GetSubstanceGUID()) && CheckTimeWindow(aAssessment) &&
           CheckApplications(aAssessment);
}

bool TModelManager::CheckTimeWindow(TdciAssessments* aAssessment) {
    Ferror.clear();
    // Only LIMNEX selects the maximum concentration, in the chains of types 1 and 2.
    if (FCultivationType != 1 && FCultivationType != 2) return true;
    // Start and end are compared in the text form of KorvaModelDateToStr, so two values that
    // differ only in a part that form leaves out count as the same moment.
    const QString start = KorvaModelDateToStr(aAssessment->GetMaxConcWindowStart());
    if (start != KorvaModelDateToStr(aAssessment->GetMaxConcWindowEnd())) return true;
    // A window of no length selects from no day: a result would look like a measurement.
    Ferror = QStringLiteral(
                 "The time window for selecting the maximum concentration starts and ends on "
                 "%1, so it holds no day to select from. Set its end after its start on the "
                 "\"Output options\" tab.")
                 .arg(start);
    ReportFailedCheck();
    return false;
}

// Requires at least one application. Only for a soilless project with reused filter water and an
// enabled interval are the applications also placed against the discharge days; in other cases
// their presence is enough.
bool TModelManager::CheckApplications(TdciAssessments* aAssessment) {
    // doAssessment reads this note after the models have run. Without the reset, the note of one
    // assessment would turn up in the Status of the next.
    FApplicationsNote.clear();
    TdcApplications* applications = aAssessment->Applications();
    applications->Open();
    const int id = aAssessment->GetASSESSMENTID();
    if (applications->Count() == 0) {
        applications->Close();
        Ferror += QStringLiteral("\r\nAssessment %1 has no applications.").arg(id);
        ReportFailedCheck();
        return false;
    }
    applications->Close();
    const int projectID = aAssessment->GetProjectID();
    if (SoillessWithReusedFilterWater(projectID) && aAssessment->GetEnableInterval()) {
        bool placed = false;
        try {
            // An empty PlaceApplications counts as not placed, so the stored validity of the
            // applications decides below.
            placed =
                PlaceApplications &&
                PlaceApplications(aAssessment, getNutrientEmissionID(projectID),
                                  getHydrovanID(aAssessment->GetCropCode()), FApplicationsNote);
        } catch (const std::exception& e) {
            // Without stored targets the models would run without applications.
            Ferror += QStringLiteral("\r\nAssessment %1: ").arg(id) + ErrorMessageOf(e);
            ReportFailedCheck();
            return false;
        }
        if (placed) return true;
        // Not placed does not yet mean failed: the list is opened again after the placement and
        // the flag of each application is looked at. Of three applications with one invalid,
        // Ferror gets one line with that date and the check fails; with none invalid it passes.
        // Sorting puts the lines in date order.
        applications->Open();
        applications->SortOnApplicationDate(true);
        bool allValid = true;
        for (int i = 0; i < applications->Count(); ++i) {
            const TdciApplications* application = applications->ItemAt(i);
            if (application->GetValidApplication()) continue;
            Ferror += QStringLiteral(
                          "\r\nAssessment %1 has a target application with the following "
                          "date %2 that is not valid")
                          .arg(id)
                          .arg(KorvaModelDateToStr(application->GetApplicationDate()));
            allValid = false;
        }
        applications->Close();
        if (!allValid) ReportFailedCheck();
        return allValid;
    }
    return true;
}

// The manager keeps ownership. The pointer is good until the next InitModelList, and an index
// outside the list gives null instead of an error.
TVelmorModel* TModelManager::getModel(int aIndex) const {
    if (aIndex < 0 || aIndex >= int(FModelList.size())) return nullptr;
    return FModelList[std::size_t(aIndex)].get();
}

int TModelManager::getNrOfModels() const {
    return int(FModelList.size());
}
