#pragma once
// The HTML report of an assessment: general information, the application scheme, the model
// versions, the soilless section and the stored report text of the model runs (or the
// stored error). The page is named by the assessment id in the user's report folder.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TOrvantoReport2;
class TSubstanceLibrary;
class TdciAssessments;

// What the report reads beside the database: the program's singletons give it.
struct TReportSources {
    TSubstanceLibrary* Library = nullptr;  // the substance's code and name
    QString ApplicationTitle;
    QString ProgramVersion;  // without build number
    QString BuildDate;       // dd-Mmm-yyyy
    int DBVersion = 0;
    QString VoxaVersion;
    QString VersionFolder;  // folder of versionnum.dat; empty: the program's folder
    QDateTime Now;
};

// The sources of the running program.
TReportSources ProgramReportSources();

// The page's file name (without extension) of an assessment.
QString ReportFileName(const TdciAssessments* aAssessment);
// Writes the report's sections into aReport.
void AddAssessmentReport(TOrvantoReport2& aReport, TdciAssessments* aAssessment,
                         const TReportSources& aSources);
// The body lines of a stored report text (lines ended by "@") or error text: NUL characters
// removed, split at "@" (or at line breaks when it holds none), empty pieces left out and
// the others trimmed.
QStringList StoredTextLines(const QString& aText);
// The application table: a dash line, the header, a dash line, a line per application in
// date order and a dash line.
QStringList ApplicationLines(TdciAssessments* aAssessment, bool aTargetDates);
// The assessment's crop has pots: the first application (in date order) whose crop
// interception row exists has an areal fraction of pots other than -99.
bool UsedPots(TdciAssessments* aAssessment);
