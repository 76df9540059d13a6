#include "TfrmCrops.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "TDTG_unit.h"
#include "Utils.h"

namespace {

constexpr int cObjectRole = Qt::UserRole;

QIcon NodeIcon(int aImage) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (aImage) {
        case TfrmCrops::niSelectable:  // a crop that can be chosen: green leaf dot
            painter.setBrush(QColor(0x2E, 0x8B, 0x2E));
            painter.setPen(QColor(0x1E, 0x5B, 0x1E));
            painter.drawEllipse(QRectF(3, 3, 10, 10));
            break;
        case TfrmCrops::niNotSelectable:  // grey dot, struck through
            painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
            painter.setPen(QColor(0x80, 0x80, 0x80));
            painter.drawEllipse(QRectF(3, 3, 10, 10));
            painter.setPen(QPen(QColor(0xB0, 0x20, 0x20), 2));
            painter.drawLine(QPointF(4, 12), QPointF(12, 4));
            break;
        default:  // a group: folder
            painter.setBrush(QColor(0xF0, 0xC8, 0x40));
            painter.setPen(QColor(0xA0, 0x80, 0x20));
            painter.drawRect(QRectF(1.5, 4.5, 13, 9));
            painter.drawRect(QRectF(1.5, 2.5, 5, 2));
            break;
    }
    return QIcon(pixmap);
}

void SetNodeImage(QTreeWidgetItem* aNode, int aImage) {
    aNode->setIcon(0, NodeIcon(aImage));
    aNode->setData(0, TfrmCrops::cImageRole, aImage);
}

}  // namespace

TfrmCrops::TfrmCrops(QWidget* aParent)
    : QDialog(aParent),
      FTreeViewCrop(new QTreeWidget(this)),
      FedtSelectedCrop(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Crops"));
    resize(520, 560);
    FTreeViewCrop->setObjectName(QStringLiteral("TreeViewCrop"));
    FTreeViewCrop->setHeaderHidden(true);
    FTreeViewCrop->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTreeViewCrop->setMouseTracking(true);  // hot tracking
    FTreeViewCrop->setIndentation(19);
    FTreeViewCrop->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection stays visible when the tree loses the input.
    QPalette palette = FTreeViewCrop->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    FTreeViewCrop->setPalette(palette);

    FedtSelectedCrop->setObjectName(QStringLiteral("edtSelectedCrop"));
    FedtSelectedCrop->setReadOnly(true);
    auto* selectedLine = new QHBoxLayout;
    selectedLine->addWidget(new QLabel(QStringLiteral("Selected Crop: "), this));
    selectedLine->addWidget(FedtSelectedCrop, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTreeViewCrop, 1);
    layout->addLayout(selectedLine);
    layout->addWidget(buttons);
    connect(FTreeViewCrop, &QTreeWidget::currentItemChanged, this, &TfrmCrops::CurrentChanged);
    // Whether the current node moves by the keys or by the mouse.
    FTreeViewCrop->installEventFilter(this);
    FTreeViewCrop->viewport()->installEventFilter(this);
    connect(FTreeViewCrop->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmCrops::KeepSelectionOnCurrent);
}

TDTGObject* TfrmCrops::NodeObject(const QTreeWidgetItem* aNode) {
    if (aNode == nullptr) return nullptr;
    return static_cast<TDTGObject*>(aNode->data(0, cObjectRole).value<void*>());
}

void TfrmCrops::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    if (!FTreeBuilt) {
        FTreeBuilt = true;
        FillCropTree();
    }
}

void TfrmCrops::FillCropTree() {
    FFilling = true;
    FTreeViewCrop->clear();
    auto* root = new QTreeWidgetItem(FTreeViewCrop, {QStringLiteral("DTG")});
    SetNodeImage(root, niGroup);
    if (const TDTGList* list = DTG_List()) AddGroup(root, *list);
    root->setExpanded(true);
    FFilling = false;
}

void TfrmCrops::AddGroup(QTreeWidgetItem* aParent,
                         const std::vector<std::unique_ptr<TDTGObject>>& aList) {
    for (const auto& item : aList) {
        TDTGObject* object = item.get();
        // Placeholders of a group without subgroups or crops are not shown.
        if (object->Caption().isEmpty() &&
            (!object->HasChildren() || object->ItemsList().front()->getID() <= 0))
            continue;
        auto* node = new QTreeWidgetItem(aParent, {GetNodeCaption(object)});
        node->setData(0, cObjectRole, QVariant::fromValue(static_cast<void*>(object)));
        if (object->CropCode() == FSelectedCropCode) {
            aParent->setExpanded(true);
            FTreeViewCrop->setCurrentItem(node);
            FTreeViewCrop->scrollToItem(node);
        }
        AddGroup(node, object->ItemsList());
        // A node with child nodes is a group, shown as one whether or not it fits the
        // project; a node whose children are all placeholders is a crop, chosen itself.
        int image = niSelectable;
        if (node->childCount() > 0)
            image = niGroup;
        else if (!object->Available() || !CultivationTypeOK(object, FCultivationType))
            image = niNotSelectable;
        SetNodeImage(node, image);
    }
}

bool TfrmCrops::eventFilter(QObject* aWatched, QEvent* aEvent) {
    if (aWatched == FTreeViewCrop && aEvent->type() == QEvent::KeyPress)
        FMovingByKeys = true;
    else if (aWatched == FTreeViewCrop && aEvent->type() == QEvent::KeyRelease)
        FMovingByKeys = false;
    else if (aWatched == FTreeViewCrop->viewport() && aEvent->type() == QEvent::MouseButtonPress)
        FMovingByKeys = false;
    return QDialog::eventFilter(aWatched, aEvent);
}

bool TfrmCrops::Choosable(const QTreeWidgetItem* aNode) const {
    const TDTGObject* object = NodeObject(aNode);
    return object != nullptr && aNode->childCount() == 0 && object->Available() &&
           CultivationTypeOK(object, FCultivationType);
}

bool TfrmCrops::TreeViewCropChanging(QTreeWidgetItem* aNode) {
    const TDTGObject* object = NodeObject(aNode);
    if (object == nullptr) return false;
    // A group is never chosen itself, whether or not it fits the project: only its crops
    // can be refused with a reason.
    if (aNode->childCount() > 0) return false;
    if (!Choosable(aNode)) {
        if (FCultivationType > 1) {
            ErrorMes(QStringLiteral(
                "This crop cannot be selected because: \r\n\r\nThis crop is not relevant for the "
                "groundwater assessment or surface water assessment of soil bound cultivation "
                "in greenhouses in the Netherlands."));
        } else {
            ErrorMes(QStringLiteral(
                "This crop cannot be selected because: \r\n\r\nThis crop is not relevant for the "
                "surface water assessment of substrate cultivation in greenhouses in the "
                "Netherlands."));
        }
        return false;
    }
    return true;
}

void TfrmCrops::TreeViewCropChange(QTreeWidgetItem* aNode) {
    const TDTGObject* object = NodeObject(aNode);
    if (object == nullptr) {
        FSelectedCropCode.clear();
        FedtSelectedCrop->clear();
        return;
    }
    FSelectedCropCode = object->CropCode();
    FedtSelectedCrop->setText(FSelectedCropCode + QStringLiteral(": ") + object->Caption());
}

void TfrmCrops::CurrentChanged(QTreeWidgetItem* aCurrent, QTreeWidgetItem* aPrevious) {
    // The arrow keys walk through every node: a crop that can be chosen is chosen as it is
    // reached; a group, or a crop that cannot be chosen (its image says so), is passed and
    // the chosen crop stays, as the selected-crop line shows.
    if (!FFilling && FMovingByKeys) {
        if (Choosable(aCurrent)) TreeViewCropChange(aCurrent);
        return;
    }
    // The assessment's own crop is shown as it is while the tree is filled.
    if (!FFilling && !TreeViewCropChanging(aCurrent)) {
        const QSignalBlocker blocker(FTreeViewCrop);
        FTreeViewCrop->setCurrentItem(aPrevious);
        if (aPrevious == nullptr) FTreeViewCrop->clearSelection();
        return;
    }
    TreeViewCropChange(aCurrent);
}

void TfrmCrops::KeepSelectionOnCurrent() {
    // A click moves the current node first and selects the clicked one afterwards: after a
    // refused move the selection goes back to the node that stayed current.
    QItemSelectionModel* selection = FTreeViewCrop->selectionModel();
    const QModelIndex current = FTreeViewCrop->currentIndex();
    const QModelIndexList selected = selection->selectedIndexes();
    if (current.isValid() ? selected == QModelIndexList{current} : selected.isEmpty()) return;
    const QSignalBlocker blocker(selection);
    if (current.isValid())
        selection->select(current, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
    FTreeViewCrop->viewport()->update();
}
