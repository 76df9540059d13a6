#pragma once
// The water-model files: which XML model file of the water-flow model belongs to a
// water-flow scenario under a nutrient emission period, and the import of the days on
// which filter water is discharged.

#include <QList>
#include <QPointer>
#include <memory>

#include "TfrmEditorBase.h"

struct TInvalidatedResults;
class TModelManager;
class TWaterModelFilesInUse;
class TdcWaterModelFiles;
class TdciWaterModelFiles;

// Refusals of rows that no assessment and no import could ever find.
inline constexpr const char* cEmptyWaterModelFile =
    "An empty row cannot be used: fill in its fields, or cancel it.";
inline constexpr const char* cUnknownNutrientEmission =
    "The NutrientEmissionID must be the id of a nutrient emission period: %1.";

class TfrmWaterModelFiles : public TfrmEditorBase {
    Q_OBJECT

  public:
    explicit TfrmWaterModelFiles(QWidget* aParent = nullptr);
    ~TfrmWaterModelFiles() override;

    // The manager whose folders the import uses: the models and the projects folder.
    void SetModelManager(TModelManager* aManager) { FModelManager = aManager; }

    TdcWaterModelFiles* WaterModelFiles() const { return FdcWaterModelFiles.get(); }
    QLineEdit* edtHydrovanID() const { return FedtHydrovanID; }
    QLineEdit* edtNutrientEmissionID() const { return FedtNutrientEmissionID; }
    QLineEdit* edtModelFileName() const { return FedtModelFileName; }
    QLineEdit* edtXMLFileName() const { return FedtXMLFileName; }
    QPushButton* btnImportWatFiles() const { return FbtnImportWatFiles; }
    QAction* actFindNext() const { return FactFindNext; }

    // "Import new xml files": runs the water-flow model for every file whose nutrient
    // emission reuses filter water and replaces its discharge days; shows the report.
    void btnImportWatFilesClick();
    // The import is running: every action and control of the window is disabled.
    bool Importing() const { return FImporting; }

  protected:
    void InitGrid() override;
    void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) override;
    void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) override;
    void InitDataset() override;
    void BeforeSave(TQORDatabaseClassItem* aItem) override;
    void AfterSave(TQORDatabaseClassItem* aItem) override;
    // Refuses (EQORStateValueError) a row that is empty or names no nutrient emission period.
    static void RefuseUnusableRow(TdciWaterModelFiles* aFile);
    void DeleteExecute() override;
    void CopyExecute() override;
    void changeEvent(QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

  private:
    void SetImporting(bool aImporting);
    // Names the assessments that lost their results, by what of their file changed.
    static void ReportInvalidated(const TInvalidatedResults& aInvalidated);

    // What the valid results read of the files before the save in progress.
    std::unique_ptr<TWaterModelFilesInUse> FReadBeforeSave;
    TModelManager* FModelManager = nullptr;
    bool FImporting = false;
    // The actions the import disabled, enabled again at its end.
    QList<QPointer<QAction>> FEnabledBeforeImport;
    std::unique_ptr<TdcWaterModelFiles> FdcWaterModelFiles;
    QLineEdit* FedtHydrovanID;
    QLineEdit* FedtNutrientEmissionID;
    QLineEdit* FedtModelFileName;
    QLineEdit* FedtXMLFileName;
    QPushButton* FbtnImportWatFiles;
    QAction* FactFindNext;
    int FColumnID_HydrovanID = 0;
    int FColumnID_NutrientEmissionID = 0;
    int FColumnID_ModelFileName = 0;
    int FColumnID_XMLFileName = 0;
};
