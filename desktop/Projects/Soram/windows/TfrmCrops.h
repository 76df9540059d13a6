#pragma once
// The modal window in which a crop is chosen from the crop classification, among the crops
// available for the project's cultivation type.

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDTGObject;

class TfrmCrops : public QDialog {
    Q_OBJECT
  public:
    // Images of the tree's nodes.
    enum TNodeImage { niSelectable = 1, niNotSelectable = 2, niGroup = 3 };
    // The data role that holds a node's image number.
    static constexpr int cImageRole = Qt::UserRole + 1;

    explicit TfrmCrops(QWidget* aParent = nullptr);

    // In: the assessment's crop code; out (after OK): the chosen crop code.
    void setSelectedCropCode(const QString& aCropCode) { FSelectedCropCode = aCropCode; }
    const QString& selectedCropCode() const { return FSelectedCropCode; }
    // The project's cultivation type, 1 to 3.
    void setCultivationType(int aCultivationType) { FCultivationType = aCultivationType; }
    int cultivationType() const { return FCultivationType; }

    QTreeWidget* TreeViewCrop() const { return FTreeViewCrop; }
    QLineEdit* edtSelectedCrop() const { return FedtSelectedCrop; }
    // The object behind a node; null for the root.
    static TDTGObject* NodeObject(const QTreeWidgetItem* aNode);

  protected:
    void showEvent(QShowEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

  private:
    void FillCropTree();
    void AddGroup(QTreeWidgetItem* aParent, const std::vector<std::unique_ptr<TDTGObject>>& aList);
    // A crop (no child nodes) that is available and fits the project.
    bool Choosable(const QTreeWidgetItem* aNode) const;
    // Whether the selection may move to aNode; shows why not where the user must know.
    bool TreeViewCropChanging(QTreeWidgetItem* aNode);
    void TreeViewCropChange(QTreeWidgetItem* aNode);
    void CurrentChanged(QTreeWidgetItem* aCurrent, QTreeWidgetItem* aPrevious);
    // The highlighted node is always the current one.
    void KeepSelectionOnCurrent();

    QString FSelectedCropCode;
    int FCultivationType = 1;
    bool FTreeBuilt = false;
    bool FFilling = false;
    bool FMovingByKeys = false;
    QTreeWidget* FTreeViewCrop;
    QLineEdit* FedtSelectedCrop;
};
