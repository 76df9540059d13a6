// The reference rows the program relies on are in the template database.

#include "DataModelFixture.h"

namespace {

using TemplateTest = DataModelTest;

TEST_F(TemplateTest, RequiredReferenceRows) {
    const struct {
        const char* query;
        const char* expected;
    } cases[] = {
        {"select DBVERSION from SYSDBINFO", "3"},
        {"select group_concat(APPLICATIONTYPEID || ':' || KORVACODE, ' ') from (select * from "
         "APPLICATIONTYPES where APPLICATIONTYPEID >= 5 order by 1)",
         "5:AppCrpUsr 6:AppSolSur 7:AppSolInj 8:AppSolInc"},
        {"select group_concat(NUTRIENTEMISSIONID || ':' || FILTERWATERREUSED, ' ') from (select * "
         "from NUTRIENTEMISSION order by 1)",
         "1:False 2:False 3:True 4:False 5:True"},
        {"select group_concat(SCENARIO_LIMNEX_ID) from SCENARIOS_LIMNEX", "1,2,3,4"},
        {"select group_concat(SCENARIO_KORVA_ID) from SCENARIOS_KORVA", "1,2"},
        {"select count(*) from SCENARIOS_HYDROVAN where SCENARIOS_HYDROVAN_ID = 1", "1"},
        // Every scenario a crop points to exists.
        {"select count(*) from CROP_SCENARIOS c where not exists (select * from "
         "SCENARIOS_SUBSTRATE s where s.SCENARIOS_SUBSTRATE_ID = c.SCENARIO_SUBSTRATE_ID) or not "
         "exists (select * from SCENARIOS_HYDROVAN h where h.SCENARIOS_HYDROVAN_ID = "
         "c.SCENARIO_HYDROVAN_ID)",
         "0"},
        // Every crop of the classification has its crop scenario row.
        {"select count(*) from DTG_Gewassen g where not exists (select * from CROP_SCENARIOS c "
         "where c.CROPCODE = g.TeeltgroepID || '.' || g.GewasgroepID || '.' || g.SubgewasgroepID "
         "|| '.' || g.GewasID)",
         "0"},
        {"select HIGHESTID from SYSTABLES where TABLENAME = 'PROJECTS'", "-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sql(QString::fromLatin1(c.query)), QString::fromLatin1(c.expected)) << c.query;
    }
}

TEST_F(TemplateTest, NewRowsTakeIdsAboveTheShippedOnes) {
    EXPECT_EQ(DB()->GetNewID(QStringLiteral("CROP_SCENARIOS"), 1), 9);
    EXPECT_EQ(DB()->GetNewID(QStringLiteral("PROJECTS"), 1), 0);
}

}  // namespace
