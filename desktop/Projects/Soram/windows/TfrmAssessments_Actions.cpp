// The actions of the assessments window: runs of the model chain, report, graphs, input
// files, the editor windows of the selected assessment, help and about, and closing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "ApplicationSettings.h"
#include "AssessmentEditors.h"
#include "AssessmentResultViews.h"
#include "ExecuteAndWait.h"
#include "QORException.h"
#include "SoramAddresses.h"
#include "TCollectionGenerator_Unit.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TRunFolders.h"
#include "TSubstanceCheck_Unit.h"
#include "TVOXAInterface.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdciProjects_Unit.h"
#include "TfrmAbout.h"
#include "TfrmApplicationChecker.h"
#include "TfrmAssessments.h"
#include "TfrmCrops.h"
#include "TfrmInformation_Unit.h"
#include "TfrmProjects_Unit.h"
#include "TfrmResults.h"
#include "Utils.h"

namespace {

const QString cSaveBeforeAction = QLatin1String(cSaveBeforeContinuingQuery);
// Index into FpcAssessment that btnRunClick selects after a run. It has to follow the order in
// which the tabs are added, because the failure message sends the user to the "Status" tab.
constexpr int cStatusTab = 2;
const QString cNoValidResults = QStringLiteral("This assessment has no or invalid results!");
const QString cStopRunQuestion = QStringLiteral(
    "A calculation is running.\rDo you want to stop it and close Soram? The assessment in "
    "progress keeps no results.");

const QString cNoIntervalForCheck = QStringLiteral(
    "The crop was not changed: enter a minimal interval between application and discharge of "
    "at least 1 day first.");

// Yes and No both let an action go on, since the pending edits were dealt with either way. Every
// other answer, Cancel above all, counts as not settled and makes the caller stop.
bool Settled(TModalResult aAnswer) {
    return aAnswer == mrYes || aAnswer == mrNo;
}

// Ends a run whose window is closing; the run's guard restores the window.
class ERunStopped : public Exception {
  public:
    // UpdateAssessments throws it from inside runProject, and btnRunClick catches it by type ahead
    // of its general handler, so a stop the user asked for is not shown as an error.
    ERunStopped() : Exception(QStringLiteral("The calculation was stopped.")) {}
};

}  // namespace

// Binds each action to its handler. Handlers that can throw go through Guarded, because Qt does
// not support exceptions leaving a slot. FactClose needs no guard here, as closeEvent guards its
// own save.
void TfrmAssessments::ConnectActions() {
    auto wire = [this](QAction* aAction, void (TfrmAssessments::*aSlot)()) {
        // The connected lambda copies the member pointer, since the parameters of wire are gone by
        // the time the action fires.
        connect(aAction, &QAction::triggered, this,
                [this, aSlot] { Guarded([&] { (this->*aSlot)(); }); });
    };
    wire(FactProjects, &TfrmAssessments::btnProjectsClick);
    wire(FactRun, &TfrmAssessments::btnRunClick);
    wire(FactReport, &TfrmAssessments::btnReportClick);
    wire(FactGraphs, &TfrmAssessments::btnGraphClick);
    wire(FactInputFiles, &TfrmAssessments::Inputfiles1Click);
    wire(FactEditSubstances, &TfrmAssessments::EditSubstances);
    wire(FactEditApplications, &TfrmAssessments::EditApplications);
    wire(FactEditMitigation, &TfrmAssessments::EditMitigation);
    wire(FactEditTWA, &TfrmAssessments::EditTWA);
    wire(FactUpdate, &TfrmAssessments::btnImportDischargeClick);
    wire(FactShowAbout, &TfrmAssessments::ShowAbout);
    wire(FactCopy, &TfrmAssessments::CopyAssessment);
    wire(FactSave, &TfrmAssessments::SaveAssessment);
    connect(FbtnCrop, &QPushButton::clicked, this, [this] { Guarded([this] { btnCropClick(); }); });
    connect(FactHelp, &QAction::triggered, this, [] { DoShellExecute(HelpFileURL()); });
    connect(FactOpenWebsite, &QAction::triggered, this, [] { DoShellExecute(cWebsiteURL); });
    connect(FactClose, &QAction::triggered, this, [this] { close(); });
    // The menu action and the check box mirror each other, but this handler alone passes the
    // option to the model manager. The blocker keeps the check box from echoing the change back to
    // the action.
    connect(FactContinue, &QAction::toggled, this, [this](bool aChecked) {
        const QSignalBlocker blocker(FchkContinue);
        FchkContinue->setChecked(aChecked);
        TModelManager::GetSingleton()->SetContinueOnError(aChecked);
    });
    // A click on the check box takes the route through the action, so both controls end in the
    // handler above.
    connect(FchkContinue, &QCheckBox::toggled, FactContinue, &QAction::setChecked);
    connect(FactDelete, &QAction::triggered, this,
            [this] { Guarded([this] { DeleteAssessment(); }); });
    connect(FactInsert, &QAction::triggered, this,
            [this] { Guarded([this] { FgcAssessments->InsertRow(); }); });
    connect(FactCancel, &QAction::triggered, this,
            [this] { Guarded([this] { FgcAssessments->CancelChangesSelectedRow(true); }); });
    connect(FactFind, &QAction::triggered, this, [this] {
        Guarded([this] {
            // Searching moves the selection, so it is left out while the binding is in another
            // state, such as the gsRowChanging that ShowSelectedAgain sets while it fills the
            // controls.
            if (FgcAssessments->State() == gsInteractive) FgcAssessments->FindRow(true);
        });
    });
    connect(FactFirst, &QAction::triggered, this,
            [this] { Guarded([this] { FgcAssessments->GotoFirstRow(); }); });
    connect(FactLast, &QAction::triggered, this,
            [this] { Guarded([this] { FgcAssessments->GotoLastRow(); }); });
    connect(FbtnSelectAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { SelectAll(true); }); });
    connect(FbtnDeselectAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { SelectAll(false); }); });
    FgrdAssessments->OnDblClick = [this] { Guarded([this] { grdAssessmentsDblClick(); }); };
}

void TfrmAssessments::UpdateActions() {
    const bool project = FProject != nullptr;
    const bool idle = !FRunning;
    // While a model runs the window keeps processing events: nothing may start a second run
    // or change the library or the lists under it.
    for (QAction* action : {FactProjects, FactRun, FactReport, FactGraphs, FactInputFiles,
                            FactEditSubstances, FactUpdate})
        action->setEnabled(idle);
    // These lines must come after the loop, because they overwrite its result for the actions that
    // also need a project. With no project and no run, FactProjects, FactEditSubstances and
    // FactUpdate stay enabled while FactRun, FactReport, FactGraphs and FactInputFiles are
    // disabled.
    FactRun->setEnabled(idle && project);
    FactReport->setEnabled(idle && project);
    FactGraphs->setEnabled(idle && project);
    FactInputFiles->setEnabled(idle && project);
    FactFind->setEnabled(idle && project);
    FactEditMitigation->setEnabled(idle && ProjectCultivationType() == ctSubstrate);
    FactEditApplications->setEnabled(idle && project);
    FactEditTWA->setEnabled(idle && project);
    FbtnSelectAll->setEnabled(idle && project);
    FbtnDeselectAll->setEnabled(idle && project);
}

// Must be called with false on every way out of a run, or the panels stay disabled and closeEvent
// keeps refusing to close. The flag is set first because UpdateActions reads it.
void TfrmAssessments::SetRunning(bool aRunning) {
    FRunning = aRunning;
    FpnlTop->setEnabled(!aRunning);
    FgrpBrowse->setEnabled(!aRunning);
    FgrpEdit->setEnabled(!aRunning);
    UpdateActions();
}

bool TfrmAssessments::SettledWithConfirmation() {
    return Settled(FgcAssessments->SaveSelectedRow(true));
}

// Stricter than SettledWithConfirmation: the question offers no No button, so an editor or a
// report does not open on a row whose edits the user chose to leave unsaved.
bool TfrmAssessments::SettledForAction() {
    return Settled(FgcAssessments->SaveSelectedRow(cSaveBeforeAction, mbYes | mbCancel));
}

// ---- project ----

void TfrmAssessments::btnProjectsClick() {
    // Edits are settled before the choice, because opening a project replaces the listed
    // assessments they belong to.
    if (!SettledWithConfirmation()) return;
    const QString shownProject = FProjectItemID;
    // A chooser that was set takes precedence over the projects window. With neither of them the
    // result is false, the same as a cancelled choice.
    const bool chosen =
        FProjectChooser ? FProjectChooser() : (FProjects && FProjects->SelectProject());
    if (!chosen) {
        // A cancelled choice keeps the shown project selected in the projects window; when
        // that project was deleted meanwhile, the window follows the projects window.
        if (!FProjects || shownProject.isEmpty()) return;
        // After a cancel there are three cases. The shown project exists and was opened: nothing
        // more happens. It exists but was not opened yet: the steps below run for it. It is gone:
        // the steps run for whatever the projects window now holds.
        if (FProjects->Projects()->LocateByItemID(shownProject, false)) {
            FProjects->OpenProject(shownProject);
            // At start-up the shown project was listed but never opened: it is opened now,
            // so that its substances are listed and its assessments can be saved.
            if (FOpenedProjectItemID == shownProject) return;
        }
    }
    // The remembered row belongs to the previous project. The opened mark is cleared here and set
    // again as the last step, so if a step in between throws, the project still counts as unopened
    // and a later cancelled choice runs the steps again.
    FItemID.clear();
    FOpenedProjectItemID.clear();
    InitDatasetAssessments();
    ReInitVoxa();
    if (FProject) doCheckSubstanceChecksums(FProject);
    refreshGrid();
    // The title names the opened project before SetGUI's hint about an empty one is shown.
    SetTitle();
    SetGUI(ProjectCultivationType());
    FOpenedProjectItemID = FProjectItemID;
}

// ---- run ----

void TfrmAssessments::btnRunClick() {
    // The conditions are in this order so that the save question appears only when a run could
    // start. FRunning is tested because events are still processed during a run.
    if (FRunning || !FProject || !SettledWithConfirmation()) return;
    if (FProject->nrOfSelectedAssessments() == 0) {
        MessageDlg(QStringLiteral("First select one or more assessments. To select double-click on "
                                  "an assessment in the table."),
                   mtInformation, mbOK);
        return;
    }
    // Data rows count from 1, so a lower index means that no row is selected and the kept ID stays
    // empty. The ID is remembered because UpdateAssessments moves the selection to the assessment
    // being run.
    const int row = FgcAssessments->SelectedRowIndex();
    const QString keep = row >= 1 ? FgcAssessments->ItemIDOfRowIndex(row) : QString();
    TModelManager* manager = TModelManager::GetSingleton();
    SetRunning(true);
    bool stopped = false;
    try {
        manager->SetCultivationType(FProject->GetCultivationType());
        // The model manager is a singleton and the callback captures this window, so each way out
        // of the run resets it to null.
        manager->OnAssessmentUpdate = [this](int aID) { UpdateAssessments(aID); };
        manager->runProject(FProject);
    } catch (const ERunStopped&) {
        // This clause has to stand before the general one, which would otherwise rethrow the stop
        // as an error.
        stopped = true;
    } catch (...) {
        // The window is made usable again before the error travels on to Guarded. A close that was
        // asked for during the run is still carried out, through the timer, even though the run
        // failed.
        manager->OnAssessmentUpdate = nullptr;
        SetRunning(false);
        if (FCloseAfterRun) QTimer::singleShot(0, this, [this] { close(); });
        ClearProgramStopRequest();
        throw;
    }
    manager->OnAssessmentUpdate = nullptr;
    SetRunning(false);
    // Withdraws the stop request that closeEvent may have raised, as the error path above also
    // does, so that it does not outlast this run.
    ClearProgramStopRequest();
    // FCloseAfterRun is tested as well as stopped, because the run can end before another progress
    // call gets to throw. The timer lets this handler return first; FRunning is already false
    // then, so closeEvent takes its normal path with the save question.
    if (stopped || FCloseAfterRun) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    // The ID kept from before the run is handed over ahead of the rebuild, as SelectAll does,
    // because the progress calls left another row selected.
    SetItemID(keep);
    refreshGrid();
    FpcAssessment->setCurrentIndex(cStatusTab);
    const QStringList failed = FailedAssessments();
    if (failed.isEmpty()) {
        MessageDlg(QStringLiteral("Finished"), mtInformation, mbOK);
        return;
    }
    // The run records each error in its assessment only: the box says which ones to look at.
    MessageDlg(QStringLiteral("Finished\r\rThe following assessments failed:\r- ") +
                   failed.join(QStringLiteral("\r- ")) +
                   QStringLiteral("\rSelect one and read why under \"ErrorMessage:\" on its "
                                  "\"Status\" tab."),
               mtWarning, mbOK);
}

QStringList TfrmAssessments::FailedAssessments() const {
    // Every assessment selected for execution ran; one without valid results failed.
    QStringList failed;
    // With A selected and valid, B selected and invalid, and C not selected, the result holds B
    // alone. Captions are collected, not IDs, so two failed assessments with the same caption
    // appear as two equal lines.
    for (int i = 0; i < FdcAssessments->Count(); ++i) {
        const TdciAssessments* a = FdcAssessments->ItemAt(i);
        if (a->GetSelectedForExecution() && !a->GetValidResults()) failed << a->GetCaption();
    }
    return failed;
}

// Called by the model manager through OnAssessmentUpdate while runProject is still on the stack.
// The binding is stopped before the dataset is set up anew and then started on the given row.
void TfrmAssessments::UpdateAssessments(int aAssessmentID) {
    // Tested before the grid is touched: the exception unwinds runProject back to btnRunClick,
    // which then closes the window.
    if (FCloseAfterRun) throw ERunStopped();
    FgcAssessments->Stop();
    InitDatasetAssessments();
    FgcAssessments->Start(QString::number(aAssessmentID));
    InstallGridHint();
    // Paints at once instead of waiting for the event loop, which the run may not reach for a
    // while.
    repaint();
}

// During a run the event is refused whatever the answer; Yes only records the wish and btnRunClick
// closes the window later. Without a run the window closes once the pending edits are settled.
void TfrmAssessments::closeEvent(QCloseEvent* aEvent) {
    if (FRunning) {
        aEvent->ignore();
        // The user has already agreed to stop, so further attempts to close are ignored without
        // asking again.
        if (FCloseAfterRun) return;
        if (MessageDlg(cStopRunQuestion, mtConfirmation, mbYes | mbNo) == mrYes) {
            // The child program is ended; the window closes when the run has unwound.
            FCloseAfterRun = true;
            RequestProgramStop();
        }
        return;
    }
    // Starts as Cancel so that a save that throws keeps the window open: Guarded reports the
    // error, the assignment does not happen, and the edits are still there.
    TModalResult answer = mrCancel;
    Guarded([&] { answer = FgcAssessments->SaveSelectedRow(true); });
    if (Settled(answer)) {
        aEvent->accept();
        QMainWindow::closeEvent(aEvent);
    } else {
        aEvent->ignore();
    }
}

// ---- report, graphs, files ----

void TfrmAssessments::btnReportClick() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || !SettledForAction()) return;
    // The selection is read again after the save question instead of relying on the earlier
    // pointer, and the action ends when no row is selected any more. The other actions on the
    // selected assessment follow the same pattern.
    a = GetSelectedAssessment();
    if (!a) return;
    if (a->GetValidResults())
        ShowReportAssessment(this, a);
    else
        ErrorMes(cNoValidResults);
}

void TfrmAssessments::btnGraphClick() {
    // Refused before the save question, so the user is not asked to save for an action that cannot
    // follow.
    if (ProjectCultivationType() == ctGroundWater) {
        ErrorMes(
            QStringLiteral("Graphs are not availabe for the groundwater assessment of "
                           "soilbound cultivation in greenhouses"));
        return;
    }
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || !SettledForAction()) return;
    a = GetSelectedAssessment();
    if (!a) return;
    if (!a->GetValidResults()) {
        ErrorMes(cNoValidResults);
        return;
    }
    // The folder is set from the project ID before DataDir is read for the graphs on the next
    // line.
    a->SetDataDir(FProject->GetPROJECTID());
    ShowGraphs(this, a, a->DataDir(), GetSubstanceCodeFromGUID(a->GetSubstanceGUID()),
               GetCultivationType(ProjectCultivationType()));
}

void TfrmAssessments::Inputfiles1Click() {
    if (!FProject || !SettledWithConfirmation()) return;
    TModelManager* manager = TModelManager::GetSingleton();
    // The option is shared through the singleton, so it is switched off only while the input is
    // created and the user's value is put back on both the normal and the error path. The check
    // box does not change meanwhile.
    const bool continueOnError = manager->ContinueOnError();
    manager->SetContinueOnError(false);
    try {
        manager->SetCultivationType(FProject->GetCultivationType());
        TdciAssessments* a = GetSelectedAssessment();
        if (manager->createAssessmentInput(a)) {
            if (a->DataDir().isEmpty()) a->SetDataDir(FProject->GetPROJECTID());
            ShowResults(this, a, 0);
        }
    } catch (...) {
        manager->SetContinueOnError(continueOnError);
        throw;
    }
    manager->SetContinueOnError(continueOnError);
}

// ---- substance and crop ----

void TfrmAssessments::EditSubstances() {
    if (!SettledForAction()) return;
    TVOXAInterface::GetSingleton()->OpenUI(GetSelectedSubstanceGUID(), false);
    // The library may have changed in its own window, so the substances are re-read before the
    // choice list is filled, and the project's checksums are checked before the grid is rebuilt.
    FetchSubstances();
    fillcbxSubstances();
    if (FProject) doCheckSubstanceChecksums(FProject);
    refreshGrid();
}

// Changes the crop of the selected row. When filter water is reused and the interval is enabled, a
// different crop may first require the stored applications to be checked. The new code is set on
// the item only after that, so a refusal or an exception leaves the old crop in place.
void TfrmAssessments::btnCropClick() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a) return;
    QString chosen;
    {
        TfrmCrops crops(this);
        crops.setSelectedCropCode(a->GetCropCode());
        crops.setCultivationType(ProjectCultivationType());
        if (crops.exec() != QDialog::Accepted) return;
        // Copied out because the dialog is destroyed at the end of this block.
        chosen = crops.selectedCropCode();
    }
    // The dialog ran its own event loop, so the selection is read again.
    a = GetSelectedAssessment();
    if (!a) return;
    bool accept = true;
    if (ProjectReusesFilterWater() && a->GetEnableInterval() && chosen != a->GetCropCode()) {
        bool hasApplications = false;
        // A row still being inserted is treated as having no applications; for a stored row the
        // collection is opened just long enough to see whether it holds any.
        if (a->ItemState() != isInserted) {
            TdcApplications* applications = a->Applications();
            applications->Open();
            hasApplications = applications->HasItems();
            applications->Close();
        }
        // The checker blocks the days before each discharge by the interval of the row as
        // edited: without a positive interval it would store wrong targets.
        const int interval = a->GetInterval();
        // An empty interval or 0 stops here, while 1 is the smallest that passes. Without
        // applications there is nothing to check, so any interval is accepted.
        if (hasApplications && (IsEmptyInteger(interval) || interval < 1)) {
            ErrorMes(cNoIntervalForCheck);
            ControlChangeAssessments();
            return;
        }
        // Without applications this is true at once and the question is not shown.
        const bool yes =
            !hasApplications ||
            MessageDlg(QStringLiteral("You selected a different crop, this might alter the "
                                      "applications.\rDo you want to continue?"),
                       mtWarning, mbYes | mbNo) == mrYes;
        if (yes && hasApplications) {
            TfrmApplicationChecker checker;
            checker.SetNutrientEmissionID(FProject->GetNutrientEmissionID());
            // The checker gets the ID for the newly chosen crop, while the assessment itself still
            // carries the old crop code until the check is done.
            checker.SetHydrovanID(getHydrovanID(chosen));
            checker.SetCurrentAssessment(a);
            checker.CheckAndSaveDischargeGrid();
        }
        accept = yes;
    }
    if (accept) {
        // The item stores the code but the edit shows the caption. When the lookup finds no
        // object, the displayed text stays as it was.
        a->SetCropCode(chosen);
        if (const TDTGObject* crop = GetDTGObject(chosen))
            FedtAssessmentsCropCode->setText(crop->Caption());
    }
    ControlChangeAssessments();
}

// ---- editor windows ----

void TfrmAssessments::EditApplications() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || !SettledForAction() || !(a = GetSelectedAssessment())) return;
    const TCultivationType type = GetCultivationType(ProjectCultivationType());
    // Uses the same two conditions as btnCropClick: the variant for reused filter water opens only
    // when the project reuses it and this assessment has its interval enabled. The global scope
    // operator is needed because the member of the same name hides the free function.
    const bool changed =
        ProjectReusesFilterWater() && a->GetEnableInterval()
            ? EditApplicationsReusedFilterWater(this, a, type, FProject->GetNutrientEmissionID(),
                                                getHydrovanID(a->GetCropCode()))
            : ::EditApplications(this, a, type);
    // Results are dropped only when the editor reports a change, so opening and leaving it keeps
    // them. EditMitigation and EditTWA work the same way.
    if (changed) InvalidateCurrentResults();
}

void TfrmAssessments::EditMitigation() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || !SettledForAction() || !(a = GetSelectedAssessment())) return;
    UpdateMitigation(a);
    if (::EditMitigation(this, a)) InvalidateCurrentResults();
}

void TfrmAssessments::EditTWA() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || !SettledForAction() || !(a = GetSelectedAssessment())) return;
    if (::EditTWA(this, a)) InvalidateCurrentResults();
}

void TfrmAssessments::btnImportDischargeClick() {
    if (!GetSelectedAssessment() || !SettledForAction()) return;
    EditWaterModelFiles(this);
    // An import may have cleared results of the listed assessments.
    refreshGrid();
}

// Works on the row selected at the moment of the call and does nothing without one, so callers
// must not move the selection between the edit and this call.
void TfrmAssessments::InvalidateCurrentResults() {
    TdciAssessments* a = GetSelectedAssessment();
    if (!a) return;
    a->InvalidateResults();
    refreshGrid();
}

void TfrmAssessments::ShowAbout() {
    TfrmAbout about(this);
    about.exec();
}

// ---- editing the rows ----

void TfrmAssessments::SaveAssessment() {
    // Saves without the question, since the user asked for the save. An unsettled result skips the
    // steps below.
    if (!Settled(FgcAssessments->SaveSelectedRow(false))) return;
    UpdateMitigation(GetSelectedAssessment());
    if (FRefreshGrid) refreshGrid();
}

void TfrmAssessments::DeleteAssessment() {
    const TdciAssessments* assessment = GetSelectedAssessment();
    // State and IDs are read before the deletion because the item cannot be relied on afterwards.
    // A row that was never stored has no run folder to remove.
    const bool stored = assessment && assessment->ItemState() != isInserted;
    const int assessmentID = stored ? assessment->GetASSESSMENTID() : 0;
    const int projectID = stored ? assessment->GetProjectID() : 0;
    // The deletion comes first in the condition, so it also runs for an unsaved row. When it does
    // not go through, the run folder is kept.
    if (!FgcAssessments->DeleteSelectedRow(true) || !stored) return;
    // The run folder holds only what the models left for this assessment.
    const TRunFolders folders = TRunFolders::OfUsersDataFolder();
    // The row is already deleted at this point, so a folder that cannot be removed only leads to a
    // warning naming its path.
    if (!folders.RemoveAssessmentDir(projectID, assessmentID))
        Warning(QStringLiteral("The assessment was deleted, but its run folder could not be "
                               "removed:\r%1")
                    .arg(folders.AssessmentDir(projectID, assessmentID)));
}

void TfrmAssessments::CopyAssessment() {
    if (!SettledWithConfirmation()) return;
    TdciAssessments* source = GetSelectedAssessment();
    if (!source) return;
    TdciAssessments* copy = source->CopyItem(FdcAssessments.get());
    // The ID is kept as a value: it finds the copy for removal when a step fails and selects it in
    // the grid when all goes well.
    const QString copyID = copy->ItemID();
    try {
        // The copy is saved before its details are copied, so the details go to an assessment that
        // is already stored.
        copy->Save();
        source->CopyDetails(copy);
    } catch (...) {
        // The copy goes again, also from the database when it was saved.
        if (FdcAssessments->LocateByItemID(copyID, false)) FdcAssessments->Delete();
        // The grid is started again on the source row, so the user is back where the copy began
        // before the error is reported.
        FgcAssessments->Stop();
        FgcAssessments->Start(source->ItemID());
        InstallGridHint();
        throw;
    }
    FgcAssessments->Stop();
    FgcAssessments->Start(copyID);
    InstallGridHint();
}

void TfrmAssessments::ShowSelectedAgain() {
    const int row = FgcAssessments->SelectedRowIndex();
    TdciAssessments* a = GetSelectedAssessment();
    if (!a || row < 1) return;
    PopulateGridRowAssessments(row, a);
    // The binding is out of gsInteractive only while the item is written to the controls. Both
    // paths restore it; left at gsRowChanging, the Find action, for one, would do nothing.
    FgcAssessments->SetState(gsRowChanging);
    try {
        ObjectControlsInterchangeAssessments(false, a);
    } catch (...) {
        FgcAssessments->SetState(gsInteractive);
        throw;
    }
    FgcAssessments->SetState(gsInteractive);
}

void TfrmAssessments::grdAssessmentsDblClick() {
    if (FRunning) return;
    TdciAssessments* a = GetSelectedAssessment();
    if (!a) return;
    // Pending edits are settled first: the toggle saves the row, and a silent save would keep
    // results that no longer belong to the inputs.
    if (a->ItemState() == isEdited || a->ItemState() == isInserted) {
        if (!SettledWithConfirmation()) return;
        a = GetSelectedAssessment();
        if (!a) return;
    }
    // The skip is set before the save, as in SelectAll, because both change nothing on the item
    // but its selection for execution.
    a->SetSkipIsLockedCheck(true);
    a->SetSelectedForExecution(!a->GetSelectedForExecution());
    a->Save();
    // Rewrites this one row instead of rebuilding the grid, which is enough because no other row
    // changed.
    ShowSelectedAgain();
}

void TfrmAssessments::SelectAll(bool aSelect) {
    if (!FProject || !SettledWithConfirmation() || !GetSelectedAssessment()) return;
    const QString keep = GetSelectedAssessment()->ItemID();
    // Walks the project's own collection, not FdcAssessments behind the grid, which is why the
    // grid has to be refreshed at the end.
    TdcAssessments* assessments = FProject->Assessments();
    assessments->Open();
    try {
        for (assessments->First(); !assessments->Eof(); assessments->Next()) {
            TdciAssessments* a = assessments->Item();
            a->SetSkipIsLockedCheck(true);
            a->SetSelectedForExecution(aSelect);
            // Each item is saved on its own. If the third of five fails, the first two keep their
            // new selection, and the handler below only closes the collection and passes the error
            // on.
            a->Save();
        }
    } catch (...) {
        assessments->Close();
        throw;
    }
    assessments->Close();
    SetItemID(keep);
    refreshGrid();
}
