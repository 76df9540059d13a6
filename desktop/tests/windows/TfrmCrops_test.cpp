// The crops window over the template's crop classification.
#include "TfrmCrops.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "QORDialogs.h"
#include "TDTG_unit.h"
#include "datamodel/DataModelFixture.h"

namespace {

const QString cSoilBoundRefusal = QStringLiteral(
    "This crop cannot be selected because: \r\n\r\nThis crop is not relevant for the "
    "groundwater assessment or surface water assessment of soil bound cultivation in "
    "greenhouses in the Netherlands.");
const QString cSubstrateRefusal = QStringLiteral(
    "This crop cannot be selected because: \r\n\r\nThis crop is not relevant for the surface "
    "water assessment of substrate cultivation in greenhouses in the Netherlands.");

class CropsWindowTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        ASSERT_TRUE(CreateDTG_List());
        FPreviousHandler =
            SetMessageDlgHandler([this](const QString& aText, TMsgDlgType aType, int aButtons) {
                EXPECT_EQ(aType, mtError);
                EXPECT_EQ(aButtons, int(mbOK));
                FMessages << aText;
                return mrOk;
            });
    }
    void TearDown() override {
        SetMessageDlgHandler(FPreviousHandler);
        RemoveDTG_List();
        DataModelTest::TearDown();
    }

    // The node whose caption begins with "<code>. ".
    static QTreeWidgetItem* Node(const TfrmCrops& aForm, const QString& aCode) {
        const auto found = aForm.TreeViewCrop()->findItems(
            aCode + QStringLiteral(". "), Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.size() == 1 ? found.first() : nullptr;
    }
    static int Image(const QTreeWidgetItem* aNode) {
        return aNode->data(0, TfrmCrops::cImageRole).toInt();
    }
    // The window of a soilless project whose assessment grows cherry tomatoes, shown.
    static void ShowWithCherryTomato(TfrmCrops& aForm) {
        aForm.setCultivationType(1);
        aForm.setSelectedCropCode(QStringLiteral("1.1.1.2"));
        aForm.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&aForm));
    }
    // What a click on the node does: the tree's current node changes, or is refused.
    static void Click(TfrmCrops& aForm, QTreeWidgetItem* aNode) {
        aForm.TreeViewCrop()->setCurrentItem(aNode);
    }

    QStringList FMessages;
    TMessageDlgHandler FPreviousHandler;
};

TEST_F(CropsWindowTest, ShowsTheTreeWithTheCurrentCropSelected) {
    TfrmCrops form;
    form.setCultivationType(1);
    form.setSelectedCropCode(QStringLiteral("1.1.1.2"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Crops"));
    QTreeWidget* tree = form.TreeViewCrop();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("DTG"));
    EXPECT_EQ(Image(root), TfrmCrops::niGroup);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("1. Vegetables"));
    EXPECT_EQ(tree->indentation(), 19);

    QTreeWidgetItem* cherry = Node(form, QStringLiteral("1.1.1.2"));
    ASSERT_NE(cherry, nullptr);
    EXPECT_EQ(tree->currentItem(), cherry);
    EXPECT_TRUE(cherry->parent()->isExpanded());
    EXPECT_EQ(form.edtSelectedCrop()->text(), QStringLiteral("1.1.1.2: Tomato, cherry"));
    EXPECT_TRUE(form.edtSelectedCrop()->isReadOnly());
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(CropsWindowTest, NodeImagesFollowAvailabilityFitAndChildren) {
    TfrmCrops form;
    form.setCultivationType(1);
    form.show();
    EXPECT_EQ(Image(Node(form, QStringLiteral("1.1.1.2"))), TfrmCrops::niSelectable);
    EXPECT_EQ(Image(Node(form, QStringLiteral("1.2.1.1"))), TfrmCrops::niNotSelectable);
    EXPECT_EQ(Image(Node(form, QStringLiteral("1.1"))), TfrmCrops::niGroup);
    // A subgroup without crops shows no child node; of type 2 only, it is not selectable here.
    QTreeWidgetItem* spray = Node(form, QStringLiteral("2.2.1"));
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->childCount(), 0);
    EXPECT_EQ(Image(spray), TfrmCrops::niNotSelectable);
    EXPECT_EQ(Node(form, QStringLiteral("2.1.0")), nullptr);
}

// Roses (2.1) holds only placeholders: it is a crop, chosen itself, and looks like one (the
// crop's dot, no expand arrow); groups keep their folder and arrow.
TEST_F(CropsWindowTest, AGroupOfPlaceholdersIsShownAsACrop) {
    const struct {
        int CultivationType;
        const char* Code;
        int Image;
        bool Children;
    } cases[] = {
        {1, "2.1", TfrmCrops::niSelectable, false},       // Roses, of type 1
        {2, "2.2.1", TfrmCrops::niSelectable, false},     // Spray chrysanthemum, type 2 only
        {1, "2.2.1", TfrmCrops::niNotSelectable, false},  // ... not selectable in type 1
        {1, "2", TfrmCrops::niGroup, true},
        {2, "2", TfrmCrops::niGroup, true},
        {1, "1.1.1", TfrmCrops::niGroup, true},
        // Groups that do not fit the project are groups all the same: a folder and an arrow.
        {1, "2.2", TfrmCrops::niGroup, true},  // Chrysanthemum, type 2 only, holds 2.2.1
        {1, "1.2", TfrmCrops::niGroup, true},  // Leafy vegetables, type 2 only
        {2, "3", TfrmCrops::niGroup, true},    // Pot plants, type 1 only
        {2, "3.1", TfrmCrops::niGroup, true},
        {2, "3.1.1.1", TfrmCrops::niNotSelectable, false},  // Phalaenopsis, type 1 only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " of type " + std::to_string(c.CultivationType));
        TfrmCrops form;
        form.setCultivationType(c.CultivationType);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTreeWidgetItem* node = Node(form, QLatin1String(c.Code));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Image(node), c.Image);
        EXPECT_EQ(node->childCount() > 0, c.Children);
        // What is drawn: the icon of a crop or of a group, and an expand arrow only for a group.
        const char* notSelectable = c.CultivationType == 1 ? "1.2.1.1" : "1.1.1.2";
        const char* likeCode = c.Image == TfrmCrops::niGroup        ? "1.1"
                               : c.Image == TfrmCrops::niSelectable ? "1.1.1.1"
                                                                    : notSelectable;
        QTreeWidgetItem* like = Node(form, QLatin1String(likeCode));
        ASSERT_NE(like, nullptr);
        ASSERT_EQ(Image(like), c.Image);
        EXPECT_EQ(node->icon(0).pixmap(16, 16).toImage(), like->icon(0).pixmap(16, 16).toImage());
        const QModelIndex index = form.TreeViewCrop()->indexFromItem(node);
        EXPECT_EQ(form.TreeViewCrop()->model()->hasChildren(index), c.Children);
        EXPECT_NE(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }
    // Every node of the tree, of each type: a group exactly when it has child nodes.
    for (int type : {1, 2, 3}) {
        TfrmCrops form;
        form.setCultivationType(type);
        form.show();
        QTreeWidgetItemIterator it(form.TreeViewCrop());
        for (; *it; ++it)
            EXPECT_EQ(Image(*it) == TfrmCrops::niGroup, (*it)->childCount() > 0)
                << (*it)->text(0).toStdString() << " of type " << type;
    }
}

// A refused click leaves the crop that was chosen highlighted, not the clicked node.
TEST_F(CropsWindowTest, ARefusedClickKeepsTheChosenCropHighlighted) {
    TfrmCrops form;
    ShowWithCherryTomato(form);
    QTreeWidget* tree = form.TreeViewCrop();
    QTreeWidgetItem* cherry = Node(form, QStringLiteral("1.1.1.2"));
    ASSERT_NE(cherry, nullptr);
    const struct {
        const char* Name;
        QTreeWidgetItem* Node;
        int Messages;
    } clicks[] = {
        {"the root", tree->topLevelItem(0), 0},
        {"a group", Node(form, QStringLiteral("1.1")), 0},
        {"a group of another cultivation type", Node(form, QStringLiteral("2.2")), 0},
        {"a crop of another cultivation type", Node(form, QStringLiteral("1.2.1.1")), 1},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.Name);
        ASSERT_NE(click.Node, nullptr);
        FMessages.clear();
        for (QTreeWidgetItem* p = click.Node->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(click.Node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(click.Node).center());
        EXPECT_EQ(FMessages.size(), click.Messages);
        EXPECT_EQ(tree->currentItem(), cherry);
        EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{cherry});
        EXPECT_EQ(form.selectedCropCode(), QStringLiteral("1.1.1.2"));
    }
    // An allowed click moves both.
    QTreeWidgetItem* round = Node(form, QStringLiteral("1.1.1.1"));
    tree->scrollToItem(round);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(round).center());
    EXPECT_EQ(tree->currentItem(), round);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{round});
}

// The arrow keys walk through every node: a group, or a crop that does not fit, is passed
// without a word and the chosen crop stays; a crop that fits is chosen when it is reached.
TEST_F(CropsWindowTest, TheArrowKeysWalkPastGroupsAndChooseTheCropsThatFit) {
    TfrmCrops form;
    ShowWithCherryTomato(form);
    QTreeWidget* tree = form.TreeViewCrop();
    tree->expandAll();
    tree->setFocus();
    QTreeWidgetItem* cherry = Node(form, QStringLiteral("1.1.1.2"));
    ASSERT_EQ(tree->currentItem(), cherry);
    // The nodes below the chosen crop, in the order the keys reach them.
    QList<QTreeWidgetItem*> below;
    for (QTreeWidgetItem* n = tree->itemBelow(cherry); n; n = tree->itemBelow(n)) below << n;
    QString chosen = QStringLiteral("1.1.1.2");
    int groups = 0, refused = 0;
    for (QTreeWidgetItem* expected : below) {
        QTest::keyClick(tree, Qt::Key_Down);
        ASSERT_EQ(tree->currentItem(), expected) << expected->text(0).toStdString();
        EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{expected});
        const int image = Image(expected);
        if (image == TfrmCrops::niSelectable) chosen = TfrmCrops::NodeObject(expected)->CropCode();
        groups += image == TfrmCrops::niGroup;
        refused += image == TfrmCrops::niNotSelectable;
        EXPECT_EQ(form.selectedCropCode(), chosen) << expected->text(0).toStdString();
        EXPECT_EQ(form.edtSelectedCrop()->text().section(QLatin1Char(':'), 0, 0), chosen);
    }
    EXPECT_GT(groups, 0);
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('|')).toStdString();
    // Up to the first node, the root, over every group: the chosen crop stays the last one
    // that fitted on the way.
    QTest::keyClick(tree, Qt::Key_Home);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
    EXPECT_EQ(form.selectedCropCode(), chosen);
    // A click on a group is refused as before: the current node goes back to where it was.
    QTreeWidgetItem* group = Node(form, QStringLiteral("1.1"));
    tree->scrollToItem(group);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(group).center());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0));
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(CropsWindowTest, RefusesCropsOfAnotherCultivationType) {
    TfrmCrops form;
    form.setCultivationType(3);
    form.setSelectedCropCode(QStringLiteral("1.2.1.1"));
    form.show();
    QTreeWidgetItem* lettuce = Node(form, QStringLiteral("1.2.1.1"));
    // Cultivation type 3 counts as 2: a crop of type 2 is selectable, one of type 1 is not.
    Click(form, Node(form, QStringLiteral("1.1.1.2")));
    EXPECT_EQ(FMessages, QStringList{cSoilBoundRefusal});
    EXPECT_EQ(form.TreeViewCrop()->currentItem(), lettuce);
    EXPECT_EQ(form.selectedCropCode(), QStringLiteral("1.2.1.1"));
    Click(form, Node(form, QStringLiteral("1.1.1.1")));
    EXPECT_EQ(form.selectedCropCode(), QStringLiteral("1.1.1.1"));
    EXPECT_EQ(form.edtSelectedCrop()->text(), QStringLiteral("1.1.1.1: Tomato, round"));
}

TEST_F(CropsWindowTest, SubstrateProjectsGetTheirOwnRefusal) {
    TfrmCrops form;
    form.setCultivationType(1);
    form.show();
    Click(form, Node(form, QStringLiteral("1.2.1.1")));
    EXPECT_EQ(FMessages, QStringList{cSubstrateRefusal});
    EXPECT_EQ(form.selectedCropCode(), QString());
}

// A group is no crop: a click on it selects nothing and says nothing, also when the group is
// of another cultivation type than the project.
TEST_F(CropsWindowTest, GroupsWithChildNodesAndTheRootAreRefusedSilently) {
    const struct {
        int CultivationType;
        const char* Chosen;  // the assessment's crop
        const char* Group;
    } cases[] = {
        {1, "1.1.2.1", "1.1"},  // Fruit vegetables, fits
        {1, "1.1.2.1", "2.2"},  // Chrysanthemum, type 2 only
        {1, "1.1.2.1", "1.2"},  // Leafy vegetables, type 2 only
        {2, "1.2.1.1", "3"},    // Pot plants, type 1 only
        {2, "1.2.1.1", "3.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Group) + " of type " + std::to_string(c.CultivationType));
        FMessages.clear();
        TfrmCrops form;
        form.setCultivationType(c.CultivationType);
        form.setSelectedCropCode(QLatin1String(c.Chosen));
        form.show();
        QTreeWidgetItem* chosen = Node(form, QLatin1String(c.Chosen));
        QTreeWidgetItem* group = Node(form, QLatin1String(c.Group));
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(group, nullptr);
        ASSERT_GT(group->childCount(), 0);
        Click(form, group);
        EXPECT_EQ(form.TreeViewCrop()->currentItem(), chosen);
        Click(form, form.TreeViewCrop()->topLevelItem(0));
        EXPECT_EQ(form.TreeViewCrop()->currentItem(), chosen);
        EXPECT_EQ(form.selectedCropCode(), QLatin1String(c.Chosen));
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(CropsWindowTest, AGroupWithoutChildNodesIsChosenByItsShortCode) {
    TfrmCrops form;
    form.setCultivationType(1);
    form.show();
    Click(form, Node(form, QStringLiteral("2.1")));
    EXPECT_EQ(form.selectedCropCode(), QStringLiteral("2.1"));
    EXPECT_EQ(form.edtSelectedCrop()->text(), QStringLiteral("2.1: Roses"));
    // Spray chrysanthemum (2.2.1, no crops) is of type 2 only.
    form.setCultivationType(2);
    Click(form, Node(form, QStringLiteral("2.2.1")));
    EXPECT_EQ(form.selectedCropCode(), QStringLiteral("2.2.1"));
    EXPECT_TRUE(FMessages.isEmpty());
}

TEST_F(CropsWindowTest, OkHandsBackTheChosenCode) {
    TfrmCrops form;
    form.setCultivationType(1);
    form.setSelectedCropCode(QStringLiteral("1.1.1.1"));
    QTimer::singleShot(0, [&form] {
        form.TreeViewCrop()->setCurrentItem(Node(form, QStringLiteral("1.1.3.1")));
        form.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.selectedCropCode(), QStringLiteral("1.1.3.1"));
}

}  // namespace
