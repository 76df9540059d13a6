#pragma once
// Binds one row list to one grid and to the edit controls of the window that owns both:
// builds the grid's layout, fills one grid row per list row, keeps the controls showing the
// selected row, copies every change in the controls into the row object, runs the save,
// cancel, insert, delete and copy flows with their questions, computes which actions the
// window enables, decodes numeric edits, and handles the grid's sort, hint, key and
// column-size events, the find window and copying to the clipboard.
//
// What is table-specific comes from the window through four callbacks.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

#include "QORDatabaseClass.h"
#include "QORDatabaseClassItem.h"
#include "QORDialogs.h"
#include "QORExtTypes.h"
#include "SoramGrid.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

enum _TGUIConnectorState { gsStopped = 0, gsInteractive = 1, gsRowChanging = 2 };

inline constexpr const char* cSaveQuery1 = "Save the item ?";
inline constexpr const char* cSaveQuery2 = "Save the %1 ?";
inline constexpr const char* cDeleteQuery1 = "Do you really want to delete this item ?";
inline constexpr const char* cDeleteQuery2 = "Do you really want to delete this %1 ?";
inline constexpr const char* cCancelChangesQuery1 =
    "Do you want to cancel the changes to this item?";
inline constexpr const char* cCancelChangesQuery2 = "Do you want to cancel the changes to this %1?";
// Asked, with Yes and Cancel, before an action that needs the selected row saved.
inline constexpr const char* cSaveBeforeContinuingQuery =
    "You have to save the changes before you can continue.\rDo you want to continue and save "
    "changes?";
inline constexpr const char* cCancelWhileDecodingErrorQuery =
    "Invalid input provided, do you want to lose these changes?";
// Why an edit's text is no number, shown beside the red edit and in the questions that
// follow it.
inline constexpr const char* cNotANumber =
    "\"%1\" is not a number (the decimal separator is a point, as in 1.5).";
inline constexpr const char* cNotAWholeNumber = "\"%1\" is not a whole number.";
inline constexpr const char* cNumberOutOfRange = "\"%1\" is out of the range of numbers.";
inline constexpr int cSortSaveColumnIDInitial = -1;
inline constexpr int cGridDefaultRowHeight = 18;
inline constexpr int cGridFixedRowHeight = 21;
inline constexpr const char* cItemID = "ItemID";
inline constexpr const char* cEmptyRow1 = "<filling...>";
inline constexpr const char* cEmptyRow2 = "<not available>";

QColor cControlEnabledColor();
QColor cControlDisabledColor();
QColor cControlTextEnabledColor();
QColor cControlTextDisabledColor();
QColor cSelectionColor();
QColor cSelectionTextColor();
QColor cControlErrorColor();

using _TPopulateGridRow = std::function<void(int aRowIndex, TQORDatabaseClassItem* aItem)>;
using _TObjectControlsInterchange =
    std::function<void(bool aToObject, TQORDatabaseClassItem* aItem)>;
using _TNotifyItemEvent = std::function<void(TQORDatabaseClassItem* aItem)>;

// The seven actions of a window, enabled from the action status.
struct TQORActions {
    QAction* Delete = nullptr;
    QAction* Insert = nullptr;
    QAction* Save = nullptr;
    QAction* Cancel = nullptr;
    QAction* First = nullptr;
    QAction* Last = nullptr;
    QAction* Copy = nullptr;
};

class TQORGUIConnector {
  public:
    explicit TQORGUIConnector(const QString& aSingleItemCaption = QString());
    virtual ~TQORGUIConnector();
    TQORGUIConnector(const TQORGUIConnector&) = delete;
    TQORGUIConnector& operator=(const TQORGUIConnector&) = delete;

    // Wiring; each setter asserts a value.
    void SetGrid(TSoramGrid* aGrid);
    void SetInitGridSetter(std::function<void()> aSetter);
    void SetPopulateGridRow(_TPopulateGridRow aPopulate);
    void SetObjectControlsInterchange(_TObjectControlsInterchange aInterchange);
    void SetObjectList(TQORDatabaseClass* aList);
    // Runs just before the selected row is saved: what the save changes can be compared.
    void SetBeforeSaveHandler(_TNotifyItemEvent aHandler);
    void SetAfterSaveHandler(_TNotifyItemEvent aHandler);
    void SetMaxRow(int aValue);
    // The window's actions: enabled from the action status whenever it is computed. The
    // grid's Insert and Delete keys trigger the window's Insert and Delete actions, so that
    // the window's own steps run; without such an action they run the binding's own flow.
    void SetActions(const TQORActions& aActions);

    TSoramGrid* Grid() const { return FGrid; }
    TQORDatabaseClass* ObjectList() const { return FObjectList; }
    _TGUIConnectorState State() const { return FState; }
    const TQORActionStatus& ActionStatus() const { return FActionStatus; }
    int GridColumnItemID() const { return FGridColumnItemID; }
    bool ControlDecodingError() const { return FControlDecodingError; }
    // Why the last edit text could not be decoded, in words; valid while
    // ControlDecodingError() holds.
    const QString& ControlDecodingErrorText() const { return FControlDecodingErrorText; }
    const QString& SaveQuery() const { return FSaveQuery; }
    const QString& DeleteQuery() const { return FDeleteQuery; }
    const QString& CancelChangesQuery() const { return FCancelChangesQuery; }

    void Start(const QString& aItemIDOfRowToSelect);
    void Stop();
    virtual void SetState(int aNewState);

    int SelectedRowIndex() const;
    QString ItemIDOfRowIndex(int aRowIndex) const;
    TQORDatabaseClassItem* ObjectFromItemID(const QString& aItemID) const;
    TQORDatabaseClassItem* ObjectFromRowIndex(int aRowIndex) const;
    TQORDatabaseClassItem* SelectedObject() const;

    TModalResult SaveSelectedRow(bool aConfirmation);
    TModalResult SaveSelectedRow(const QString& aSaveQuery, int aButtons);
    bool DeleteSelectedRow(bool aConfirmation);
    bool CancelChangesSelectedRow(bool aConfirmation);
    int InsertRow();
    void GotoFirstRow();
    void GotoLastRow();
    void ControlChangeEventHandler();
    void CopyGridToClipBoard();
    void CopyRowToClipBoard();
    void FindRow(bool aWithFindDialog);
    int AddGridColumn(const QString& aText, int aWidth, Qt::Alignment aAlignment,
                      TSortStyle aSortStyle);

    double TEditToDouble(QLineEdit* aEdit, const QColor& aNoErrorColor);
    std::int32_t TEditToInteger(QLineEdit* aEdit, const QColor& aNoErrorColor);

    // For the windows' interchange callbacks.
    static void SetTEdit(QLineEdit* aTEdit, const QString& aText, bool aEnabled);
    static void SetTMemo(QPlainTextEdit* aTMemo, const QString& aText, bool aEnabled);
    static void SetTCheckBox(QCheckBox* aTCheckBox, bool aChecked, bool aEnabled);
    static void SetTDateTimePicker(QDateTimeEdit* aTDateTimePicker, TDateTime aDateTime,
                                   bool aEnabled);
    static void SetTComboBox(QComboBox* aTComboBox, bool aEnabled);

    // The grid's events, as the grid calls them while the connector runs.
    void BeforeRowChange(int aOldRow, int aNewRow, bool& aAllow);
    void BeforeSort(int aColumn, bool& aDoSort);
    void AfterSort(int aColumn);
    QString GridHint() const;
    void KeyUp(int& aKey, Qt::KeyboardModifiers aModifiers);
    void ColumnSize(int aColumn, bool& aAllow);
    bool GetFormat(int aColumn, TSortStyle& aStyle) const;

  private:
    QString Prefix(const char* aMethod) const;
    void AssertListOpen(const char* aMethod) const;
    void AssertGrid(const char* aMethod) const;
    void AssertPopulate(const char* aMethod) const;
    void AssertInterchange(const char* aMethod) const;
    void InitGrid();
    void PrepareUserControls(const QString& aItemIDOfRowToSelect);
    void ClearGrid(const QString& aText);
    void FillGridRow(int aRowIndex, TQORDatabaseClassItem* aItem);
    void SelectRowFromItemID(const QString& aItemIDOfRowToSelect);
    void ShowInControls(TQORDatabaseClassItem* aItem);
    void SetActionStatus(TQORDatabaseClassItem* aObjectItem);
    void PushActions();
    void AttachRowChange(bool aAttach);
    void AttachEvents(bool aAttach);
    // Fills the grid again with the row-change event detached and selects the list's current
    // row (or, when given, the row of aItemID).
    void Refill(const QString& aItemID);
    QString CurrentListItemID() const;
    // The Insert or Delete key: aAction when the window has one and it is enabled, otherwise
    // aOwnFlow; nothing unless the action status aAllowed lets it.
    void RunKeyAction(QAction* aAction, bool aAllowed, const std::function<void()>& aOwnFlow);
    bool CancelChangesSelectedRow(bool aConfirmation, const QString& aQuery);
    TModalResult SaveSelectedRowWith(bool aConfirmation, const QString& aQuery, int aButtons);
    void FocusGrid();
    // Colours aEdit by the outcome of its decoding and, for an error (aReason not empty),
    // says why beside it and keeps the reason for the questions that follow.
    void ShowDecoding(QLineEdit* aEdit, const QString& aReason, const QColor& aNoErrorColor);
    // The question asked when the row with an undecodable text is left: why, then whether
    // to lose the changes.
    QString DecodingErrorQuestion() const;

    QString FSaveQuery;
    QString FDeleteQuery;
    QString FCancelChangesQuery;
    _TGUIConnectorState FState = gsStopped;
    TQORActionStatus FActionStatus;
    bool FControlDecodingError = false;
    QString FControlDecodingErrorText;
    int FGridColumnItemID = 0;
    TSoramGrid* FGrid = nullptr;
    std::vector<TSortStyle> FColumnSortStyles;
    std::function<void()> FInitGridSetter;
    _TPopulateGridRow FPopulateGridRow;
    _TObjectControlsInterchange FObjectControlsInterchange;
    TQORDatabaseClass* FObjectList = nullptr;
    _TNotifyItemEvent FBeforeSaveHandler;
    _TNotifyItemEvent FAfterSaveHandler;
    QString FSortSaveItemID;
    int FSortSaveColumID = cSortSaveColumnIDInitial;
    bool FSortSaveAscending = true;
    bool FCursorOverridden = false;
    bool FInitGridDone = false;
    int FMaxRow = 0;
    bool FMaxRowSet = false;
    TQORActions FActions;
};
