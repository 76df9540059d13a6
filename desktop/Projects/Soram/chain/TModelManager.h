#pragma once
// Runs the selected assessments of a project through the model chain of the project's
// cultivation type: clears their results, checks the substance and the applications,
// recreates each assessment's data folder, runs the chain's models one after the other and
// stores the outcome (error message, report text, valid-results flag) in the assessment.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "TRunFolders.h"
#include "TVelmorModel.h"

class TdciAssessments;
class TdciProjects;

using TAssessmentUpdateEvent = std::function<void(int aAssessmentID)>;

class TModelManager {
  public:
    // aDataPath: the folder of the projects, aModelPath: the folder of the model programs, both
    // with a trailing separator; both are created when missing. The library is not owned.
    TModelManager(const QString& aDataPath, const QString& aModelPath, TSubstanceLibrary* aLibrary);
    ~TModelManager();
    TModelManager(const TModelManager&) = delete;
    TModelManager& operator=(const TModelManager&) = delete;

    // The projects folder is "Projects" below the data path of the user's settings (asked
    // for when missing), the models folder "models" beside the program. Without a library
    // the substance library binding is read.
    static void CreateSingleton(TSubstanceLibrary* aLibrary = nullptr);
    static TModelManager* GetSingleton();
    static void DestroySingleton();
    static QString ClassName() { return QStringLiteral("TModelManager"); }

    void SetCultivationType(int aValue);
    std::uint8_t CultivationType() const { return FCultivationType; }
    void InitModelList();
    bool runProject(TdciProjects* aProject);
    // Clears the assessment's results, stores that (with a model chain to run) and fires
    // OnAssessmentUpdate, then checks and runs the chain. A run during which the stop was
    // asked for (ProgramStopRequested) keeps no results and no report.
    bool doAssessment(int aProjectID, TdciAssessments* aAssessment);
    // Writes the input files of the assessment's chain without running it, after the checks
    // of a calculation (CheckAssessment); a failed check writes nothing.
    bool createAssessmentInput(TdciAssessments* aAssessment);
    void createSummary(TdciProjects* aProject, QStringList* aSummary);
    bool createProjectDir(int aProjectID);
    bool createAssessmentDir(const QString& aDir, bool doRemove);
    QString getProjectDir(int aProjectID, bool bInclude) const;
    // Whether the singleton exists.
    static bool Created();
    bool checkSubstance(const QString& aSubstanceGUID);
    // The checks before the models of an assessment: its substance, its time window and its
    // applications, in that order; the first that fails leaves its text in LastError().
    bool CheckAssessment(TdciAssessments* aAssessment);
    // Refuses a time window for the maximum concentration whose start is its end.
    bool CheckTimeWindow(TdciAssessments* aAssessment);
    bool CheckApplications(TdciAssessments* aAssessment);
    TVelmorModel* getModel(int aIndex) const;
    int getNrOfModels() const;

    const QString& VelmorDataPath() const { return FVelmorDataPath; }
    const QString& VelmorModelPath() const { return FVelmorModelPath; }
    const QString& LastError() const { return Ferror; }
    bool ContinueOnError() const { return FContinueOnError; }
    void SetContinueOnError(bool aValue) { FContinueOnError = aValue; }
    TSubstanceLibrary* Library() const { return FLibrary; }
    void SetLibrary(TSubstanceLibrary* aLibrary) { FLibrary = aLibrary; }

    // Fired by runProject once for every assessment before its turn, for a selected one only
    // when doAssessment has cleared and stored its results, and once more after its run.
    TAssessmentUpdateEvent OnAssessmentUpdate;
    // Places the applications of an assessment of a project with reused filter water against
    // the greenhouse's discharge days and saves them; true when every placement is valid.
    // A placement that cannot be stored raises; the assessment then fails with its message.
    // aNote receives why the interval was not checked (no discharge days), else empty.
    // Default: the application checker window, created for the call and released after it.
    std::function<bool(TdciAssessments* aAssessment, int aNutrientEmissionID, int aHydrovanID,
                       QString& aNote)>
        PlaceApplications;

  private:
    void ReportFailedCheck();

    QString FVelmorDataPath;
    QString FVelmorModelPath;
    // The run folders below FVelmorDataPath.
    TRunFolders FRunFolders;
    std::vector<std::unique_ptr<TVelmorModel>> FModelList;
    bool FContinueOnError = false;
    QString Ferror;
    QString FApplicationsNote;
    std::uint8_t FCultivationType = 4;
    TSubstanceLibrary* FLibrary = nullptr;
    // The library binding's view, when the singleton was made without a library of its own.
    std::unique_ptr<TSubstanceLibrary> FOwnedLibrary;
};
