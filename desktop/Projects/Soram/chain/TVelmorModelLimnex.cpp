/*
 * Prepares and runs LIMNEX_M for one assessment and collects its outcome. createInputFiles picks a
 * scenario by cultivation type (1 soilless, 2 soil-bound) and by HighKOC, fills the markers of its
 * template with the texts of getSubstanceText, getOrganisms and GetOutputOptions, and saves the
 * files the model reads. executeModel then copies the upstream model's files in, starts the
 * program and lets checkOutput decide on success. The input has to be made first, because
 * executeModel takes its file stem and the program argument from the input file name stored on the
 * assessment.
 */
#include "TVelmorModelLimnex.h"

#include <QFileInfo>
#include <QSet>
#include <functional>

#include "ModelTextFile.h"
#include "QORFormat.h"
#include "ScenarioRows.h"
#include "TdcDefaultTWA_Unit.h"
#include "TdcTWA_Unit.h"
#include "TdciAssessments_Unit.h"
#include "Utils.h"

namespace {

// One property of a compound: the attribute read, the first line's format and the second line
// ("" for none); Blank puts an empty line after the property.
struct TPropertyLine {
    // The key read and the name printed can differ: KomSus is written as KomSusSol_ and KsorMph as
    // CofSorMph_.
    const char* Attribute;
    // Takes two %s, the value first and the compound code second. It also needs a '!' wherever
    // Second is filled, because AddPropertyLines places the second line by it.
    const char* Format;
    const char* Second;
    bool Blank;
};

// "–" in these texts is the en dash (byte 0x96 in the file).
const TPropertyLine cPropertyLines[] = {
    {"MolMass", "%-18s MolMas_%s (g.mol-1)         ! Molar mass  [10.0 \u2013 10000]", "", false},
    {"DT50WatRef", "%-18s DT50WatRef_%s (d)           ! Half-life transformation in water ",
     "! [0.1 \u2013 100000]", false},
    {"TemRefTraWat",
     "%-18s TemRefTraWat_%s (C)         ! Temperature at which half-life was measured ",
     "! [5.0 \u2013 30]", false},
    {"DT50SedRef", "%-18s DT50SedRef_%s (d)           ! Half-life transformation in sediment ",
     "! [0.1 \u2013 100000]", false},
    {"TemRefTraSed",
     "%-18s TemRefTraSed_%s (C)         ! Temperature at which half-life was measured",
     "! [5.0 \u2013 30]", false},
    {"MolEntTraWat",
     "%-18s MolEntTraWat_%s (kJ.mol-1)  ! Molar activation enthalpy of transformation in water",
     "! [0.0 \u2013 200]", false},
    {"MolEntTraSed",
     "%-18s MolEntTraSed_%s (kJ.mol-1)  ! Molar activation enthalpy of transformation in "
     "sediment",
     "! [0.0 \u2013 200]", true},
    {"KomSed", "%-18s KomSed_%s (L.kg-1)          ! Coefficient of  equilibrium sorption in ",
     "! sediment [0.0 \u2013 10000000]", false},
    {"ConLiqRefSed",
     "%-18s ConLiqRefSed_%s (mg.L-1)    ! Reference concentration in liquid phase in",
     "! sediment [0.001 \u2013 100]", false},
    {"ExpFreSed",
     "%-18s ExpFreSed_%s (-)            ! Freundlich exponent  in sediment   [0.1 - 2]", "", false},
    {"KomSus",
     "%-18s KomSusSol_%s (L.kg-1)       ! Coefficient of  equilibrium sorption suspended ",
     "!  solids [0.0 \u2013 10000000]", false},
    {"ConLiqRefSus", "%-18s ConLiqRefSusSol_%s (mg.L-1) ! Reference concentration in liquid phase ",
     "! suspended solids [0.001 \u2013 100]", false},
    {"ExpFreSus",
     "%-18s ExpFreSusSol_%s (-)         ! Freundlich exponent  suspended solids [0.1 - 2]", "",
     false},
    {"KsorMph",
     "%-18s CofSorMph_%s (L.kg-1)       ! Coefficient for linear sorption on macrophytes ",
     "! [0.0 \u2013 20000]", true},
    {"PreVapRef", "%-18s PreVapRef_%s (Pa)           ! Saturated vapour pressure of substance ",
     "! [0.0  \u2013 200000]", false},
    {"TemRefVap",
     "%-18s TemRefVap_%s (C)            ! Temperature of reference at which the saturated ",
     "! vapour pressure was measured  [0.0 \u2013 40]", false},
    {"MolEntVap", "%-18s MolEntVap_%s (kJ.mol-1)     ! Molar enthalpy of the vaporization process ",
     "! [-200 \u2013 200]", false},
    {"SlbWatRef", "%-18s SlbWatRef_%s (mg.L-1)       ! Water solubility of substance ",
     "! [0.001 \u2013 1000000]", false},
    {"TemRefSlb", "%-18s TemRefSlb_%s (C)            ! Temperature of reference at which the water",
     "! solubility was  measured  [0.0 \u2013 40]", false},
    {"MolEntSlb", "%-18s MolEntSlb_%s (kJ.mol-1)     ! Molar enthalpy of the dissolution ",
     "! [-200 \u2013 200]", false},
    {"CofDifWatRef",
     "%-18s CofDifWatRef_%s (m2.d-1)    ! Reference diffusion coefficient in water ",
     "! [0.0 \u2013 200]", true},
};

// Key of the code by which the input names a compound: in the compounds table, in the
// parent-daughter rows and as the suffix of each property name.
const QString cCode = QStringLiteral("SubstanceCode");

// A compound gathered for the input. The GUID tells compounds apart during the walk, while the
// code looked up in Info is what gets printed.
struct TCompound {
    QString GUID;
    QStringList Info;
    QString Code() const { return InfoValue(Info, cCode); }
};

// The lines of one compound's properties.
void AddPropertyLines(const TCompound& aCompound, QStringList& aLines) {
    const QString code = aCompound.Code();
    for (const TPropertyLine& p : cPropertyLines) {
        // The value goes in as the text held in Info, without parsing or rounding. Format and
        // Second are decoded as UTF-8 because of their en dashes.
        const QString first =
            QORFormat(QString::fromUtf8(p.Format),
                      {InfoValue(aCompound.Info, QString::fromLatin1(p.Attribute)), code});
        aLines.append(first);
        if (*p.Second) {
            // The column is measured on the finished line, since a long value or code shifts it.
            // With the three-letter code ABC and a value of at most 18 characters, the '!' of
            // DT50WatRef is at index 48, so the second line starts with 48 spaces; a four-letter
            // code makes it 49.
            const qsizetype bang = first.indexOf(QLatin1Char('!'));
            aLines.append(QString(bang, QLatin1Char(' ')) + QString::fromUtf8(p.Second));
        }
        if (p.Blank) aLines.append(QString());
    }
}

// Compares GUIDs only, so two compounds that share a code still count as different.
bool ListedIn(const QList<TCompound>& aList, const QString& aGUID) {
    for (const TCompound& c : aList)
        if (c.GUID == aGUID) return true;
    return false;
}

}  // namespace

TVelmorModelLimnex::TVelmorModelLimnex(const QString& aModelsRoot, TSubstanceLibrary* aLibrary)
    : TVelmorModel(aModelsRoot, aLibrary) {
    // A virtual call made while the base class is being constructed would not reach this class's
    // override, so the names are set here.
    setModelParams();
}

void TVelmorModelLimnex::setModelParams() {
    FModelName = QStringLiteral("LIMNEX");
    FModelExe = QStringLiteral("LIMNEX_M");
}

// Builds the path from the assessment alone, without touching the current run: ID 12 gives
// LIMNEX/12.lmx under its data folder. A null assessment gives an empty string.
QString TVelmorModelLimnex::getInputFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QStringLiteral("/LIMNEX/") +
           QString::number(aAssessment->GetASSESSMENTID()) + QStringLiteral(".lmx");
}

// Tests the parent first and then searches its metabolites depth first, stopping at the first
// strong one. createInputFiles uses the answer to choose between the two scenarios of a
// cultivation type.
bool TVelmorModelLimnex::HighKOC() {
    // Compared with KomSed times 1.724, so the limit on KomSed itself is about 17401 for type 1
    // and about 1000 for any other type.
    const double threshold = FCultivationType == 1 ? 30000.0 : 1724.0;
    auto strong = [&](const QStringList& aInfo) {
        double komSed = 0.0;
        // A missing or unreadable KomSed that does not parse counts as not strong and does not
        // stop the search.
        if (!ParseFloatC(InfoValue(aInfo, QStringLiteral("KomSed")), komSed)) return false;
        return komSed * 1.724 >= threshold;
    };
    const QString parent = FCurrentAssessent->GetSubstanceGUID();
    if (strong(FLibrary->SubstanceInfo(parent))) return true;
    // A compound that was walked once without a strong one below it needs no second walk.
    QSet<QString> walked;
    // A std::function, because the lambda has to call itself by name. The GUID is marked on entry,
    // before its metabolites are followed, so a loop such as A to B to A ends.
    std::function<bool(const QString&)> walk = [&](const QString& aGUID) {
        walked.insert(aGUID);
        for (int compartment :
             {cCompartmentSoil, cCompartmentWater, cCompartmentSediment, cCompartmentRecWater}) {
            for (const TMetabolite& m : FLibrary->Metabolites(aGUID, compartment)) {
                if (strong(m.Info)) return true;
                if (!walked.contains(m.GUID) && walk(m.GUID)) return true;
            }
        }
        return false;
    };
    return walk(parent);
}

// Walks the metabolite scheme once, collecting compounds and table rows together, and only then
// writes the text: compounds, water table, sediment table and one property block per compound. A
// substance without info gives an empty list, so its marker line adds nothing to the input.
QStringList TVelmorModelLimnex::getSubstanceText(const QString& aSubstanceGUID) {
    QStringList lines;
    const QStringList parentInfo = FLibrary->SubstanceInfo(aSubstanceGUID);
    if (parentInfo.isEmpty()) return lines;
    QList<TCompound> compounds{{aSubstanceGUID, parentInfo}};
    QStringList waterRows;
    QStringList sedimentRows;
    auto row = [](const TMetabolite& m, const QString& aParentCode) {
        return QORFormat(QStringLiteral("%-4s %s -> %s"),
                         {InfoValue(m.Info, QStringLiteral("FraPrtDau")), aParentCode,
                          InfoValue(m.Info, cCode)});
    };
    // Walk kind: 3 from the parent and the soil (or recirculation water) metabolites, 1 below
    // a water metabolite, 2 below a sediment metabolite.
    std::function<void(int, int)> walk = [&](int aIndex, int aKind) {
        // Copies, not references: the walk appends to compounds, which may move its elements while
        // this call still needs both values.
        const QString guid = compounds[aIndex].GUID;
        const QString code = compounds[aIndex].Code();
        auto soilLike = [&](int aCompartment) {
            for (const TMetabolite& m : FLibrary->Metabolites(guid, aCompartment)) {
                // Soil and recirculation water steps add a compound but no row, as only water and
                // sediment have a table. They are followed only from kind 3, so nothing is added
                // this way below a water or sediment metabolite.
                if (ListedIn(compounds, m.GUID) || aKind != 3) continue;
                compounds.append({m.GUID, m.Info});
                walk(int(compounds.size()) - 1, 3);
            }
        };
        auto related = [&](int aCompartment, QStringList& aRows, int aNewKind) {
            for (const TMetabolite& m : FLibrary->Metabolites(guid, aCompartment)) {
                // The row is added before the duplicate test, so a daughter with two parents keeps
                // both relations but is listed and walked once. For type 2, if P forms S in soil
                // and both form W in water, the rows are S -> W and then P -> W, and the compounds
                // are P, S, W.
                aRows.append(row(m, code));
                if (ListedIn(compounds, m.GUID)) continue;
                compounds.append({m.GUID, m.Info});
                walk(int(compounds.size()) - 1, aNewKind);
            }
        };
        // The soil branch is finished before this compound's own water and sediment steps, which
        // sets the order of compounds and rows. The recirculation water branch for type 1 comes
        // last.
        if (FCultivationType == 2) soilLike(cCompartmentSoil);
        related(cCompartmentWater, waterRows, 1);
        related(cCompartmentSediment, sedimentRows, 2);
        if (FCultivationType == 1) soilLike(cCompartmentRecWater);
    };
    walk(0, 3);

    lines.append(QORFormat(QStringLiteral("%-18s SubstanceName"), {compounds[0].Code()}));
    lines.append(QStringLiteral("table compounds"));
    for (const TCompound& c : compounds) lines.append(c.Code());
    lines << QStringLiteral("end_table") << QString();
    const QStringList columns{
        QStringLiteral("* Column 1: fraction formed from parent into daughter"),
        QStringLiteral("* Column 2: name of parent"),
        QStringLiteral("* Column 3: name of daughter")};
    lines.append(QStringLiteral(
        "* Table parent-daughter relationships transformation in water (FraPrtDauWat):"));
    // The table and end_table lines are written even when the walk found no rows.
    lines << columns << QStringLiteral("table FraPrtDauWat (mol.mol-1)") << waterRows
          << QStringLiteral("end_table") << QString();
    lines.append(QStringLiteral(
        "* Table parent-daughter relationships transformation in sediment (FraPrtDauSed):"));
    lines << columns << QStringLiteral("table FraPrtDauSed (mol.mol-1)") << sedimentRows
          << QStringLiteral("end_table") << QString();
    // Index 0 is the parent, because the list was started with it and the walk only appends.
    for (qsizetype i = 0; i < compounds.size(); ++i) {
        lines.append(
            QORFormat(i == 0 ? QStringLiteral("*--------------- Parent: %s ---------------")
                             : QStringLiteral("*--------------- Metabolite: %s ---------------"),
                      {compounds[i].Code()}));
        AddPropertyLines(compounds[i], lines);
    }
    return lines;
}

// Writes the default targets first and the assessment's own after them, in one table and one row
// format. Equal entries are not merged.
QStringList TVelmorModelLimnex::getOrganisms() {
    QStringList lines{QStringLiteral("table    Targets")};
    auto add = [&](const QString& aCaption, int aTWA, TDateTime aStart, TDateTime aEnd) {
        lines.append(
            QORFormat(QStringLiteral("%-8s %-6d %-9s %s"),
                      {aCaption, aTWA, KorvaModelDateToStr(aStart), KorvaModelDateToStr(aEnd)}));
    };
    TdcDefaultTWA defaults;
    defaults.Open();
    for (int i = 0; i < defaults.Count(); ++i) {
        const TdciDefaultTWA* d = defaults.ItemAt(i);
        add(d->GetCaption(), d->GetTWA(), d->GetStartRelevantPeriod(), d->GetEndRelevantPeriod());
    }
    defaults.Close();
    TdcTWA* own = FCurrentAssessent->TWA();
    own->Open();
    for (int i = 0; i < own->Count(); ++i) {
        const TdciTWA* t = own->ItemAt(i);
        add(t->GetCaption(), t->GetTWA(), t->GetStartRelevantPeriod(), t->GetEndRelevantPeriod());
    }
    own->Close();
    lines.append(QStringLiteral("end_table"));
    return lines;
}

// Option 0 has the *.out files removed after the run and option 1 keeps them.
QString TVelmorModelLimnex::GetOutputOptions() {
    switch (FCurrentAssessent->GetOutputOption()) {
        case 0:
            return QStringLiteral(
                "Yes        OptDelOutFiles   ! Swith for removing *.out files after run (Yes, No)");
        case 1:
            return QStringLiteral(
                "No        OptDelOutFiles   ! Swith for removing *.out files after run (Yes, No)");
        default:
            // Thrown while the template is being filled, before createInputFiles has saved
            // anything.
            throw Exception(QStringLiteral("Invalid output option"));
    }
}

// Returns false after a Refuse, with no file written. Otherwise it saves the input, the meteo file
// and the flux file in the model folder.
bool TVelmorModelLimnex::createInputFiles(bool /*doExecute*/) {
    int scenarioID = -1;
    // Type 1 gives scenario 1, or 2 for a strongly sorbing substance; type 2 gives 3 or 4. Any
    // other type leaves -1.
    if (FCultivationType == 1) scenarioID = HighKOC() ? 2 : 1;
    if (FCultivationType == 2) scenarioID = HighKOC() ? 4 : 3;
    const QString cropCode = FCurrentAssessent->GetCropCode();
    TCropScenarioRow crop;
    TLimnexScenarioRow scenario;
    if (!FindCropScenario(cropCode, crop) || !FindLimnexScenario(scenarioID, scenario)) {
        // The run fails here with this message; started without its input the model would
        // fail later and the message would be lost.
        Refuse(QStringLiteral("LIMNEX scenario not found for cropcode %1").arg(cropCode));
        return false;
    }
    // The name becomes part of a path in the model folder below, so it is checked before the first
    // file is saved.
    if (!IsPlainFileName(scenario.MeteoFileName)) {
        Refuse(QStringLiteral("Invalid meteo file name in LIMNEX scenario: %1")
                   .arg(scenario.MeteoFileName));
        return false;
    }
    QStringList lines;
    for (const QString& line : SplitTextLines(scenario.Data)) {
        // A marker may stand anywhere in a line and the whole line is replaced, by several lines
        // if need be. The order of the tests does not matter for the two similar markers, as
        // @TARGETPERCENTILE does not contain @TARGETS.
        if (line.contains(QStringLiteral("@SUBSTANCE"))) {
            lines << getSubstanceText(FCurrentAssessent->GetSubstanceGUID());
        } else if (line.contains(QStringLiteral("@TARGETS"))) {
            lines << getOrganisms();
        } else if (line.contains(QStringLiteral("@OUTPUTOPT"))) {
            lines << GetOutputOptions();
        } else if (line.contains(QStringLiteral("@OPTSYS"))) {
            lines << (FCultivationType == 1
                          ? QStringLiteral("Soilless       OptSys          ! Greenhouse system "
                                           "[Soilles, Soil_bound]")
                          : QStringLiteral("Soil_bound     OptSys          ! Greenhouse system "
                                           "[Soilles, Soil_bound]"));
        } else if (line.contains(QStringLiteral("@StaTimPrdTgt"))) {
            lines << QORFormat(QStringLiteral("%-18s StaTimPrdTgt     ! Start date of period for "
                                              "target maximum concentration"),
                               {KorvaModelDateToStr(FCurrentAssessent->GetMaxConcWindowStart())});
        } else if (line.contains(QStringLiteral("@EndTimPrdTgt"))) {
            lines << QORFormat(QStringLiteral("%-18s EndTimPrdTgt     ! End date of period for "
                                              "target maximum concentration"),
                               {KorvaModelDateToStr(FCurrentAssessent->GetMaxConcWindowEnd())});
        } else if (line.contains(QStringLiteral("@TARGETPERCENTILE"))) {
            // Only the soilless text passes through QORFormat, hence its doubled percent sign. The
            // other text is used as it stands, with a fixed percentile of 90.
            lines << (FCultivationType == 1
                          ? QORFormat(QStringLiteral("%-18f TargetPercentile (%%) ! Target "
                                                     "percentile year to select [0,100]"),
                                      {FCurrentAssessent->GetPercentileSoilless()})
                          : QStringLiteral("90        TargetPercentile (%) ! Target percentile "
                                           "year to select [0,100]"));
        } else {
            lines << line;
        }
    }
    const QString dir = ModelDir() + QLatin1Char('/');
    const QString input = dir + AssessmentID() + QStringLiteral(".lmx");
    SaveModelLines(input, lines);
    // executeModel reads this name back, both for the file stem and as the argument of the
    // program.
    FCurrentAssessent->SetInputFileName(input);
    SaveModelLines(dir + scenario.MeteoFileName + QStringLiteral(".met"),
                   SplitTextLines(scenario.Meteo));
    // The flux text comes from the same scenario row in both cases; only the file name depends on
    // the cultivation type.
    SaveModelLines(dir + (FCultivationType == 1 ? QStringLiteral("Westland_C.s2l")
                                                : QStringLiteral("Westland_D.s2l")),
                   SplitTextLines(scenario.Flux));
    return true;
}

// Brings in the upstream results, runs the program and judges the run by its marker file.
// FSubstrateDir or FKorvaDir, whichever the type uses, must be set beforehand.
bool TVelmorModelLimnex::executeModel() {
    const QString id = QFileInfo(FCurrentAssessent->InputFileName()).completeBaseName();
    const QString dir = ModelDir() + QLatin1Char('/');
    if (FCultivationType == 1) {
        const QString upstream = getAbsoluteDir(FSubstrateDir) + QLatin1Char('/');
        // The soilless file loses its suffix on the way: 12_sub.q2l arrives as 12.q2l.
        const QString loading = upstream + id + QStringLiteral("_sub.q2l");
        if (QFileInfo::exists(loading))
            CopyModelTextFile(loading, dir + id + QStringLiteral(".q2l"));
    } else if (FCultivationType == 2) {
        const QString upstream = getAbsoluteDir(FKorvaDir) + QLatin1Char('/');
        // The soil-bound chain has up to three files, 12_1.k2l to 12_3.k2l for stem 12, which keep
        // their names. One that does not exist is passed over and the others are still copied.
        for (int i = 1; i <= 3; ++i) {
            const QString name = id + QStringLiteral("_%1.k2l").arg(i);
            if (QFileInfo::exists(upstream + name)) CopyModelTextFile(upstream + name, dir + name);
        }
    }
    if (!RunProgram(ModelDir(), QStringLiteral("run_") + AssessmentID(),
                    FCurrentAssessent->InputFileName()))
        return false;
    // Reached only when RunProgram succeeded. That alone is not enough, as the marker file must be
    // there too.
    const bool result = checkOutput();
    if (!result) ExplainMissingMarker(QStringLiteral("limnex.ok"));
    return result;
}

// Picks up the error message and the report before looking for the marker, so both are handled for
// a failed run as well. The return value depends on limnex.ok alone.
bool TVelmorModelLimnex::checkOutput() {
    setErrorMessage();
    setAssessmentReport();
    return QFileInfo::exists(ModelDir() + QStringLiteral("/limnex.ok"));
}

// Without a summary file nothing is appended, and checkOutput carries on to its marker test.
void TVelmorModelLimnex::setAssessmentReport() {
    const QString sum = getSummaryFilename(FCurrentAssessent);
    if (!QFileInfo::exists(sum)) return;
    AppendReport(FModelName, true,
                 MarkedBlockLines(sum, QStringLiteral("LIMNEX REPORT"),
                                  QStringLiteral("End of LIMNEX REPORT")));
}

void TVelmorModelLimnex::getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) {
    if (!slSummary) return;
    TVelmorModel::getSummaryOutput(aAssessment, slSummary);
    // Called for its side effects, the error message and the report, ahead of AppendRunTexts. The
    // result is not used, so a run without a marker still gets its summary.
    checkOutput();
    AppendRunTexts(slSummary);
}
