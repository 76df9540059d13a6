/*
 * Runs what table editor windows share: it builds a dialog with a grid, navigator buttons and an
 * edit box, and binds them through one connector to one row list. The constructor makes actions,
 * form and connector; the derived constructor then adds its controls and calls Bind. The first
 * show event runs Activate, which calls Start, and Start has the derived window open its list
 * before the connector starts on the row named by FItemID. Row and grid actions and control
 * changes go through Run, so a failure ends in an error box. Saved, deleted and copied rows set
 * FChanged and invalidate the edited assessment's results.
 */
#include "TfrmEditorBase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "ApplicationSettings.h"
#include "ApplicationTitle.h"
#include "DayMonthSelector.h"
#include "QORException.h"
#include "Utils.h"
#include "WaitCursor.h"

namespace {

// Bold captions of the group boxes; their contents keep the normal font.
const QString cBoldGroupBox = QStringLiteral("QGroupBox { font-weight: bold; }");

}  // namespace

TfrmEditorBase::TfrmEditorBase(const TEditorTexts& aTexts, QWidget* aParent)
    : QDialog(aParent), FTexts(aTexts) {
    // The actions must exist first, because BuildForm puts them on the buttons and in the grid
    // menu.
    CreateActions();
    BuildForm();
    FConnector = std::make_unique<TQORGUIConnector>(FTexts.SingleItemCaption);
}

TfrmEditorBase::~TfrmEditorBase() {
    // The connector goes while the grid and the actions still exist; as children of the window
    // they are deleted later, by the base class destructor.
    FConnector.reset();
}

QString TfrmEditorBase::ReminderText() const {
    return QStringLiteral("Changes have not been saved to this %1, save or cancel first.")
        .arg(FTexts.SingleItemCaption);
}

void TfrmEditorBase::CreateActions() {
    auto make = [this](const QString& aText, const QString& aHint) {
        auto* action = new QAction(aText, this);
        action->setToolTip(aHint);
        return action;
    };
    FactFirst = make(QStringLiteral("First"), QStringLiteral("Go to the first item in the grid"));
    FactDelete = make(QStringLiteral("Delete"), QStringLiteral("Delete selected item"));
    FactInsert = make(QStringLiteral("Insert"), QStringLiteral("Add item"));
    FactSave = make(QStringLiteral("Save"), QStringLiteral("Save user changes"));
    FactCancel = make(QStringLiteral("Cancel"), QStringLiteral("Cancel user changes"));
    FactLast = make(QStringLiteral("Last"), QStringLiteral("Go to the last item in the grid"));
    FactCopy = make(QStringLiteral("Copy"), QStringLiteral("Copy the selected item"));
    // The order here is the order of the buttons from top to bottom, and ShowNavigatorButtons
    // relies on it to pair action and button by index.
    FNavigatorActions = {FactFirst,  FactDelete, FactInsert, FactSave,
                         FactCancel, FactLast,   FactCopy};
    // No list is bound yet, so there is no row to act on.
    for (QAction* action : FNavigatorActions) action->setEnabled(false);
    FactCopyGrid = new QAction(QStringLiteral("Copy grid to clipboard"), this);
    FactCopyGridRow = new QAction(QStringLiteral("Copy row to clipboard"), this);
    FactFindInGrid = new QAction(QStringLiteral("Find..."), this);
    FactRefreshGrid = new QAction(QStringLiteral("Refresh"), this);
    FactClose = new QAction(QStringLiteral("Close"), this);
    FactHelp = new QAction(QStringLiteral("Help"), this);

    connect(FactDelete, &QAction::triggered, this, [this] { Run([this] { DeleteExecute(); }); });
    connect(FactInsert, &QAction::triggered, this,
            [this] { Run([this] { FConnector->InsertRow(); }); });
    connect(FactSave, &QAction::triggered, this, [this] { Run([this] { SaveExecute(); }); });
    connect(FactCancel, &QAction::triggered, this,
            [this] { Run([this] { FConnector->CancelChangesSelectedRow(true); }); });
    connect(FactFirst, &QAction::triggered, this,
            [this] { Run([this] { FConnector->GotoFirstRow(); }); });
    connect(FactLast, &QAction::triggered, this,
            [this] { Run([this] { FConnector->GotoLastRow(); }); });
    connect(FactCopy, &QAction::triggered, this, [this] { Run([this] { CopyExecute(); }); });
    connect(FactCopyGrid, &QAction::triggered, this,
            [this] { Run([this] { FConnector->CopyGridToClipBoard(); }); });
    connect(FactCopyGridRow, &QAction::triggered, this,
            [this] { Run([this] { FConnector->CopyRowToClipBoard(); }); });
    connect(FactFindInGrid, &QAction::triggered, this,
            [this] { Run([this] { FConnector->FindRow(true); }); });
    connect(FactRefreshGrid, &QAction::triggered, this, [this] {
        Run([this] {
            // Cancel, or a save that fails, skips the restart, so the binding keeps running with
            // the edits still in the controls.
            if (Settled(FConnector->SaveSelectedRow(true))) Start();
        });
    });
    connect(FactClose, &QAction::triggered, this, [this] {
        // Set before close(), which runs closeEvent at once; closeEvent reads it to choose between
        // Accepted and Rejected.
        FModalResult = mrOk;
        close();
    });
    connect(FactHelp, &QAction::triggered, this, [] { DoShellExecute(HelpFileURL()); });
}

void TfrmEditorBase::BuildForm() {
    FpnlFullForm = new QWidget(this);
    FpnlFullForm->setObjectName(QStringLiteral("pnlFullForm"));

    FgbBrowse = new QGroupBox(FTexts.BrowseCaption, FpnlFullForm);
    FgbBrowse->setStyleSheet(cBoldGroupBox);
    FGrid = new TSoramGrid(FgbBrowse);
    // Kept as a member so that a derived window can add its own widgets next to the grid through
    // BrowseLayout().
    FBrowseLayout = new QVBoxLayout();
    FBrowseLayout->addWidget(FGrid, 1);
    FpnlNavigator = new QWidget(FgbBrowse);
    FpnlNavigator->setObjectName(QStringLiteral("pnlNavigator"));
    auto* navigator = new QVBoxLayout(FpnlNavigator);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(2);
    for (QAction* action : FNavigatorActions) {
        auto* button = new QToolButton(FpnlNavigator);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setMinimumWidth(64);
        navigator->addWidget(button);
        // Added in step with FNavigatorActions: button i belongs to action i.
        FNavigatorButtons << button;
    }
    navigator->addStretch(1);
    auto* browse = new QHBoxLayout(FgbBrowse);
    browse->addLayout(FBrowseLayout, 1);
    browse->addWidget(FpnlNavigator);

    FgbEdit = new QGroupBox(FTexts.EditCaption, FpnlFullForm);
    FgbEdit->setStyleSheet(cBoldGroupBox);
    // Both boxes appear at the first activation, when they hold the data.
    FgbBrowse->setVisible(false);
    FgbEdit->setVisible(false);

    FbtnClose = new QPushButton(FactClose->text(), FpnlFullForm);
    FbtnClose->setFlat(true);
    // Otherwise Enter in an edit control could press Close.
    FbtnClose->setAutoDefault(false);
    connect(FbtnClose, &QPushButton::clicked, FactClose, &QAction::trigger);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    bottom->addWidget(FbtnClose);

    auto* full = new QVBoxLayout(FpnlFullForm);
    full->addWidget(FgbBrowse, 1);
    full->addWidget(FgbEdit);
    full->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FpnlFullForm);

    FGridMenu = new QMenu(FGrid);
    FGridMenu->addActions({FactCopyGrid, FactCopyGridRow, FactFindInGrid, FactRefreshGrid});
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the grid's frame.
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { FGridMenu->popup(FGrid->viewport()->mapToGlobal(aPos)); });

    // A placeholder until Activate sets the real caption from CaptionFormat.
    setWindowTitle(QStringLiteral("<this text should not show>"));
}

void TfrmEditorBase::ShowNavigatorButtons(const QList<QAction*>& aVisible) {
    // Only the buttons are hidden; the actions keep their enabled state. With {FactFirst,
    // FactLast}, the buttons at 0 and 5 stay and those at 1 to 4 and 6 disappear.
    for (int i = 0; i < FNavigatorActions.size(); ++i)
        FNavigatorButtons[i]->setVisible(aVisible.contains(FNavigatorActions[i]));
}

// Only stores the list and the callbacks, so it can run in the derived constructor before the list
// is open. The lambdas call virtual methods, which reach the derived window's overrides when the
// connector runs them later.
void TfrmEditorBase::Bind(TQORDatabaseClass* aList) {
    FList = aList;
    FConnector->SetGrid(FGrid);
    FConnector->SetObjectList(aList);
    FConnector->SetInitGridSetter([this] {
        InitGrid();
        FitColumns(FGrid);
    });
    FConnector->SetPopulateGridRow(
        [this](int aRow, TQORDatabaseClassItem* aItem) { PopulateGridRow(aRow, aItem); });
    FConnector->SetObjectControlsInterchange([this](bool aToObject, TQORDatabaseClassItem* aItem) {
        ObjectControlsInterchange(aToObject, aItem);
    });
    FConnector->SetBeforeSaveHandler([this](TQORDatabaseClassItem* aItem) { BeforeSave(aItem); });
    FConnector->SetAfterSaveHandler([this](TQORDatabaseClassItem* aItem) { AfterSave(aItem); });
    FConnector->SetActions(
        {FactDelete, FactInsert, FactSave, FactCancel, FactFirst, FactLast, FactCopy});
}

void TfrmEditorBase::Run(const std::function<void()>& aAction) {
    // The failure stops here, so the code after a Run call goes on even when the action failed.
    // Callers that depend on the outcome must carry it out themselves, as CloseQuery does with its
    // answer.
    RunShowingErrors(aAction);
}

// ---- life cycle ----

void TfrmEditorBase::Activate() {
    if (FFormActivated) return;
    // Set before the work starts, so that a later or nested showing does not start the binding a
    // second time.
    FFormActivated = true;
    // Paints the still empty window at once, before the possibly slow opening of the list.
    repaint();
    setWindowTitle(FTexts.CaptionFormat.arg(ApplicationTitle()));
    // One Run for both steps: when the choice lists fail, the binding is not started. The boxes
    // below become visible either way.
    Run([this] {
        BeforeFirstStart();
        Start();
    });
    FgbBrowse->setVisible(true);
    FgbEdit->setVisible(true);
    FGrid->setFocus();
    Run([this] { AfterFirstStart(); });
}

void TfrmEditorBase::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    Activate();
    // The form may have been disabled by changeEvent when the window last lost the focus.
    FpnlFullForm->setEnabled(true);
}

void TfrmEditorBase::Start() {
    const TWaitCursor wait;
    // Only a running binding has a selected row to remember. When it is stopped, FItemID keeps the
    // value given by SetItemID or by an earlier start.
    if (FConnector->State() == gsInteractive) {
        // Row 0 holds the headers. With a RowCount of 5, rows 1 to 4 give an item id; any other
        // index gives an empty one.
        const int row = FConnector->SelectedRowIndex();
        FItemID =
            row >= 1 && row < FGrid->RowCount() ? FConnector->ItemIDOfRowIndex(row) : QString();
        FConnector->Stop();
    }
    InitDataset();
    FConnector->Start(FItemID);
    // Fitted again now that the cells are filled, since texts can need more room than the headers.
    FitColumns(FGrid);
}

void TfrmEditorBase::FitColumns(TSoramGrid* aGrid) {
    // The widths are those of the form; a header or a text that needs more gets it, so that
    // nothing is cut off whatever the screen's font.
    const QFontMetrics header(aGrid->horizontalHeader()->font());
    // QTableView makes sizeHintForColumn protected; it is public in QAbstractItemView, hence the
    // base pointer.
    const QAbstractItemView* view = aGrid;
    for (int col = 1; col < aGrid->ColCount(); ++col) {
        if (aGrid->isColumnHidden(col)) continue;
        // Room beside the header text for the sort indicator.
        const int wanted = std::max(header.horizontalAdvance(aGrid->Cell(col, 0)) + 24,
                                    view->sizeHintForColumn(col));
        // Columns only grow. A header of 70 pixels wants 94; with cells that need 120, a width of
        // 100 becomes 120 and a width of 150 stays.
        if (wanted > aGrid->ColWidth(col)) aGrid->SetColWidth(col, wanted);
    }
}

void TfrmEditorBase::changeEvent(QEvent* aEvent) {
    QDialog::changeEvent(aEvent);
    if (aEvent->type() != QEvent::ActivationChange || !isVisible()) return;
    if (isActiveWindow()) {
        FpnlFullForm->setEnabled(true);
        return;
    }
    // Without unsaved changes the form is just disabled until the window is active again; no
    // reminder is needed.
    if (!FConnector->ActionStatus().Save) {
        FpnlFullForm->setEnabled(false);
        return;
    }
    // Posted: the reminder comes once the switch to the other window has ended. The
    // window's own questions (modal boxes of this program) are no such switch.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || isActiveWindow() || QApplication::activeModalWidget() != this) return;
        // Asked again, because the changes may have been saved or cancelled before the posted call
        // ran.
        if (!FConnector->ActionStatus().Save) return;
        InvalidData();
    });
}

void TfrmEditorBase::InvalidData() {
    activateWindow();
    InfoMes(ReminderText());
}

bool TfrmEditorBase::CloseQuery() {
    if (FConnector->State() == gsStopped) return true;
    // Starts as Cancel, so that a save that throws inside Run leaves the window open with the
    // user's changes.
    TModalResult answer = mrCancel;
    Run([&] { answer = FConnector->SaveSelectedRow(true); });
    return Settled(answer);
}

void TfrmEditorBase::closeEvent(QCloseEvent* aEvent) {
    if (!CloseQuery()) {
        aEvent->ignore();
        return;
    }
    aEvent->accept();
    // Ends exec() with the result; this is reached only after the close query agreed.
    done(FModalResult == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmEditorBase::reject() {
    // Escape and the close box go through the close query.
    close();
}

// ---- the steps every editor shares ----

void TfrmEditorBase::AfterSave(TQORDatabaseClassItem* /*aItem*/) {
    // An override that does not call this version loses both the changed flag and the
    // invalidation.
    FChanged = true;
    InvalidateAssessmentResults();
}

void TfrmEditorBase::InvalidateAssessmentResults() {
    if (TdciAssessments* assessment = EditedAssessment()) assessment->InvalidateResults();
}

void TfrmEditorBase::DeleteExecute() {
    // A delete that did not happen leaves the flag and the results alone.
    if (!FConnector->DeleteSelectedRow(true)) return;
    FChanged = true;
    InvalidateAssessmentResults();
}

void TfrmEditorBase::SaveExecute() {
    FConnector->SaveSelectedRow(false);
}

void TfrmEditorBase::ControlChange() {
    // Edits also signal a change when code fills them; outside the interactive state such changes
    // are ignored.
    if (FConnector->State() == gsInteractive) FConnector->ControlChangeEventHandler();
}

void TfrmEditorBase::BindEdit(QLineEdit* aEdit) {
    connect(aEdit, &QLineEdit::textChanged, this, [this] { Run([this] { ControlChange(); }); });
}

void TfrmEditorBase::BindDayMonth(TDayMonthSelector* aSelector) {
    connect(aSelector, &TDayMonthSelector::OnChange, this,
            [this] { Run([this] { ControlChange(); }); });
}

void TfrmEditorBase::CopySelectedRow(const TCopySteps& aSteps) {
    if (aSteps.Settle && !Settled(FConnector->SaveSelectedRow(true))) return;
    // Read after settling, so that the copy is made from the row as saved or restored.
    TQORDatabaseClassItem* source = FConnector->SelectedObject();
    if (!source) return;
    if (aSteps.Before && !aSteps.Before()) return;
    // Set after the last point where the copy can be refused, and it stays set when a later step
    // fails.
    FChanged = true;
    // Both ids are kept as strings because they are needed after Stop and in the clean-up, when
    // the item pointers may no longer be valid.
    const QString sourceID = source->ItemID();
    // Copy must be set; the other steps are optional and are tested before they are called.
    TQORDatabaseClassItem* copy = aSteps.Copy(source);
    const QString copyID = copy->ItemID();
    try {
        const TWaitCursor wait;
        // Saved before the details, so that these can refer to a stored row.
        copy->Save();
        if (aSteps.Details) aSteps.Details(source, copy);
        InvalidateAssessmentResults();
        FItemID = copyID;
        FConnector->Stop();
        if (aSteps.AfterStop) aSteps.AfterStop();
        if (aSteps.Reload) InitDataset();
        FConnector->Start(copyID);
    } catch (...) {
        // The copy goes again, also from the database when it was saved; the grid then
        // shows the source again.
        try {
            if (FList->IsOpen() && FList->LocateByItemID(copyID, false)) FList->Delete();
            // The failure may have come before or after Stop, so the state decides whether to
            // stop.
            if (FConnector->State() != gsStopped) FConnector->Stop();
            FItemID = sourceID;
            FConnector->Start(sourceID);
        } catch (...) {
            // The first failure is the one to report.
        }
        // Raises the original failure again, not one from the clean-up, so that the caller's Run
        // can show it.
        throw;
    }
}
