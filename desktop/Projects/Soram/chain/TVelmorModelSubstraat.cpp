/*
 * Builds the input file of the substrate emission model, runs the program and puts its summary
 * block in the report. createInputFiles walks the scenario's template line by line and swaps each
 * marker line for the flux file name, the compound text, the application table or the LAI of the
 * crop; other lines pass unchanged. executeModel then copies the flux file of the water-flow run
 * into the model folder. Input and copy must name that file alike, so both put the name through
 * removespaces. The text builders work on FCurrentAssessent and FLibrary, and FHydrovanDir must be
 * set before the run.
 */
#include "TVelmorModelSubstraat.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "ModelTextFile.h"
#include "QORDialect.h"
#include "QORExtTypes.h"
#include "QORFormat.h"
#include "ScenarioRows.h"
#include "TCollectionGenerator_Unit.h"
#include "TdcApplicationTypes_Unit.h"
#include "TdcApplications_Unit.h"
#include "TdcCropInterceptions_Unit.h"
#include "TdcMitigation_Unit.h"
#include "TdcTargetApplications_Unit.h"
#include "TdciAssessments_Unit.h"
#include "Utils.h"

namespace {

const QString cCode = QStringLiteral("SubstanceCode");
const char* const cEndOfPipe = "";  // marks the end-of-pipe removal row in the table below

// The property lines of a compound: attribute, format, empty line after it.
struct TPropertyLine {
    // Key of the value in the library's info list. It can differ from the name the model reads, as
    // MolMass does from MolMas_.
    const char* Attribute;
    // Takes two strings in this order: the value, then the compound code. The value is padded to
    // 18 characters, so one of 3 characters gets 15 blanks and the names line up.
    const char* Format;
    bool Blank;
};

// The rows are written in this order for each compound, so moving a row moves its line in the
// input file.
const TPropertyLine cPropertyLines[] = {
    {"MolMass", "%-18s MolMas_%s (g.mol-1)", false},
    {"DT50RecWatRef", "%-18s DT50RecWatRef_%s (d)", false},
    {"TemRefTraRecWat", "%-18s TemRefTraRecWat_%s (C)", false},
    {"DT50RefDinf", "%-18s DT50RefDinf_%s (d)", false},
    {"TemRefTraDinf", "%-18s TemRefTraDinf_%s (C)", false},
    {"MolEntTraRecWat", "%-18s MolEntTraRecWat_%s (kJ.mol-1)", false},
    {"MolEntTraAir", "%-18s MolEntTraAir_%s (kJ.mol-1)", false},
    {"CofOctWat", "%-18s CofOctWat_%s (-)", true},
    {cEndOfPipe, "%-18s FraRedEndOfPipe_%s (-)", false},
    {"TemRefDif", "%-18s TemRefDif_%s (C)", false},
    {"TemRefTraAir", "%-18s TemRefTraAir_%s (C)", false},
    {"CofDifAirRef", "%-18s CofDifAirRef_%s (m2.d-1)", true},
    {"PreVapRef", "%-18s PreVapRef_%s (Pa)", false},
    {"MolEntVap", "%-18s MolEntVap_%s (kJ.mol-1)", false},
    {"TemRefVap", "%-18s TemRefVap_%s (C)", false},
    {"SlbWatRef", "%-18s SlbWatRef_%s (mg.L-1)", false},
    {"MolEntSlb", "%-18s MolEntSlb_%s (kJ.mol-1)", false},
    {"TemRefSlb", "%-18s TemRefSlb_%s (C)", false},
    {"DT50DspCrp", "%-18s DT50DspCrp_%s (d)", false},
    {"DT50DspSub", "%-18s DT50DspSub_%s (d)", false},
    {"DT50TraFlr", "%-18s DT50TraFlr_%s (d)", false},
    {"DT50TraAir", "%-18s DT50TraAir_%s (d)", true},
    {"KomEqlSub", "%-18s KomEqlSub_%s (L.kg-1)", true},
};

// Looks the code up anew at each call, which is once per table row. A type without a row gives
// "unknown", so the column is still filled and the later columns keep their place.
QString SubstrateModelCode(int aApplicationTypeID) {
    TdcApplicationTypes list;
    list.SetFilter(TrsdApplicationTypes::NameAPPLICATIONTYPEID() + QStringLiteral("=%d"),
                   {aApplicationTypeID});
    list.Open();
    const QString code =
        list.Eof() ? QStringLiteral("unknown") : list.Item()->GetSubstrateModelCode();
    list.Close();
    return code;
}

// "dd-Mon-yyyy" of a day and month in a year.
QString DateText(int aDay, int aMonth, int aYear) {
    // The day gets two digits, so 5 becomes "05-". Months is indexed from 0, so aMonth must be 1
    // to 12.
    return QString::asprintf("%.2d-", aDay) + Months[aMonth - 1] + QLatin1Char('-') +
           QString::number(aYear);
}

}  // namespace

TVelmorModelSubstraat::TVelmorModelSubstraat(const QString& aModelsRoot,
                                             TSubstanceLibrary* aLibrary)
    : TVelmorModel(aModelsRoot, aLibrary) {
    // A virtual call made while the base class is constructed cannot reach this class's override,
    // so the names are set here, once the base is complete.
    setModelParams();
}

void TVelmorModelSubstraat::setModelParams() {
    FModelName = QStringLiteral("SUBSTANCE");
    FModelExe = QStringLiteral("EmissionCore");
}

QString TVelmorModelSubstraat::getInputFilename(TdciAssessments* aAssessment) {
    // Without an assessment the name is empty. Assessment 12 gives <data
    // folder>/SUBSTANCE/12_sub.inp, and its summary differs only in the extension.
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QStringLiteral("/SUBSTANCE/") +
           QString::number(aAssessment->GetASSESSMENTID()) + QStringLiteral("_sub.inp");
}

QString TVelmorModelSubstraat::getSummaryFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QStringLiteral("/SUBSTANCE/") +
           QString::number(aAssessment->GetASSESSMENTID()) + QStringLiteral("_sub.sum");
}

QString TVelmorModelSubstraat::removespaces(const QString& aText) {
    QString text = aText;
    // One underscore per space, so the length stays the same and the name is a single word in the
    // input line.
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

QString TVelmorModelSubstraat::getHydrovanFileName() {
    const QString xml =
        getXMLFileName(FCurrentAssessent->GetProjectID(), FCurrentAssessent->GetCropCode());
    // Only the last extension is dropped: "a.b.xml" gives "a.b".
    return QFileInfo(xml).completeBaseName();
}

QStringList TVelmorModelSubstraat::getApplicationsText() {
    // The first two lines are defaults for a scheme without a pot fraction. They are overwritten
    // by index at the end, so they must stay at positions 0 and 1.
    QStringList lines{QStringLiteral("-99              AFraPot (-)"),
                      QStringLiteral("No               OptPots (-)"),
                      QString(),
                      QStringLiteral("Soram        ApplicationScheme"),
                      QString(),
                      QStringLiteral("table Applications")};
    // -99 stands for "none found yet"; the row lambda below sets it as a side effect while the
    // table is built.
    double potFraction = -99.0;
    TCropScenarioRow crop;
    FindCropScenario(FCurrentAssessent->GetCropCode(), crop);

    // One row of an application on a date.
    auto row = [&](const TdciApplications* a, int aDay, int aMonth, int aYear) {
        const int type = a->GetApplicationTypeID();
        const QString date = DateText(aDay, aMonth, aYear);
        QString text = date + QStringLiteral("-0000  ") + date + QStringLiteral("-0200 ") +
                       SubstrateModelCode(type) + QLatin1Char(' ') +
                       FormatFloatGeneral(a->GetDosage());
        // Types from 2 up get two more columns, the intercepted part and the part to air; types
        // below 2 end after the dosage.
        if (type >= 2) {
            // Without a row for the reference crop the application stays on the substrate
            // whole: nothing on the crop, nothing to air.
            const TInterception p = FindInterception(crop.ReferenceCropID, type);
            text += QLatin1Char(' ') + FormatFloatGeneral(p.Interception) + QLatin1Char(' ') +
                    FormatFloatGeneral(p.ToAir);
            // The first usable pot fraction holds for the whole scheme, since the input has one
            // place for it: rows giving none, 0.6 and 0.8 leave 0.6.
            if (potFraction == -99.0 && p.Found && p.Pots != -99.0 && !IsEmptyDouble(p.Pots))
                potFraction = p.Pots;
        }
        return text;
    };

    TdcApplications* applications = FCurrentAssessent->Applications();
    applications->Open();
    applications->SortOnApplicationDate(true);
    // With the interval on, the target applications carry full dates of their own, so each gives
    // one row. Otherwise only day and month count, and the application is repeated in each
    // scenario year.
    if (SoillessWithReusedFilterWater(FCurrentAssessent->GetProjectID()) &&
        FCurrentAssessent->GetEnableInterval()) {
        QList<std::pair<TDateTime, QString>> rows;
        for (int i = 0; i < applications->Count(); ++i) {
            TdciApplications* a = applications->ItemAt(i);
            TdcTargetApplications* targets = a->TargetApplications();
            targets->Open();
            targets->SortOnApplicationDate(true);
            for (int t = 0; t < targets->Count(); ++t) {
                const QDate d =
                    DateTimeToQDateTime(targets->ItemAt(t)->GetApplicationDate()).date();
                // The key is the whole day number, so 40000.25 and 40000.75 count as the same day.
                rows.append({std::floor(targets->ItemAt(t)->GetApplicationDate()),
                             row(a, d.day(), d.month(), d.year())});
            }
            targets->Close();
        }
        // The rows were gathered application by application, so their dates can run back. The sort
        // puts them in date order, and being stable it keeps the order of gathering within a day.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& r : rows) lines.append(r.second);
    } else {
        // Both end years are included: two applications over 2000 to 2006 give 14 rows. The year
        // of the application's own date is not used.
        for (int year = crop.StartYear; year <= crop.EndYear; ++year) {
            for (int i = 0; i < applications->Count(); ++i) {
                const TdciApplications* a = applications->ItemAt(i);
                const QDate d = DateTimeToQDateTime(a->GetApplicationDate()).date();
                lines.append(row(a, d.day(), d.month(), year));
            }
        }
    }
    applications->Close();
    // Can only be decided after all rows are built, because building them is what finds the
    // fraction.
    if (potFraction != -99.0) {
        lines[0] = FormatFloatGeneral(potFraction) + QStringLiteral("              AFraPot (-)");
        lines[1] = QStringLiteral("Yes              OptPots (-)");
    }
    lines.append(QStringLiteral("end_table"));
    return lines;
}

QStringList TVelmorModelSubstraat::getSubstanceText(const QString& aSubstanceGUID) {
    QStringList lines;
    const QStringList parentInfo = FLibrary->SubstanceInfo(aSubstanceGUID);
    // A compound unknown to the library gives no lines at all, so its marker line simply drops out
    // of the input.
    if (parentInfo.isEmpty()) return lines;
    const QString parentCode = InfoValue(parentInfo, cCode);
    // The parent goes in first; the loop below takes index 0 as the parent and heads the others as
    // metabolites.
    QList<TMetabolite> compounds{{aSubstanceGUID, parentInfo}};
    QStringList table;
    addMetabolites(aSubstanceGUID, parentCode, table, compounds, cCompartmentRecWater);

    // End-of-pipe removal per compound GUID, from the assessment's mitigation rows.
    TdcMitigation* mitigation = FCurrentAssessent->Mitigation();
    // The first mitigation row of the compound decides; without one the removal is 0. It reads the
    // collection, so it may only be called between Open and Close below.
    auto endOfPipe = [&](const QString& aGUID) {
        double value = 0.0;
        for (int i = 0; i < mitigation->Count(); ++i) {
            if (mitigation->ItemAt(i)->GetSubstanceGUID() == aGUID) {
                value = mitigation->ItemAt(i)->GetMitigation();
                break;
            }
        }
        return FormatFloatGeneral(value);
    };
    mitigation->Open();

    lines << QORFormat(QStringLiteral("%-18s SubstanceName"), {parentCode})
          << QStringLiteral("table compounds");
    for (const TMetabolite& c : compounds) lines << InfoValue(c.Info, cCode);
    lines << QStringLiteral("end_table") << QString()
          << QStringLiteral("table RecWatFraPrtDau (mol.mol-1)") << table
          << QStringLiteral("end_table") << QString();
    for (qsizetype i = 0; i < compounds.size(); ++i) {
        const TMetabolite& c = compounds[i];
        const QString code = InfoValue(c.Info, cCode);
        lines << QORFormat(i == 0
                               ? QStringLiteral("*--------------- Parent: %s ---------------")
                               : QStringLiteral("*--------------- Metabolite: %s ---------------"),
                           {code});
        for (const TPropertyLine& p : cPropertyLines) {
            // The row is recognised by the address of cEndOfPipe, not by its text, so the table
            // must use that constant itself and not a literal of its own.
            const QString value = p.Attribute == cEndOfPipe
                                      ? endOfPipe(c.GUID)
                                      : InfoValue(c.Info, QString::fromLatin1(p.Attribute));
            lines << QORFormat(QString::fromLatin1(p.Format), {value, code});
            if (p.Blank) lines << QString();
        }
    }
    mitigation->Close();
    return lines;
}

bool TVelmorModelSubstraat::createInputFiles(bool /*doExecute*/) {
    const QString cropCode = FCurrentAssessent->GetCropCode();
    TCropScenarioRow crop;
    QString data;
    // The order of the two lookups matters: the second takes the scenario ID that the first puts
    // into crop.
    if (!FindCropScenario(cropCode, crop) ||
        !FindSubstrateScenario(crop.Scenario_Substrate_ID, data)) {
        // The run fails here with this message; started without its input the model would
        // fail later and the message would be lost.
        Refuse(QStringLiteral("SUBSTRATE scenario not found for cropcode %1").arg(cropCode));
        return false;
    }
    const QString flux = removespaces(getHydrovanFileName());
    QStringList lines;
    for (const QString& line : SplitTextLines(data)) {
        // The first marker found in a line decides, and the whole line is replaced, including text
        // around the marker.
        if (line.contains(QStringLiteral("@FLUX"))) {
            lines << flux + QStringLiteral("              WatFluxFile");
        } else if (line.contains(QStringLiteral("@SUBSTANCE"))) {
            lines << getSubstanceText(FCurrentAssessent->GetSubstanceGUID());
        } else if (line.contains(QStringLiteral("@APPLICATIONSCHEME"))) {
            // The scheme's name heads the applications text.
            lines << QString();
        } else if (line.contains(QStringLiteral("@APPLICATIONSTABLE"))) {
            lines << getApplicationsText();
        } else if (line.contains(QStringLiteral("@LAI"))) {
            lines << FormatFloatGeneral(crop.LAI) + QStringLiteral("              LAI (m2.m-2)");
        } else {
            lines << line;
        }
    }
    const QString input = getInputFilename(FCurrentAssessent);
    SaveModelLines(input, lines);
    // Set only after the lines are saved, so a refused run does not get this file name.
    FCurrentAssessent->SetInputFileName(input);
    return true;
}

bool TVelmorModelSubstraat::executeModel() {
    const QString upstream = getAbsoluteDir(FHydrovanDir) + QLatin1Char('/');
    const QString name = getHydrovanFileName();
    // The copy is skipped when the name is empty, is not a plain file name or has no .wat file.
    // The program is started all the same.
    if (!name.isEmpty() && IsPlainFileName(name) &&
        QFileInfo::exists(upstream + name + QStringLiteral(".wat")))
        CopyModelTextFile(
            upstream + name + QStringLiteral(".wat"),
            ModelDir() + QLatin1Char('/') + removespaces(name) + QStringLiteral(".wat"));
    // A failed run returns before checkOutput, so it adds no report here.
    if (!RunProgram(ModelDir(), QStringLiteral("run_") + AssessmentID(), AssessmentID()))
        return false;
    return checkOutput();
}

bool TVelmorModelSubstraat::checkOutput() {
    setErrorMessage();
    setAssessmentReport();
    return true;
}

void TVelmorModelSubstraat::setAssessmentReport() {
    const QString sum = getSummaryFilename(FCurrentAssessent);
    // No summary file means no report block; it is not treated as an error here.
    if (!QFileInfo::exists(sum)) return;
    AppendReport(FModelName, true,
                 MarkedBlockLines(sum, QStringLiteral("SUBSTANCE EMISSION MODEL REPORT"),
                                  QStringLiteral("End of SUBSTANCE EMISSION MODEL REPORT")));
}

void TVelmorModelSubstraat::getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) {
    if (!slSummary) return;
    TVelmorModel::getSummaryOutput(aAssessment, slSummary);
    // Renews the error message and the report before AppendRunTexts adds the run's texts to the
    // summary.
    checkOutput();
    AppendRunTexts(slSummary);
}
