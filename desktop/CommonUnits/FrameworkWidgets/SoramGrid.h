#pragma once
// The string grid of the windows: text cells addressed as (column, row) with row 0 the
// header row, per-cell alignment, colours and icons, whole-row selection, a row change that
// its owner can refuse (mouse, keys and code alike), header-click sorting with a can-sort
// veto and a sort style per column, and key, hint and column-size events.
//
// Every event is a plain callback; an empty callback is a detached event.

#include <QColor>
#include <QIcon>
#include <QTableWidget>
#include <functional>

enum TSortStyle {
    ssAutomatic,    // numbers as numbers when both cells hold one, else as text
    ssAlphabetic,   // text, case-sensitive
    ssAlphaNoCase,  // text without regard to case
    ssNumeric,      // numbers; a cell that holds none sorts first
    ssDate          // "yyyy-mm-dd hh:mm:ss" and the like, as dates
};

class TSoramGrid : public QTableWidget {
    Q_OBJECT

  public:
    // Row change: old row, new row; set aAllow false to refuse.
    using TRowChanging = std::function<void(int aOldRow, int aNewRow, bool& aAllow)>;
    // Before a header-click sort on aColumn; set aDoSort false to refuse.
    using TCanSort = std::function<void(int aColumn, bool& aDoSort)>;
    using TColumnEvent = std::function<void(int aColumn)>;
    // The sort style of aColumn, or false to keep the default.
    using TGetFormat = std::function<bool(int aColumn, TSortStyle& aStyle)>;
    using THint = std::function<QString()>;
    // A key released in the grid; set aKey to 0 to consume it.
    using TKeyUp = std::function<void(int& aKey, Qt::KeyboardModifiers aModifiers)>;
    using TColumnSizing = std::function<void(int aColumn, bool& aAllow)>;

    explicit TSoramGrid(QWidget* aParent = nullptr);

    // Row 0 is the header row, so RowCount is the number of data rows plus one (at least 1).
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int aValue);
    int ColCount() const { return columnCount(); }
    void SetColCount(int aValue);

    QString Cell(int aCol, int aRow) const;
    void SetCell(int aCol, int aRow, const QString& aText);
    Qt::Alignment CellAlignment(int aCol, int aRow) const;
    void SetCellAlignment(int aCol, int aRow, Qt::Alignment aAlignment);
    void SetCellColors(int aCol, int aRow, const QColor& aBackground, const QColor& aText);
    void SetCellIcon(int aCol, int aRow, const QIcon& aIcon);
    int ColWidth(int aCol) const { return columnWidth(aCol); }
    // Sizing by code never asks the column-size event.
    void SetColWidth(int aCol, int aWidth);
    // Every data cell empty.
    void ClearCells();

    // The selected data row (1 ...), 0 when there is none.
    int Row() const;
    // Selects aRow (1 ... RowCount - 1) through the row-change event; false when refused.
    bool SetRow(int aRow);
    void ScrollToRow(int aRow);

    // Sorting: the column of the last sort (-1: none) and its direction.
    int SortColumn() const { return FSortColumn; }
    bool SortAscending() const { return FSortAscending; }
    // Sorts the data rows on aColumn; the selected row stays selected.
    void SortOn(int aColumn, bool aAscending);
    // Sorts again on the last sort column (nothing when there is none).
    void Resort();
    // What a header click does: the can-sort veto, the sort (a second click on the same
    // column reverses it), then the click-sort event.
    void HeaderClicked(int aColumn);
    // The text the grid shows as its hint.
    QString HintText() const;

    TRowChanging OnRowChanging;
    TCanSort OnCanSort;
    TColumnEvent OnClickSort;
    TGetFormat OnGetFormat;
    THint OnHint;
    TKeyUp OnKeyUp;
    TColumnSizing OnColumnSizing;
    std::function<void()> OnDblClick;

  protected:
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
    void keyPressEvent(QKeyEvent* aEvent) override;
    void keyReleaseEvent(QKeyEvent* aEvent) override;
    bool viewportEvent(QEvent* aEvent) override;

  private:
    QTableWidgetItem* ItemAt(int aCol, int aRow, bool aCreate);
    bool AskRowChange(int aNewRow);
    void SelectWithoutAsking(int aRow);
    TSortStyle StyleOf(int aColumn) const;
    void ColumnResized(int aColumn, int aOldSize, int aNewSize);

    int FSortColumn = -1;
    bool FSortAscending = true;
    bool FSizingByCode = false;
};
