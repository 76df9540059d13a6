/*
 * Turns one assessment into a fixed-width text report on an HTML page and opens it. The values
 * that belong to the program rather than the assessment are gathered first in a TReportSources,
 * which goes with the assessment to the function that adds the lines to the page writer. The
 * application table is built as plain padded strings, so its columns depend on the page keeping
 * blanks and a fixed-width font. The assessment's collections are opened for each pass and closed
 * after it, and the page must be saved before it is viewed.
 */
#include "TfrmReports_Unit.h"

#include <QApplication>
#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include "ApplicationTitle.h"
#include "AssessmentResultViews.h"
#include "BuildDate.h"
#include "DBVersion.h"
#include "GeneralConstants.h"
#include "QORException.h"
#include "QORFormat.h"
#include "ScenarioRows.h"
#include "SubstanceLibrary.h"
#include "TCollectionGenerator_Unit.h"
#include "TDTG_unit.h"
#include "TModelManager.h"
#include "TOrvantoReport2_Unit.h"
#include "TVOXAInterface.h"
#include "TdcApplicationTypes_Unit.h"
#include "TdcApplications_Unit.h"
#include "TdcAssessments_Unit.h"
#include "TdcMitigation_Unit.h"
#include "Utils.h"
#include "VersionInfo.h"

namespace {

// The least length of the rules around the application table; a wider table gets longer ones.
const QString cDashes97 = QString(97, QLatin1Char('-'));
const QString cDashes46 = QString(46, QLatin1Char('-'));

// CAPTION of every application type by its id.
QMap<int, QString> ApplicationTypeCaptions() {
    // Copied into a map so that the collection is closed again before the table's rows are made.
    QMap<int, QString> captions;
    TdcApplicationTypes types;
    types.Open();
    for (int i = 0; i < types.Count(); ++i)
        captions.insert(types.ItemAt(i)->GetAPPLICATIONTYPEID(), types.ItemAt(i)->GetCaption());
    types.Close();
    return captions;
}

// The applications of the assessment in date order, for one pass of aVisit.
template <class TVisit>
void ForApplicationsByDate(TdciAssessments* aAssessment, TVisit aVisit) {
    TdcApplications* applications = aAssessment->Applications();
    applications->Open();
    applications->SortOnApplicationDate(true);
    for (int i = 0; i < applications->Count(); ++i) {
        // A visitor returns false to end the pass early; leaving by break still reaches the Close
        // below.
        if (!aVisit(applications->ItemAt(i))) break;
    }
    applications->Close();
}

// An assessment whose owner is null or another kind of collection gives ctUnknown, and the report
// then leaves out its parts for ctSubstrate.
TCultivationType OwnersCultivationType(const TdciAssessments* aAssessment) {
    const auto* list = dynamic_cast<const TdcAssessments*>(aAssessment->dcOwner());
    return list != nullptr ? list->CultivationType() : ctUnknown;
}

// A code without a crop object and one that raises EConvertError both give "empty", so a bad crop
// code does not stop the report; other exceptions pass through.
QString CropCaption(const QString& aCropCode) {
    try {
        if (const TDTGObject* crop = GetDTGObject(aCropCode)) return crop->Caption();
    } catch (const EConvertError&) {
        // a crop code that is no path of ids names no crop
    }
    return QStringLiteral("empty");
}

}  // namespace

// VersionFolder is not set here and keeps its default, which the report later passes to
// GetVersions.
TReportSources ProgramReportSources() {
    TReportSources sources;
    sources.Library = TModelManager::GetSingleton()->Library();
    sources.ApplicationTitle = ApplicationTitle();
    sources.ProgramVersion = TVersionInfo::GetSingleton()->MinimalVersionWithoutBuild();
    sources.BuildDate = ProgramBuildDate();
    sources.DBVersion = TDBVersion::GetSingleton()->DBVersion();
    try {
        sources.VoxaVersion = TVOXAInterface::Version();
    } catch (const Exception&) {
        // The report is still made when the VOXA version cannot be had; only its version line
        // shows the difference.
        sources.VoxaVersion = QStringLiteral("Unknown version");
    }
    sources.Now = QDateTime::currentDateTime();
    return sources;
}

// The name depends on the id alone, so a new report of the same assessment replaces its earlier
// page.
QString ReportFileName(const TdciAssessments* aAssessment) {
    return QStringLiteral("Assessment_%1").arg(aAssessment->GetASSESSMENTID());
}

// Splits at "@" when the text holds one, and only otherwise at line breaks, so breaks inside an
// "@" text stay within their piece. Empty pieces are dropped before trimming: "a@@ b" gives "a"
// and "b", while a piece of blanks alone stays as an empty line.
QStringList StoredTextLines(const QString& aText) {
    QString text = aText;
    // A NUL left in would be shown on the page as an escaped control character.
    text.remove(QChar(0));
    const QStringList pieces = text.contains(QLatin1Char('@'))
                                   ? text.split(QLatin1Char('@'))
                                   : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QStringList lines;
    for (const QString& piece : pieces) {
        if (!piece.isEmpty()) lines.append(piece.trimmed());
    }
    return lines;
}

// Works in two passes, because a column's width is known only when all rows are there: first the
// cells are collected and measured, then each is padded and joined. The result is a rule, the
// headings, a rule, the applications by date and a closing rule; without applications the headings
// and rules remain.
QStringList ApplicationLines(TdciAssessments* aAssessment, bool aTargetDates) {
    // Each column is as wide as its heading or its longest value, so that a long type does
    // not push the columns after it away from their headings; numbers stand right.
    struct TColumn {
        QString Heading;
        bool RightAligned;
        // Raised to the longest cell, heading included, before any cell is padded.
        qsizetype Width = 0;
    };
    // Cells are matched to columns by position, so the order here must be that in which the rows
    // below append their values.
    QList<TColumn> columns{{QStringLiteral("Nr"), true},
                           {QStringLiteral("Application type"), false},
                           {aTargetDates ? QStringLiteral("Target application date")
                                         : QStringLiteral("Application date"),
                            false},
                           {QStringLiteral("Dosage (kg/ha)"), true},
                           {QStringLiteral("Depth (m)"), true},
                           {QStringLiteral("Fraction intercepted (-)"), true}};
    const QMap<int, QString> captions = ApplicationTypeCaptions();
    const QString na = QStringLiteral("NA");
    const auto number = [](double aValue) { return QORFormat(QStringLiteral("%f"), {aValue}); };
    // The headings are row 0, so the size of the list is the number of the next application: 1 for
    // the first.
    QList<QStringList> rows{{}};
    for (const TColumn& column : columns) rows.first().append(column.Heading);
    ForApplicationsByDate(aAssessment, [&](TdciApplications* a) {
        const int type = a->GetApplicationTypeID();
        // One stored parameter serves two columns: the type decides whether it is shown as depth
        // or as fraction intercepted, and a column the type does not need shows "NA".
        const QString parameter = number(a->GetApplicationParameter());
        // An application date has no year: it is the day and month the user gave.
        rows.append({QString::number(rows.size()), captions.value(type, QStringLiteral("unknown")),
                     DayMonthDateToStr(a->GetApplicationDate()), number(a->GetDosage()),
                     DoNeedDepth(type) ? parameter : na,
                     DoNeedFractionIntercepted(type) ? parameter : na});
        return true;
    });
    // Cells and columns are walked side by side, never by an index of one into the other.
    const auto forCells = [&](const QStringList& aRow, const auto& aVisit) {
        // The walk ends with the shorter of the two, so a row with too few cells is not read past
        // its end.
        auto cell = aRow.cbegin();
        for (auto column = columns.begin(); column != columns.end() && cell != aRow.cend();
             ++column, ++cell)
            aVisit(*column, *cell);
    };
    for (const QStringList& row : rows)
        forCells(row, [](TColumn& aColumn, const QString& aCell) {
            aColumn.Width = std::max(aColumn.Width, aCell.size());
        });
    QStringList lines;
    for (const QStringList& row : rows) {
        QStringList cells;
        forCells(row, [&](const TColumn& aColumn, const QString& aCell) {
            // Padding never cuts a cell, as the width is at least its length: in a column of width
            // 2, "1" becomes " 1".
            cells.append(aColumn.RightAligned ? aCell.rightJustified(aColumn.Width)
                                              : aCell.leftJustified(aColumn.Width));
        });
        lines.append(cells.join(QStringLiteral("  ")));
    }
    // Every padded row is as long as the first. The headings alone take 81 characters and five
    // gaps of two, 91 in all, so the rule stays at 97; with "Target application date" they take 98
    // and the rule grows to 98.
    const QString dashes(std::max(cDashes97.size(), lines.first().size()), QLatin1Char('-'));
    lines.insert(1, dashes);
    lines.prepend(dashes);
    lines.append(dashes);
    return lines;
}

// True as soon as one application has an interception row for the crop with a usable Pots value;
// -99.0 and an empty double do not count. Without a crop scenario or without applications the
// answer is false.
bool UsedPots(TdciAssessments* aAssessment) {
    TCropScenarioRow crop;
    if (!FindCropScenario(aAssessment->GetCropCode(), crop)) return false;
    bool pots = false;
    ForApplicationsByDate(aAssessment, [&](TdciApplications* a) {
        const TInterception row = FindInterception(crop.ReferenceCropID, a->GetApplicationTypeID());
        pots = row.Found && row.Pots != -99.0 && !IsEmptyDouble(row.Pots);
        // Stops at the first application with pots, so that a later one cannot set the result back
        // to false.
        return !pots;
    });
    return pots;
}

// Only appends to the page; the caller saves it. The clock, program version and library come from
// aSources, so the same sources can be given again for a repeatable heading.
void AddAssessmentReport(TOrvantoReport2& aReport, TdciAssessments* aAssessment,
                         const TReportSources& aSources) {
    const int projectID = aAssessment->GetProjectID();
    const TCultivationType cultivationType = OwnersCultivationType(aAssessment);
    // Both conditions are needed. The result decides two things that belong together: whether the
    // interval line is shown and whether the table's dates are headed as target dates.
    const bool intervalApplies =
        SoillessWithReusedFilterWater(projectID) && aAssessment->GetEnableInterval();
    // Without a library the list is empty and the substance lines are still written.
    const QStringList substance =
        aSources.Library != nullptr
            ? aSources.Library->SubstanceInfo(aAssessment->GetSubstanceGUID())
            : QStringList();
    // Each call ends its line with a break, so an empty string makes a blank line.
    auto body = [&](const QString& aLine) { aReport.AddBodyText(aLine); };

    aReport.AddTitle1(
        QORFormat(QStringLiteral("Assessment report: %s"), {aSources.ApplicationTitle}));
    aReport.AddTitle2(QStringLiteral("General assessment information"));
    body(QORFormat(QStringLiteral("Report generated on                : %s"),
                   {aSources.Now.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))}));
    body(QORFormat(QStringLiteral("Project ID                         : %d"), {projectID}));
    // The user's texts share their line with others: each has its bidi overrides closed at
    // its own end, so that an override in the caption cannot turn the description.
    body(QORFormat(QStringLiteral("Assessment ID and Caption          : %d %s, (%s)"),
                   {aAssessment->GetASSESSMENTID(), WithBidiClosed(aAssessment->GetCaption()),
                    WithBidiClosed(aAssessment->GetDescription())}));
    body(QORFormat(QStringLiteral("Cultivation - assessment type      : %s"),
                   {GetCultivationText(cultivationType)}));
    if (cultivationType == ctSubstrate) {
        body(QORFormat(QStringLiteral("Nutrient emission reference period : %s"),
                       {getNutrientEmissionCaption(projectID)}));
    }
    body(QORFormat(QStringLiteral("Substance code                     : %s"),
                   {InfoValue(substance, QStringLiteral("SubstanceCode"))}));
    body(QORFormat(QStringLiteral("Substance name                     : %s"),
                   {InfoValue(substance, QStringLiteral("Name"))}));
    body(QORFormat(QStringLiteral("Selected Crop from the DTG list    : %s"),
                   {CropCaption(aAssessment->GetCropCode())}));
    if (intervalApplies) {
        body(QORFormat(
            QStringLiteral("Minimal interval between application and discharges : %d days"),
            {aAssessment->GetInterval()}));
    }
    body(QString());
    body(QStringLiteral("Application scheme: "));
    for (const QString& line : ApplicationLines(aAssessment, intervalApplies)) body(line);
    body(QString());

    QString water, substanceModel, limnex, korva, solvar;
    // Fills the five strings through their pointers, so it must run before the version lines
    // below.
    GetVersions(&water, &substanceModel, &limnex, &korva, &solvar, aSources.VersionFolder);
    aReport.AddTitle2(QStringLiteral("Model versions"));
    body(QORFormat(QStringLiteral("Soram version                      : %s"),
                   {aSources.ProgramVersion}));
    body(QORFormat(QStringLiteral("Build date                       : %s"), {aSources.BuildDate}));
    body(QORFormat(QStringLiteral("Database version                 : %d"), {aSources.DBVersion}));
    body(
        QORFormat(QStringLiteral("VOXA version                     : %s"), {aSources.VoxaVersion}));
    body(QORFormat(QStringLiteral("HYDROVANMODEL version        : %s"), {water}));
    body(QStringLiteral("(also referred to as WATERMODEL)"));
    body(QORFormat(QStringLiteral("SUBSTANCE EMISSION model version : %s"), {substanceModel}));
    body(QORFormat(QStringLiteral("LIMNEX version                   : %s"), {limnex}));
    body(QORFormat(QStringLiteral("KORVA version                    : %s"), {korva}));
    body(QORFormat(QStringLiteral("Solvar version                     : %s"), {solvar}));
    body(
        QStringLiteral("Copy rights                      : the Soram developers and the authors "
                       "of the models"));
    body(QString());

    if (cultivationType == ctSubstrate) {
        body(QStringLiteral("Soilless specific"));
        body(UsedPots(aAssessment) ? QStringLiteral("Pots : Yes") : QStringLiteral("Pots : No"));
        body(cDashes46);
        body(QStringLiteral(" Substance name   End-of-pipe removal fraction"));
        TdcMitigation* mitigation = aAssessment->Mitigation();
        mitigation->Open();
        for (int i = 0; i < mitigation->Count(); ++i) {
            const TdciMitigation* m = mitigation->ItemAt(i);
            body(QORFormat(QStringLiteral(" %s              %f"),
                           {WithBidiClosed(m->GetSubstanceCaption()), m->GetMitigation()}));
        }
        mitigation->Close();
        body(cDashes46);
    }

    // Three cases follow. Without a message the stored report is shown; with a message and valid
    // results the report comes first and the message after it; with a message and no valid results
    // only the message is shown, even if a report is stored.
    const QString error = aAssessment->GetErrorMessage();
    const QString stored = error.isEmpty() ? aAssessment->GetAssessmentReport() : error;
    // A valid run keeps its report; the note it left in its Status (an interval that could
    // not be checked) follows it.
    if (aAssessment->GetValidResults() && !error.isEmpty())
        for (const QString& line : StoredTextLines(aAssessment->GetAssessmentReport())) body(line);
    for (const QString& line : StoredTextLines(stored)) body(line);
}

void ShowReportAssessment(QWidget* /*aParent*/, TdciAssessments* aAssessment) {
    const TReportSources sources = ProgramReportSources();
    TOrvantoReport2 report(ReportFileName(aAssessment),
                           sources.ApplicationTitle + QStringLiteral(" - report"));
    AddAssessmentReport(report, aAssessment, sources);
    // Adds the closing tags, so it comes once, after the last text. If it raises, the viewer is
    // not started, and an older page of the same name is not shown as the new one.
    report.SaveToFile();
    report.ViewReport();
}
