#pragma once
// The substance choice of the assessments window: a combo box whose drop-down is a table of
// three columns (code, "(incomplete)" mark, name); every item keeps its substance's GUID.

#include <QComboBox>

class QStandardItemModel;
class QTableView;

class TSubstanceComboBox : public QComboBox {
    Q_OBJECT
  public:
    enum TColumn { colCode = 0, colIncomplete = 1, colName = 2 };

    explicit TSubstanceComboBox(QWidget* aParent = nullptr);

    // Empties the list and selects nothing.
    void ClearItems();
    void AddItem(const QString& aCode, const QString& aIncomplete, const QString& aName,
                 const QString& aGUID);
    int ItemCount() const;
    QString ItemText(int aIndex, TColumn aColumn) const;
    QString ItemGUID(int aIndex) const;
    // Selects aIndex (-1: nothing) without telling the window.
    void SelectSilently(int aIndex);
    // The drop-down width: the widths of the first two columns plus the widest name plus 100.
    void FitDropDownWidth();

    static constexpr int cColumnWidths[3] = {100, 80, 100};
    static constexpr int cDropDownHeight = 200;

  protected:
    void showPopup() override;

  private:
    QStandardItemModel* FModel;
    QTableView* FView;
    int FDropDownWidth = 0;
};
