#pragma once
// The main window: the assessments of the current project in a grid with four tabs of edit
// controls, the substance choice from the substance library, the opening of a project and
// every action on an assessment (runs, report, graphs, input files, editors).

#include <QMainWindow>
#include <functional>
#include <memory>

#include "QORGUIConnector.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDayMonthSelector;
class TSubstanceComboBox;
class TVOXAInterface;
class TVOXAList;
class TdcAssessments;
class TdciAssessments;
class TdciProjects;
class TfrmProjects;

inline constexpr const char* cBoolTrueLocal = "Yes";
inline constexpr const char* cBoolFalseLocal = "";

class TfrmAssessments : public QMainWindow {
    Q_OBJECT

  public:
    // The program's singletons must exist (StartMainWindow); the continue-on-error option
    // starts checked and is handed to the model manager.
    explicit TfrmAssessments(QWidget* aParent = nullptr);
    ~TfrmAssessments() override;

    // The projects window from which projects are chosen (not owned).
    void SetProjectsWindow(TfrmProjects* aProjects) { FProjects = aProjects; }
    // The modal project choice; by default the projects window's SelectProject.
    void SetProjectChooser(std::function<bool()> aChooser) {
        FProjectChooser = std::move(aChooser);
    }

    void SetProject(TdciProjects* aProject);
    TdciProjects* Project() const { return FProject; }
    void SetItemID(const QString& aItemID) { FItemID = aItemID; }
    TdciAssessments* GetSelectedAssessment() const;
    void InitDatasetAssessments();
    void Start();
    void refreshGrid();
    void ReInitVoxa();
    void SetGUI(int aCultivationType);
    void SetTitle();
    void fillcbxSubstances();
    void SynccbxSubstances(const QString& aGUID);
    QString GetSelectedSubstanceGUID() const;
    QString GetSubstanceNameFromGUID(const QString& aGUID) const;
    QString GetSubstanceCodeFromGUID(const QString& aGUID) const;
    int GetSubstanceIndexFromGUID(const QString& aGUID) const;
    void SyncPercentileSoilles(double aValue);
    void UpdateMitigation(TdciAssessments* aAssessment);
    void InvalidateCurrentResults();
    // Progress of a run: the grid shows the stored rows with aAssessmentID selected.
    void UpdateAssessments(int aAssessmentID);
    void ControlChangeAssessments();
    // The hint over a grid cell.
    QString HintAt(int aCol, int aRow) const;
    // A run of the model chain is under way.
    bool Running() const { return FRunning; }

    TQORGUIConnector* Connector() const { return FgcAssessments.get(); }
    TdcAssessments* Assessments() const { return FdcAssessments.get(); }
    TSoramGrid* grdAssessments() const { return FgrdAssessments; }
    QTabWidget* pcAssessment() const { return FpcAssessment; }
    QLineEdit* edtAssessmentsCaption() const { return FedtAssessmentsCaption; }
    QLineEdit* edtAssessmentsDescription() const { return FedtAssessmentsDescription; }
    QLineEdit* edtAssessmentsCropCode() const { return FedtAssessmentsCropCode; }
    TSubstanceComboBox* cbxAssessmentsSubstanceCode() const { return FcbxSubstance; }
    QCheckBox* cbxAssessmentsEnableInterval() const { return FcbxEnableInterval; }
    QLineEdit* edtAssessmentsInterval() const { return FedtInterval; }
    QRadioButton* rbOutputOption0() const { return FrbOutputOption0; }
    QRadioButton* rbOutputOption1() const { return FrbOutputOption1; }
    TDayMonthSelector* dmsStart() const { return FdmsStart; }
    TDayMonthSelector* dmsEnd() const { return FdmsEnd; }
    QComboBox* cbxAssessmentsPercentileSoilless() const { return FcbxPercentile; }
    QCheckBox* cbxAssessmentsSelectedForExecution() const { return FcbxSelected; }
    QPlainTextEdit* mmErrorMessage() const { return FmmErrorMessage; }
    QLineEdit* edtResults() const { return FedtResults; }
    QDateTimeEdit* dtpCreationDate() const { return FdtpCreationDate; }
    QDateTimeEdit* dtpModificationDate() const { return FdtpModificationDate; }
    QLineEdit* edtDataDir() const { return FedtDataDir; }
    QPlainTextEdit* mmComments() const { return FmmComments; }
    QGroupBox* grpOutputOption() const { return FgrpOutputOption; }
    QGroupBox* grpTimeWindow() const { return FgrpTimeWindow; }
    QGroupBox* grpExposure() const { return FgrpExposure; }
    QGroupBox* grpSoilless() const { return FgrpSoilless; }
    QWidget* pnlTop() const { return FpnlTop; }
    QGroupBox* grpBrowse() const { return FgrpBrowse; }
    QGroupBox* grpEdit() const { return FgrpEdit; }
    QPushButton* btnCrop() const { return FbtnCrop; }
    QPushButton* btnApplications() const { return FbtnApplications; }
    QPushButton* btnMitigation() const { return FbtnMitigation; }
    QPushButton* btnTWA() const { return FbtnTWA; }
    QPushButton* btnTimeWindowInfo() const { return FbtnTimeWindowInfo; }
    QPushButton* btnExposureInfo() const { return FbtnExposureInfo; }
    QPushButton* btnSelectAll() const { return FbtnSelectAll; }
    QPushButton* btnDeselectAll() const { return FbtnDeselectAll; }

    QAction* actProjects() const { return FactProjects; }
    QAction* actRun() const { return FactRun; }
    QAction* actReport() const { return FactReport; }
    QAction* actGraphs() const { return FactGraphs; }
    QAction* actHelp() const { return FactHelp; }
    QAction* actOpenWebsite() const { return FactOpenWebsite; }
    QAction* actClose() const { return FactClose; }
    QAction* actEditSubstances() const { return FactEditSubstances; }
    QAction* actFind() const { return FactFind; }
    QAction* actInputFiles() const { return FactInputFiles; }
    QAction* actErrorFiles() const { return FactErrorFiles; }
    QAction* actContinuemultiplerunsonerror() const { return FactContinue; }
    QAction* actUpdate() const { return FactUpdate; }
    QAction* actShowAbout() const { return FactShowAbout; }
    QAction* actEditApplications() const { return FactEditApplications; }
    QAction* actEditMitigation() const { return FactEditMitigation; }
    QAction* actEditTWA() const { return FactEditTWA; }
    QAction* actDeleteAssessments() const { return FactDelete; }
    QAction* actInsertAssessments() const { return FactInsert; }
    QAction* actSaveAssessments() const { return FactSave; }
    QAction* actCancelAssessments() const { return FactCancel; }
    QAction* actFirstAssessments() const { return FactFirst; }
    QAction* actLastAssessments() const { return FactLast; }
    QAction* actCopyAssessments() const { return FactCopy; }

    // The window's actions: each one as the user starts it.
    void btnProjectsClick();
    void btnRunClick();
    void btnReportClick();
    void btnGraphClick();
    void Inputfiles1Click();
    void EditSubstances();
    void btnCropClick();
    void EditApplications();
    void EditMitigation();
    void EditTWA();
    void btnImportDischargeClick();
    void ShowAbout();
    void SelectAll(bool aSelect);
    void grdAssessmentsDblClick();
    // Deletes the selected assessment after the binding's question, and its run folder.
    void DeleteAssessment();
    void CopyAssessment();
    void SaveAssessment();

  protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  private:
    void BuildForm();
    QWidget* BuildTopPanel();
    QGroupBox* BuildBrowseGroup();
    QGroupBox* BuildEditGroup();
    QWidget* BuildAssessmentTab();
    QWidget* BuildOutputTab();
    QWidget* BuildStatusTab();
    void BuildMenu();
    void ConnectEditEvents();
    void ConnectActions();
    // Runs a user action: an error reaches the user in an error box.
    void Guarded(const std::function<void()>& aAction);

    void InitGridAssessments();
    void PopulateGridRowAssessments(int aRowIndex, TQORDatabaseClassItem* aItem);
    void ObjectControlsInterchangeAssessments(bool aToObject, TQORDatabaseClassItem* aItem);
    void ShowAssessment(TdciAssessments* aAssessment);
    void ShowNoAssessment();
    void ShowDataDir();
    void ReadAssessment(TdciAssessments* aAssessment);
    void AfterSaveAssessments(TQORDatabaseClassItem* aItem);
    void InstallGridHint();
    // The binding's save question with Yes, No and Cancel, or (aQuestion) the question to save
    // before an action with Yes and Cancel; true when the action may go on.
    bool SettledWithConfirmation();
    bool SettledForAction();
    void DayMonthChanged(TDayMonthSelector* aChanged);
    void SubstanceChosen();
    void PercentileChosen();
    void OutputOptionsPressed();
    // Re-reads every substance of the library with its information into slSubstances.
    void FetchSubstances();
    void FreeSubstances();
    // The selected assessment row's controls shown again and its grid row rewritten.
    void ShowSelectedAgain();
    // Enables every action from the window's state: a run, a project, a selected row.
    void UpdateActions();
    void SetRunning(bool aRunning);
    // The captions of the listed assessments that were selected for the run and have no
    // valid results after it.
    QStringList FailedAssessments() const;
    bool ProjectReusesFilterWater() const;
    int ProjectCultivationType() const;

    QString FItemID;
    bool FFormActivated = false;
    bool FRefreshGrid = false;
    bool FRunning = false;
    bool FCloseAfterRun = false;
    std::unique_ptr<TdcAssessments> FdcAssessments;
    std::unique_ptr<TQORGUIConnector> FgcAssessments;
    TdciProjects* FProject = nullptr;
    QString FProjectItemID;
    // The project whose opening steps (substance list, checksum check, title) have run.
    QString FOpenedProjectItemID;
    TfrmProjects* FProjects = nullptr;
    std::function<bool()> FProjectChooser;
    TVOXAInterface* iVoxa = nullptr;
    std::unique_ptr<TVOXAList> slSubstances;
    int FColumnID_AssessmentsSelected = 0;
    int FColumnID_AssessmentsID = 0;
    int FColumnID_AssessmentsCaption = 0;
    int FColumnID_AssessmentsDescription = 0;
    int FColumnID_AssessmentsResults = 0;
    int FColumnID_AssessmentsSubstance = 0;
    int FColumnID_AssessmentsCrop = 0;
    int FColumnID_AssessmentsCreationDate = 0;
    int FColumnID_AssessmentsModificationDate = 0;

    QWidget* FpnlTop;
    QGroupBox* FgrpBrowse;
    QGroupBox* FgrpEdit;
    TSoramGrid* FgrdAssessments;
    QPushButton* FbtnSelectAll;
    QPushButton* FbtnDeselectAll;
    QCheckBox* FchkContinue;
    QTabWidget* FpcAssessment;
    QWidget* FtabOutput;
    QLineEdit* FedtAssessmentsCaption;
    QLineEdit* FedtAssessmentsDescription;
    QLineEdit* FedtAssessmentsCropCode;
    QPushButton* FbtnCrop;
    TSubstanceComboBox* FcbxSubstance;
    QToolButton* FbtnSubstances;
    QPushButton* FbtnMitigation;
    QCheckBox* FcbxEnableInterval;
    QLineEdit* FedtInterval;
    QPushButton* FbtnApplications;
    QGroupBox* FgrpOutputOption;
    QRadioButton* FrbOutputOption0;
    QRadioButton* FrbOutputOption1;
    QGroupBox* FgrpTimeWindow;
    TDayMonthSelector* FdmsStart;
    TDayMonthSelector* FdmsEnd;
    QPushButton* FbtnTimeWindowInfo;
    QGroupBox* FgrpExposure;
    QPushButton* FbtnTWA;
    QPushButton* FbtnExposureInfo;
    QGroupBox* FgrpSoilless;
    QComboBox* FcbxPercentile;
    QCheckBox* FcbxSelected;
    QPlainTextEdit* FmmErrorMessage;
    // The error memo's text as the selected row's message was shown in it.
    QString FShownErrorMessage;
    QDateTimeEdit* FdtpCreationDate;
    QDateTimeEdit* FdtpModificationDate;
    QLineEdit* FedtResults;
    QLineEdit* FedtDataDir;
    QPlainTextEdit* FmmComments;
    QPushButton* FbtnGetSummary;

    QAction* FactProjects;
    QAction* FactRun;
    QAction* FactReport;
    QAction* FactGraphs;
    QAction* FactHelp;
    QAction* FactOpenWebsite;
    QAction* FactClose;
    QAction* FactEditSubstances;
    QAction* FactFind;
    QAction* FactInputFiles;
    QAction* FactErrorFiles;
    QAction* FactContinue;
    QAction* FactUpdate;
    QAction* FactShowAbout;
    QAction* FactEditApplications;
    QAction* FactEditMitigation;
    QAction* FactEditTWA;
    QAction* FactDelete;
    QAction* FactInsert;
    QAction* FactSave;
    QAction* FactCancel;
    QAction* FactFirst;
    QAction* FactLast;
    QAction* FactCopy;
};
