/*
 * Fills a combo box from a model of its own and shows that model as a table when the list drops
 * down. AddItem appends a row with the GUID stored beside its texts, and the readers find it again
 * by row number. Clearing, adding and SelectSilently run under a signal blocker, so the window
 * hears nothing of them. FitDropDownWidth belongs after the filling, because showPopup uses the
 * width it stored.
 */
#include "SubstanceComboBox.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

namespace {
constexpr int cGUIDRole = Qt::UserRole + 1;
}

TSubstanceComboBox::TSubstanceComboBox(QWidget* aParent) : QComboBox(aParent) {
    FModel = new QStandardItemModel(0, 3, this);
    FView = new QTableView(this);
    FView->horizontalHeader()->setVisible(false);
    FView->verticalHeader()->setVisible(false);
    FView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FView->setShowGrid(false);
    FView->verticalHeader()->setDefaultSectionSize(18);
    setModel(FModel);
    setView(FView);
    setModelColumn(colCode);
    for (int col = 0; col < 3; ++col) FView->setColumnWidth(col, cColumnWidths[col]);
    // 200 / 18 gives 11 visible rows.
    setMaxVisibleItems(cDropDownHeight / 18);
}

void TSubstanceComboBox::ClearItems() {
    const QSignalBlocker blocker(this);
    FModel->removeRows(0, FModel->rowCount());
    setCurrentIndex(-1);
}

void TSubstanceComboBox::AddItem(const QString& aCode, const QString& aIncomplete,
                                 const QString& aName, const QString& aGUID) {
    const QSignalBlocker blocker(this);
    QList<QStandardItem*> row{new QStandardItem(aCode), new QStandardItem(aIncomplete),
                              new QStandardItem(aName)};
    for (QStandardItem* item : row) item->setData(aGUID, cGUIDRole);
    FModel->appendRow(row);
    // A combo box may choose the first row put into an empty list by itself; this takes the choice
    // back, so a selection has to follow the last AddItem.
    setCurrentIndex(-1);
}

int TSubstanceComboBox::ItemCount() const {
    return FModel->rowCount();
}

QString TSubstanceComboBox::ItemText(int aIndex, TColumn aColumn) const {
    if (aIndex < 0 || aIndex >= FModel->rowCount()) return QString();
    return FModel->item(aIndex, aColumn)->text();
}

QString TSubstanceComboBox::ItemGUID(int aIndex) const {
    if (aIndex < 0 || aIndex >= FModel->rowCount()) return QString();
    return FModel->item(aIndex, colCode)->data(cGUIDRole).toString();
}

void TSubstanceComboBox::SelectSilently(int aIndex) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(aIndex);
}

void TSubstanceComboBox::FitDropDownWidth() {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < FModel->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(FModel->item(row, colName)->text()));
    FView->setColumnWidth(colName, std::max(cColumnWidths[colName], widest + 8));
    // A widest name of 250 pixels gives a name column of 258 and a drop-down width of 100 + 80 +
    // 250 + 100 = 530.
    FDropDownWidth = cColumnWidths[colCode] + cColumnWidths[colIncomplete] + widest + 100;
}

void TSubstanceComboBox::showPopup() {
    FView->setMinimumWidth(std::max(width(), FDropDownWidth));
    QComboBox::showPopup();
}
