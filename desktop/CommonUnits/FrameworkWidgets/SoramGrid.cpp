/*
 * Implements a table that orders its own rows and asks its owner before the selected row changes.
 * Callers count rows from the header as 0, while the base class counts data rows from 0, so
 * methods add or subtract one where the two meet. Mouse, vertical keys and SetRow put the question
 * to AskRowChange first, and the selection is then set without asking again. A header click goes
 * through the veto, SortOn and the click-sort callback in that order. SortOn remembers column and
 * direction, which Resort and the next click rely on.
 */
#include "SoramGrid.h"

#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// Reads with the C locale, so "1.5" is a number whatever the system's decimal separator. Empty
// text or text with a trailing unit gives no value.
std::optional<double> NumberOf(const QString& aText) {
    bool ok = false;
    const double value = QLocale::c().toDouble(aText.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The first format that matches the whole text wins. "05-03-2024" fails both year-first formats
// and is read as 5 March 2024; a date without a time counts as midnight.
std::optional<QDateTime> DateOf(const QString& aText) {
    for (const char* format :
         {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd", "dd-MM-yyyy hh:mm:ss", "dd-MM-yyyy"}) {
        const QDateTime value = QDateTime::fromString(aText.trimmed(), QLatin1String(format));
        if (value.isValid()) return value;
    }
    return std::nullopt;
}

// Negative, zero or positive; cells that hold no value of the style sort first.
template <class T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    // A missing value counts 0 and a present one 1: missing against present gives 0 - 1 = -1, and
    // two missing values are equal.
    if (!a || !b) return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int CompareCells(const QString& a, const QString& b, TSortStyle aStyle) {
    switch (aStyle) {
        case ssNumeric:
            return CompareOptional(NumberOf(a), NumberOf(b));
        case ssDate:
            return CompareOptional(DateOf(a), DateOf(b));
        case ssAlphaNoCase:
            return a.compare(b, Qt::CaseInsensitive);
        case ssAlphabetic:
            return a.compare(b, Qt::CaseSensitive);
        case ssAutomatic:
            break;
    }
    // The automatic style decides for each pair: "10" and "9" compare as 10 > 9, but "10" and "9a"
    // compare as text, where "10" comes first.
    const auto x = NumberOf(a);
    const auto y = NumberOf(b);
    if (x && y) return CompareOptional(x, y);
    return a.compare(b, Qt::CaseSensitive);
}

}  // namespace

TSoramGrid::TSoramGrid(QWidget* aParent) : QTableWidget(aParent) {
    setColumnCount(1);
    setRowCount(1);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);  // the grid sorts itself, after the can-sort veto
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(1);  // the id column is 1 pixel wide
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TSoramGrid::HeaderClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TSoramGrid::ColumnResized);
}

// Setting a width emits sectionResized before the call returns, so the flag has to be up around it
// for ColumnResized to stay silent.
void TSoramGrid::SetColWidth(int aCol, int aWidth) {
    FSizingByCode = true;
    setColumnWidth(aCol, aWidth);
    FSizingByCode = false;
}

// Takes the count with the header included: 5 gives four data rows, and 1 or less gives none.
void TSoramGrid::SetRowCount(int aValue) {
    setRowCount(std::max(aValue, 1) - 1);
}

void TSoramGrid::SetColCount(int aValue) {
    setColumnCount(std::max(aValue, 0));
}

// Returns null outside the grid. The upper row bound is inclusive because row rowCount() is the
// last data row here. A cell that was never filled has no item; with aCreate one is added and the
// table owns it.
QTableWidgetItem* TSoramGrid::ItemAt(int aCol, int aRow, bool aCreate) {
    if (aCol < 0 || aCol >= columnCount() || aRow < 0 || aRow > rowCount()) return nullptr;
    QTableWidgetItem* cell = aRow == 0 ? horizontalHeaderItem(aCol) : item(aRow - 1, aCol);
    if (!cell && aCreate) {
        cell = new QTableWidgetItem();
        if (aRow == 0) {
            setHorizontalHeaderItem(aCol, cell);
        } else {
            setItem(aRow - 1, aCol, cell);
        }
    }
    return cell;
}

QString TSoramGrid::Cell(int aCol, int aRow) const {
    // With aCreate false ItemAt adds nothing, so the const cast does not change the grid.
    const QTableWidgetItem* item =
        const_cast<TSoramGrid*>(this)->ItemAt(aCol, aRow, /*aCreate=*/false);
    return item ? item->text() : QString();
}

void TSoramGrid::SetCell(int aCol, int aRow, const QString& aText) {
    if (QTableWidgetItem* item = ItemAt(aCol, aRow, true)) item->setText(aText);
}

Qt::Alignment TSoramGrid::CellAlignment(int aCol, int aRow) const {
    const QTableWidgetItem* item = const_cast<TSoramGrid*>(this)->ItemAt(aCol, aRow, false);
    return item ? Qt::Alignment(item->textAlignment()) : Qt::Alignment(Qt::AlignLeft);
}

// Vertical centring is always added, so CellAlignment returns it along with the alignment that was
// set.
void TSoramGrid::SetCellAlignment(int aCol, int aRow, Qt::Alignment aAlignment) {
    if (QTableWidgetItem* item = ItemAt(aCol, aRow, true))
        item->setTextAlignment(aAlignment | Qt::AlignVCenter);
}

void TSoramGrid::SetCellColors(int aCol, int aRow, const QColor& aBackground, const QColor& aText) {
    if (QTableWidgetItem* item = ItemAt(aCol, aRow, true)) {
        item->setBackground(aBackground);
        item->setForeground(aText);
    }
}

void TSoramGrid::SetCellIcon(int aCol, int aRow, const QIcon& aIcon) {
    if (QTableWidgetItem* item = ItemAt(aCol, aRow, true)) item->setIcon(aIcon);
}

// Empties the text only: the items stay with their alignment, colours and icons, and the header
// row is left alone.
void TSoramGrid::ClearCells() {
    for (int row = 0; row < rowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            if (QTableWidgetItem* cell = item(row, col)) cell->setText(QString());
        }
    }
}

int TSoramGrid::Row() const {
    const int row = currentRow();
    return row < 0 ? 0 : row + 1;
}

// Staying on the same row is allowed without calling the owner. With no callback attached every
// change is allowed.
bool TSoramGrid::AskRowChange(int aNewRow) {
    const int old = Row();
    if (aNewRow == old) return true;
    bool allow = true;
    if (OnRowChanging) OnRowChanging(old, aNewRow, allow);
    return allow;
}

// A row outside the data rows clears the current cell, after which Row() returns 0. Otherwise the
// current column is kept, or column 0 is used when there is none.
void TSoramGrid::SelectWithoutAsking(int aRow) {
    if (aRow < 1 || aRow > rowCount()) {
        setCurrentCell(-1, -1);
        return;
    }
    const int column = std::max(currentColumn(), 0);
    setCurrentCell(aRow - 1, std::min(column, columnCount() - 1),
                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TSoramGrid::SetRow(int aRow) {
    if (aRow < 1 || aRow > rowCount()) return false;
    if (!AskRowChange(aRow)) return false;
    SelectWithoutAsking(aRow);
    return true;
}

void TSoramGrid::ScrollToRow(int aRow) {
    // scrollToItem needs an item, so one is created if the cell has none.
    if (aRow >= 1 && aRow <= rowCount() && columnCount() > 0)
        scrollToItem(ItemAt(std::max(currentColumn(), 0), aRow, true));
}

// A style written by a callback that returns false is ignored.
TSortStyle TSoramGrid::StyleOf(int aColumn) const {
    TSortStyle style = ssAutomatic;
    if (OnGetFormat && OnGetFormat(aColumn, style)) return style;
    return ssAutomatic;
}

void TSoramGrid::SortOn(int aColumn, bool aAscending) {
    // Checked before the sort state is stored, so a bad column leaves the last sort in force.
    if (aColumn < 0 || aColumn >= columnCount()) return;
    FSortColumn = aColumn;
    FSortAscending = aAscending;
    horizontalHeader()->setSortIndicator(aColumn,
                                         aAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    const int rows = rowCount();
    const int cols = columnCount();
    const int selected = currentRow();
    // Take every row's items out, order the rows, put them back.
    std::vector<std::vector<QTableWidgetItem*>> taken(rows, std::vector<QTableWidgetItem*>(cols));
    // takeItem hands ownership to this vector until setItem gives it back. An item must leave the
    // table first, because a table refuses an item that it still owns.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) taken[r][c] = takeItem(r, c);
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    const TSortStyle style = StyleOf(aColumn);
    auto text = [&](int r) { return taken[r][aColumn] ? taken[r][aColumn]->text() : QString(); };
    // Strict comparisons in both directions keep equal rows in their present order. Descending
    // order puts cells without a value last.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = CompareCells(text(a), text(b), style);
        return aAscending ? result < 0 : result > 0;
    });
    int newSelected = -1;
    for (int r = 0; r < rows; ++r) {
        // order[r] is the old row that lands at r. Cells "3", "1", "2" ascending give order 1, 2,
        // 0, so a selection on old row 0 moves to row 2. The owner is not asked, since the same
        // record stays selected.
        if (order[r] == selected) newSelected = r;
        for (int c = 0; c < cols; ++c) setItem(r, c, taken[order[r]][c]);
    }
    if (newSelected >= 0) SelectWithoutAsking(newSelected + 1);
}

void TSoramGrid::Resort() {
    if (FSortColumn >= 0) SortOn(FSortColumn, FSortAscending);
}

void TSoramGrid::HeaderClicked(int aColumn) {
    bool doSort = true;
    if (OnCanSort) OnCanSort(aColumn, doSort);
    if (!doSort) {
        // The header moves its indicator on a click: put the last sort's back.
        horizontalHeader()->setSortIndicator(
            FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // A newly clicked column starts ascending; clicking the last sorted column flips the
    // direction.
    const bool ascending = aColumn == FSortColumn ? !FSortAscending : true;
    SortOn(aColumn, ascending);
    if (OnClickSort) OnClickSort(aColumn);
}

QString TSoramGrid::HintText() const {
    return OnHint ? OnHint() : QString();
}

void TSoramGrid::ColumnResized(int aColumn, int aOldSize, int aNewSize) {
    // Only the user's dragging asks; columns sized by code are the window's layout.
    if (FSizingByCode || !OnColumnSizing || aOldSize == aNewSize) return;
    bool allow = true;
    // The width has already changed when the owner is asked, so a refusal restores the old one.
    // SetColWidth does that without raising the question again.
    OnColumnSizing(aColumn, allow);
    if (!allow) {
        SetColWidth(aColumn, aOldSize);
    }
}

void TSoramGrid::mousePressEvent(QMouseEvent* aEvent) {
    // rowAt gives -1 below the last row, and such a click goes to the base class unasked. The
    // question must come before the base class handles the press, which moves the selection.
    const int row = rowAt(aEvent->position().toPoint().y());
    if (row >= 0 && !AskRowChange(row + 1)) return;  // refused: the click is dropped
    QTableWidget::mousePressEvent(aEvent);
}

void TSoramGrid::mouseMoveEvent(QMouseEvent* aEvent) {
    // Dragging would move the selection without asking.
    if (aEvent->buttons() != Qt::NoButton) return;
    QTableWidget::mouseMoveEvent(aEvent);
}

void TSoramGrid::mouseDoubleClickEvent(QMouseEvent* aEvent) {
    QTableWidget::mouseDoubleClickEvent(aEvent);
    if (OnDblClick && rowAt(aEvent->position().toPoint().y()) >= 0) OnDblClick();
}

void TSoramGrid::keyPressEvent(QKeyEvent* aEvent) {
    std::optional<CursorAction> action;
    switch (aEvent->key()) {
        case Qt::Key_Up:
            action = MoveUp;
            break;
        case Qt::Key_Down:
            action = MoveDown;
            break;
        case Qt::Key_PageUp:
            action = MovePageUp;
            break;
        case Qt::Key_PageDown:
            action = MovePageDown;
            break;
        // Without Ctrl, Home and End leave the action empty and go to the base class, as other
        // keys do.
        case Qt::Key_Home:
            action = aEvent->modifiers() & Qt::ControlModifier ? MoveHome
                                                               : std::optional<CursorAction>();
            break;
        case Qt::Key_End:
            action =
                aEvent->modifiers() & Qt::ControlModifier ? MoveEnd : std::optional<CursorAction>();
            break;
        default:
            break;
    }
    if (action) {
        // moveCursor only computes the target cell, so the owner can refuse while the old row is
        // still selected. At the first row, Up yields the same row and asks nothing.
        const QModelIndex target = moveCursor(*action, aEvent->modifiers());
        if (target.isValid() && !AskRowChange(target.row() + 1)) {
            aEvent->accept();
            return;
        }
        if (target.isValid()) {
            SelectWithoutAsking(target.row() + 1);
            scrollTo(target);
        }
        aEvent->accept();
        return;
    }
    QTableWidget::keyPressEvent(aEvent);
}

void TSoramGrid::keyReleaseEvent(QKeyEvent* aEvent) {
    // The callback gets a copy of the key by reference; if it sets it to 0, the base class never
    // sees the release.
    int key = aEvent->key();
    if (OnKeyUp) OnKeyUp(key, aEvent->modifiers());
    if (key == 0) {
        aEvent->accept();
        return;
    }
    QTableWidget::keyReleaseEvent(aEvent);
}

bool TSoramGrid::viewportEvent(QEvent* aEvent) {
    // Returning true keeps the base class from showing a cell's own tooltip. An empty hint text
    // hides the tooltip.
    if (aEvent->type() == QEvent::ToolTip && OnHint) {
        QToolTip::showText(static_cast<QHelpEvent*>(aEvent)->globalPos(), OnHint(), this);
        return true;
    }
    return QTableWidget::viewportEvent(aEvent);
}
