#pragma once
// The find window of the grids: search text with its history, direction, column, case and
// whole-field options. It only collects the options and keeps the last search; the search
// runs in the grid binding. One window for the whole run (singleton).

#include <QDialog>
#include <QStringList>

#include "QORSingleton.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

inline constexpr const char* cAllColumns = "<all columns>";

class TfrmFindInGrid : public QDialog, public TQORSingleton<TfrmFindInGrid> {
    Q_OBJECT
    QOR_SINGLETON(TfrmFindInGrid)

  public:
    // Empties the column choice, adds "<all columns>" and the names, selects "<all columns>".
    void LoadLookInColumnNames(const QStringList* aColumnList);

    bool SearchForward() const { return FSearchForward; }
    const QString& SearchString() const { return FActiveSearchString; }
    // These four need the singleton, as the window's properties do.
    static bool CaseSensitive();
    static bool WholeField();
    static bool AllColumns();
    static QString SearchColumn();

    // The history, top first.
    QStringList SearchHistory() const;

    // Controls, for the binding's tests and the window's own wiring.
    QComboBox* cbxSearchStrings() const { return FcbxSearchStrings; }
    QComboBox* cbxLookInColumn() const { return FcbxLookInColumn; }
    QRadioButton* rbMatchAnyPartOfField() const { return FrbMatchAnyPartOfField; }
    QRadioButton* rbMatchWholeField() const { return FrbMatchWholeField; }
    QCheckBox* cbCaseSensitive() const { return FcbCaseSensitive; }
    QPushButton* btnForward() const { return FbtnForward; }
    QPushButton* btnBackward() const { return FbtnBackward; }
    QPushButton* btnCancel() const { return FbtnCancel; }

  protected:
    TfrmFindInGrid();
    ~TfrmFindInGrid() override;
    void showEvent(QShowEvent* aEvent) override;
    void keyPressEvent(QKeyEvent* aEvent) override;
    // Closing by the border (or reject) reports the result stored last.
    void reject() override;

  private:
    void Confirm(bool aForward);
    void AddToSearchHistory(const QString& aText);
    void UpdateActions();

    bool FSearchForward = true;
    QString FActiveSearchString;
    int FModalResult = QDialog::Rejected;

    QLabel* FlblSearchString;
    QComboBox* FcbxSearchStrings;
    QGroupBox* FgbFieldMatchType;
    QRadioButton* FrbMatchAnyPartOfField;
    QRadioButton* FrbMatchWholeField;
    QLabel* FlblLookInColumn;
    QComboBox* FcbxLookInColumn;
    QLabel* FlblCaseSensitive;
    QCheckBox* FcbCaseSensitive;
    QPushButton* FbtnBackward;
    QPushButton* FbtnForward;
    QPushButton* FbtnCancel;
};

// Grid rows as clipboard text: cells separated by TAB, rows ended by CR LF.
class TSoramGrid;

class TStringGridUtils {
  public:
    TStringGridUtils() = default;
    // Takes a copy of every cell text of aGrid, header row and column 0 included.
    void SetGrid(const TSoramGrid* aGrid);
    void CopyGridToClipBoard();
    void CopyRowsToClipBoard(int aStartRow, int aEndRow);
    // The text CopyRowsToClipBoard puts on the clipboard.
    QString RowsText(int aStartRow, int aEndRow) const;

  private:
    bool FHasCopy = false;
    QList<QStringList> FCells;  // rows of cells
    QChar FSepar = QLatin1Char('\t');
};
