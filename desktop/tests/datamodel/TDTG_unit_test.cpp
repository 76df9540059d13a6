// The crop classification tree read from the template's DTG_ tables, and its look-ups.
#include "TDTG_unit.h"

#include "DataModelFixture.h"

namespace {

// Every test gets a freshly built tree. The tree hangs off free functions instead of the fixture
// object, so it would outlive a test if TearDown did not remove it. The extra rows go in before
// CreateDTG_List, because the list is built from the tables at that moment and later inserts would
// not show up in it.
class CropTreeTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        // A crop group of cultivation group 3 that is not available, and a crop without
        // cultivation types.
        Sql(QStringLiteral(
            "insert into DTG_GewasGroepen values (3, 2, 'Foliage plants', 'False', '12');"
            "insert into DTG_SubgewasGroepen values (3, 2, 1, 'Ferns', 'True', '12');"
            "insert into DTG_Gewassen values (3, 2, 1, 4, 'Boston fern', 'False', NULL);"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // tree.
        ASSERT_TRUE(CreateDTG_List());
    }
    void TearDown() override {
        RemoveDTG_List();
        DataModelTest::TearDown();
    }
};

TEST_F(CropTreeTest, BuildsFourLevelsWithTheirCropCodes) {
    const TDTGList* list = DTG_List();
    ASSERT_NE(list, nullptr);
    // The added rows extend cultivation group 3 at lower levels, so the top level still counts
    // three.
    ASSERT_EQ(list->size(), 3u);
    const TDTGObject* vegetables = list->at(0).get();
    EXPECT_EQ(vegetables->Caption(), QStringLiteral("Vegetables"));
    EXPECT_EQ(vegetables->CultivationType(), QStringLiteral("12"));
    EXPECT_TRUE(vegetables->Available());
    EXPECT_EQ(vegetables->ItemsList().size(), 2u);
    const TDTGObject* fruit = vegetables->ItemsList().at(0).get();
    EXPECT_EQ(fruit->ItemsList().size(), 3u);  // tomato, cucumber, sweet pepper
    const TDTGObject* tomato = fruit->ItemsList().at(0).get();
    ASSERT_EQ(tomato->ItemsList().size(), 2u);
    const TDTGObject* cherry = tomato->ItemsList().at(1).get();
    EXPECT_NE(dynamic_cast<const TGewas*>(cherry), nullptr);
    // A code joins the ids from the top level down with dots: 1, 1, 1 and the crop's own id 2 give
    // 1.1.1.2. Each parent's code is therefore its child's code without the last part.
    EXPECT_EQ(cherry->CropCode(), QStringLiteral("1.1.1.2"));
    EXPECT_EQ(cherry->ID(), 2);
    EXPECT_EQ(cherry->TeeltGroepID(), 1);
    EXPECT_EQ(cherry->Caption(), QStringLiteral("Tomato, cherry"));
    EXPECT_EQ(tomato->CropCode(), QStringLiteral("1.1.1"));
    EXPECT_EQ(fruit->CropCode(), QStringLiteral("1.1"));
    EXPECT_EQ(vegetables->CropCode(), QStringLiteral("1"));
    EXPECT_EQ(GetNodeCaption(cherry), QStringLiteral("1.1.1.2. Tomato, cherry"));
}

// Branches keep their full depth even when the tables have no rows for a level. The gap is filled
// by objects with id 0, which still take part in the code, hence 2.1.0.0.
TEST_F(CropTreeTest, GroupsWithoutSubgroupsOrCropsHoldPlaceholders) {
    // Roses (2.1) has no subgroups: one subgroup 0 holding one crop 0, both without caption.
    const TDTGObject* roses = GetDTGObject(QStringLiteral("2.1"));
    ASSERT_NE(roses, nullptr);
    EXPECT_EQ(roses->Caption(), QStringLiteral("Roses"));
    ASSERT_EQ(roses->ItemsList().size(), 1u);
    const TDTGObject* subgroup = roses->ItemsList().front().get();
    EXPECT_EQ(subgroup->ID(), 0);
    // QString() equals any empty text, so this does not tell a null string from an empty one.
    EXPECT_EQ(subgroup->Caption(), QString());
    EXPECT_FALSE(subgroup->Available());
    ASSERT_EQ(subgroup->ItemsList().size(), 1u);
    EXPECT_EQ(subgroup->ItemsList().front()->ID(), 0);
    EXPECT_EQ(subgroup->ItemsList().front()->CropCode(), QStringLiteral("2.1.0.0"));
    // A subgroup without crops (2.2.1) holds one placeholder crop.
    const TDTGObject* spray = GetDTGObject(QStringLiteral("2.2.1"));
    ASSERT_NE(spray, nullptr);
    ASSERT_EQ(spray->ItemsList().size(), 1u);
    EXPECT_EQ(spray->ItemsList().front()->ID(), 0);
    // A NULL of a real row reads as an empty text.
    const TDTGObject* fern = GetDTGObject(QStringLiteral("3.2.1.4"));
    ASSERT_NE(fern, nullptr);
    EXPECT_FALSE(fern->Available());
    EXPECT_EQ(fern->CultivationType(), QString());
    EXPECT_FALSE(GetDTGObject(QStringLiteral("3.2"))->Available());
}

TEST_F(CropTreeTest, LooksUpTheDeepestObjectAlongTheCode) {
    const TDTGObject* pot = GetDTGObject(QStringLiteral("3.1"));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->Caption(), QStringLiteral("Flowering pot plants"));
    EXPECT_EQ(GetDTGObject(QStringLiteral("3.1.9.9")), pot);
    EXPECT_EQ(GetDTGObject(QStringLiteral("3.1.9.x")), pot);  // stops before the bad id
    // The fifth part lies below the crop level and is ignored.
    EXPECT_EQ(GetDTGObject(QStringLiteral("1.1.1.1.7"))->CropCode(), QStringLiteral("1.1.1.1"));
    EXPECT_EQ(GetDTGObject(QStringLiteral("3")), nullptr);
    EXPECT_EQ(GetDTGObject(QString()), nullptr);
    EXPECT_EQ(GetDTGObject(QStringLiteral("9.1")), nullptr);
    // An id that has to be converted must be a number. Here the bad part is reached, whereas in
    // 3.1.9.x the search had already ended at 9.
    EXPECT_THROW(GetDTGObject(QStringLiteral("1.x")), EConvertError);
    EXPECT_THROW(GetDTGObject(QStringLiteral("a.1")), EConvertError);
    EXPECT_THROW(GetDTGObject(QStringLiteral("1.")), EConvertError);
}

TEST_F(CropTreeTest, CaptionTestsTheCultivationType) {
    // Tomato, cherry is for cultivation type 1 only; Butterhead lettuce for 2 only.
    EXPECT_EQ(GetDTGCaption(QStringLiteral("1.1.1.2"), 1), QStringLiteral("Tomato, cherry"));
    EXPECT_EQ(GetDTGCaption(QStringLiteral("1.1.1.2"), 2),
              QStringLiteral("Tomato, cherry Error: wrong cultivation type"));
    // Type 3 is judged like type 2: it is refused for a crop of type 1 only and accepted below for
    // a crop of type 2 only.
    EXPECT_EQ(GetDTGCaption(QStringLiteral("1.1.1.2"), 3),
              QStringLiteral("Tomato, cherry Error: wrong cultivation type"));
    EXPECT_EQ(GetDTGCaption(QStringLiteral("1.2.1.1"), 3), QStringLiteral("Butterhead lettuce"));
    EXPECT_EQ(GetDTGCaption(QStringLiteral("1.2.1.1"), 1),
              QStringLiteral("Butterhead lettuce Error: wrong cultivation type"));
    // An unknown code gives an empty caption, without the error text.
    EXPECT_EQ(GetDTGCaption(QStringLiteral("7.1"), 1), QString());
}

TEST_F(CropTreeTest, RemovingFreesTheListOnce) {
    RemoveDTG_List();
    EXPECT_EQ(DTG_List(), nullptr);
    EXPECT_EQ(GetDTGObject(QStringLiteral("3.1")), nullptr);
    EXPECT_EQ(GetDTGCaption(QStringLiteral("3.1"), 1), QString());
    // A second removal must be harmless, also because TearDown removes the list once more.
    RemoveDTG_List();
    EXPECT_EQ(DTG_List(), nullptr);
}

TEST_F(CropTreeTest, DatabaseErrorPropagatesAndKeepsTheOldList) {
    const TDTGList* before = DTG_List();
    Sql(QStringLiteral("drop table DTG_Gewassen"));
    EXPECT_THROW(CreateDTG_List(), EDatabaseError);
    // The same pointer means the failed build did not replace the list, so holders of the old one
    // can go on using it.
    EXPECT_EQ(DTG_List(), before);
}

}  // namespace
