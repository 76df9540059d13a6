/*
 * Keeps a grid, an object list and the edit controls of a window in step, so that the selected
 * row, the list's current item and the values on screen belong together. Callers set the grid, the
 * list and the callbacks first and then call Start, which lays out the grid, fills it and attaches
 * its events. A user's edit reaches the item through ControlChangeEventHandler; leaving a row,
 * sorting or searching first settles pending changes by saving or dropping them. FState tells
 * edits by the user from values set by code, and FControlDecodingError marks a text that could not
 * be read as a number.
 */
#include "QORGUIConnector.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolTip>
#include <cmath>

#include "QORClassName.h"
#include "QORException.h"
#include "TfrmFindInGrid_Unit.h"

// The palette is asked at each call, so the colours taken from it follow a palette that is set
// while the program runs.
QColor cControlEnabledColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor cControlDisabledColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}
QColor cControlTextEnabledColor() {
    return QColor(Qt::black);
}
QColor cControlTextDisabledColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Dark);
}
QColor cSelectionColor() {
    return QColor(249, 211, 211);
}
QColor cSelectionTextColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}
QColor cControlErrorColor() {
    return QColor(Qt::red);
}

namespace {

// The property of an edit whose tool tip holds the reason of a decoding error.
constexpr const char* cDecodingReason = "soramDecodingReason";

// An item with changes that are not saved yet. A null item counts as not pending, so callers can
// pass on what SelectedObject gives them.
bool IsPending(const TQORDatabaseClassItem* aItem) {
    return aItem && (aItem->ItemState() == isEdited || aItem->ItemState() == isInserted);
}

// Yes and No both finish with the row, by saving or by dropping the change, so the flow that asked
// may go on. SaveSelectedRowWith also gives mrNo when there was nothing to save. mrCancel means
// that the row stays as it is and the flow must stop.
bool Settled(TModalResult aResult) {
    return aResult == mrYes || aResult == mrNo;
}

void SetColors(QWidget* aWidget, const QColor& aBackground, const QColor* aText) {
    // QWidget::palette() gives a const reference, so the colours change in a copy that must be set
    // back at the end. A null aText leaves the text colour as it is.
    QPalette palette = aWidget->palette();
    palette.setColor(QPalette::Base, aBackground);
    if (aText) palette.setColor(QPalette::Text, *aText);
    aWidget->setPalette(palette);
}

// A failure inside a grid event cannot travel through Qt's event loop: the user sees it.
template <class F>
void Guarded(F&& aCall) {
    try {
        aCall();
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, mbOK);
    }
}

}  // namespace

TQORGUIConnector::TQORGUIConnector(const QString& aSingleItemCaption) {
    // A blank caption takes the fixed questions; any other caption is put into the place marker of
    // the second set. The questions are built once here and asked later by the save, delete and
    // cancel flows.
    if (aSingleItemCaption.trimmed().isEmpty()) {
        FSaveQuery = QLatin1String(cSaveQuery1);
        FDeleteQuery = QLatin1String(cDeleteQuery1);
        FCancelChangesQuery = QLatin1String(cCancelChangesQuery1);
    } else {
        FSaveQuery = QString::fromLatin1(cSaveQuery2).arg(aSingleItemCaption);
        FDeleteQuery = QString::fromLatin1(cDeleteQuery2).arg(aSingleItemCaption);
        FCancelChangesQuery = QString::fromLatin1(cCancelChangesQuery2).arg(aSingleItemCaption);
    }
}

TQORGUIConnector::~TQORGUIConnector() {
    // The grid's handlers capture this object; Stop removes them so that the grid cannot call a
    // connector that is gone.
    Stop();
}

QString TQORGUIConnector::Prefix(const char* aMethod) const {
    return QStringLiteral("TQORGUIConnector.%1 : ").arg(QLatin1String(aMethod));
}

// ---- wiring ----

void TQORGUIConnector::SetGrid(TSoramGrid* aGrid) {
    QOR_ASSERT(aGrid, Prefix("SetGrid") + QStringLiteral("Object not assigned"));
    FGrid = aGrid;
}

void TQORGUIConnector::SetInitGridSetter(std::function<void()> aSetter) {
    QOR_ASSERT(bool(aSetter), Prefix("SetInitGridSetter") + QStringLiteral("Object not assigned"));
    // InitGrid calls it when column 0 already exists, so the first AddGridColumn inside it creates
    // column 1.
    FInitGridSetter = std::move(aSetter);
}

void TQORGUIConnector::SetPopulateGridRow(_TPopulateGridRow aPopulate) {
    QOR_ASSERT(bool(aPopulate),
               Prefix("SetPopulateGridRow") + QStringLiteral("Object not assigned"));
    FPopulateGridRow = std::move(aPopulate);
}

void TQORGUIConnector::SetObjectControlsInterchange(_TObjectControlsInterchange aInterchange) {
    QOR_ASSERT(bool(aInterchange),
               Prefix("SetObjectControlsInterchange") + QStringLiteral("Object not assigned"));
    // Called with false to show an item in the controls and with true to carry the controls'
    // values into the item. When showing, the item can be nullptr, as in an empty grid, and the
    // callback has to cope with that.
    FObjectControlsInterchange = std::move(aInterchange);
}

void TQORGUIConnector::SetObjectList(TQORDatabaseClass* aList) {
    QOR_ASSERT(aList, Prefix("SetObjectList") + QStringLiteral("Object not assigned"));
    FObjectList = aList;
}

void TQORGUIConnector::SetBeforeSaveHandler(_TNotifyItemEvent aHandler) {
    QOR_ASSERT(bool(aHandler),
               Prefix("SetBeforeSaveHandler") + QStringLiteral("Object not assigned"));
    FBeforeSaveHandler = std::move(aHandler);
}

void TQORGUIConnector::SetAfterSaveHandler(_TNotifyItemEvent aHandler) {
    QOR_ASSERT(bool(aHandler),
               Prefix("SetAfterSaveHandler") + QStringLiteral("Object not assigned"));
    FAfterSaveHandler = std::move(aHandler);
}

void TQORGUIConnector::SetMaxRow(int aValue) {
    FMaxRow = aValue;
    // A separate flag, so that a limit of 0 differs from no limit at all.
    FMaxRowSet = true;
}

void TQORGUIConnector::SetActions(const TQORActions& aActions) {
    FActions = aActions;
    // Actions handed over late get the current status at once instead of waiting for the next
    // change of row. An action left null is skipped.
    PushActions();
}

void TQORGUIConnector::PushActions() {
    const std::pair<QAction*, bool> actions[] = {
        {FActions.Delete, FActionStatus.Delete}, {FActions.Insert, FActionStatus.Insert},
        {FActions.Save, FActionStatus.Save},     {FActions.Cancel, FActionStatus.Cancel},
        {FActions.First, FActionStatus.First},   {FActions.Last, FActionStatus.Last},
        {FActions.Copy, FActionStatus.Copy}};
    for (const auto& [action, enabled] : actions)
        if (action) action->setEnabled(enabled);
}

// ---- assertions ----

void TQORGUIConnector::AssertListOpen(const char* aMethod) const {
    QOR_ASSERT(FObjectList, Prefix(aMethod) + QStringLiteral("No ObjectList defined"));
    QOR_ASSERT(FObjectList->IsOpen(), Prefix(aMethod) + QStringLiteral("ObjectList is not open"));
}

void TQORGUIConnector::AssertGrid(const char* aMethod) const {
    QOR_ASSERT(FGrid, Prefix(aMethod) + QStringLiteral("No Grid defined"));
}

void TQORGUIConnector::AssertPopulate(const char* aMethod) const {
    QOR_ASSERT(bool(FPopulateGridRow),
               Prefix(aMethod) + QStringLiteral("No PopulateGridRow defined"));
}

void TQORGUIConnector::AssertInterchange(const char* aMethod) const {
    QOR_ASSERT(bool(FObjectControlsInterchange),
               Prefix(aMethod) + QStringLiteral("No ObjectControlsInterchange defined"));
}

// ---- running ----

void TQORGUIConnector::Start(const QString& aItemIDOfRowToSelect) {
    // While the grid is filled FState stays gsStopped, so a control that changes meanwhile is not
    // taken for a user's edit. It becomes gsInteractive only as the last step: if an earlier step
    // throws, the connector still counts as stopped and Start may be called again.
    QOR_ASSERT(FState == gsStopped,
               Prefix("Start") + QStringLiteral("QORGUIConnector not in stopped state"));
    QOR_ASSERT(bool(FInitGridSetter),
               Prefix("Start") + QStringLiteral("No InitGridSetter defined"));
    AssertGrid("Start");
    if (!FInitGridDone) InitGrid();
    AttachRowChange(false);
    PrepareUserControls(aItemIDOfRowToSelect);
    AttachRowChange(true);
    SetActionStatus(SelectedObject());
    AttachEvents(true);
    SetState(gsInteractive);
}

void TQORGUIConnector::Stop() {
    // Can be called repeatedly and before a grid is set, as the destructor needs. The columns and
    // FInitGridDone stay, so a later Start fills the grid again without laying it out anew.
    FActionStatus = TQORActionStatus();
    PushActions();
    if (FGrid) {
        AttachRowChange(false);
        AttachEvents(false);
    }
    FState = gsStopped;
}

void TQORGUIConnector::SetState(int aNewState) {
    // The value is checked as an int before the cast, which relies on gsStopped being the lowest
    // state and gsRowChanging the highest.
    if (aNewState < gsStopped || aNewState > gsRowChanging)
        throw Exception(Prefix("SetState") + QStringLiteral("internal error"));
    FState = static_cast<_TGUIConnectorState>(aNewState);
}

void TQORGUIConnector::AttachRowChange(bool aAttach) {
    if (!aAttach) {
        FGrid->OnRowChanging = nullptr;
        return;
    }
    FGrid->OnRowChanging = [this](int aOld, int aNew, bool& aAllow) {
        // Refusal is the starting value: if BeforeRowChange throws before it has decided, Guarded
        // shows the message and the grid stays on the old row. The sort handler below does the
        // same with aDoSort.
        aAllow = false;
        Guarded([&] { BeforeRowChange(aOld, aNew, aAllow); });
    };
}

void TQORGUIConnector::AttachEvents(bool aAttach) {
    // OnRowChanging is left to AttachRowChange, because Start attaches it apart from these events.
    if (!aAttach) {
        FGrid->OnCanSort = nullptr;
        FGrid->OnClickSort = nullptr;
        FGrid->OnHint = nullptr;
        FGrid->OnKeyUp = nullptr;
        FGrid->OnColumnSizing = nullptr;
        FGrid->OnGetFormat = nullptr;
        return;
    }
    FGrid->OnCanSort = [this](int aColumn, bool& aDoSort) {
        aDoSort = false;
        Guarded([&] { BeforeSort(aColumn, aDoSort); });
    };
    FGrid->OnClickSort = [this](int aColumn) { Guarded([&] { AfterSort(aColumn); }); };
    FGrid->OnHint = [this] { return GridHint(); };
    FGrid->OnKeyUp = [this](int& aKey, Qt::KeyboardModifiers aModifiers) {
        Guarded([&] { KeyUp(aKey, aModifiers); });
    };
    FGrid->OnColumnSizing = [this](int aColumn, bool& aAllow) { ColumnSize(aColumn, aAllow); };
    FGrid->OnGetFormat = [this](int aColumn, TSortStyle& aStyle) {
        return GetFormat(aColumn, aStyle);
    };
}

// ---- reading the grid ----

int TQORGUIConnector::SelectedRowIndex() const {
    AssertGrid("SelectedRowIndex");
    return FGrid->Row();
}

QString TQORGUIConnector::ItemIDOfRowIndex(int aRowIndex) const {
    AssertGrid("ItemIDOfRowIndex");
    // Row 0 is the header, so a grid with RowCount 4 takes the indexes 1 to 3.
    QOR_ASSERT(
        aRowIndex >= 1 && aRowIndex <= FGrid->RowCount() - 1,
        Prefix("ItemIDOfRowIndex") + QStringLiteral("Illegal row index (%1)").arg(aRowIndex));
    return FGrid->Cell(FGridColumnItemID, aRowIndex);
}

TQORDatabaseClassItem* TQORGUIConnector::ObjectFromItemID(const QString& aItemID) const {
    // A blank id marks a row without an item and gives nullptr before the list is touched.
    // Otherwise LocateByItemID makes the item the list's current one, so even this const method
    // moves the position in the list. Code that relies on FObjectList->Item() must not call this
    // in between.
    if (aItemID.trimmed().isEmpty()) return nullptr;
    AssertListOpen("ObjectFromItemID");
    FObjectList->LocateByItemID(aItemID, true);
    return FObjectList->Item();
}

TQORDatabaseClassItem* TQORGUIConnector::ObjectFromRowIndex(int aRowIndex) const {
    return ObjectFromItemID(ItemIDOfRowIndex(aRowIndex));
}

TQORDatabaseClassItem* TQORGUIConnector::SelectedObject() const {
    const int row = SelectedRowIndex();
    // A row below 1 is the header or no selection, and has no item.
    return row < 1 ? nullptr : ObjectFromRowIndex(row);
}

// ---- layout and filling ----

int TQORGUIConnector::AddGridColumn(const QString& aText, int aWidth, Qt::Alignment aAlignment,
                                    TSortStyle aSortStyle) {
    AssertGrid("AddGridColumn");
    const int column = FGrid->ColCount();
    FGrid->SetColCount(column + 1);
    FGrid->SetCell(column, 0, aText);
    // The alignment is stored in the header cell only; FillGridRow copies it from there to each
    // data row.
    FGrid->SetCellAlignment(column, 0, aAlignment);
    FGrid->SetColWidth(column, aWidth);
    // The styles are indexed by grid column. After InitGrid the first new column is 1, so the list
    // grows to two entries and entry 0, for the id column, is filled with ssAutomatic.
    if (int(FColumnSortStyles.size()) <= column) FColumnSortStyles.resize(column + 1, ssAutomatic);
    FColumnSortStyles[column] = aSortStyle;
    return column;
}

void TQORGUIConnector::InitGrid() {
    AssertGrid("InitGrid");
    // The header and one data row. That data row stays even when the list is empty and then shows
    // a text instead of an item.
    FGrid->SetRowCount(2);
    FGrid->SetColCount(1);
    QFont headerFont = FGrid->horizontalHeader()->font();
    headerFont.setBold(true);
    FGrid->horizontalHeader()->setFont(headerFont);
    FGrid->verticalHeader()->setMinimumSectionSize(cGridDefaultRowHeight);
    FGrid->verticalHeader()->setDefaultSectionSize(cGridDefaultRowHeight);
    FGrid->horizontalHeader()->setMinimumHeight(cGridFixedRowHeight);
    FGrid->horizontalHeader()->setSectionsMovable(false);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette palette = FGrid->palette();
    // Both groups get the same colours, so the selected row looks no different when the window
    // loses the focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, cSelectionColor());
        palette.setColor(group, QPalette::HighlightedText, cSelectionTextColor());
    }
    FGrid->setPalette(palette);
    // Column 0 holds the item ids by which the other methods find the item of a row. It is kept at
    // width 1, and ColumnSize refuses to let the user change that.
    FGrid->SetColWidth(0, 1);
    FGrid->SetCell(0, 0, QLatin1String(cItemID));
    FColumnSortStyles.clear();
    FInitGridSetter();
    // Set only after the setter has returned: if it throws, the next Start lays out the grid from
    // the beginning.
    FInitGridDone = true;
}

void TQORGUIConnector::ClearGrid(const QString& aText) {
    FGrid->ClearCells();
    // Starts at column 1, so that the text cannot be mistaken for an item id in column 0.
    for (int col = 1; col < FGrid->ColCount(); ++col) FGrid->SetCell(col, 1, aText);
}

void TQORGUIConnector::FillGridRow(int aRowIndex, TQORDatabaseClassItem* aItem) {
    // aItem must not be null. The id is written here and not by the callback, so each filled row
    // can be traced back to its item whatever the window puts into the other columns.
    for (int col = 0; col < FGrid->ColCount(); ++col)
        FGrid->SetCellAlignment(col, aRowIndex, FGrid->CellAlignment(col, 0));
    FGrid->SetCell(FGridColumnItemID, aRowIndex, aItem->ItemID());
    FPopulateGridRow(aRowIndex, aItem);
}

void TQORGUIConnector::PrepareUserControls(const QString& aItemIDOfRowToSelect) {
    AssertListOpen("PrepareUserControls");
    AssertGrid("PrepareUserControls");
    AssertPopulate("PrepareUserControls");
    // Three items give RowCount 4: the header and the rows 1 to 3. The loop moves the list's
    // current item along to the end, and SelectRowFromItemID below sets it again to the item of
    // the chosen row.
    if (FObjectList->HasItems()) {
        ClearGrid(QLatin1String(cEmptyRow1));
        FGrid->SetRowCount(FObjectList->Count() + 1);
        int row = 0;
        for (FObjectList->First(); !FObjectList->Eof(); FObjectList->Next())
            FillGridRow(++row, FObjectList->Item());
        // Filling follows the order of the list, so the sort the user chose last is applied again.
        // Its direction is kept if the grid still sorts on that column; otherwise it is ascending.
        if (FSortSaveColumID != cSortSaveColumnIDInitial) {
            const bool ascending =
                FGrid->SortColumn() == FSortSaveColumID ? FGrid->SortAscending() : true;
            FGrid->SortOn(FSortSaveColumID, ascending);
        }
    } else {
        FGrid->SetRowCount(2);
        ClearGrid(QLatin1String(cEmptyRow2));
    }
    SelectRowFromItemID(aItemIDOfRowToSelect);
}

void TQORGUIConnector::SelectRowFromItemID(const QString& aItemIDOfRowToSelect) {
    AssertListOpen("SelectRowFromItemID");
    AssertGrid("SelectRowFromItemID");
    AssertInterchange("SelectRowFromItemID");
    int target = 1;
    // With fewer than two items row 1 is the only choice, so nothing is searched and an unknown id
    // raises no warning. The ids are looked up in the grid and not in the list, because after a
    // sort the row numbers no longer follow the list.
    if (!aItemIDOfRowToSelect.trimmed().isEmpty() && FObjectList->Count() >= 2) {
        int found = 0;
        for (int row = 1; row <= FGrid->RowCount() - 1 && !found; ++row) {
            if (FGrid->Cell(FGridColumnItemID, row) == aItemIDOfRowToSelect) found = row;
        }
        if (found) {
            target = found;
        } else {
            MessageDlg(QStringLiteral("Could not locate ItemID=\"%1\", jumping to first record.")
                           .arg(aItemIDOfRowToSelect),
                       mtWarning, mbOK);
        }
    }
    // A selection by code: the flows that get here have settled the old row already.
    const auto rowChanging = std::move(FGrid->OnRowChanging);
    // A handler that was moved from is not certain to be empty, so it is cleared explicitly.
    // Otherwise SetRow could run BeforeRowChange, which would try to settle the old row again.
    FGrid->OnRowChanging = nullptr;
    FGrid->ScrollToRow(target);
    FGrid->SetRow(target);
    FGrid->OnRowChanging = rowChanging;
    // With the row handler switched off nobody else updates the controls and actions, so it is
    // done here.
    TQORDatabaseClassItem* item = ObjectFromRowIndex(target);
    ShowInControls(item);
    SetActionStatus(item);
}

void TQORGUIConnector::ShowInControls(TQORDatabaseClassItem* aItem) {
    // gsRowChanging makes ControlChangeEventHandler return at once, so the values the callback
    // puts into the controls do not come back as edits. Afterwards a stopped connector is stopped
    // again, while either of the other states ends as gsInteractive. The same happens when the
    // callback throws; without it the window would ignore further edits.
    const _TGUIConnectorState previous = FState == gsStopped ? gsStopped : gsInteractive;
    FState = gsRowChanging;
    try {
        FObjectControlsInterchange(false, aItem);
    } catch (...) {
        FState = previous;
        throw;
    }
    FState = previous;
}

QString TQORGUIConnector::CurrentListItemID() const {
    // After a delete the list may be empty or its index may lie outside it. The empty id given
    // then makes SelectRowFromItemID take row 1.
    if (!FObjectList->HasItems() || FObjectList->ObjectListIndex() < 0 ||
        FObjectList->ObjectListIndex() >= FObjectList->Count())
        return QString();
    return FObjectList->Item()->ItemID();
}

void TQORGUIConnector::Refill(const QString& aItemID) {
    // Filling, sorting and selecting may move the grid's row while the item of the old row is
    // already deleted, so BeforeRowChange must not run. SelectRowFromItemID only takes out and
    // puts back the empty handler it finds; the real one returns here, also after an exception.
    const auto rowChanging = std::move(FGrid->OnRowChanging);
    FGrid->OnRowChanging = nullptr;
    try {
        PrepareUserControls(aItemID);
    } catch (...) {
        FGrid->OnRowChanging = rowChanging;
        throw;
    }
    FGrid->OnRowChanging = rowChanging;
}

// ---- action status ----

void TQORGUIConnector::SetActionStatus(TQORDatabaseClassItem* aObjectItem) {
    AssertListOpen("SetActionStatus");
    TQORActionStatus status;
    // Without an item there is nothing to save, cancel, delete or copy; a new row is still
    // possible if the list allows it.
    if (!aObjectItem) {
        status.Insert = FObjectList->CanInsert();
        status.First = FObjectList->Count() > 1;
        status.Last = status.First;
    } else if (FControlDecodingError) {
        // While a text cannot be read as a number, Save is not offered: the user corrects the
        // text, cancels or deletes the row.
        status.Delete = aObjectItem->CanDelete();
        status.Cancel = true;
    } else {
        // FMaxRow counts items, while RowCount includes the header. With a limit of 5, four items
        // give RowCount 5 and there is room; five items give 6 and there is none. InsertRow checks
        // the same condition.
        const bool room = !FMaxRowSet || FMaxRow >= FGrid->RowCount();
        const TQORItemStates state = aObjectItem->ItemState();
        status.Delete = aObjectItem->CanDelete();
        // Inserting, copying and jumping need a row in isBrowse, while Save and Cancel need a
        // pending one. So an edited row has to be settled before a new one is begun.
        status.Insert = state == isBrowse && FObjectList->CanInsert() && room;
        status.Save = state == isEdited || state == isInserted;
        status.Cancel = status.Save;
        status.First = state == isBrowse && FObjectList->Count() > 1;
        status.Last = status.First;
        status.Copy = status.Insert;
    }
    FActionStatus = status;
    PushActions();
}

// ---- edits ----

void TQORGUIConnector::ControlChangeEventHandler() {
    AssertInterchange("ControlChangeEventHandler");
    AssertGrid("ControlChangeEventHandler");
    AssertPopulate("ControlChangeEventHandler");
    // Lets only edits by the user pass: values set by ShowInControls, during a sort or while
    // stopped end here.
    if (FState != gsInteractive) return;
    TQORDatabaseClassItem* item = SelectedObject();
    if (!item) return;
    // Cleared before the callback reads the controls. Each edit whose text cannot be decoded sets
    // it again, so afterwards it speaks for all edits read in this pass, not just the last one.
    FControlDecodingError = false;
    try {
        FObjectControlsInterchange(true, item);
    } catch (const Exception& e) {
        // A refused value (a locked row, a failed rule): the controls show the row again.
        MessageDlg(e.Message(), mtError, mbOK);
        ShowInControls(item);
    }
    // Done after a success and after a refusal alike, so the row shows what the item really holds.
    FillGridRow(SelectedRowIndex(), item);
    SetActionStatus(item);
}

namespace {

// A text that reads as a number of the kind, whatever its size.
bool LooksLikeNumber(const QString& aText, bool aWhole) {
    // Asked only after the conversion has failed. A match therefore means that the form is right
    // but the type cannot hold the value, as with 1e400 for a double.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression real(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return (aWhole ? whole : real).match(aText).hasMatch();
}

// The text of an edit as a number: empty, or a lone sign (or point, when aPointAlone) is
// the empty value; anything else that is no number is an error, and aReason tells the user
// why in words.
template <class T>
T DecodeEdit(const QString& aText, T aEmpty, bool aPointAlone, QString& aReason,
             const std::function<T(const QString&, bool*)>& aConvert) {
    aReason.clear();
    const QString trimmed = aText.trimmed();
    if (trimmed.isEmpty()) return aEmpty;
    const QString alone = aPointAlone ? QStringLiteral("-+.") : QStringLiteral("-+");
    if (trimmed.size() == 1 && !aText.isEmpty() && alone.contains(aText.at(0))) return aEmpty;
    bool ok = false;
    // An error is told through aReason, not through the value: a failed text gives aEmpty just as
    // an empty field does.
    const T value = aConvert(trimmed, &ok);
    if (ok) return value;
    // Only real numbers accept a lone point, so the flag also tells the kind. For a whole number
    // "3000000000" has the right form and is reported as out of range, while "12.5" is reported as
    // not a whole number.
    const bool whole = !aPointAlone;
    if (LooksLikeNumber(trimmed, whole))
        aReason = QString::fromLatin1(cNumberOutOfRange).arg(trimmed);
    else
        aReason = QString::fromLatin1(whole ? cNotAWholeNumber : cNotANumber).arg(trimmed);
    return aEmpty;
}

}  // namespace

void TQORGUIConnector::ShowDecoding(QLineEdit* aEdit, const QString& aReason,
                                    const QColor& aNoErrorColor) {
    SetColors(aEdit, aReason.isEmpty() ? aNoErrorColor : cControlErrorColor(), nullptr);
    // A good text does not clear FControlDecodingError, because another edit read in the same pass
    // may have failed. Resetting it is up to ControlChangeEventHandler and the cancel and delete
    // flows.
    if (aReason.isEmpty()) {
        // The property marks a tool tip that was set for an error. Without it a tip the window
        // gave the edit itself would be wiped at each good text.
        if (aEdit->property(cDecodingReason).toBool()) {
            aEdit->setToolTip(QString());
            aEdit->setProperty(cDecodingReason, false);
            QToolTip::hideText();
        }
        return;
    }
    // The red field says why at once, beside the field, and keeps saying it on hovering.
    FControlDecodingError = true;
    FControlDecodingErrorText = aReason;
    aEdit->setToolTip(aReason);
    aEdit->setProperty(cDecodingReason, true);
    // The tip appears at the lower left corner of the edit; a hidden edit has no place on screen
    // to show it beside.
    if (aEdit->isVisible())
        QToolTip::showText(aEdit->mapToGlobal(QPoint(0, aEdit->height())), aReason, aEdit);
}

double TQORGUIConnector::TEditToDouble(QLineEdit* aEdit, const QColor& aNoErrorColor) {
    QString reason;
    const double value = DecodeEdit<double>(aEdit->text(), cDefaultEmptyValueForDouble, true,
                                            reason, [](const QString& s, bool* ok) {
                                                // The C locale reads the point as the decimal sign
                                                // whatever the system's language settings are.
                                                const double v = QLocale::c().toDouble(s, ok);
                                                if (*ok && !std::isfinite(v))
                                                    *ok = false;  // "inf" and "nan" are no input
                                                return v;
                                            });
    ShowDecoding(aEdit, reason, aNoErrorColor);
    return value;
}

std::int32_t TQORGUIConnector::TEditToInteger(QLineEdit* aEdit, const QColor& aNoErrorColor) {
    QString reason;
    const std::int32_t value = DecodeEdit<std::int32_t>(
        aEdit->text(), cDefaultEmptyValueForInteger, false, reason,
        [](const QString& s, bool* ok) { return QLocale::c().toInt(s, ok); });
    ShowDecoding(aEdit, reason, aNoErrorColor);
    return value;
}

void TQORGUIConnector::SetTEdit(QLineEdit* aTEdit, const QString& aText, bool aEnabled) {
    // With its signals blocked the edit does not report the new text, so a value set by code is
    // not taken for typing. The setters below that change a value do the same.
    const QSignalBlocker blocker(aTEdit);
    // The new text replaces one that may have failed to decode, so the reason for the old error
    // goes too. The red background goes with the colours set at the end.
    if (aTEdit->property(cDecodingReason).toBool()) {
        aTEdit->setToolTip(QString());
        aTEdit->setProperty(cDecodingReason, false);
    }
    aTEdit->setText(aText);
    // Read-only and not disabled: the text can still be selected and copied. The colours have to
    // show the difference instead.
    aTEdit->setReadOnly(!aEnabled);
    const QColor text = aEnabled ? cControlTextEnabledColor() : cControlTextDisabledColor();
    SetColors(aTEdit, aEnabled ? cControlEnabledColor() : cControlDisabledColor(), &text);
}

void TQORGUIConnector::SetTMemo(QPlainTextEdit* aTMemo, const QString& aText, bool aEnabled) {
    const QSignalBlocker blocker(aTMemo);
    aTMemo->setPlainText(aText);
    aTMemo->setEnabled(aEnabled);
    SetColors(aTMemo, aEnabled ? cControlEnabledColor() : cControlDisabledColor(), nullptr);
}

void TQORGUIConnector::SetTCheckBox(QCheckBox* aTCheckBox, bool aChecked, bool aEnabled) {
    const QSignalBlocker blocker(aTCheckBox);
    aTCheckBox->setChecked(aChecked);
    aTCheckBox->setEnabled(aEnabled);
}

void TQORGUIConnector::SetTDateTimePicker(QDateTimeEdit* aTDateTimePicker, TDateTime aDateTime,
                                          bool aEnabled) {
    const QSignalBlocker blocker(aTDateTimePicker);
    aTDateTimePicker->setDateTime(DateTimeToQDateTime(aDateTime));
    aTDateTimePicker->setEnabled(aEnabled);
    const QColor text = aEnabled ? cControlTextEnabledColor() : cControlTextDisabledColor();
    SetColors(aTDateTimePicker, aEnabled ? cControlEnabledColor() : cControlDisabledColor(), &text);
}

void TQORGUIConnector::SetTComboBox(QComboBox* aTComboBox, bool aEnabled) {
    // No value is set here, so no signal needs to be blocked; the caller fills the list and
    // chooses the entry.
    aTComboBox->setEnabled(aEnabled);
    const QColor text = aEnabled ? cControlTextEnabledColor() : cControlTextDisabledColor();
    SetColors(aTComboBox, aEnabled ? cControlEnabledColor() : cControlDisabledColor(), &text);
}

// ---- flows ----

QString TQORGUIConnector::DecodingErrorQuestion() const {
    const QString question = QLatin1String(cCancelWhileDecodingErrorQuery);
    // The reason comes first, so the user reads what is wrong with the text before deciding
    // whether to drop it.
    return FControlDecodingErrorText.isEmpty()
               ? question
               : FControlDecodingErrorText + QLatin1Char('\r') + question;
}

void TQORGUIConnector::FocusGrid() {
    if (FGrid) FGrid->setFocus();
}

TModalResult TQORGUIConnector::SaveSelectedRow(bool aConfirmation) {
    return SaveSelectedRowWith(aConfirmation, FSaveQuery, mbYes | mbNo | mbCancel);
}

TModalResult TQORGUIConnector::SaveSelectedRow(const QString& aSaveQuery, int aButtons) {
    return SaveSelectedRowWith(true, aSaveQuery, aButtons);
}

// Gives mrNo when there was nothing to save or the change was dropped, mrYes or mrOk after a save,
// and mrCancel when the row stays pending, be it by the user's choice or because saving failed.
// BeforeRowChange, BeforeSort and FindRow go on only if Settled accepts the result.
TModalResult TQORGUIConnector::SaveSelectedRowWith(bool aConfirmation, const QString& aQuery,
                                                   int aButtons) {
    AssertInterchange("SaveSelectedRow");
    AssertListOpen("SaveSelectedRow");
    AssertGrid("SaveSelectedRow");
    AssertPopulate("SaveSelectedRow");
    if (aConfirmation)
        QOR_ASSERT(!aQuery.trimmed().isEmpty(),
                   Prefix("SaveSelectedRow") + QStringLiteral("Empty question string"));
    TModalResult result = mrNo;
    TQORDatabaseClassItem* item = SelectedObject();
    if (!item) return result;
    if (FControlDecodingError) {
        // The row holds an empty value where the user typed a text that is no number: it
        // is not saved as if it were meant, the user learns why and may drop the change.
        if (aConfirmation) {
            // Agreeing to cancel drops the change, which counts as settled and gives mrNo.
            // Declining gives mrCancel, and the text stays for correction.
            result = CancelChangesSelectedRow(true, DecodingErrorQuestion()) ? mrNo : mrCancel;
        } else {
            MessageDlg(FControlDecodingErrorText, mtError, mbOK);
            result = mrCancel;
        }
        SetActionStatus(SelectedObject());
        return result;
    }
    if (IsPending(item)) {
        // Without a question the answer is taken to be Yes.
        result = aConfirmation ? MessageDlg(aQuery, mtConfirmation, aButtons) : mrYes;
        switch (result) {
            case mrYes:
            case mrOk:
                try {
                    // The handler before the save can prevent it by throwing an Exception; the one
                    // after it runs only when Save has returned. An Exception from any step in
                    // this block is shown and turns the result into mrCancel, so a row change or
                    // sort that was waiting does not go on.
                    if (FBeforeSaveHandler) FBeforeSaveHandler(item);
                    item->Save();
                    if (FAfterSaveHandler) FAfterSaveHandler(item);
                    // Saving and the handlers may have changed values of the item, so the controls
                    // and the row are written again.
                    ShowInControls(item);
                    FillGridRow(SelectedRowIndex(), item);
                } catch (const Exception& e) {
                    MessageDlg(e.Message(), mtError, mbOK);
                    result = mrCancel;
                }
                break;
            case mrNo:
                // An edited item returns to its earlier values and keeps its row. A new item has
                // no earlier values, so it leaves the list and the grid is filled again. Delete
                // works on the list's current item, which is why the item is located first.
                if (item->ItemState() == isEdited) {
                    item->CancelChanges();
                    ShowInControls(item);
                    FillGridRow(SelectedRowIndex(), item);
                } else {
                    FObjectList->LocateByItemID(item->ItemID(), true);
                    FObjectList->Delete();
                    Refill(CurrentListItemID());
                }
                break;
            case mrCancel:
            case mrNone:
                break;
        }
    }
    if (Settled(result) || result == mrOk) FocusGrid();
    // The selected item is asked for again because the one above may have been deleted and its row
    // given to another.
    SetActionStatus(SelectedObject());
    return result;
}

bool TQORGUIConnector::CancelChangesSelectedRow(bool aConfirmation) {
    return CancelChangesSelectedRow(aConfirmation, FCancelChangesQuery);
}

// Gives false only when the user declines. An item without changes also gives true, so a caller
// can take true as leave to go on.
bool TQORGUIConnector::CancelChangesSelectedRow(bool aConfirmation, const QString& aQuery) {
    AssertListOpen("CancelChangesSelectedRow");
    AssertGrid("CancelChangesSelectedRow");
    AssertInterchange("CancelChangesSelectedRow");
    AssertPopulate("CancelChangesSelectedRow");
    const TModalResult answer =
        aConfirmation ? MessageDlg(aQuery, mtConfirmation, mbOK | mbCancel) : mrOk;
    if (answer != mrOk && answer != mrYes) return false;
    TQORDatabaseClassItem* item = SelectedObject();
    QOR_ASSERT(item, Prefix("CancelChangesSelectedRow") + QStringLiteral("Internal error"));
    if (item->ItemState() == isInserted) {
        FObjectList->LocateByItemID(item->ItemID(), true);
        FObjectList->Delete();
        // Cleared before Refill, because selecting a row there computes the action status from
        // this flag.
        FControlDecodingError = false;
        Refill(CurrentListItemID());
    } else if (item->ItemState() == isEdited) {
        item->CancelChanges();
        ShowInControls(item);
        FControlDecodingError = false;
        FillGridRow(SelectedRowIndex(), item);
    } else if (FControlDecodingError) {
        // The text failed without changing the item's state, so the item has nothing to take back.
        // Only the controls and the row need to show its values again.
        QOR_ASSERT(item->ItemState() == isBrowse,
                   Prefix("CancelChangesSelectedRow") + QStringLiteral("Internal error"));
        ShowInControls(item);  // removes the text that failed to decode
        FControlDecodingError = false;
        FillGridRow(SelectedRowIndex(), item);
    }
    FocusGrid();
    SetActionStatus(SelectedObject());
    return true;
}

bool TQORGUIConnector::DeleteSelectedRow(bool aConfirmation) {
    AssertListOpen("DeleteSelectedRow");
    AssertGrid("DeleteSelectedRow");
    QOR_ASSERT(FGrid->RowCount() >= 2,
               Prefix("DeleteSelectedRow") + QStringLiteral("The grid is empty"));
    // Relies on the status computed last, so SetActionStatus must have run for the selected row;
    // the asserts come before the question.
    QOR_ASSERT(FActionStatus.Delete,
               Prefix("DeleteSelectedRow") + QStringLiteral("Delete not allowed"));
    const TModalResult answer =
        aConfirmation ? MessageDlg(FDeleteQuery, mtConfirmation, mbOK | mbCancel) : mrOk;
    if (answer != mrOk && answer != mrYes) return false;
    TQORDatabaseClassItem* item = SelectedObject();
    QOR_ASSERT(item, Prefix("DeleteSelectedRow") + QStringLiteral("Internal error"));
    const int selected = SelectedRowIndex();
    QString next;
    // The neighbour's id is read while the row still exists. With rows 1 to 3, deleting row 2
    // selects the item of row 3, and deleting row 3 selects that of row 2. If the only row goes,
    // the id stays empty and row 1 is taken.
    if (selected + 1 <= FGrid->RowCount() - 1) {
        next = ItemIDOfRowIndex(selected + 1);
    } else if (selected - 1 >= 1) {
        next = ItemIDOfRowIndex(selected - 1);
    }
    FObjectList->LocateByItemID(item->ItemID(), true);
    FObjectList->Delete();
    FControlDecodingError = false;
    Refill(next);
    SetActionStatus(SelectedObject());
    return true;
}

int TQORGUIConnector::InsertRow() {
    AssertListOpen("InsertRow");
    AssertGrid("InsertRow");
    AssertInterchange("InsertRow");
    AssertPopulate("InsertRow");
    // This status is given only to a row in isBrowse or to a grid without an item, so no pending
    // change is left behind when the selection moves on below.
    QOR_ASSERT(FActionStatus.Insert, Prefix("InsertRow") + QStringLiteral("Insert not allowed"));
    if (FMaxRowSet)
        QOR_ASSERT(
            FMaxRow >= FGrid->RowCount(),
            Prefix("InsertRow") +
                QStringLiteral("Insert not allowed, maximum number of entries = %1").arg(FMaxRow));
    // An empty list already shows one blank row, which the new item takes over. With three items
    // RowCount grows from 4 to 5 and the new item gets row 4.
    if (FObjectList->HasItems()) FGrid->SetRowCount(FGrid->RowCount() + 1);
    const int row = FGrid->RowCount() - 1;
    const auto rowChanging = std::move(FGrid->OnRowChanging);
    // The new row has no id yet. With the handler attached BeforeRowChange would find no item for
    // it and show an empty record.
    FGrid->OnRowChanging = nullptr;
    FGrid->ScrollToRow(row);
    FGrid->SetRow(row);
    FGrid->OnRowChanging = rowChanging;
    FObjectList->Insert();
    TQORDatabaseClassItem* item = FObjectList->Item();
    ShowInControls(item);
    FillGridRow(row, item);
    SetActionStatus(item);
    return row;
}

void TQORGUIConnector::GotoFirstRow() {
    AssertGrid("GotoFirstRow");
    // SelectRowFromItemID does not settle the row it leaves, so this and GotoLastRow count on the
    // First and Last actions, which are enabled only while nothing is pending.
    SelectRowFromItemID(ItemIDOfRowIndex(1));
}

void TQORGUIConnector::GotoLastRow() {
    AssertGrid("GotoLastRow");
    SelectRowFromItemID(ItemIDOfRowIndex(FGrid->RowCount() - 1));
}

void TQORGUIConnector::CopyGridToClipBoard() {
    TStringGridUtils utils;
    utils.SetGrid(FGrid);
    utils.CopyGridToClipBoard();
}

void TQORGUIConnector::CopyRowToClipBoard() {
    const int row = SelectedRowIndex();
    if (row < 1) return;
    TStringGridUtils utils;
    utils.SetGrid(FGrid);
    utils.CopyRowsToClipBoard(row, row);
}

// ---- grid events ----

void TQORGUIConnector::BeforeRowChange(int aOldRow, int aNewRow, bool& aAllow) {
    AssertInterchange("BeforeRowChange");
    // The old row is settled first, while it is still the selected one, because the save and
    // cancel flows work on the selected row.
    if (FControlDecodingError) {
        aAllow = CancelChangesSelectedRow(true, DecodingErrorQuestion());
    } else {
        // aOldRow may lie outside the data rows, where ItemIDOfRowIndex would fail its assertion;
        // such a row has nothing to settle.
        TQORDatabaseClassItem* old = aOldRow >= 1 && aOldRow <= FGrid->RowCount() - 1
                                         ? ObjectFromRowIndex(aOldRow)
                                         : nullptr;
        aAllow = IsPending(old) ? Settled(SaveSelectedRow(true)) : true;
    }
    // Settling a new row removes it: a row beyond the grid's end is gone.
    if (aAllow && (aNewRow < 1 || aNewRow > FGrid->RowCount() - 1)) aAllow = false;
    if (!aAllow) return;
    // Read only now, because settling may have filled the grid again and put another item into
    // this row.
    TQORDatabaseClassItem* item = ObjectFromRowIndex(aNewRow);
    ShowInControls(item);
    SetActionStatus(item);
}

void TQORGUIConnector::BeforeSort(int aColumn, bool& aDoSort) {
    // A refusal takes the wait cursor back below; otherwise it stays until AfterSort.
    // FCursorOverridden makes sure that AfterSort restores only a cursor set here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursorOverridden = true;
    if (FControlDecodingError) {
        aDoSort = CancelChangesSelectedRow(true, DecodingErrorQuestion());
    } else {
        TQORDatabaseClassItem* item = SelectedObject();
        aDoSort = IsPending(item) ? Settled(SaveSelectedRow(true)) : true;
    }
    if (aDoSort) {
        // Sorting moves the rows, so the item's id is remembered instead of its row number, and
        // AfterSort finds the row by it. The column is kept for PrepareUserControls, which repeats
        // the sort after each filling. gsRowChanging holds back control edits until AfterSort.
        const int row = SelectedRowIndex();
        FSortSaveItemID = row >= 1 ? ItemIDOfRowIndex(row) : QString();
        FSortSaveColumID = aColumn;
        SetState(gsRowChanging);
    } else {
        FSortSaveItemID.clear();
        QApplication::restoreOverrideCursor();
        FCursorOverridden = false;
    }
}

void TQORGUIConnector::AfterSort(int /*aColumn*/) {
    SetState(gsInteractive);
    // The member is emptied before the selection, so that this id cannot be used for a later sort
    // even if selecting throws.
    const QString id = FSortSaveItemID;
    FSortSaveItemID.clear();
    if (FCursorOverridden) {
        QApplication::restoreOverrideCursor();
        FCursorOverridden = false;
    }
    SelectRowFromItemID(id);
}

QString TQORGUIConnector::GridHint() const {
    // One less than RowCount, which includes the header.
    return QStringLiteral("%1 rows").arg(FGrid->RowCount() - 1);
}

void TQORGUIConnector::ColumnSize(int aColumn, bool& aAllow) {
    aAllow = aColumn != 0;
}

bool TQORGUIConnector::GetFormat(int aColumn, TSortStyle& aStyle) const {
    // For column 0 and for columns without a stored style aStyle is left untouched.
    if (aColumn < 1 || aColumn >= int(FColumnSortStyles.size())) return false;
    aStyle = FColumnSortStyles[aColumn];
    return true;
}

void TQORGUIConnector::KeyUp(int& aKey, Qt::KeyboardModifiers aModifiers) {
    // Keys of the number pad carry a modifier of their own; without removing it Ctrl+Home and
    // Ctrl+End from there would not match.
    const Qt::KeyboardModifiers mods = aModifiers & ~Qt::KeypadModifier;
    const bool ctrlOnly = mods == Qt::ControlModifier;
    if (aKey == Qt::Key_End && ctrlOnly) {
        FGrid->ScrollToRow(FGrid->RowCount() - 1);
        // Unlike in GotoLastRow the row handler stays attached, so BeforeRowChange can settle a
        // pending row or refuse the move.
        FGrid->SetRow(FGrid->RowCount() - 1);
        aKey = 0;
    } else if (aKey == Qt::Key_Home && ctrlOnly) {
        FGrid->ScrollToRow(1);
        FGrid->SetRow(1);
        aKey = 0;
    } else if (aKey == Qt::Key_Insert) {
        RunKeyAction(FActions.Insert, FActionStatus.Insert, [this] { InsertRow(); });
    } else if (aKey == Qt::Key_Delete) {
        RunKeyAction(FActions.Delete, FActionStatus.Delete, [this] { DeleteSelectedRow(true); });
    } else if (aKey == Qt::Key_F && ctrlOnly) {
        FindRow(true);
    }
}

void TQORGUIConnector::RunKeyAction(QAction* aAction, bool aAllowed,
                                    const std::function<void()>& aOwnFlow) {
    // Both views must agree: aAllowed is the connector's own status, isEnabled below is what the
    // window made of the action.
    if (!aAllowed) return;
    // A window that gave the action steps of its own (a question that counts what goes
    // along, results to clear) must not be passed by its key: the key does what the button
    // does, and nothing while the window keeps the button disabled.
    if (!aAction) {
        aOwnFlow();
    } else if (aAction->isEnabled()) {
        aAction->trigger();
    }
}

// ---- searching ----

void TQORGUIConnector::FindRow(bool aWithFindDialog) {
    AssertGrid("FindRow");
    if (!TfrmFindInGrid::Created()) TfrmFindInGrid::CreateSingleton();
    TfrmFindInGrid* find = TfrmFindInGrid::GetSingleton();
    // Searching on without the dialog needs a text; until there is one the dialog is shown anyway.
    const bool showDialog = aWithFindDialog || find->SearchString().isEmpty();
    // Settled before any cell is read, because saving or dropping a change may rewrite the row or
    // fill the whole grid again.
    if (!Settled(SaveSelectedRow(true))) return;
    QStringList headers;
    for (int col = 0; col < FGrid->ColCount(); ++col) headers.append(FGrid->Cell(col, 0));
    find->LoadLookInColumnNames(&headers);
    if (showDialog && find->exec() != QDialog::Accepted) return;

    const QString text = find->SearchString();
    const bool caseSensitive = TfrmFindInGrid::CaseSensitive();
    const bool wholeField = TfrmFindInGrid::WholeField();
    int firstCol = 0;
    int lastCol = FGrid->ColCount() - 1;
    if (!TfrmFindInGrid::AllColumns()) {
        const QString name = TfrmFindInGrid::SearchColumn();
        int found = -1;
        // The column is chosen by its header text; if two columns share it, the first one is
        // searched.
        for (int col = 0; col < FGrid->ColCount() && found < 0; ++col)
            if (FGrid->Cell(col, 0) == name) found = col;
        QOR_ASSERT(found >= 0, Prefix("FindRow") + QStringLiteral("internal error"));
        firstCol = lastCol = found;
    }
    const QString needle = caseSensitive ? text : text.toUpper();
    // From the row after the selected one in the search direction on to the end, then on
    // from the other end: every row is visited once, the selected row last.
    const int rows = FGrid->RowCount() - 1;
    const bool forward = find->SearchForward();
    const int step = forward ? 1 : -1;
    const int selected = SelectedRowIndex();
    // Without a selected row the search begins just outside the data, at 0 going forward or at
    // rows + 1 going back, so that the first step lands on the first or the last row.
    const int from = selected >= 1 && selected <= rows ? selected : (forward ? 0 : rows + 1);
    for (int k = 1; k <= rows; ++k) {
        // Rows count from 1, the remainder from 0, hence the - 1 and + 1. With 5 rows and row 4
        // selected, going forward visits 5, 1, 2, 3, 4. Going back from row 2, the second step
        // gives -1 % 5 = -1 in C++; adding rows makes it 4, which is row 5.
        const int row = ((from - 1 + step * k) % rows + rows) % rows + 1;
        for (int col = firstCol; col <= lastCol; ++col) {
            const QString cell =
                caseSensitive ? FGrid->Cell(col, row) : FGrid->Cell(col, row).toUpper();
            const bool match = wholeField ? cell == needle : cell.contains(needle);
            if (!match) continue;
            FGrid->ScrollToRow(row);
            // Selecting goes through the item id, which updates the controls and actions too. The
            // search ends at the first match, and a repeated one starts after this row.
            SelectRowFromItemID(ItemIDOfRowIndex(row));
            return;
        }
    }
    MessageDlg(QStringLiteral("Search string '%1' not found").arg(text), mtInformation, mbOK);
}
