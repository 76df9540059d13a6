/*
 * Builds the KORVA input file from a scenario template, runs the program on it and takes the
 * report blocks of its summary file into the assessment. createInputFiles replaces the tagged
 * template lines, calling getApplicationsText for the application table and getSubstanceText for
 * the substance and its soil metabolites. It also stores the input path in the row and the
 * scenario name in FSolvarID; executeModel depends on both, so it must come second. Scenario files
 * that a successful run leaves behind go into a cache folder, from which later runs take them.
 */
#include "TVelmorModelKorva.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "ModelTextFile.h"
#include "QORExtTypes.h"
#include "QORFormat.h"
#include "ScenarioRows.h"
#include "TCollectionGenerator_Unit.h"
#include "TdcApplications_Unit.h"
#include "TdciAssessments_Unit.h"
#include "Utils.h"

namespace {

const QString cCode = QStringLiteral("SubstanceCode");

// One substance of the input file, the parent or a metabolite. The GUID tells whether it is
// already listed; the code ends the parameter names in the file, as in DT50Ref_ followed by the
// code.
struct TCompound {
    QString GUID;
    QStringList Info;
    QString Code() const { return InfoValue(Info, cCode); }
    QString Value(const char* aAttribute) const {
        return InfoValue(Info, QString::fromLatin1(aAttribute));
    }
};

// A per-compound line: the attribute, the format (value, code, comment) and the comment.
struct TLine {
    const char* Attribute;
    const char* Format;
    const char* Comment;
};

QString FormatLine(const TLine& aLine, const TCompound& aCompound) {
    TQORFormatArgs args{aCompound.Value(aLine.Attribute), aCompound.Code()};
    // An empty comment adds no argument, so such a format may hold two placeholders, value and
    // code, while a line with a comment needs a third. The MolEntSor line is of the first kind,
    // the PreVapRef line of the second.
    if (*aLine.Comment) args.append(QString::fromUtf8(aLine.Comment));
    return QORFormat(QString::fromLatin1(aLine.Format), args);
}

// Every compound's lines of one section, each compound followed by an empty line when asked.
void AddSection(const QList<TCompound>& aCompounds, std::initializer_list<TLine> aLines,
                bool aBlankAfterCompound, QStringList& aOut) {
    // The lines of one compound stay together: with lines a and b and compounds P and M the order
    // is a_P, b_P, a_M, b_M.
    for (const TCompound& c : aCompounds) {
        for (const TLine& line : aLines) aOut.append(FormatLine(line, c));
        if (aBlankAfterCompound) aOut.append(QString());
    }
}

// The option word of a numbered choice; a value that is no integer raises a conversion error.
QString OptionWord(const QString& aValue, const QStringList& aWords) {
    bool ok = false;
    const int n = aValue.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(aValue));
    // The choice counts from 1: with three words, 2 gives the second one. A number outside the
    // list, such as 0 or 4, is written as it came.
    if (n >= 1 && n <= aWords.size()) return aWords[n - 1];
    return aValue;
}

// Column heads of a depth table. The rows below it must hold one factor per compound in this same
// order.
QString HorHeader(const QList<TCompound>& aCompounds) {
    QString header = QStringLiteral("hor");
    for (const TCompound& c : aCompounds) header += QLatin1Char(' ') + c.Code();
    return header;
}

// The separator is part of aEach: 0.31 with " 0.50" and a count of 3 gives "0.31 0.50 0.50 0.50".
QString RepeatedRow(const QString& aFirst, const QString& aEach, qsizetype aCount) {
    QString row = aFirst;
    for (qsizetype i = 0; i < aCount; ++i) row += aEach;
    return row;
}

}  // namespace

// aCacheDir is joined directly with file names, so it has to end with a separator.
TVelmorModelKorva::TVelmorModelKorva(const QString& aModelsRoot, TSubstanceLibrary* aLibrary,
                                     const QString& aCacheDir)
    : TVelmorModel(aModelsRoot, aLibrary), FCacheDir(aCacheDir) {
    setModelParams();
}

// The model name is also the folder name that getInputFilename spells out as a literal; the two
// have to change together.
void TVelmorModelKorva::setModelParams() {
    FModelName = QStringLiteral("KORVA");
    FModelExe = QStringLiteral("Korvamodel");
}

// Builds the same path that createInputFiles writes to, so that the file can be found without a
// run; keep the two in step.
QString TVelmorModelKorva::getInputFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QStringLiteral("/KORVA/") +
           QString::number(aAssessment->GetASSESSMENTID()) + QStringLiteral(".krv");
}

// Makes one table row per application, in the order that SortOnApplicationDate gives. The
// collection is open just for the time of the loop.
QStringList TVelmorModelKorva::getApplicationsText() {
    QStringList lines{QStringLiteral("table Applications")};
    TdcApplications* applications = FCurrentAssessent->Applications();
    applications->Open();
    applications->SortOnApplicationDate(true);
    for (int i = 0; i < applications->Count(); ++i) {
        const TdciApplications* a = applications->ItemAt(i);
        const QString code = getApplicationTypeCode(a->GetApplicationTypeID());
        // Date, type code and dosage in fixed widths; a dosage of 1.5 fills its nine places as
        // three blanks and 1.5000.
        QString row =
            QORFormat(QStringLiteral("%-13s %9s %9.4f"),
                      {KorvaModelDateToStr(a->GetApplicationDate()), code, a->GetDosage()});
        // An AppSolSur row ends after the dosage. The other types carry one more column, filled
        // with 0 when the type takes no parameter, so that their rows keep the same number of
        // columns.
        if (code != QStringLiteral("AppSolSur")) {
            const bool withParameter =
                code == QStringLiteral("AppCrpUsr") || DoNeedDepth(a->GetApplicationTypeID());
            row += QORFormat(QStringLiteral("%9f"),
                             {withParameter ? a->GetApplicationParameter() : 0.0});
        }
        lines.append(row);
    }
    applications->Close();
    lines.append(QStringLiteral("end_table"));
    return lines;
}

// Collects the parent and its metabolites first and then writes the sections in a fixed order,
// each running through the same compound list. The options chosen for a substance do not shorten
// the text: the blocks under the "If" headings are written for each compound in any case.
QStringList TVelmorModelKorva::getSubstanceText(const QString& aSubstanceGUID) {
    QStringList out;
    const QStringList parentInfo = FLibrary->SubstanceInfo(aSubstanceGUID);
    // A substance the library does not know gives no text at all, so the later code can rely on
    // having at least one compound.
    if (parentInfo.isEmpty()) return out;
    QList<TCompound> compounds{{aSubstanceGUID, parentInfo}};
    QStringList rows;
    // Walks down the metabolites depth first. It takes an index and copies GUID and code, because
    // appending to compounds in the loop may move the list's elements and leave a reference
    // dangling.
    std::function<void(int)> walk = [&](int aIndex) {
        const QString guid = compounds[aIndex].GUID;
        const QString code = compounds[aIndex].Code();
        for (const TMetabolite& m : FLibrary->Metabolites(guid, cCompartmentSoil)) {
            // The relation is recorded before the test for a known compound, so a metabolite with
            // two parents gets two rows but one place in the list. If P forms A and B, in that
            // order, and A forms B, the rows are P to A, A to B, P to B, and the compounds are P,
            // A, B.
            rows.append(QORFormat(
                QStringLiteral("%-4s %s -> %s"),
                {InfoValue(m.Info, QStringLiteral("FraPrtDau")), code, InfoValue(m.Info, cCode)}));
            bool listed = false;
            for (const TCompound& c : compounds) listed = listed || c.GUID == m.GUID;
            // Besides preventing duplicates this ends the recursion when a metabolite leads back
            // to a compound already listed.
            if (listed) continue;
            compounds.append({m.GUID, m.Info});
            walk(int(compounds.size()) - 1);
        }
    };
    walk(0);

    // 1, 2: compounds and molar masses.
    out << QStringLiteral(
               "* Compounds. First compound is the parent pesticide, the others are metabolites.")
        << QStringLiteral("table compounds");
    // The parent has index 0 from the start of the walk, which gives the order that the heading
    // above promises.
    for (const TCompound& c : compounds) out.append(c.Code());
    out << QStringLiteral("end_table");
    // The library's attribute name and the name in the input file can differ, as here with MolMass
    // and MolMas. No comment argument is passed, since the text is part of the format.
    AddSection(compounds, {{"MolMass", "%-16s MolMas_%s (g.mol-1)    Molar mass [10|10000]", ""}},
               false, out);
    // 3: transformation table and its example.
    out << QString() << QStringLiteral("* Transformation table (parent-daughter relationships)")
        << QStringLiteral("* The \"end\" substance is the final transformation product")
        << QStringLiteral("* Condition: Sum of rows should be 1 (see theory document)") << QString()
        << QStringLiteral("table FraPrtDau (mol.mol-1)") << rows << QStringLiteral("end_table")
        << QString()
        << QStringLiteral(
               "* Example for a pesticide with two daughters, named \"met1\" and \"met2\":")
        << QStringLiteral(
               "* Line 1: pest is transformed into met1 (25%), met2 (70%) and undefined "
               "end products (5%)")
        << QStringLiteral(
               "* Line 2: met1 is transformed into met2 (16%) and undefined end "
               "products (84%)")
        << QStringLiteral("* Line 3: met2 is transformed into undefined end products only (100%)")
        << QStringLiteral("* table FraPrtDau (mol.mol-1)")
        << QStringLiteral("* pest    met1   met2   end")
        << QStringLiteral("* 0.00    0.25   0.70   0.05   pest")
        << QStringLiteral("* 0.00    0.00   0.16   0.84   met1")
        << QStringLiteral("* 0.00    0.00   0.00   1.00   met2") << QStringLiteral("* end_table");
    // 4: transformation rates.
    out << QString() << QStringLiteral("* Transformation rate parameters");
    // Places the continuation lines under the comment column of the OptDT50 line: 20 + 1 + 7 + 1 +
    // 21 + 1 = 51 characters come before it, as long as the code fits in its 21 places.
    const QString blanks51(51, QLatin1Char(' '));
    // OptDT50 is the same fixed word for each compound. OptCntLiqTraRef is compared without regard
    // to case, so yes and YES both give OptimumConditions; any other value, an empty one included,
    // gives NonOptimumConditions.
    for (const TCompound& c : compounds) {
        out << QORFormat(QStringLiteral("%-20s %s_%-21s %s"),
                         {QStringLiteral("EqlDom_Input"), QStringLiteral("OptDT50"), c.Code(),
                          QStringLiteral("Option for DT50: Input or Calculate in")})
            << blanks51 + QStringLiteral("equilibrium domain (EqlDom) or in liquid phase")
            << blanks51 + QStringLiteral("only (LiqPhs)")
            << FormatLine(
                   {"DT50Ref", "%-20s DT50Ref_%s   (d)           %s", "Half-life time [1|1e6]"}, c)
            << FormatLine({"TemRefTra", "%-20s TemRefTra_%s (C)           %s",
                           "Temperature at which DT50 is measured [5|30]"},
                          c)
            << FormatLine({"ExpLiqTra", "%-20s ExpLiqTra_%s (-)           %s",
                           "Exponent for the effect of liquid [0|5]"},
                          c)
            << (c.Value("OptCntLiqTraRef").toUpper() == QStringLiteral("YES")
                    ? QStringLiteral("OptimumConditions    OptCntLiqTraRef_")
                    : QStringLiteral("NonOptimumConditions OptCntLiqTraRef_")) +
                   c.Code() + QStringLiteral("         OptimumConditions or NonOptimumConditions")
            << FormatLine({"CntLiqTraRef", "%-20s CntLiqTraRef_%s (kg.kg-1)  %s",
                           "Liq. content at which DT50 is measured [0|1]"},
                          c)
            << FormatLine({"MolEntTra", "%-20s MolEntTra_%s    (kJ.mol-1) %s",
                           "Molar activation energy [0|200]"},
                          c)
            << QString();
    }
    // 5: depth factor of the transformation.
    const QString horizonComment = QStringLiteral(
        "* If \u2018horizon\u2019 option selected then specify factor for each horizon");
    const QString interpolateComment = QStringLiteral(
        "* If \u2018interpolate\u2019 option selected then specify factor and depth");
    out << QString()
        << QStringLiteral("* Two options for input possible for FacZTra: interpolate or horizon")
        << horizonComment << interpolateComment << QStringLiteral("table interpolate FacZTra (-)")
        << HorHeader(compounds);
    const qsizetype n = compounds.size();
    // The table ends at 3.20 for cultivation type 1 and at 5.00 for the other types. Both lie
    // below the 1.01 row, so the depths keep rising.
    const QString lastDepth =
        FCultivationType == 1 ? QStringLiteral("3.20") : QStringLiteral("5.00");
    // Pairs of close depths turn the interpolated factor into steps: it stays 1.00 down to 0.30,
    // is 0.50 from 0.31 to 0.60, 0.30 from 0.61 to 1.00, and 0 from 1.01 on.
    const std::pair<QString, QString> depthRows[] = {
        {QStringLiteral("0.00"), QStringLiteral(" 1.00")},
        {QStringLiteral("0.30"), QStringLiteral(" 1.00")},
        {QStringLiteral("0.31"), QStringLiteral(" 0.50")},
        {QStringLiteral("0.60"), QStringLiteral(" 0.50")},
        {QStringLiteral("0.61"), QStringLiteral(" 0.30")},
        {QStringLiteral("1.00"), QStringLiteral(" 0.30")},
        {QStringLiteral("1.01"), QStringLiteral(" 0.00")},
        {lastDepth, QStringLiteral(" 0.00")}};
    // Each compound gets the same factor, so with two compounds the third row reads 0.31 0.50
    // 0.50.
    for (const auto& [depth, factor] : depthRows) out << RepeatedRow(depth, factor, n);
    out << QStringLiteral("end_table") << QString();
    // 6: Freundlich sorption.
    out << QStringLiteral("* Freundlich equilibrium sorption");
    // The library holds this option as a number from 1 to 3; 2 is written as pH-dependent. Text
    // that is no integer, an empty value included, raises EConvertError out of createInputFiles,
    // before it has saved a file.
    for (const TCompound& c : compounds) {
        out << QORFormat(QStringLiteral("%-16s OptCofFre_%s             %s"),
                         {OptionWord(c.Value("OptCofFreCode"),
                                     {QStringLiteral("UserDefined"), QStringLiteral("pH-dependent"),
                                      QStringLiteral("pH-independent")}),
                          c.Code(), QStringLiteral("pH-dependent, pH-independent, CofFre")})
            << FormatLine({"ConLiqRef", "%-16s ConLiqRef_%s (mg.L-1)    %s",
                           "Reference conc. in liquid phase [0.1|-]"},
                          c)
            << FormatLine({"ExpFre", "%-16s ExpFre_%s (-)            %s",
                           "Freundlich sorption exponent [0.1|1.3]"},
                          c)
            << QString();
    }
    // 7: pH-independent sorption.
    out << QStringLiteral(
        "* If pH-independent (use the coefficient for sorption on organic matter):");
    // KomEql is read twice: KomEqlMax, the value for dry soil, is given the same number. The range
    // stands on a line of its own after 45 blanks, which matches the start of the comment above it
    // for a code of five characters (40 + 5).
    for (const TCompound& c : compounds) {
        out << FormatLine({"KomEql", "%-16s KomEql_%s    (L.kg-1)    %s",
                           "Coef. eql. sorption on org. matter [0|1e9]"},
                          c)
            << FormatLine({"KomEql", "%-16s KomEqlMax_%s (L.kg-1)    %s",
                           "Coef. eql. sorption on org. matter in dry soil"},
                          c)
            << QString(45, QLatin1Char(' ')) + QStringLiteral("[0|1e9]") << QString();
    }
    // 8: pH-dependent sorption.
    out << QStringLiteral(
        "* If pH-dependent (use pKa value and coefficient for sorption on organic matter):");
    // Runs by index because the first compound, the parent, gets one line more than the others.
    for (qsizetype i = 0; i < n; ++i) {
        const TCompound& c = compounds[i];
        out << FormatLine({"KomEqlAcid", "%-16s KomEqlAcid_%s (L.kg-1)   %s",
                           "Coef. for eql. sorption on om - acid [0|1e9]"},
                          c)
            << FormatLine({"KomEqlBase", "%-16s KomEqlBase_%s (L.kg-1)   %s",
                           "Coef. for eql. sorption on om - base [0|1e9]"},
                          c)
            << FormatLine({"pKa", "%-16s pKa_%s        (-)        %s",
                           "Coef. for influence of pH on sorption [0|14]"},
                          c);
        // pHCorrection carries no compound code in its name, so it is written once, with the
        // parent's value.
        if (i == 0)
            out << QORFormat(QStringLiteral("%-16s pHCorrection     (-)        %s"),
                             {c.Value("pHCorrection"), QStringLiteral("pH correction [-2|1]")});
        out << QString();
    }
    // 9: sorption coefficient.
    out << QStringLiteral(
        "* If CofFre (specify the depth dependence and the coefficient for equilibrium sorption):");
    // The last two lines have an empty comment and therefore a format with two placeholders. Each
    // compound's group ends with an empty line.
    AddSection(
        compounds,
        {{"KSorEql", "%-16s KSorEql_%s    (L.kg-1)   %s", "Coef. for equilibrium sorption [0|1e9]"},
         {"MolEntSor", "%-16s MolEntSor_%s  (kJ.mol-1)", ""},
         {"TemRefSor", "%-16s TemRefSor_%s  (C)", ""}},
        true, out);
    // 10: depth factor of the sorption.
    out << QStringLiteral("* Two options for input possible for FacZSor: interpolate or horizon")
        << horizonComment << interpolateComment
        << QStringLiteral(
               "table interpolate FacZSor  (-)              Factor for the effect of depth [0|1]")
        << HorHeader(compounds);
    // The factor depends on the cultivation type alone and not on the compound.
    const QString sorFactor =
        FCultivationType == 1 ? QStringLiteral(" 1.0") : QStringLiteral(" -99");
    // Rows are numbered 1 to 8 here, whereas the FacZTra table has depths in its first column. For
    // type 1 and two compounds row 3 reads "3 1.0 1.0".
    for (int r = 1; r <= 8; ++r) out << RepeatedRow(QString::number(r), sorFactor, n);
    out << QStringLiteral("end_table") << QString() << QStringLiteral("* End If") << QString();
    // 11: gas/liquid partitioning.
    out << QStringLiteral("* Gas/liquid partitioning");
    AddSection(
        compounds,
        {{"PreVapRef", "%-16s PreVapRef_%s (Pa)        %s", "Saturated vapour pressure [0|2e5]"},
         {"TemRefVap", "%-16s TemRefVap_%s (C)         %s", ".. measured at [0|40]"},
         {"MolEntVap", "%-16s MolEntVap_%s (kJ.mol-1)  %s",
          "Molar enthalpy of vaporisation [-200|200]"},
         {"SlbWatRef", "%-16s SlbWatRef_%s (mg.L-1)    %s", "Solubility in water [1e-9|1e6]"},
         {"TemRefSlb", "%-16s TemRefSlb_%s (C)         %s", ".. measured at [0|40]"},
         {"MolEntSlb", "%-16s MolEntSlb_%s (kJ.mol-1)  %s",
          "Molar enthalpy of dissolution [-200|200]"}},
        true, out);
    // 12: non-equilibrium sorption.
    out << QStringLiteral("* Non-equilibrium sorption");
    AddSection(
        compounds,
        {{"CofDesRat", "%-16s CofDesRat_%s (d-1)       %s", "Desorption rate coefficient [0|0.5]"},
         {"FacSorNeqEql", "%-16s FacSorNeqEql_%s (-)      %s", "CofFreNeq/CofFreEql [0|-]"}},
        true, out);
    // 13: uptake.
    out << QStringLiteral("* Uptake");
    // No empty line follows the compounds here, which is why the next section starts by adding
    // one; sections that pass true leave it behind themselves.
    AddSection(
        compounds,
        {{"FacUpt", "%-16s FacUpt_%s (-)            %s", "Coefficient for uptake by plant [0|10]"}},
        false, out);
    // 14: canopy processes.
    out << QString() << QStringLiteral("* Canopy processes");
    // The stored number is turned into a word as for OptCofFre: 1 Lumped, 2 Specified, 3
    // Calculated, with the same conversion error for text that is no integer.
    for (const TCompound& c : compounds) {
        out << QORFormat(QStringLiteral("%-16s OptDspCrp_%s (d)         %s"),
                         {OptionWord(c.Value("OptDspCrp"),
                                     {QStringLiteral("Lumped"), QStringLiteral("Specified"),
                                      QStringLiteral("Calculated")}),
                          c.Code(), QStringLiteral("Lumped, Specified or Calculated")});
    }
    // 15 to 17: the three canopy options.
    out << QString() << QStringLiteral("* If Lumped:");
    AddSection(
        compounds,
        {{"DT50DspCrp", "%-16s DT50DspCrp_%s (d)        %s", "Half-life at crop surface [1|1e6]"}},
        false, out);
    // Shared by the Specified and the Calculated block, so DT50PenCrp appears twice with the same
    // value. DT50TraCrp is repeated too, with a different comment in each block.
    const TLine penetration{"DT50PenCrp", "%-16s DT50PenCrp_%s (d)        %s",
                            "Half-life due to penetration [1|1e6]"};
    out << QString() << QStringLiteral("* If Specified:");
    AddSection(compounds,
               {penetration,
                {"DT50VolCrp", "%-16s DT50VolCrp_%s (d)        %s",
                 "Half-life due to volatilization [1|1e6]"},
                {"DT50TraCrp", "%-16s DT50TraCrp_%s (d)        %s",
                 "Half-life due to transformation [1|1e6]"}},
               true, out);
    out << QStringLiteral("* If Calculated:");
    AddSection(compounds,
               {penetration,
                {"DT50TraCrp", "%-16s DT50TraCrp_%s (d)        %s",
                 "Half-life due to photo-transformation [1|1e6]"}},
               true, out);
    // Fixed values that depend neither on the substance nor on the assessment; their names carry
    // no compound code, so they are written once.
    out << QStringLiteral(
               "500.0            RadGloRef        (W.m-2)    Global solar radiation for DT50TraCrp")
        << QStringLiteral(
               "0.0              FraDepRex        (-)        Fraction of deposit with reduced "
               "exposure")
        << QStringLiteral(
               "0.2              FacTraDepRex     (-)        Factor for the effect of restricted "
               "exposure of")
        << QStringLiteral("                                             deposit on transformation")
        << QStringLiteral(
               "0.2              FacVolDepRex     (-)        Factor for the effect of restricted "
               "exposure of")
        << QStringLiteral("                                             deposit on volatilisation")
        << QStringLiteral(
               "0.2              FacPenDepRex     (-)        Factor for the effect of restricted "
               "exposure of")
        << QStringLiteral("                                             deposit on penetration")
        << QStringLiteral(
               "0.2              FacWasDepRex     (-)        Factor for the effect of restricted "
               "exposure of")
        << QStringLiteral("                                             deposit on wash-off")
        << QStringLiteral("* End If") << QString();
    // 18: wash-off.
    AddSection(compounds,
               {{"FacWasCrp", "%-16s FacWasCrp_%s (m-1)       %s", "Wash-off factor [1e-6|0.1]"}},
               false, out);
    // 19: diffusion.
    out << QString() << QStringLiteral("* Diffusion of solute in liquid and gas phases");
    AddSection(compounds,
               {{"CofDifWatRef", "%-16s CofDifWatRef_%s (m2.d-1) %s",
                 "Reference diff. coeff. in water [10e-5|3e-4]"},
                {"CofDifAirRef", "%-16s CofDifAirRef_%s (m2.d-1) %s",
                 "Reference diff. coeff. in air [0.1|3]"},
                {"TemRefDif", "%-16s TemRefDif_%s (C)         %s",
                 "Diff. coeff measured at temperature [10|30]"}},
               true, out);
    return out;
}

// Checks the scenario before writing anything, fills the template in memory, then saves the input,
// weather and lower boundary files and brings in cached scenario files. A refusal or an exception
// in the template loop therefore leaves no half-written input file.
bool TVelmorModelKorva::createInputFiles(bool /*doExecute*/) {
    // Cleared first, so that a refused preparation does not leave the scenario name of an earlier
    // run for the cache step in executeModel.
    FSolvarID.clear();
    const QString cropCode = FCurrentAssessent->GetCropCode();
    TCropScenarioRow crop;
    TKorvaScenarioRow scenario;
    // Cultivation type 2 takes scenario 1, the other types scenario 2. The crop row supplies the
    // years of the simulation.
    const int scenarioID = FCultivationType == 2 ? 1 : 2;
    if (!FindCropScenario(cropCode, crop) || !FindKorvaScenario(scenarioID, scenario)) {
        // The run fails here with this message; started without its input the model would
        // fail later and the message would be lost.
        Refuse(QStringLiteral("KORVA scenario not found for cropcode %1").arg(cropCode));
        return false;
    }
    // These three names become parts of file paths below and are checked before the first use.
    for (const QString& name : {scenario.Caption, scenario.MeteoFileName, scenario.BotFileName}) {
        if (!IsPlainFileName(name)) {
            Refuse(QStringLiteral("Invalid file name in KORVA scenario: %1").arg(name));
            return false;
        }
    }
    // The caption serves both as the SolvarID in the input and as the base name of the .bfo and
    // .swe files.
    FSolvarID = scenario.Caption;
    QStringList lines;
    // A line holding a tag is replaced as a whole by one or more lines, and the first matching
    // test decides. The comparison is case-sensitive, so @FileNameBotFile must be spelt in the
    // template just as it is here.
    for (const QString& line : SplitTextLines(scenario.Data)) {
        if (line.contains(QStringLiteral("@START"))) {
            // The simulation starts six years before the crop's first year and ends with its last
            // year: 2001 and 2010 give 01-Jan-1995 and 31-Dec-2010.
            lines << QStringLiteral(
                         "01-Jan-%1       TimStart                    Begin time of "
                         "simulation [01-Jan-1900|-]")
                         .arg(crop.StartYear - 6);
        } else if (line.contains(QStringLiteral("@END"))) {
            lines << QStringLiteral(
                         "31-Dec-%1       TimEnd                      End time of "
                         "simulation [TimStart|-]")
                         .arg(crop.EndYear);
        } else if (line.contains(QStringLiteral("@SOLVARID"))) {
            lines << FSolvarID + QStringLiteral(
                                     "  SolvarID                      Dutch surface water "
                                     "standard scenario for summer");
        } else if (line.contains(QStringLiteral("@APPLICATIONSCHEME"))) {
            lines << QORFormat(QStringLiteral("%-23s ApplicationScheme     Application scheme"),
                               {QStringLiteral("ApplicationScheme_Soram")});
        } else if (line.contains(QStringLiteral("@APPLICATIONSTABLE"))) {
            lines << getApplicationsText();
        } else if (line.contains(QStringLiteral("@NAMESUBSTANCE"))) {
            // Reads the code from the same GUID and attribute as the first row of the compounds
            // table, so the name given here matches an entry there.
            lines << QORFormat(
                QStringLiteral("%-23s SubstanceName         Substance name"),
                {InfoValue(FLibrary->SubstanceInfo(FCurrentAssessent->GetSubstanceGUID()), cCode)});
        } else if (line.contains(QStringLiteral("@SUBSTANCE"))) {
            lines << getSubstanceText(FCurrentAssessent->GetSubstanceGUID());
        } else if (line.contains(QStringLiteral("@FileNameBotFile"))) {
            lines << scenario.BotFileName + QStringLiteral(" LowerBoundaryFile");
        } else if (line.contains(QStringLiteral("@METEO")) ||
                   line.contains(QStringLiteral("@LOWERBOUNDARY"))) {
            const QString tag = line.contains(QStringLiteral("@METEO"))
                                    ? QStringLiteral("@METEO")
                                    : QStringLiteral("@LOWERBOUNDARY");
            // A template with one of these tags stops the run here instead of passing the tag on
            // to the model as text.
            throw Exception(QStringLiteral("tag %1 found. Invalid template file version").arg(tag));
        } else {
            lines << line;
        }
    }
    const QString dir = ModelDir() + QLatin1Char('/');
    const QString input = dir + AssessmentID() + QStringLiteral(".krv");
    SaveModelLines(input, lines);
    // executeModel passes this stored path to the program as its argument.
    FCurrentAssessent->SetInputFileName(input);
    // The weather and boundary data come from the scenario row as text and go beside the input
    // file under the names the row gives. The input names the boundary file without its .bot
    // suffix.
    SaveModelLines(dir + scenario.MeteoFileName + QStringLiteral(".met"),
                   SplitTextLines(scenario.Meteo));
    SaveModelLines(dir + scenario.BotFileName + QStringLiteral(".bot"),
                   SplitTextLines(scenario.Bot));
    // Scenario files of an earlier run, kept in the cache, spare KORVA their making.
    const QString bfo = FSolvarID + QStringLiteral(".bfo");
    const QString swe = FSolvarID + QStringLiteral(".swe");
    // A file already in the model folder is kept; the cache just fills a gap.
    if (QFileInfo::exists(FCacheDir + bfo) && !QFileInfo::exists(dir + bfo)) {
        YieldNow();
        CopyModelTextFile(FCacheDir + bfo, dir + bfo);
        YieldNow();
    }
    // The .swe file is taken from the cache only if a .bfo file is in the model folder by now,
    // which is why the .bfo step comes first. With a cached .swe alone, nothing is copied.
    if (QFileInfo::exists(dir + bfo) && QFileInfo::exists(FCacheDir + swe) &&
        !QFileInfo::exists(dir + swe)) {
        YieldNow();
        CopyModelTextFile(FCacheDir + swe, dir + swe);
        YieldNow();
    }
    return true;
}

// Needs a finished createInputFiles for the input path and FSolvarID. When the program itself
// fails, RunProgram has already put the reason in the row, and neither the report nor the cache is
// touched.
bool TVelmorModelKorva::executeModel() {
    if (!RunProgram(ModelDir(), QStringLiteral("run_") + AssessmentID(),
                    FCurrentAssessent->InputFileName()))
        return false;
    const bool result = checkOutput();
    // Must follow checkOutput, whose setErrorMessage may replace the row's message and would
    // overwrite an explanation set earlier.
    if (!result) ExplainMissingMarker(QStringLiteral("korva.ok"));
    // Only the files of a successful run go into the cache; a cache file is never replaced.
    if (result && !FSolvarID.isEmpty()) {
        // The two files are handled separately: if the cache has the .bfo but not the .swe, just
        // the .swe is added.
        const QString dir = ModelDir() + QLatin1Char('/');
        for (const QString& ext : {QStringLiteral(".bfo"), QStringLiteral(".swe")}) {
            const QString name = FSolvarID + ext;
            if (QFileInfo::exists(dir + name) && !QFileInfo::exists(FCacheDir + name))
                CopyModelTextFile(dir + name, FCacheDir + name);
        }
    }
    return result;
}

// Takes the model's error file and report into the row whether or not the run succeeded. The
// result depends on the marker file alone, so an error text in the row does not by itself make the
// run fail.
bool TVelmorModelKorva::checkOutput() {
    setErrorMessage();
    setAssessmentReport();
    return QFileInfo::exists(ModelDir() + QStringLiteral("/korva.ok"));
}

void TVelmorModelKorva::setAssessmentReport() {
    const QString sum = getSummaryFilename(FCurrentAssessent);
    if (!QFileInfo::exists(sum)) return;
    const QStringList lines = LoadModelLines(sum);
    QStringList taken;
    // Ignores an index outside the file, so a heading on the first line or an end mark on the last
    // one needs no special case.
    auto takeAt = [&](qsizetype i) {
        if (i >= 0 && i < lines.size()) taken.append(lines[i] + QLatin1Char('@'));
    };
    bool open = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The ditch summary ends the reading. In place of this line a fixed end line is written,
        // followed by the next line of the file and the closing @; nothing after that is taken.
        if (line.contains(QStringLiteral("Ditch 1 summary"))) {
            taken.append(QStringLiteral("* End of KORVA REPORT: Drainage@"));
            takeAt(i + 1);
            taken.append(QStringLiteral("@"));
            break;
        }
        // Has to be tested before the heading, because the end line contains the words KORVA
        // REPORT too and would otherwise open a new block.
        if (line.contains(QStringLiteral("End of KORVA REPORT"))) {
            // An end line without an open block adds nothing.
            if (open) {
                takeAt(i);
                takeAt(i + 1);
                taken.append(QStringLiteral("@"));
            }
            open = false;
            continue;
        }
        if (line.contains(QStringLiteral("KORVA REPORT"))) {
            // Takes the line above the heading; the heading itself follows through the test at the
            // end of the loop, now that the block is open.
            takeAt(i - 1);
            open = true;
        }
        if (open) takeAt(i);
    }
    // Reached with an empty list as well when the summary file exists but holds no block; the
    // header is then handed over without lines.
    AppendReport(FModelName, false, taken);
}

// Adds the error message but not the report text, unlike the HYDROVAN runner. The message is read
// from FCurrentAssessent and not from aAssessment, so the current assessment must be set by then.
void TVelmorModelKorva::getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) {
    if (!slSummary) return;
    TVelmorModel::getSummaryOutput(aAssessment, slSummary);
    const QString error = FCurrentAssessent->GetErrorMessage();
    if (!error.isEmpty()) slSummary->append(error);
}
