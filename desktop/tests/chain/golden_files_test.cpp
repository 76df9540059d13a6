// The input files the runners write, compared byte for byte with files written out by hand
// from the formats (CR LF line ends, Windows-1252 characters).

#include "ChainFixture.h"
#include "TVelmorModelHydrovan.h"

namespace {

// The position in this list sets the number an attribute gets in GoldenInfo: MolMass is 1 and
// FacWasCrp is 58. Inserting, removing or moving a name therefore shifts the values of all names
// after it, and the hand-written expected files have to change with it.
const char* const cAttributes[] = {
    "MolMass",         "DT50WatRef",    "TemRefTraWat",    "DT50SedRef",   "TemRefTraSed",
    "MolEntTraWat",    "MolEntTraSed",  "KomSed",          "ConLiqRefSed", "ExpFreSed",
    "KomSus",          "ConLiqRefSus",  "ExpFreSus",       "KsorMph",      "PreVapRef",
    "TemRefVap",       "MolEntVap",     "SlbWatRef",       "TemRefSlb",    "MolEntSlb",
    "CofDifWatRef",    "DT50RecWatRef", "TemRefTraRecWat", "DT50RefDinf",  "TemRefTraDinf",
    "MolEntTraRecWat", "MolEntTraAir",  "CofOctWat",       "TemRefDif",    "TemRefTraAir",
    "CofDifAirRef",    "DT50DspCrp",    "DT50DspSub",      "DT50TraFlr",   "DT50TraAir",
    "KomEqlSub",       "DT50Ref",       "TemRefTra",       "ExpLiqTra",    "CntLiqTraRef",
    "MolEntTra",       "ConLiqRef",     "ExpFre",          "KomEql",       "KomEqlAcid",
    "KomEqlBase",      "pKa",           "pHCorrection",    "KSorEql",      "MolEntSor",
    "TemRefSor",       "CofDesRat",     "FacSorNeqEql",    "FacUpt",       "DT50PenCrp",
    "DT50VolCrp",      "DT50TraCrp",    "FacWasCrp"};

// Compound k's attribute i has the value "k.ii", so a value in the wrong place shows.
QStringList GoldenInfo(int k, const QString& aCode) {
    // These options stand outside the numbering. Only compound 1 gets YES for OptCntLiqTraRef; the
    // others get a lower-case no, so both answers occur in the library.
    QStringList info{QStringLiteral("SubstanceCode=") + aCode, QStringLiteral("OptCofFreCode=2"),
                     QStringLiteral("OptDspCrp=3"),
                     QStringLiteral("OptCntLiqTraRef=") +
                         (k == 1 ? QStringLiteral("YES") : QStringLiteral("no"))};
    int i = 0;
    // The counter is raised before use, so numbering starts at .01: DT50WatRef of compound 3
    // becomes "3.02". Two digits are enough while the list has fewer than 100 names.
    for (const char* a : cAttributes)
        info.append(QString::fromLatin1(a) + QLatin1Char('=') +
                    QString::asprintf("%d.%02d", k, ++i));
    return info;
}

// Adds a fixed library of seven compounds and a two-year crop scenario to the chain fixture. A
// test makes one assessment on top of these, has the manager write the input files, and compares
// them with ExpectFile.
class GoldenFilesTest : public ChainTest {
  protected:
    // The base SetUp has to come first, because the steps below already use the library and the
    // database.
    void SetUp() override {
        ChainTest::SetUp();
        // The order gives each compound its k, from {G1} with 1 to {G7} with 7, and so the
        // whole-number part of its attribute values. Reordering the rows changes the values in the
        // expected files.
        const char* compounds[][2] = {{"{G1}", "Sub"},  {"{G2}", "Met1"},  {"{G3}", "Met2"},
                                      {"{G4}", "Rec1"}, {"{G5}", "Soil1"}, {"{G6}", "Soil2"},
                                      {"{G7}", "Rec2"}};
        int k = 0;
        for (const auto& c : compounds)
            FLibrary.AddSubstance(QString::fromLatin1(c[0]),
                                  GoldenInfo(++k, QString::fromLatin1(c[1])));
        // Water and sediment relations of one metabolite, a metabolite of a metabolite, a
        // recirculation-water metabolite and soil metabolites with a common daughter.
        FLibrary.AddMetabolite(QStringLiteral("{G1}"), cCompartmentWater, QStringLiteral("{G2}"),
                               QStringLiteral("0.5"));
        // Same parent and daughter as the water relation, but with 0.3 instead of 0.5, so a mix-up
        // of the two compartments shows in the output.
        FLibrary.AddMetabolite(QStringLiteral("{G1}"), cCompartmentSediment, QStringLiteral("{G2}"),
                               QStringLiteral("0.3"));
        FLibrary.AddMetabolite(QStringLiteral("{G2}"), cCompartmentWater, QStringLiteral("{G3}"),
                               QStringLiteral("0.4"));
        FLibrary.AddMetabolite(QStringLiteral("{G1}"), cCompartmentRecWater, QStringLiteral("{G4}"),
                               QStringLiteral("0.2"));
        FLibrary.AddMetabolite(QStringLiteral("{G4}"), cCompartmentRecWater, QStringLiteral("{G7}"),
                               QStringLiteral("0.5"));
        FLibrary.AddMetabolite(QStringLiteral("{G1}"), cCompartmentSoil, QStringLiteral("{G5}"),
                               QStringLiteral("0.6"));
        FLibrary.AddMetabolite(QStringLiteral("{G5}"), cCompartmentSoil, QStringLiteral("{G6}"),
                               QStringLiteral("0.3"));
        // {G6} is now reached in two ways: directly from {G1} with 0.1, and through {G5} with 0.3.
        FLibrary.AddMetabolite(QStringLiteral("{G1}"), cCompartmentSoil, QStringLiteral("{G6}"),
                               QStringLiteral("0.1"));
        // Two simulated years.
        Sql(QStringLiteral(
            "insert into CROP_SCENARIOS values (91, 'T.2', 1, 1, 1, 1, 3, 2.5, 2001, 2002)"));
    }

    // An assessment of crop T.2 with its own exposure period, a window for the maximum
    // concentration and applications of the given types on 5 March, 20 April and 1 June.
    TdciAssessments* MakeGoldenAssessment(TdciProjects* aProject, QList<int> aTypes) {
        const int id = MakeAssessment(aProject, QStringLiteral("G"), QStringLiteral("{G1}"), {}, 1);
        // Overwrites part of the row MakeAssessment stored. Crop T.2 is the scenario added in
        // SetUp, which links the assessment to the two simulated years.
        Sql(QStringLiteral(
                "update ASSESSMENTS set CROPCODE='T.2', OUTPUTOPTION=0, PERCENTILESOILLESS=90, "
                "MAXCONCWINDOWSTART='2001-04-01 00:00:00', MAXCONCWINDOWEND='2001-10-15 00:00:00' "
                "where ASSESSMENTID=%1")
                .arg(id));
        Sql(QStringLiteral("insert into TWA values (70, %1, 'Fish_7d', 7, '2001-03-01 00:00:00', "
                           "'2001-09-30 00:00:00', 'False')")
                .arg(id));
        // Month and day, paired by index with aTypes. There are three entries, so a caller may
        // pass at most three types; a shorter list leaves out the last dates.
        const int dates[][2] = {{3, 5}, {4, 20}, {6, 1}};
        // Month and day are padded to two digits, so {3, 5} gives '2001-03-05'. The row ids run
        // from 80 upwards.
        for (int i = 0; i < aTypes.size(); ++i)
            Sql(QStringLiteral("insert into APPLICATIONS values (%1, %2, %3, '2001-%4-%5 "
                               "00:00:00', 1.5, 0.25, "
                               "'True', 1)")
                    .arg(80 + i)
                    .arg(id)
                    .arg(aTypes[i])
                    .arg(dates[i][0], 2, 10, QLatin1Char('0'))
                    .arg(dates[i][1], 2, 10, QLatin1Char('0')));
        // The list is opened only after all rows are written with SQL. Locating the id then makes
        // this assessment the current item, which is what Item returns.
        TdcAssessments* list = aProject->Assessments();
        list->Open();
        list->LocateByItemID(QString::number(id), true);
        return list->Item();
    }

    // Compares line by line instead of as one block, so that a failure names the first differing
    // line. A failed ASSERT leaves only this function; the calling test goes on with its next
    // check.
    void ExpectFile(const QString& aWritten, const QString& aExpected,
                    const QString& aData = QString()) {
        QByteArray expected = FileBytes(ChainFixture(aExpected));
        // The data directory differs per run, so the expected file holds {DATA} in its place. With
        // the default empty aData a placeholder would simply vanish.
        expected.replace("{DATA}", aData.toUtf8());
        const QByteArray written = FileBytes(aWritten);
        ASSERT_FALSE(written.isEmpty()) << aWritten.toStdString();
        // Splitting at LF leaves the CR at the end of each line, so a wrong line end also counts
        // as a difference.
        const QList<QByteArray> w = written.split('\n');
        const QList<QByteArray> e = expected.split('\n');
        for (int i = 0; i < std::min(w.size(), e.size()); ++i)
            ASSERT_EQ(w[i].toStdString(), e[i].toStdString())
                << "line " << i + 1 << " of " << aExpected.toStdString();
        // The loop stops at the shorter file; this catches missing or extra lines, including a
        // missing final line end, since "a\n" splits into two parts and "a" into one.
        EXPECT_EQ(w.size(), e.size());
    }
};

TEST_F(GoldenFilesTest, InputsOfSoillessAssessment) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 1, 2);
    // A water-model file name with blanks, and an end-of-pipe removal for the parent only.
    Sql(QStringLiteral("update WATERMODELFILES set XMLFILENAME='glass house 1.xml'"));
    // Two types, so only the applications of 5 March and 20 April exist.
    TdciAssessments* a = MakeGoldenAssessment(project, {1, 2});
    // Needs the assessment's id, and must be stored before the input is created.
    Sql(QStringLiteral("insert into MITIGATION values (60, %1, 'Sub', '{G1}', 0.75)")
            .arg(a->GetASSESSMENTID()));
    FManager->SetCultivationType(1);

    // The checks below read the written files, so the test stops here if creating them fails.
    ASSERT_TRUE(FManager->createAssessmentInput(a));

    ExpectFile(a->DataDir() + QStringLiteral("/WATERMODEL/input.xml"),
               QStringLiteral("expected_input.xml"), a->DataDir());
    ExpectFile(a->DataDir() + QStringLiteral("/SUBSTANCE/") +
                   QString::number(a->GetASSESSMENTID()) + QStringLiteral("_sub.inp"),
               QStringLiteral("expected_sub.inp"));

    const QString limnex = a->DataDir() + QStringLiteral("/LIMNEX/");
    ExpectFile(limnex + QString::number(a->GetASSESSMENTID()) + QStringLiteral(".lmx"),
               QStringLiteral("expected_soilless.lmx"));
    // Creating the input also leaves the path of the .lmx file in the assessment.
    EXPECT_EQ(a->InputFileName(),
              limnex + QString::number(a->GetASSESSMENTID()) + QStringLiteral(".lmx"));
    EXPECT_EQ(LoadModelLines(limnex + QStringLiteral("Westland.met")),
              SplitTextLines(Text(QStringLiteral("limnex_meteo.met"))));
    EXPECT_TRUE(FileBytes(limnex + QStringLiteral("Westland_C.s2l")).contains("\r\n"));
    // Only input files: no model ran.
    EXPECT_FALSE(QFileInfo::exists(limnex + QStringLiteral("run_") +
                                   QString::number(a->GetASSESSMENTID()) + QStringLiteral(".sh")));
}

TEST_F(GoldenFilesTest, InputsOfSoilBoundAssessment) {
    TdciProjects* project = MakeProject(QStringLiteral("P"), 2, 1);
    // Three types, so all three application dates are used.
    TdciAssessments* a = MakeGoldenAssessment(project, {5, 6, 7});
    FManager->SetCultivationType(2);

    ASSERT_TRUE(FManager->createAssessmentInput(a));

    const QString id = QString::number(a->GetASSESSMENTID());
    ExpectFile(a->DataDir() + QStringLiteral("/KORVA/") + id + QStringLiteral(".krv"),
               QStringLiteral("expected_soilbound.krv"));
    EXPECT_EQ(LoadModelLines(a->DataDir() + QStringLiteral("/KORVA/Westland.met")),
              QStringList({"* weather"}));
    EXPECT_EQ(LoadModelLines(a->DataDir() + QStringLiteral("/KORVA/Westland.bot")),
              QStringList({"* bottom"}));
    // The LIMNEX input of a soil-bound assessment: its system and the fixed percentile.
    const QStringList lmx =
        LoadModelLines(a->DataDir() + QStringLiteral("/LIMNEX/") + id + QStringLiteral(".lmx"));
    // contains matches a complete line, so the column spacing and the comment text count too.
    EXPECT_TRUE(lmx.contains(QStringLiteral(
        "Soil_bound     OptSys          ! Greenhouse system [Soilles, Soil_bound]")));
    EXPECT_TRUE(lmx.contains(QStringLiteral(
        "90        TargetPercentile (%) ! Target percentile year to select [0,100]")));
    EXPECT_TRUE(QFileInfo::exists(a->DataDir() + QStringLiteral("/LIMNEX/Westland_D.s2l")));
}

}  // namespace
