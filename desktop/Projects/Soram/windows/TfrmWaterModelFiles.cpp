/*
 * Maintains the table of water model files and starts the import that fills it from new xml files.
 * Edits, deletions and imports can change which file or days an assessment reads, so each of them
 * ends in ReportInvalidated with the results that no longer hold. For a save, BeforeSave checks
 * the row and records what is in use, and AfterSave compares. DeleteExecute does the same inside
 * one transaction. While an import runs, FImporting and SetImporting lock the window, and
 * changeEvent and closeEvent respect that lock.
 */
#include "TfrmWaterModelFiles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "AssessmentEditors.h"
#include "DischargeImport.h"
#include "InvalidResults.h"
#include "QORDatabaseConnection.h"
#include "TModelManager.h"
#include "TVelmorModelHydrovan.h"
#include "TdcNutrientEmission_Unit.h"
#include "TdcWaterModelDischarge_Unit.h"
#include "TdcWaterModelFiles_Unit.h"
#include "Utils.h"
#include "WaterModelFilesInUse.h"

TfrmWaterModelFiles::TfrmWaterModelFiles(QWidget* aParent)
    : TfrmEditorBase(
          {QStringLiteral("item of WaterModelFiles"), QStringLiteral("%1 - WaterModelFiles"),
           QStringLiteral(" Browse WaterModelFiles "), QStringLiteral(" Edit WaterModelFiles ")},
          aParent) {
    FdcWaterModelFiles = std::make_unique<TdcWaterModelFiles>();
    FedtHydrovanID = new QLineEdit(EditBox());
    FedtNutrientEmissionID = new QLineEdit(EditBox());
    FedtModelFileName = new QLineEdit(EditBox());
    FedtXMLFileName = new QLineEdit(EditBox());
    for (QLineEdit* id : {FedtHydrovanID, FedtNutrientEmissionID}) id->setMaximumWidth(120);
    FbtnImportWatFiles = new QPushButton(QStringLiteral("Import new xml files"), EditBox());
    auto* fields = new QFormLayout();
    fields->addRow(QStringLiteral("HydrovanID:"), FedtHydrovanID);
    fields->addRow(QStringLiteral("NutrientEmissionID:"), FedtNutrientEmissionID);
    fields->addRow(QStringLiteral("ModelFileName:"), FedtModelFileName);
    fields->addRow(QStringLiteral("XMLFileName:"), FedtXMLFileName);
    auto* edit = new QHBoxLayout(EditBox());
    edit->addLayout(fields, 1);
    edit->addWidget(FbtnImportWatFiles, 0, Qt::AlignBottom);

    FactFindNext = new QAction(QStringLiteral("Find Next"), this);
    FactFindNext->setShortcut(QKeySequence::FindNext);
    // Adding the action to the window itself lets its shortcut work without the menu being open;
    // the menu entry goes just above the refresh entry.
    addAction(FactFindNext);
    GridMenu()->insertAction(actRefreshGrid(), FactFindNext);
    connect(FactFindNext, &QAction::triggered, this,
            [this] { Run([this] { Connector()->FindRow(false); }); });

    for (QLineEdit* e :
         {FedtHydrovanID, FedtNutrientEmissionID, FedtModelFileName, FedtXMLFileName})
        BindEdit(e);
    connect(FbtnImportWatFiles, &QPushButton::clicked, this,
            [this] { Run([this] { btnImportWatFilesClick(); }); });
    Bind(FdcWaterModelFiles.get());
    resize(960, 560);
}

TfrmWaterModelFiles::~TfrmWaterModelFiles() = default;

void TfrmWaterModelFiles::InitGrid() {
    TQORGUIConnector* gc = Connector();
    FColumnID_HydrovanID =
        gc->AddGridColumn(QStringLiteral("HydrovanID"), 150, Qt::AlignRight, ssNumeric);
    FColumnID_NutrientEmissionID =
        gc->AddGridColumn(QStringLiteral("NutrientEmissionID"), 150, Qt::AlignRight, ssNumeric);
    FColumnID_ModelFileName =
        gc->AddGridColumn(QStringLiteral("ModelFileName"), 120, Qt::AlignLeft, ssAlphabetic);
    FColumnID_XMLFileName =
        gc->AddGridColumn(QStringLiteral("XMLFileName"), 250, Qt::AlignLeft, ssAlphabetic);
}

void TfrmWaterModelFiles::PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) {
    QOR_ASSERT(aItem, QStringLiteral("TfrmWaterModelFiles.PopulateGridRow : no row"));
    auto* file = static_cast<TdciWaterModelFiles*>(aItem);
    TSoramGrid* grid = Grid();
    grid->SetCell(FColumnID_HydrovanID, aRowIndex, QORIntegerToStr(file->GetHydrovanID()));
    grid->SetCell(FColumnID_NutrientEmissionID, aRowIndex,
                  QORIntegerToStr(file->GetNutrientEmissionID()));
    grid->SetCell(FColumnID_ModelFileName, aRowIndex, file->GetModelFileName());
    grid->SetCell(FColumnID_XMLFileName, aRowIndex, file->GetXMLFileName());
    // The data cells take the alignment of the heading in row 0; column 0 is left out.
    for (int col = 1; col < grid->ColCount(); ++col)
        grid->SetCellAlignment(col, aRowIndex, grid->CellAlignment(col, 0));
}

void TfrmWaterModelFiles::ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) {
    auto* file = static_cast<TdciWaterModelFiles*>(aItem);
    if (!aToObject) {
        // Without a row this is false, and the four fields below are emptied and locked by the
        // same calls that otherwise fill them.
        const bool editable = file && file->CanEdit();
        TQORGUIConnector::SetTEdit(
            FedtHydrovanID, file ? QORIntegerToStr(file->GetHydrovanID()) : QString(), editable);
        TQORGUIConnector::SetTEdit(
            FedtNutrientEmissionID,
            file ? QORIntegerToStr(file->GetNutrientEmissionID()) : QString(), editable);
        TQORGUIConnector::SetTEdit(FedtModelFileName, file ? file->GetModelFileName() : QString(),
                                   editable);
        TQORGUIConnector::SetTEdit(FedtXMLFileName, file ? file->GetXMLFileName() : QString(),
                                   editable);
        return;
    }
    if (!file) return;
    file->SetHydrovanID(Connector()->TEditToInteger(FedtHydrovanID, Qt::white));
    file->SetNutrientEmissionID(Connector()->TEditToInteger(FedtNutrientEmissionID, Qt::white));
    file->SetModelFileName(FedtModelFileName->text());
    file->SetXMLFileName(FedtXMLFileName->text());
}

void TfrmWaterModelFiles::InitDataset() {
    // Opening reads the rows again: a refresh shows what the database holds.
    FdcWaterModelFiles->Open();
}

void TfrmWaterModelFiles::BeforeSave(TQORDatabaseClassItem* aItem) {
    // The check comes first: if it throws, no record of the rows in use is made. The record itself
    // must be made before the row is written, because AfterSave needs the earlier state to compare
    // with.
    RefuseUnusableRow(static_cast<TdciWaterModelFiles*>(aItem));
    FReadBeforeSave = std::make_unique<TWaterModelFilesInUse>();
}

void TfrmWaterModelFiles::RefuseUnusableRow(TdciWaterModelFiles* aFile) {
    // A row is found by its HydrovanID and NutrientEmissionID: one without any value, or with
    // a period that does not exist, is found by no assessment and no import.
    if (IsEmptyInteger(aFile->GetHydrovanID()) && IsEmptyInteger(aFile->GetNutrientEmissionID()) &&
        aFile->GetModelFileName().trimmed().isEmpty() &&
        aFile->GetXMLFileName().trimmed().isEmpty())
        throw EQORStateValueError(QLatin1String(cEmptyWaterModelFile));
    // The first check refuses a row only when all four values are empty. A row with just a file
    // name passes it, but must still name an existing period here.
    TdcNutrientEmission periods;
    periods.Open();
    QStringList ids;
    bool known = false;
    // The loop does not stop at a match, because the message lists all existing ids. With periods
    // 1, 2 and 3 a row with 7 is refused and the text names "1, 2, 3"; with no periods at all no
    // row can be saved.
    for (int i = 0; i < periods.Count(); ++i) {
        const int id = periods.ItemAt(i)->GetNUTRIENTEMISSIONID();
        ids << QString::number(id);
        known = known || id == aFile->GetNutrientEmissionID();
    }
    periods.Close();
    if (!known)
        throw EQORStateValueError(
            QString::fromLatin1(cUnknownNutrientEmission).arg(ids.join(QStringLiteral(", "))));
}

void TfrmWaterModelFiles::AfterSave(TQORDatabaseClassItem* /*aItem*/) {
    // A row's water-flow scenario and period decide which assessments read it: a new or
    // edited row can take the file and days of others or give them its own.
    if (!FReadBeforeSave) return;
    // Moving the record out empties the field, so it serves one save only, even if the comparison
    // below throws.
    const std::unique_ptr<TWaterModelFilesInUse> before = std::move(FReadBeforeSave);
    ReportInvalidated(before->InvalidateChanged());
}

void TfrmWaterModelFiles::DeleteExecute() {
    auto* file = static_cast<TdciWaterModelFiles*>(Connector()->SelectedObject());
    if (!file) return;
    // A row that was never saved has no stored discharge days, so the count stays 0 and the table
    // is not read.
    int count = 0;
    if (file->ItemState() != isInserted) {
        TdcWaterModelDischarge* discharges = file->WaterModelDischarge();
        discharges->Open();
        count = discharges->Count();
        discharges->Close();
    }
    if (count > 0 &&
        MessageDlg(QStringLiteral("Deleting this item will also delete %1 item(s) from table "
                                  "WaterModelDischarge, do you want to continue ?")
                       .arg(count),
                   mtConfirmation, mbOK | mbCancel) != mrOk)
        return;
    // Both values are taken while the row still exists: the id selects the discharge days to
    // delete, and the item ID lets the catch block select the same row again.
    const QString itemID = file->ItemID();
    const int id = file->ItemState() == isInserted ? cDefaultEmptyValueForInteger
                                                   : file->GetWATERMODELFILESID();
    // The assessments that read the row read another row, or none, afterwards.
    const TWaterModelFilesInUse before;
    TInvalidatedResults invalidated;
    // The database keeps no link between the tables: the discharge days go with the row,
    // in one transaction, and so do the results that rested on the row.
    TQORDatabase* db = TQORDatabaseConnection::GetSingleton()->QORDatabase();
    db->StartTransaction(xilReadCommitted);
    try {
        // The argument is true only if no question about discharge days was asked above. Without
        // an id, as for a row that was never saved, there is nothing further to delete and no
        // result to invalidate.
        if (Connector()->DeleteSelectedRow(count == 0) && !IsEmptyInteger(id)) {
            db->ExecuteDirect(QStringLiteral("DELETE * FROM WaterModelDischarge WHERE ") +
                              QStringLiteral("WATERMODELFILESID = %1 ").arg(id));
            // Runs after both deletions, so the comparison sees the tables without the row, and
            // before the commit, so that a failure here undoes the deletions too.
            invalidated = before.InvalidateChanged();
        }
        db->Commit();
    } catch (...) {
        db->Rollback();
        // The rows as the database holds them again, the row that stayed selected.
        if (Connector()->State() != gsStopped) Connector()->Stop();
        // The order matters: the rollback restores the data, the binding is stopped, and only then
        // is the remembered row set as the one to start on.
        SetItemID(itemID);
        Start();
        throw;
    }
    // Reported only after the commit, so no message box holds the transaction open and nothing is
    // announced that was rolled back.
    ReportInvalidated(invalidated);
}

void TfrmWaterModelFiles::CopyExecute() {
    TCopySteps steps;
    // The copy is made in the window's own list. The discharge details follow in a step of their
    // own, which needs both the source and the finished copy.
    steps.Copy = [this](TQORDatabaseClassItem* aSource) -> TQORDatabaseClassItem* {
        return static_cast<TdciWaterModelFiles*>(aSource)->CopyItem(FdcWaterModelFiles.get());
    };
    steps.Details = [](TQORDatabaseClassItem* aSource, TQORDatabaseClassItem* aCopy) {
        static_cast<TdciWaterModelFiles*>(aSource)->CopyDetails(
            static_cast<TdciWaterModelFiles*>(aCopy));
    };
    steps.Reload = false;
    CopySelectedRow(steps);
}

void TfrmWaterModelFiles::btnImportWatFilesClick() {
    QOR_ASSERT(FModelManager, QStringLiteral("TfrmWaterModelFiles.btnImportWatFilesClick : no "
                                             "model manager"));
    // A click that arrives while an import is handling events ends here. It also protects
    // SetImporting, which must not be switched on twice in a row.
    if (FImporting) return;
    // The import reads the stored rows: an edit of the selected row is saved first, or the
    // import does not start.
    if (Connector()->State() == gsInteractive &&
        !Settled(Connector()->SaveSelectedRow(QLatin1String(cSaveBeforeContinuingQuery),
                                              mbYes | mbCancel)))
        return;
    // Declared outside the try block because both are needed after the import object is gone, the
    // second one also when the import fails.
    QString report;
    QStringList invalidated;
    // The window handles its events while the water-flow model runs: nothing may start a
    // second import in the same work folder or change the rows under this one.
    SetImporting(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TVelmorModelHydrovan runner(FModelManager->VelmorModelPath(), FModelManager->Library());
        TDischargeImport import(runner, FModelManager->VelmorDataPath() + QStringLiteral("temp/"));
        // A list of its own: the window's list may hold a row being edited.
        TdcWaterModelFiles files;
        // The import object lives only inside the outer try, so what it had invalidated before an
        // error must be fetched here, before it is destroyed.
        try {
            report = import.Run(files);
        } catch (...) {
            invalidated = import.Invalidated();
            throw;
        }
        invalidated = import.Invalidated();
    } catch (...) {
        // The cursor and the window are restored before the message appears, so the user can work
        // with it normally. Results invalidated before the failure are still reported, and the
        // error then goes on to the caller.
        QApplication::restoreOverrideCursor();
        SetImporting(false);
        ReportInvalidated({invalidated, {}});
        throw;
    }
    QApplication::restoreOverrideCursor();
    SetImporting(false);
    InfoMes(report);
    ReportInvalidated({invalidated, {}});
}

// Common end of saving, deleting and importing: the two groups of assessments are passed on
// separately, each with the text that gives its reason.
void TfrmWaterModelFiles::ReportInvalidated(const TInvalidatedResults& aInvalidated) {
    ReportInvalidAssessments({{QLatin1String(cDischargeDaysChanged), aInvalidated.DaysChanged},
                              {QLatin1String(cWaterModelFileChanged), aInvalidated.FileChanged}});
}

void TfrmWaterModelFiles::SetImporting(bool aImporting) {
    FImporting = aImporting;
    if (aImporting) {
        // Only actions that are enabled now are remembered, so one that was already disabled stays
        // so after the import. Switching on twice without switching off would clear this list and
        // find nothing enabled, and the actions would stay disabled for good.
        FEnabledBeforeImport.clear();
        for (QAction* action : findChildren<QAction*>()) {
            if (!action->isEnabled()) continue;
            FEnabledBeforeImport << action;
            action->setEnabled(false);
        }
    } else {
        // An entry that has become null is skipped.
        for (QAction* action : FEnabledBeforeImport)
            if (action) action->setEnabled(true);
        FEnabledBeforeImport.clear();
    }
    // Disabling the panel covers the fields and buttons; the actions had to be handled apart
    // because shortcuts and menus reach them without the panel.
    pnlFullForm()->setEnabled(!aImporting);
}

void TfrmWaterModelFiles::changeEvent(QEvent* aEvent) {
    // The base class goes first because it may enable the panel on activation; the line below then
    // takes that back while an import runs.
    TfrmEditorBase::changeEvent(aEvent);
    // An activation during the import enables nothing again.
    if (FImporting) pnlFullForm()->setEnabled(false);
}

// btnImportWatFilesClick goes on using this window after the model run, so the window has to
// outlast the import.
void TfrmWaterModelFiles::closeEvent(QCloseEvent* aEvent) {
    // The close box and Escape wait for the import's end.
    if (FImporting) {
        aEvent->ignore();
        return;
    }
    TfrmEditorBase::closeEvent(aEvent);
}

void EditWaterModelFiles(QWidget* aParent) {
    TfrmWaterModelFiles form(aParent);
    // The import asserts that a model manager is present, so it is set before the window opens.
    form.SetModelManager(TModelManager::GetSingleton());
    form.exec();
}
