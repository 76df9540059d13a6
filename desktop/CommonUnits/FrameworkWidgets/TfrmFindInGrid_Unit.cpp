/*
 * Collects the options of a grid search and, separately, turns the cells of a grid into clipboard
 * text. Forward and Backward both go through Confirm, which updates the history, stores direction
 * and search string and closes with Accepted; Cancel and Escape close with Rejected. The static
 * getters read the controls directly and so follow what the window shows now, whereas
 * SearchForward and SearchString keep the last confirmed search. TStringGridUtils works on a copy
 * of the cells, so SetGrid has to be called again after the grid has changed.
 */
#include "TfrmFindInGrid_Unit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "QORException.h"
#include "SoramGrid.h"

TfrmFindInGrid::TfrmFindInGrid() {
    setWindowTitle(QStringLiteral("Find text"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    FlblSearchString = new QLabel(QStringLiteral("Search string:"), this);
    FcbxSearchStrings = new QComboBox(this);
    FcbxSearchStrings->setEditable(true);
    FcbxSearchStrings->setInsertPolicy(QComboBox::NoInsert);  // the history is ours

    FgbFieldMatchType = new QGroupBox(QStringLiteral(" Match "), this);
    QFont bold = FgbFieldMatchType->font();
    bold.setBold(true);
    FgbFieldMatchType->setFont(bold);
    FrbMatchAnyPartOfField = new QRadioButton(QStringLiteral("Any part of field"));
    FrbMatchWholeField = new QRadioButton(QStringLiteral("Whole field"));
    // The buttons would inherit the bold font of the group box; the window's own font sets them
    // back to normal.
    QFont normal = font();
    FrbMatchAnyPartOfField->setFont(normal);
    FrbMatchWholeField->setFont(normal);
    FrbMatchAnyPartOfField->setChecked(true);
    auto* matchLayout = new QVBoxLayout(FgbFieldMatchType);
    matchLayout->addWidget(FrbMatchAnyPartOfField);
    matchLayout->addWidget(FrbMatchWholeField);

    FlblLookInColumn = new QLabel(QStringLiteral("Look in:"), this);
    FcbxLookInColumn = new QComboBox(this);  // a drop-down list: no free text
    FlblCaseSensitive = new QLabel(QStringLiteral("Case sensitive:"), this);
    FcbCaseSensitive = new QCheckBox(this);

    FbtnBackward = new QPushButton(QStringLiteral("Backward"), this);
    FbtnForward = new QPushButton(QStringLiteral("Forward"), this);
    FbtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FbtnForward->setDefault(true);
    // An auto-default button that has the focus takes over the Enter key, so this is switched off
    // to leave Enter to Forward while the focus is on another button.
    FbtnBackward->setAutoDefault(false);
    FbtnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout();
    grid->addWidget(FlblSearchString, 0, 0);
    grid->addWidget(FcbxSearchStrings, 0, 1, 1, 2);
    grid->addWidget(FgbFieldMatchType, 1, 0, 3, 1);
    grid->addWidget(FlblLookInColumn, 1, 1);
    grid->addWidget(FcbxLookInColumn, 1, 2);
    grid->addWidget(FlblCaseSensitive, 2, 1);
    grid->addWidget(FcbCaseSensitive, 2, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(FbtnBackward);
    buttons->addWidget(FbtnForward);
    buttons->addWidget(FbtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(337, 176);

    connect(FbtnForward, &QPushButton::clicked, this, [this] { Confirm(true); });
    connect(FbtnBackward, &QPushButton::clicked, this, [this] { Confirm(false); });
    connect(FbtnCancel, &QPushButton::clicked, this, [this] {
        // The result is stored as well as passed to done(), because reject() closes with the
        // stored one.
        FModalResult = QDialog::Rejected;
        done(FModalResult);
    });
    connect(FcbxSearchStrings, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
    // Gives the list its "<all columns>" entry from the start, before the names of a grid's
    // columns are known.
    LoadLookInColumnNames(nullptr);
    UpdateActions();
}

TfrmFindInGrid::~TfrmFindInGrid() = default;

// A null list leaves "<all columns>" as the sole entry. Each call drops the column chosen before.
void TfrmFindInGrid::LoadLookInColumnNames(const QStringList* aColumnList) {
    FcbxLookInColumn->clear();
    FcbxLookInColumn->addItem(QLatin1String(cAllColumns));
    if (aColumnList) FcbxLookInColumn->addItems(*aColumnList);
    FcbxLookInColumn->setCurrentIndex(0);
}

bool TfrmFindInGrid::CaseSensitive() {
    return GetSingleton()->FcbCaseSensitive->isChecked();
}

bool TfrmFindInGrid::WholeField() {
    return GetSingleton()->FrbMatchWholeField->isChecked();
}

bool TfrmFindInGrid::AllColumns() {
    return GetSingleton()->FcbxLookInColumn->currentText() == QLatin1String(cAllColumns);
}

// Returns the text "<all columns>" when no single column is chosen, so ask AllColumns first before
// using the result as a column name.
QString TfrmFindInGrid::SearchColumn() {
    return GetSingleton()->FcbxLookInColumn->currentText();
}

QStringList TfrmFindInGrid::SearchHistory() const {
    QStringList history;
    for (int i = 0; i < FcbxSearchStrings->count(); ++i)
        history.append(FcbxSearchStrings->itemText(i));
    return history;
}

void TfrmFindInGrid::AddToSearchHistory(const QString& aText) {
    // Only the top entry is compared. Searching "a" twice in a row adds it once, but "a", "b", "a"
    // leaves three entries with "a" at the top and at the bottom.
    if (FcbxSearchStrings->count() > 0 && FcbxSearchStrings->itemText(0) == aText) return;
    // Inserting would change the edit text through the list: keep what was typed.
    FcbxSearchStrings->insertItem(0, aText);
    FcbxSearchStrings->setEditText(aText);
}

void TfrmFindInGrid::UpdateActions() {
    // Text made of blanks alone counts as empty, so both search buttons stay disabled for it.
    const bool enabled = !FcbxSearchStrings->currentText().trimmed().isEmpty();
    FbtnForward->setEnabled(enabled);
    FbtnBackward->setEnabled(enabled);
}

void TfrmFindInGrid::Confirm(bool aForward) {
    // The same test as in UpdateActions: a blank text must neither enter the history nor replace
    // the last search.
    if (FcbxSearchStrings->currentText().trimmed().isEmpty()) return;
    // The text is kept untrimmed, as blanks around it are part of the search: " ab" stays " ab".
    // It is copied before the history changes the combo box.
    const QString text = FcbxSearchStrings->currentText();
    AddToSearchHistory(text);
    FSearchForward = aForward;
    FActiveSearchString = text;
    FModalResult = QDialog::Accepted;
    done(FModalResult);
}

void TfrmFindInGrid::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    UpdateActions();
    // The window is reused for the whole run, so without this the focus could still be on the
    // control used last.
    FcbxSearchStrings->setFocus();
}

void TfrmFindInGrid::keyPressEvent(QKeyEvent* aEvent) {
    // QDialog would turn Escape into reject(), which reports the stored result. After an earlier
    // confirmed search that is Accepted, so Escape stores Rejected first and closes by itself.
    if (aEvent->key() == Qt::Key_Escape) {
        FModalResult = QDialog::Rejected;
        aEvent->accept();
        done(FModalResult);
        return;
    }
    QDialog::keyPressEvent(aEvent);
}

void TfrmFindInGrid::reject() {
    done(FModalResult);
}

// ---- grid copying ----

void TStringGridUtils::SetGrid(const TSoramGrid* aGrid) {
    FCells.clear();
    // Kept apart from FCells so that a grid without rows still counts as copied. A null grid drops
    // the earlier copy, and the clipboard methods then do nothing.
    FHasCopy = aGrid != nullptr;
    if (!aGrid) return;
    for (int row = 0; row < aGrid->RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < aGrid->ColCount(); ++col) cells.append(aGrid->Cell(col, row));
        FCells.append(cells);
    }
}

void TStringGridUtils::CopyGridToClipBoard() {
    // For a grid without rows the end row is -1; RowsText returns an empty text before its range
    // checks see that value.
    if (FHasCopy) CopyRowsToClipBoard(0, int(FCells.size()) - 1);
}

QString TStringGridUtils::RowsText(int aStartRow, int aEndRow) const {
    const int rows = int(FCells.size());
    // The first row is enough to tell the width, since SetGrid reads the same number of columns
    // for every row.
    const int cols = rows > 0 ? int(FCells.first().size()) : 0;
    if (rows == 0 || cols == 0) return QString();
    // Rows count from 0 and both ends are included: with 4 rows, 0 to 3 is the whole grid and 2 to
    // 2 is a single row.
    QOR_ASSERT(aStartRow >= 0 && aStartRow <= rows - 1,
               QStringLiteral("TStringGridUtils.CopyRowsToClipBoard: start row out of range"));
    QOR_ASSERT(aEndRow >= 0 && aEndRow <= rows - 1,
               QStringLiteral("TStringGridUtils.CopyRowsToClipBoard: end row out of range"));
    QOR_ASSERT(aEndRow >= aStartRow,
               QStringLiteral("TStringGridUtils.CopyRowsToClipBoard: end row before start row"));
    QString text;
    for (int row = aStartRow; row <= aEndRow; ++row) {
        // Cells "a" and "b" become "a", TAB, "b", CR LF. The last row gets its line end too.
        text += FCells[row].join(FSepar);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TStringGridUtils::CopyRowsToClipBoard(int aStartRow, int aEndRow) {
    if (!FHasCopy) return;
    QApplication::clipboard()->setText(RowsText(aStartRow, aEndRow));
}
