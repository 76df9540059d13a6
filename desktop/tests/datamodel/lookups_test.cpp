// The domain look-ups answer from the template's reference data and give their own
// not-found answers.

#include "DataModelFixture.h"
#include "GeneralConstants.h"
#include "TCollectionGenerator_Unit.h"

namespace {

// Adds three projects and one crop scenario to the template's data before each test. Project 12345
// and crop code 9.9 get no row, so each look-up can also be asked for something that is not there.
class LookupsTest : public DataModelTest {
  protected:
    void SetUp() override {
        DataModelTest::SetUp();
        // The project rows name no columns, so their values must follow the table's column order;
        // the fifth is the nutrient emission id (3, 4 and 9). The reference data has ids 1 to 5,
        // so project 42 points to a period without a row. The doubled quote stores the crop code
        // as O'Brien.
        Sql(QStringLiteral(
            "insert into PROJECTS values (40, 'Reused', '', 1, 3, '2020-01-01 00:00:00', "
            "'2020-01-01 00:00:00', 'False', '', 'False');"
            "insert into PROJECTS values (41, 'Plain', '', 1, 4, '2020-01-01 00:00:00', "
            "'2020-01-01 00:00:00', 'False', '', 'False');"
            "insert into PROJECTS values (42, 'Odd', '', 2, 9, '2020-01-01 00:00:00', "
            "'2020-01-01 00:00:00', 'False', '', 'False');"
            "insert into CROP_SCENARIOS (CROPSCENARIOID, CROPCODE, SCENARIO_HYDROVAN_ID) "
            "values (98, 'O''Brien', 2)"));
    }
};

TEST_F(LookupsTest, NutrientEmission) {
    EXPECT_TRUE(isReciculationEmission(3));
    EXPECT_TRUE(isReciculationEmission(5));
    EXPECT_FALSE(isReciculationEmission(2));
    EXPECT_FALSE(isReciculationEmission(77));
    EXPECT_EQ(getNutrientEmissionID(40), 3);
    // A project that does not exist gets id 1, hence the caption "Not applicable"; project 42 does
    // exist, but its id 9 has no row, hence "empty".
    EXPECT_EQ(getNutrientEmissionID(12345), 1);
    EXPECT_EQ(getNutrientEmissionCaption(40), QStringLiteral("2015-2017 (filter water reused)"));
    EXPECT_EQ(getNutrientEmissionCaption(12345), QStringLiteral("Not applicable"));
    EXPECT_EQ(getNutrientEmissionCaption(42), QStringLiteral("empty"));
    EXPECT_TRUE(SoillessWithReusedFilterWater(40));
    EXPECT_FALSE(SoillessWithReusedFilterWater(41));
    EXPECT_FALSE(SoillessWithReusedFilterWater(12345));
}

TEST_F(LookupsTest, CropsAndWaterModelFiles) {
    EXPECT_EQ(getHydrovanID(QStringLiteral("1.1.1.1")), 1);
    EXPECT_EQ(getHydrovanID(QStringLiteral("2.1")), 2);
    EXPECT_EQ(getHydrovanID(QStringLiteral("O'Brien")), 2);
    EXPECT_EQ(getHydrovanID(QStringLiteral("9.9")), -1);
    // A crop code cannot widen the query.
    EXPECT_EQ(getHydrovanID(QStringLiteral("x' OR '1'='1")), -1);
    EXPECT_EQ(getXMLFileName(40, QStringLiteral("1.1.1.1")),
              QStringLiteral("FruitVegetables_2015-2017_reused.xml"));
    EXPECT_EQ(getXMLFileName(41, QStringLiteral("3.1.1.1")),
              QStringLiteral("PotPlants_2018-2020.xml"));
    EXPECT_EQ(getXMLFileName(42, QStringLiteral("1.1.1.1")), QString());
    EXPECT_EQ(getXMLFileName(40, QStringLiteral("9.9")), QString());
    // An empty file name is as good as no row.
    Sql(QStringLiteral("update WATERMODELFILES set XMLFILENAME=''"));
    // The update blanks every row, so this check has to stay after the ones that expect a file
    // name.
    EXPECT_EQ(getXMLFileName(40, QStringLiteral("1.1.1.1")), QString());
}

TEST_F(LookupsTest, ApplicationTypeCodes) {
    EXPECT_EQ(getApplicationTypeCode(5), QStringLiteral("AppCrpUsr"));
    EXPECT_EQ(getApplicationTypeCode(6), QStringLiteral("AppSolSur"));
    EXPECT_EQ(getApplicationTypeCode(99), QString());
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from APPLICATIONTYPES where APPLICATIONTYPEID "
                                 "between 1 and 8")),
              QStringLiteral("8"));
}

TEST(CultivationTypes, TypesAndTexts) {
    EXPECT_EQ(GetCultivationType(1), ctSubstrate);
    EXPECT_EQ(GetCultivationType(2), ctSurfaceWater);
    EXPECT_EQ(GetCultivationType(3), ctGroundWater);
    EXPECT_EQ(GetCultivationType(0), ctUnknown);
    EXPECT_EQ(GetCultivationType(5), ctUnknown);
    EXPECT_EQ(GetCultivationText(1), QStringLiteral("Soilless   - surface water"));
    // 8 letters, 3 blanks, the dash, 1 blank and 13 characters make 26. The extra blanks put the
    // dash at index 11, the same place as after "Soil-bound" and its single blank.
    EXPECT_EQ(GetCultivationText(1).size(), 26);
    EXPECT_EQ(GetCultivationText(ctSurfaceWater), QStringLiteral("Soil-bound - surface water"));
    EXPECT_EQ(GetCultivationText(3), QStringLiteral("Soil-bound - ground water"));
    EXPECT_EQ(GetCultivationText(7), QStringLiteral("Unknown"));
    for (int t : {1, 2, 3}) EXPECT_EQ(GetCultivationText(t).at(11), QLatin1Char('-'));
}

}  // namespace
