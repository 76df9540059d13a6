#pragma once
// The editor window of one table: a grid with a navigator of seven actions (First, Delete,
// Insert, Save, Cancel, Last, Copy), the edit controls of the selected row, and a Close
// button, all bound through one TQORGUIConnector to one row list. The window owns the
// life cycle every editor shares: the first activation fills and starts the binding,
// a refresh keeps the selected row, unsaved changes are guarded when the window loses the
// focus and when it closes, and a saved change sets the window's changed flag, after which
// the caller no longer trusts the results that depend on the rows.
//
// A window derived from it builds its edit controls into EditBox(), hands its row list to
// Bind() and answers the table-specific steps below.

#include <QDialog>
#include <functional>
#include <memory>

#include "QORException.h"
#include "QORGUIConnector.h"
#include "TdciAssessments_Unit.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class TDayMonthSelector;

// The texts that differ per editor window.
struct TEditorTexts {
    QString SingleItemCaption;  // the connector's single-item caption: "item of Applications"
    QString CaptionFormat;      // the window caption with %1 for the application's title
    QString BrowseCaption;      // caption of the browse group box
    QString EditCaption;        // caption of the edit group box
};

class TfrmEditorBase : public QDialog {
    Q_OBJECT

  public:
    TfrmEditorBase(const TEditorTexts& aTexts, QWidget* aParent = nullptr);
    ~TfrmEditorBase() override;

    TQORGUIConnector* Connector() const { return FConnector.get(); }
    TSoramGrid* Grid() const { return FGrid; }
    QWidget* pnlFullForm() const { return FpnlFullForm; }
    QGroupBox* gbBrowse() const { return FgbBrowse; }
    QGroupBox* gbEdit() const { return FgbEdit; }
    QWidget* pnlNavigator() const { return FpnlNavigator; }
    QMenu* GridMenu() const { return FGridMenu; }

    QAction* actDelete() const { return FactDelete; }
    QAction* actInsert() const { return FactInsert; }
    QAction* actSave() const { return FactSave; }
    QAction* actCancel() const { return FactCancel; }
    QAction* actFirst() const { return FactFirst; }
    QAction* actLast() const { return FactLast; }
    QAction* actCopy() const { return FactCopy; }
    QAction* actCopyGrid() const { return FactCopyGrid; }
    QAction* actCopyGridRow() const { return FactCopyGridRow; }
    QAction* actFindInGrid() const { return FactFindInGrid; }
    QAction* actRefreshGrid() const { return FactRefreshGrid; }
    QAction* actClose() const { return FactClose; }
    QAction* actHelp() const { return FactHelp; }

    // The item id of the row to select at the next start of the binding.
    const QString& ItemID() const { return FItemID; }
    void SetItemID(const QString& aValue) { FItemID = aValue; }
    // Rows were changed while the window was open.
    bool Changed() const { return FChanged; }
    // Cancel from creation, OK after the Close action.
    TModalResult ModalResult() const { return FModalResult; }
    bool FormActivated() const { return FFormActivated; }
    // The reminder shown when the window loses the focus with unsaved changes.
    QString ReminderText() const;

    // Refresh: keeps the selected row, stops the binding, reopens the list and starts
    // again; the cursor shows the hourglass meanwhile.
    void Start();
    // The first activation, as the window's first showing runs it; callable by tests that
    // keep the window hidden.
    void Activate();

  protected:
    // Wires the binding to aList and to the steps below; the derived constructor calls it
    // once, after building its controls.
    void Bind(TQORDatabaseClass* aList);
    QGroupBox* EditBox() const { return FgbEdit; }
    QVBoxLayout* BrowseLayout() const { return FBrowseLayout; }
    void SetChanged(bool aValue) { FChanged = aValue; }
    // Widens the columns of aGrid whose header or cells need more room.
    static void FitColumns(TSoramGrid* aGrid);
    // Shows the navigator buttons of the given actions only.
    void ShowNavigatorButtons(const QList<QAction*>& aVisible);

    // Table-specific steps.
    virtual void InitGrid() = 0;
    virtual void PopulateGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) = 0;
    virtual void ObjectControlsInterchange(bool aToObject, TQORDatabaseClassItem* aItem) = 0;
    // Filters, orders and opens the list.
    virtual void InitDataset() = 0;
    // The connector's before-save callback: the selected row is about to be saved.
    virtual void BeforeSave(TQORDatabaseClassItem* /*aItem*/) {}
    // The connector's after-save callback: the rows changed.
    virtual void AfterSave(TQORDatabaseClassItem* aItem);
    // The assessment whose rows the window edits; none for a window of other rows.
    virtual TdciAssessments* EditedAssessment() const { return nullptr; }
    // A change of the rows is stored: the edited assessment's results no longer belong to
    // its inputs, from this moment on (not only once the window closes).
    void InvalidateAssessmentResults();
    // At the first activation, before the binding starts: the window's choice lists.
    virtual void BeforeFirstStart() {}
    // At the first activation, after the group boxes became visible.
    virtual void AfterFirstStart() {}
    // The actions' own steps.
    virtual void DeleteExecute();
    virtual void SaveExecute();
    virtual void CopyExecute() {}

    // The change event of every edit control: the binding copies the controls into the
    // selected row while it is interactive.
    void ControlChange();
    // Connects an edit's or a day-month selector's change to ControlChange.
    void BindEdit(QLineEdit* aEdit);
    void BindDayMonth(TDayMonthSelector* aSelector);

    // The pattern's copy of the selected row. Settles the row (Yes, No or Cancel; only Yes
    // and No go on), runs aBefore (which may refuse by answering false), makes the copy
    // through aCopy, saves it, copies the details through aDetails, then stops the binding,
    // runs aAfterStop, reopens the list when aReload is set, and starts the binding on the
    // copy. When a step fails the copy is deleted from the list (and so from the database
    // when it was saved) and the failure is raised again.
    struct TCopySteps {
        std::function<bool()> Before;
        std::function<TQORDatabaseClassItem*(TQORDatabaseClassItem* aSource)> Copy;
        std::function<void(TQORDatabaseClassItem* aSource, TQORDatabaseClassItem* aCopy)> Details;
        std::function<void()> AfterStop;
        bool Reload = true;
        bool Settle = true;
    };
    void CopySelectedRow(const TCopySteps& aSteps);

    // Runs an action; a failure shows its text in the program's error box.
    void Run(const std::function<void()>& aAction);
    // The grid's selected row is settled: the binding's save question gave Yes or No.
    static bool Settled(TModalResult aAnswer) { return aAnswer == mrYes || aAnswer == mrNo; }

    void showEvent(QShowEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    void reject() override;

  private:
    void BuildForm();
    void CreateActions();
    void InvalidData();
    bool CloseQuery();

    TEditorTexts FTexts;
    std::unique_ptr<TQORGUIConnector> FConnector;
    TQORDatabaseClass* FList = nullptr;
    QString FItemID;
    bool FChanged = false;
    bool FFormActivated = false;
    bool FClosing = false;
    TModalResult FModalResult = mrCancel;

    QWidget* FpnlFullForm = nullptr;
    QGroupBox* FgbBrowse = nullptr;
    QVBoxLayout* FBrowseLayout = nullptr;
    QGroupBox* FgbEdit = nullptr;
    TSoramGrid* FGrid = nullptr;
    QWidget* FpnlNavigator = nullptr;
    QMenu* FGridMenu = nullptr;
    QPushButton* FbtnClose = nullptr;
    QList<QAction*> FNavigatorActions;
    QList<QWidget*> FNavigatorButtons;

    QAction* FactDelete = nullptr;
    QAction* FactInsert = nullptr;
    QAction* FactSave = nullptr;
    QAction* FactCancel = nullptr;
    QAction* FactFirst = nullptr;
    QAction* FactLast = nullptr;
    QAction* FactCopy = nullptr;
    QAction* FactCopyGrid = nullptr;
    QAction* FactCopyGridRow = nullptr;
    QAction* FactFindInGrid = nullptr;
    QAction* FactRefreshGrid = nullptr;
    QAction* FactClose = nullptr;
    QAction* FactHelp = nullptr;
};

// Filters aList on the rows of aAssessment (aIDColumn "=" its id), opens it, runs
// aAfterOpen (an order of the window's own), locks the list when the assessment is locked
// and makes new rows belong to the assessment.
template <class TList>
void OpenAssessmentRows(TList& aList, TdciAssessments* aAssessment, const QString& aIDColumn,
                        const std::function<void()>& aAfterOpen = {}) {
    QOR_ASSERT(aAssessment, QStringLiteral("OpenAssessmentRows : no assessment"));
    const int id = aAssessment->GetASSESSMENTID();
    aList.ClearFilters();
    aList.SetFilter(aIDColumn + QStringLiteral("=%d"), {id});
    aList.Open();
    if (aAfterOpen) aAfterOpen();
    aList.SetObjectListLocked(aAssessment->IsLocked());
    aList.SetAssessmentID(id);
}
