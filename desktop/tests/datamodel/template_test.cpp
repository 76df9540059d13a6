// The reference rows the program relies on are in the template database.

#include <QFileInfo>

#include "DataModelFixture.h"

namespace {

using TemplateTest = DataModelTest;

TEST_F(TemplateTest, RequiredReferenceRows) {
    // Each query folds its answer into one text. The inner order by fixes the order in which
    // group_concat meets the rows. The two "not exists" queries count the rows that break the
    // rule, so "0" means that every reference is met.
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
    // The next id is one above the highest in use: 9 after shipped crop scenarios up to 8, and 0
    // for projects, whose HIGHESTID is -1. So 0 is a valid project id and not a sign for "none".
    EXPECT_EQ(DB()->GetNewID(QStringLiteral("CROP_SCENARIOS"), 1), 9);
    EXPECT_EQ(DB()->GetNewID(QStringLiteral("PROJECTS"), 1), 0);
}

// Every scenario template holds each tag its runner fills, and no tag that its runner refuses.
TEST_F(TemplateTest, ScenarioTemplatesHoldTheirRunnersTags) {
    // Each tag is looked for with its "@", so "@SUBSTANCE" is not found inside "@NAMESUBSTANCE"
    // and the two are checked apart.
    const struct {
        const char* table;
        const char* column;
        QStringList tags;
    } templates[] = {
        {"SCENARIOS_LIMNEX",
         "LIMNEX_DATA",
         {"@SUBSTANCE", "@TARGETS", "@OUTPUTOPT", "@OPTSYS", "@StaTimPrdTgt", "@EndTimPrdTgt",
          "@TARGETPERCENTILE"}},
        {"SCENARIOS_KORVA",
         "KORVA_DATA",
         {"@START", "@END", "@SOLVARID", "@APPLICATIONSCHEME", "@APPLICATIONSTABLE",
          "@NAMESUBSTANCE", "@SUBSTANCE", "@FileNameBotFile"}},
        {"SCENARIOS_SUBSTRATE",
         "SUBSTRATE_DATA",
         {"@FLUX", "@SUBSTANCE", "@APPLICATIONSCHEME", "@APPLICATIONSTABLE", "@LAI"}},
        {"SCENARIOS_HYDROVAN", "HYDROVAN_DATA", {"@INPUTFILE", "@ECHOFILE", "@OUTPUTFILE"}},
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t.table);
        const QString rows = Sql(QStringLiteral("select count(*) from %1").arg(t.table));
        // In an empty table every tag would be found in 0 of 0 rows and the checks below would all
        // pass, so the table must have rows first.
        EXPECT_NE(rows, QStringLiteral("0"));
        for (const QString& tag : t.tags) {
            // instr compares case-sensitively, as the runners do.
            EXPECT_EQ(Sql(QStringLiteral("select count(*) from %1 where instr(%2, '%3') > 0")
                              .arg(t.table, t.column, tag)),
                      rows)
                << tag.toStdString();
        }
    }
    // The tags that must not occur: a single row with either of them makes the count differ from
    // 0.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from SCENARIOS_KORVA where instr(KORVA_DATA, "
                                 "'@METEO') > 0 or instr(KORVA_DATA, '@LOWERBOUNDARY') > 0")),
              QStringLiteral("0"));
    // The files written beside the templates are there too.
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from SCENARIOS_LIMNEX where LIMNEX_METEO = '' "
                                 "or LIMNEX_FLUX = '' or METEOFILENAME = ''")),
              QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from SCENARIOS_KORVA where KORVA_METEO = '' or "
                                 "KORVA_BOT = '' or BOTFILENAME = ''")),
              QStringLiteral("0"));
}

// Each soilless crop finds a water-model file for every soilless nutrient emission period,
// and the build installed that file and the scenario's own model file.
TEST_F(TemplateTest, WaterModelFilesOfEveryCropAreInstalled) {
    // The macro is joined to the text by the compiler, so the build has to define it as a quoted
    // string.
    const QString water = QStringLiteral(SORAM_MODELS_DIR "/WATERMODEL/");
    // Pairs every distinct scenario number with each of the periods 2 to 5, one pair per line.
    // Period 1 is left out because it means "Not applicable".
    const QStringList pairs =
        Sql(QStringLiteral("select distinct c.SCENARIO_HYDROVAN_ID || ' ' || n.NUTRIENTEMISSIONID "
                           "from CROP_SCENARIOS c, NUTRIENTEMISSION n where n.NUTRIENTEMISSIONID "
                           "between 2 and 5"))
            .split(QLatin1Char('\n'));
    // 3 scenario numbers times 4 periods. The size also guards the loop, since splitting an empty
    // answer still gives one empty string. A new scenario or period changes this number.
    EXPECT_EQ(pairs.size(), 12);
    for (const QString& pair : pairs) {
        SCOPED_TRACE(pair.toStdString());
        const QStringList ids = pair.split(QLatin1Char(' '));
        // Fatal, because both parts are read by index just below.
        ASSERT_EQ(ids.size(), 2);
        const QString file = Sql(QStringLiteral("select XMLFILENAME from WATERMODELFILES where "
                                                "HYDROVANID = %1 and NUTRIENTEMISSIONID = %2")
                                     .arg(ids[0], ids[1]));
        // An empty name has to stop the test here: the path would then be the XML_files directory
        // itself, and the check for existence could pass on that.
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(water + QStringLiteral("XML_files/") + file));
    }
    // MODELFILENAME is stored without its extension, which is added here, while XMLFILENAME above
    // already includes it.
    for (const QString& name :
         Sql(QStringLiteral("select MODELFILENAME from SCENARIOS_HYDROVAN")).split('\n'))
        EXPECT_TRUE(QFileInfo::exists(water + name + QStringLiteral(".xml"))) << name.toStdString();
    // These two have fixed names and are named by no table, so they are checked once, outside the
    // loops.
    for (const char* file : {"meteo.dat", "watertypes.xml"})
        EXPECT_TRUE(QFileInfo::exists(water + QLatin1String(file))) << file;
}

}  // namespace
