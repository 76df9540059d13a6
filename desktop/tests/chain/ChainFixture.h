/*
 * Gives a test derived from ChainTest what it needs to take a project from database rows to model
 * output. SetUp prepares the folders first, then the manager that works on them, then the
 * substance {P} and the scenario templates. A test then adds projects with MakeProject and
 * assessments with MakeAssessment, runs them through FManager and reads the outcome with Column
 * and DataFolder. FDataPath and FModels end in a slash, and the code appends to them without
 * adding one.
 */
#pragma once
// A template database with the chain tests' scenario templates, a models folder with the
// stand-in models and LIMNEX_M, a data folder, a model manager and a substance library.

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "FakeSubstanceLibrary.h"
#include "ModelTextFile.h"
#include "TModelManager.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcProjects_Unit.h"
#include "TdcTWA_Unit.h"
#include "datamodel/DataModelFixture.h"

// The build has to define SORAMDESK_TEST_DATA as a string literal, because it is joined to the
// folder name at compile time.
inline QString ChainFixture(const QString& aName) {
    return QStringLiteral(SORAMDESK_TEST_DATA "/chain/fixtures/") + aName;
}

inline QByteArray FileBytes(const QString& aPath) {
    QFile f(aPath);
    // A file that cannot be opened gives the same empty array as an empty file, so a caller that
    // must tell them apart has to check for the file itself.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// The attributes of a compound as the library lists them; aValues replace the defaults.
inline QStringList CompoundInfo(const QString& aGUID, const QString& aCode, double aKomSed = 100) {
    // Each entry is one "name=value" string. Only the GUID, the code and KomSed come from the
    // caller; the name is made from the code, so "Sub" gives "Name=Sub name".
    QStringList info{QStringLiteral("SubstanceGUID=") + aGUID,
                     QStringLiteral("SubstanceCode=") + aCode,
                     QStringLiteral("Name=") + aCode + QStringLiteral(" name")};
    // Related attributes often carry different numbers, such as KomEql 35, KomEqlAcid 36 and
    // KomEqlBase 37, so a value that ends up under a neighbour's name shows in a comparison.
    // Incomplete and IncompleteMetabs are the names TFakeSubstanceLibrary reports for its two
    // flags, and "No" differs from its true value "Yes".
    const char* attributes[][2] = {{"MolMass", "300"},
                                   {"DT50WatRef", "10"},
                                   {"TemRefTraWat", "20"},
                                   {"DT50SedRef", "30"},
                                   {"TemRefTraSed", "20"},
                                   {"MolEntTraWat", "65.4"},
                                   {"MolEntTraSed", "65.4"},
                                   {"ConLiqRefSed", "1"},
                                   {"ExpFreSed", "0.9"},
                                   {"KomSus", "100"},
                                   {"ConLiqRefSus", "1.0"},
                                   {"ExpFreSus", "0.9"},
                                   {"KsorMph", "0"},
                                   {"PreVapRef", "1E-5"},
                                   {"TemRefVap", "20"},
                                   {"MolEntVap", "95"},
                                   {"SlbWatRef", "100"},
                                   {"TemRefSlb", "20"},
                                   {"MolEntSlb", "27"},
                                   {"CofDifWatRef", "4.3E-5"},
                                   {"DT50RecWatRef", "11"},
                                   {"TemRefTraRecWat", "21"},
                                   {"DT50RefDinf", "12"},
                                   {"TemRefTraDinf", "22"},
                                   {"MolEntTraRecWat", "65.5"},
                                   {"MolEntTraAir", "65.6"},
                                   {"CofOctWat", "3.1"},
                                   {"TemRefDif", "20"},
                                   {"TemRefTraAir", "23"},
                                   {"CofDifAirRef", "0.43"},
                                   {"DT50DspCrp", "5"},
                                   {"DT50DspSub", "6"},
                                   {"DT50TraFlr", "7"},
                                   {"DT50TraAir", "0.5"},
                                   {"KomEqlSub", "50"},
                                   {"DT50Ref", "40"},
                                   {"TemRefTra", "20"},
                                   {"ExpLiqTra", "0.7"},
                                   {"OptCntLiqTraRef", "yes"},
                                   {"CntLiqTraRef", "0.27"},
                                   {"MolEntTra", "65.4"},
                                   {"OptCofFreCode", "3"},
                                   {"ConLiqRef", "1.0"},
                                   {"ExpFre", "0.9"},
                                   {"KomEql", "35"},
                                   {"KomEqlAcid", "36"},
                                   {"KomEqlBase", "37"},
                                   {"pKa", "4.5"},
                                   {"pHCorrection", "0"},
                                   {"KSorEql", "0.5"},
                                   {"MolEntSor", "0"},
                                   {"TemRefSor", "20"},
                                   {"CofDesRat", "0.01"},
                                   {"FacSorNeqEql", "0.5"},
                                   {"FacUpt", "0.5"},
                                   {"OptDspCrp", "1"},
                                   {"DT50PenCrp", "8"},
                                   {"DT50VolCrp", "9"},
                                   {"DT50TraCrp", "10"},
                                   {"FacWasCrp", "1E-4"},
                                   {"Incomplete", "No"},
                                   {"IncompleteMetabs", "No"}};
    for (const auto& a : attributes)
        info.append(QString::fromLatin1(a[0]) + QLatin1Char('=') + QString::fromLatin1(a[1]));
    // KomSed is the one sorption value a test can vary, so it stands outside the table and comes
    // last in the list.
    info.append(QStringLiteral("KomSed=") + FormatFloatGeneral(aKomSed));
    return info;
}

class ChainTest : public DataModelTest {
  protected:
    // The order matters: the base class comes first because its FDir gives the paths, and the
    // models folder is filled before the manager is made on it.
    void SetUp() override {
        DataModelTest::SetUp();
        FDataPath = FDir.filePath(QStringLiteral("data/Projects/"));
        if (UsesShippedScenarios()) {
            // The models folder of the build, with the water-flow model's installation files.
            FModels = QStringLiteral(SORAM_MODELS_DIR "/");
        } else {
            // A models folder per test lets a test replace or remove a model without touching the
            // build.
            FModels = FDir.filePath(QStringLiteral("models/"));
            InstallModels();
        }
        // The manager gets the address of FLibrary, not a copy, so substances and metabolites that
        // a test adds later are seen too.
        FManager = std::make_unique<TModelManager>(FDataPath, FModels, &FLibrary);
        // Tests start with going on after errors; one that needs the other behaviour switches it
        // off itself.
        FManager->SetContinueOnError(true);
        FLibrary.AddSubstance(QStringLiteral("{P}"),
                              CompoundInfo(QStringLiteral("{P}"), QStringLiteral("Sub")));
        // With the shipped scenarios the database keeps its own templates, and crop T.1 is not
        // added.
        if (UsesShippedScenarios()) return;
        SetTemplates();
        // A crop of one simulated year, 2000, with every scenario of the database.
        Sql(QStringLiteral(
            "insert into CROP_SCENARIOS values (90, 'T.1', 1, 1, 1, 1, 1, 2.5, 2000, 2000)"));
    }

    // True: the scenarios and models folder as shipped; false: the tests' own short ones.
    virtual bool UsesShippedScenarios() const { return false; }

    void TearDown() override {
        // The manager goes first, while the library and the database it was working with still
        // exist.
        FManager.reset();
        // Bind makes this connection on its first call; when no test step called it, removing the
        // name does nothing. Bind keeps its handles local, so none is left in use here.
        QSqlDatabase::removeDatabase(QStringLiteral("chainfixture"));
        DataModelTest::TearDown();
    }

    // ASSERT_TRUE leaves only this method: after a failed link SetUp still goes on, with the
    // failure recorded.
    void InstallModels() {
        const QString built = QStringLiteral(SORAM_MODELS_DIR "/");
        const char* programs[][2] = {{"LIMNEX", "LIMNEX_M"},
                                     {"KORVA", "Korvamodel"},
                                     {"SUBSTANCE", "EmissionCore"},
                                     {"WATERMODEL", "WaterModelSoram"}};
        for (const auto& p : programs) {
            const QString folder = FModels + QString::fromLatin1(p[0]) + QLatin1Char('/');
            QDir().mkpath(folder);
            // Links the built program under its own name, for example LIMNEX/LIMNEX_M. Removing
            // the link leaves the built program in place, so a test can put a script there
            // instead.
            ASSERT_TRUE(QFile::link(
                built + QString::fromLatin1(p[0]) + QLatin1Char('/') + QString::fromLatin1(p[1]),
                folder + QString::fromLatin1(p[1])));
        }
        const QString water = FModels + QStringLiteral("WATERMODEL/");
        QDir().mkpath(water + QStringLiteral("XML_files"));
        QFile::copy(ChainFixture(QStringLiteral("hydrovan_meteo.dat")),
                    water + QStringLiteral("meteo.dat"));
        QFile::copy(ChainFixture(QStringLiteral("watertypes.xml")),
                    water + QStringLiteral("watertypes.xml"));
        // Both files get the same content, so the model with reused filter water differs from the
        // other by name only, until InstallSevenYearWaterModel rewrites it.
        for (const char* name :
             {"FruitVegetables_2015-2017.xml", "FruitVegetables_2015-2017_reused.xml"})
            QFile::copy(ChainFixture(QStringLiteral("hydrovan_model.xml")),
                        water + QStringLiteral("XML_files/") + QString::fromLatin1(name));
    }

    // The water-flow model of the reused file FruitVegetables_2015-2017_reused.xml over the
    // seven years 2000 to 2006 in which the application checker places the target
    // applications, so that every target lies inside its water flux. With the tests' rain
    // (1.2 and 2.1 mm on 1 and 2 January 2000, none after) it discharges from hour 1 of
    // 1 January 2000 to the end of 2 January only.
    void InstallSevenYearWaterModel() {
        // Needs the test's own models folder, filled by InstallModels. With the shipped scenarios
        // FModels is the folder of the build, and this would overwrite a file there.
        QFile model(FModels +
                    QStringLiteral("WATERMODEL/XML_files/FruitVegetables_2015-2017_reused.xml"));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The 2557 days are 7 x 365 plus the leap days of 2000 and 2004, so the period runs from 1
        // January 2000 to 31 December 2006.
        model.write(
            "<model>\n<StartDate>01-Jan-2000</StartDate>\n<Days>2557</Days>\n"
            "<BasinCapacity>0.0005</BasinCapacity>\n<Uptake>0.2</Uptake>\n</model>\n");
    }

    // Runs one statement with bound values on a connection of its own.
    void Bind(const QString& aStatement, const QVariantList& aValues) {
        // The first call adds the connection and later ones find it by name; adding it again would
        // replace a connection in use.
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("chainfixture"))
                              ? QSqlDatabase::database(QStringLiteral("chainfixture"))
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("chainfixture"));
        db.setDatabaseName(FPath);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(aStatement));
        // Values fill the question marks in list order. Binding lets whole template files, with
        // their quotes and line ends, go in without escaping.
        for (const QVariant& v : aValues) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Reads the bytes without text translation, so the line ends of the fixture reach the database
    // unchanged. Latin-1 gives one character for each byte.
    static QString Text(const QString& aFixture) {
        return QString::fromLatin1(FileBytes(ChainFixture(aFixture)));
    }

    // The updates for LIMNEX name their scenario ids; those for substrate, HYDROVAN and KORVA have
    // no condition and so fill every row of their table.
    void SetTemplates() {
        const QString limnex = Text(QStringLiteral("limnex_template.lmx"));
        QString soilBound = limnex;
        // The spaces are part of the search text: if the template's column layout changes, nothing
        // is replaced and scenarios 3 and 4 get the same data as 1 and 2.
        soilBound.replace(QStringLiteral("Westland_C       FilSOBEK"),
                          QStringLiteral("Westland_D       FilSOBEK"));
        for (int id : {1, 2})
            Bind(QStringLiteral(
                     "update SCENARIOS_LIMNEX set LIMNEX_DATA=?, LIMNEX_METEO=?, LIMNEX_FLUX=? "
                     "where SCENARIO_LIMNEX_ID=?"),
                 {limnex, Text(QStringLiteral("limnex_meteo.met")),
                  Text(QStringLiteral("limnex_flux.s2l")), id});
        for (int id : {3, 4})
            Bind(QStringLiteral(
                     "update SCENARIOS_LIMNEX set LIMNEX_DATA=?, LIMNEX_METEO=?, LIMNEX_FLUX=? "
                     "where SCENARIO_LIMNEX_ID=?"),
                 {soilBound, Text(QStringLiteral("limnex_meteo.met")),
                  Text(QStringLiteral("limnex_flux.s2l")), id});
        Bind(QStringLiteral("update SCENARIOS_SUBSTRATE set SUBSTRATE_DATA=?"),
             {Text(QStringLiteral("substrate_template.inp"))});
        Bind(QStringLiteral("update SCENARIOS_HYDROVAN set HYDROVAN_DATA=?"),
             {Text(QStringLiteral("hydrovan_template.xml"))});
        Bind(QStringLiteral("update SCENARIOS_KORVA set KORVA_DATA=?, KORVA_METEO=?, KORVA_BOT=?"),
             {Text(QStringLiteral("korva_template.krv")), QStringLiteral("* weather\n"),
              QStringLiteral("* bottom\n")});
    }

    // LIMNEX writes what the graphs window reads: the compounds' concentration in the .out,
    // for the whole-period graph, and the exposure periods in the .sum's exposure report.
    void WriteGraphOutput() {
        // Edits the templates already stored, so it belongs after SetUp. The new print line goes
        // in front of the print_DepWat line, with a CR LF between them. That line itself stays, so
        // a second call would add the new line twice.
        Sql(
            QStringLiteral("update SCENARIOS_LIMNEX set LIMNEX_DATA=replace(LIMNEX_DATA, "
                           "'Yes              print_DepWat', 'Yes  print_ConLiqWatNLAvg' || "
                           "char(13) || char(10) || 'Yes              print_DepWat')"));
        // Only a "No" with exactly this spacing is switched to "Yes"; a template without that text
        // stays as it is.
        Sql(
            QStringLiteral("update SCENARIOS_LIMNEX set LIMNEX_DATA=replace(LIMNEX_DATA, "
                           "'No               ExposureReport', 'Yes              "
                           "ExposureReport')"));
    }

    // A saved project of a cultivation type and nutrient emission.
    TdciProjects* MakeProject(const QString& aCaption, int aCultivationType,
                              int aNutrientEmission) {
        // The dataset stays open between calls, so one test can make several projects.
        if (!FProjects.IsOpen()) FProjects.Open();
        FProjects.Insert();
        TdciProjects* p = FProjects.Item();
        p->SetCaption(aCaption);
        p->SetCultivationType(aCultivationType);
        p->SetNutrientEmissionID(aNutrientEmission);
        // A failed save is recorded and the method goes on: the fatal ASSERT macros of GoogleTest
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(p->Save());
        return p;
    }

    // A saved assessment of the project, selected for execution, with applications on the
    // given days of March (type aType, 1.5 kg.ha-1).
    int MakeAssessment(TdciProjects* aProject, const QString& aCaption, const QString& aSubstance,
                       QList<int> aJanuaryDays, int aType) {
        // The days are days of January 2001: {1, 5} stores applications on 1 and 5 January 2001.
        // An empty list stores an assessment without applications, to which a test can add its own
        // rows with SQL.
        TdcAssessments* list = aProject->Assessments();
        list->SetCultivationType(GetCultivationType(aProject->GetCultivationType()));
        list->Open();
        list->Insert();
        TdciAssessments* a = list->Item();
        a->SetCaption(aCaption);
        // The crop that SetUp adds for the tests' own scenarios; a test that needs another changes
        // CROPCODE afterwards.
        a->SetCropCode(QStringLiteral("T.1"));
        a->SetSubstanceGUID(aSubstance);
        a->SetSelectedForExecution(true);
        a->SetOutputOption(1);
        EXPECT_TRUE(a->Save());
        // The id is read after the save and before the list closes; callers get this number rather
        // than the item, and find the row again by it.
        const int id = a->GetASSESSMENTID();
        TdcApplications* apps = a->Applications();
        apps->SetCultivationType(aProject->GetCultivationType());
        apps->Open();
        for (int day : aJanuaryDays) {
            apps->Insert();
            apps->Item()->SetApplicationTypeID(aType);
            apps->Item()->SetApplicationDate(EncodeDate(2001, 1, day));
            apps->Item()->SetDosage(1.5);
            apps->Item()->SetApplicationParameter(0.2);
            EXPECT_TRUE(apps->Item()->Save());
        }
        apps->Close();
        list->Close();
        return id;
    }

    // The stored row of an assessment, re-read.
    QString Column(int aAssessmentID, const char* aColumn) {
        // Asks the database and not a loaded item, so it shows what a run has stored. The column
        // name goes into the statement as it is given.
        return Sql(QStringLiteral("select %1 from ASSESSMENTS where ASSESSMENTID=%2")
                       .arg(QString::fromLatin1(aColumn))
                       .arg(aAssessmentID));
    }

    // Only builds the path: project 3 and assessment 7 give 3/7 under FDataPath. Whether the
    // folder exists is for the test to check, for instance to show that no model ran.
    QString DataFolder(int aProjectID, int aAssessmentID) const {
        return FDataPath + QString::number(aProjectID) + QLatin1Char('/') +
               QString::number(aAssessmentID);
    }

    QString FDataPath;
    QString FModels;
    // Declared before FManager, which holds its address: members are destroyed in reverse order,
    // so the library outlives the manager.
    TFakeSubstanceLibrary FLibrary;
    std::unique_ptr<TModelManager> FManager;
    TdcProjects FProjects;
};

// GoogleTest finds this overload through the type of its argument and uses it when a comparison
// fails; without it the text would be printed as a container of single characters.
inline void PrintTo(const QString& aText, std::ostream* aStream) {
    *aStream << '"' << aText.toStdString() << '"';
}
