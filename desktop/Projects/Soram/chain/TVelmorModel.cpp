/*
 * Holds the steps that the models of a chain share: preparing a folder, starting the program, and
 * turning its error file, log and output into texts of the assessment. runModel sets
 * FCurrentAssessent, on which the other methods work, and then goes through folder, input files
 * and program until a step fails. Failure texts go into the assessment's error message, output
 * blocks into its report. Helpers that read paths or IDs from FCurrentAssessent therefore need
 * runModel or getSummaryOutput to have been called before.
 */
#include "TVelmorModel.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "ExecuteAndWait.h"
#include "ModelErrorText.h"
#include "ModelTextFile.h"
#include "QORException.h"
#include "TVOXAList.h"
#include "TdciAssessments_Unit.h"
#include "Utils.h"

// Sets the skip flag directly before the setter, so results can be written to a locked assessment
// as well. Like the two helpers below it changes only the object; the caller has to save.
void SetRunErrorMessage(TdciAssessments* aAssessment, const QString& aText) {
    aAssessment->SetSkipIsLockedCheck(true);
    aAssessment->SetErrorMessage(aText);
}

void SetRunAssessmentReport(TdciAssessments* aAssessment, const QString& aText) {
    aAssessment->SetSkipIsLockedCheck(true);
    aAssessment->SetAssessmentReport(aText);
}

void SetRunValidResults(TdciAssessments* aAssessment, bool aValue) {
    aAssessment->SetSkipIsLockedCheck(true);
    aAssessment->SetValidResults(aValue);
}

namespace {

// A word quoted for a POSIX shell.
QString ShellQuote(const QString& aWord) {
    // Inside single quotes a POSIX shell knows no escape, so a quote in the word closes the
    // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    QString inner = aWord;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

}  // namespace

TVelmorModel::TVelmorModel(const QString& aModelsRoot, TSubstanceLibrary* aLibrary)
    : FVelmorModelPath(aModelsRoot), FLibrary(aLibrary) {}

QString TVelmorModel::AssessmentID() const {
    return QString::number(FCurrentAssessent->GetASSESSMENTID());
}

QString TVelmorModel::DataDir() const {
    return FCurrentAssessent->DataDir();
}

QString TVelmorModel::ModelDir() const {
    return DataDir() + QLatin1Char('/') + FModelName;
}

// No separator is put after FVelmorModelPath, so the root handed to the constructor must end with
// one; TModelManager ensures that.
QString TVelmorModel::ProgramPath() const {
    return FVelmorModelPath + FModelName + QLatin1Char('/') + FModelExe;
}

// With doExecute false the folder is not emptied and no program is started, which leaves just the
// input files. FCurrentAssessent stays set afterwards, so the load methods show the files of the
// assessment that ran last.
bool TVelmorModel::runModel(TdciAssessments* aAssessment, bool doExecute) {
    if (!aAssessment) return false;
    FCurrentAssessent = aAssessment;
    if (!createModelDir(doExecute)) return false;
    if (!createInputFiles(doExecute)) return false;
    if (doExecute) return executeModel();
    return true;
}

bool TVelmorModel::createModelDir(bool doRemove) {
    const QString dataDir = DataDir();
    if (dataDir.isEmpty()) return false;
    if (!QFileInfo::exists(dataDir)) QDir().mkpath(dataDir);
    const QString modelDir = ModelDir();
    // A run starts in an empty folder: no marker or result of an earlier run may pass.
    if (doRemove && QFileInfo::exists(modelDir) && !RemoveDirectory(modelDir, dataDir))
        return false;
    if (!QFileInfo::exists(modelDir)) QDir().mkpath(modelDir);
    // Decides on what is there now, not on the result of mkpath, so a folder that could not be
    // created or a plain file of the same name fails the run.
    return QFileInfo(modelDir).isDir();
}

// Runs the program in aFolder with one argument and returns true only for exit status 0. Otherwise
// it stores one reason, followed by lines from the error file or the log, in the assessment.
// Failing to write the script does not stop the run.
bool TVelmorModel::RunProgram(const QString& aFolder, const QString& aScript,
                              const QString& aArgument) {
    const QString program = ProgramPath();
    // The script only records how the model was started; the program is started directly.
    QFile script(aFolder + QLatin1Char('/') + aScript + QStringLiteral(".sh"));
    if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        script.write("#!/bin/sh\n");
        script.write(ShellQuote(program).toUtf8() + ' ' + ShellQuote(aArgument).toUtf8() + '\n');
        script.close();
    }
    FLogFile = aFolder + QLatin1Char('/') + aScript + QStringLiteral(".log");
    // A stop asked for while the model before this one ran: this one is not started at all.
    const bool notStarted = ProgramStopRequested();
    const int status = ExecuteAndWait(program, {aArgument}, aFolder, FLogFile);
    if (status == 0) return true;
    // A negative status means that the program did not start or end normally. A model that ended
    // with status 3 while a stop was pending is thus reported with its exit status, not as
    // stopped.
    const bool stopped = status < 0 && ProgramStopRequested();
    QString reason;
    if (notStarted)
        reason = QStringLiteral("%1 was not started: SoramDesk was closed during the calculation")
                     .arg(FModelExe);
    else if (!QFileInfo(program).isFile())
        reason = QStringLiteral("The program %1 was not found").arg(program);
    else if (stopped)
        reason = QStringLiteral(
                     "%1 did not run to its end: SoramDesk was closed during the "
                     "calculation")
                     .arg(FModelExe);
    else if (status < 0)
        reason = QStringLiteral("%1 could not be started or did not end normally").arg(FModelExe);
    else
        reason = QStringLiteral("%1 ended with exit status %2").arg(FModelExe).arg(status);
    // A model that ended through its own error end, also when it was stopped, says why in its
    // error file; without one, the first lines of its output may, but not those of a stopped
    // run, which only repeat its start.
    QStringList detail = ErrorFileLines(aFolder);
    if (detail.isEmpty() && !stopped) detail = FirstLogLines(FLogFile);
    SetModelError(QStringList{reason} + detail);
    return false;
}

// Looks for the assessment's number with the ending .err, for example 12.err for assessment 12.
// Empty lines and comment lines that start with * are left out, so an empty result can mean a
// missing file or one without any message.
QStringList TVelmorModel::ErrorFileLines(const QString& aFolder) const {
    QStringList lines;
    if (!FCurrentAssessent) return lines;
    const QString errorFile = FindFileNoCase(aFolder, AssessmentID() + QStringLiteral(".err"));
    if (errorFile.isEmpty()) return lines;
    for (const QString& line : LoadModelLines(errorFile))
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('*'))) lines.append(line);
    return lines;
}

// Saves at once, so the reason is stored before control returns to the chain.
void TVelmorModel::SetModelError(const QStringList& aLines) {
    if (!FCurrentAssessent) return;
    SetRunErrorMessage(FCurrentAssessent, ModelErrorMessage(FModelName, aLines));
    FCurrentAssessent->Save();
}

// Bounded twice: at most cLogHeadBytes are read and at most cLogLinesInMessage lines returned.
// Blank lines do not count towards the second limit. The last line may be cut short where the
// reading stopped, and a log that cannot be opened gives an empty list.
QStringList TVelmorModel::FirstLogLines(const QString& aLogFile) {
    QStringList lines;
    QFile log(aLogFile);
    if (!log.open(QIODevice::ReadOnly)) return lines;
    // A program may write a lot; its first lines say what went wrong.
    const QString head = QString::fromLocal8Bit(log.read(cLogHeadBytes));
    for (const QString& line : head.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty()) continue;
        lines.append(text);
        if (lines.size() == cLogLinesInMessage) break;
    }
    return lines;
}

void TVelmorModel::SetProgramError(const QString& aReason) {
    SetModelError(QStringList{aReason} + FirstLogLines(FLogFile));
}

// Adds a reason only while the error message is still empty, so a text that setErrorMessage took
// from the model's error file is not overwritten. It has to be called after that method, which
// empties the message first.
void TVelmorModel::ExplainMissingMarker(const QString& aMarker) {
    if (QFileInfo::exists(ModelDir() + QLatin1Char('/') + aMarker)) return;
    // Without an error file of the model its output is all that tells why.
    if (FCurrentAssessent && FCurrentAssessent->GetErrorMessage().isEmpty())
        SetProgramError(QStringLiteral("%1 ended without writing %2").arg(FModelExe, aMarker));
}

void TVelmorModel::setErrorMessage() {
    if (!FCurrentAssessent) return;
    SetRunErrorMessage(FCurrentAssessent, QString());
    // An error file of comment lines only still says that the model failed.
    if (!FindFileNoCase(ModelDir(), AssessmentID() + QStringLiteral(".err")).isEmpty())
        SetRunErrorMessage(FCurrentAssessent,
                           ModelErrorMessage(FModelName, ErrorFileLines(ModelDir())));
    FCurrentAssessent->Save();
}

// Collects the lines from a start marker up to and including the end marker, each with @ appended,
// and closes a block with a lone @. With the markers BLOCK and END BLOCK, the lines "BLOCK", "x
// 1", "END BLOCK" give "BLOCK@", "x 1@", "END BLOCK@", "@". An end marker without an open block is
// ignored, and a block without an end runs to the end of the file.
QStringList TVelmorModel::MarkedBlockLines(const QString& aFile, const QString& aStartMarker,
                                           const QString& aEndMarker) {
    QStringList taken;
    bool open = false;
    for (const QString& line : LoadModelLines(aFile)) {
        // The end marker holds the start marker's text: it is tested first.
        if (line.contains(aEndMarker)) {
            if (open) {
                taken.append(line + QLatin1Char('@'));
                taken.append(QStringLiteral("@"));
            }
            open = false;
            continue;
        }
        if (line.contains(aStartMarker)) open = true;
        if (open) taken.append(line + QLatin1Char('@'));
    }
    return taken;
}

// Appends to the report that earlier models of the chain left, which is why a run and a summary
// both empty it beforehand.
void TVelmorModel::AppendReport(const QString& aHeaderName, bool aWithDashes,
                                const QStringList& aLines) {
    QString report = FCurrentAssessent->GetAssessmentReport();
    report += QStringLiteral("@Summary output of model: ") + aHeaderName + QLatin1Char('@');
    // 25 is the length of "Summary output of model: " with its final space, so a name of five
    // letters is underlined with 30 dashes.
    if (aWithDashes) report += QString(25 + FModelName.size(), QLatin1Char('-')) + QLatin1Char('@');
    for (const QString& line : aLines) report += line + QStringLiteral("\r\n");
    SetRunAssessmentReport(FCurrentAssessent, report);
    FCurrentAssessent->Save();
}

// The path is relative to the assessment's data folder, and .. parts are resolved in the text
// before the check. A folder that is not there throws instead of returning an empty path, so a
// caller cannot go on with a wrong one.
QString TVelmorModel::getAbsoluteDir(const QString& aRelative) const {
    const QString dir = QDir::cleanPath(DataDir() + QLatin1Char('/') + aRelative);
    if (!QFileInfo(dir).isDir()) throw EInOutError(QStringLiteral("Folder not found: %1").arg(dir));
    return dir;
}

// Does not save. During a run doAssessment reads this text after the failed runModel, puts the
// model's name before it and saves.
void TVelmorModel::Refuse(const QString& aText) {
    SetRunErrorMessage(FCurrentAssessent, aText);
}

// The error message takes precedence: a report is added only when there is no error, and with both
// empty nothing is added.
void TVelmorModel::AppendRunTexts(QStringList* slSummary) const {
    const QString error = FCurrentAssessent->GetErrorMessage();
    const QString report = FCurrentAssessent->GetAssessmentReport();
    if (!error.isEmpty())
        slSummary->append(error);
    else if (!report.isEmpty())
        slSummary->append(report);
}

// Writes the heading and makes aAssessment the current one for the methods that build the summary.
// Without a list it returns before that switch, so the previous assessment stays current.
void TVelmorModel::getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) {
    if (!slSummary) return;
    slSummary->append(QStringLiteral("Summary output of model:") + FModelName);
    slSummary->append(QString());
    FCurrentAssessent = aAssessment;
}

// Works from its argument instead of FCurrentAssessent, so it can be asked before a run.
// Assessment 12 gives 12.sum in the model's folder.
QString TVelmorModel::getSummaryFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QLatin1Char('/') + FModelName + QLatin1Char('/') +
           QString::number(aAssessment->GetASSESSMENTID()) + QStringLiteral(".sum");
}

namespace {

// Leaves a line to show when the name is empty or the file is missing, so a viewer does not stay
// blank without a reason. Earlier content of the list is dropped.
void LoadForDisplay(const QString& aFileName, QStringList* aList) {
    aList->clear();
    if (aFileName.isEmpty())
        aList->append(QStringLiteral("File not available"));
    else if (QFileInfo::exists(aFileName))
        *aList = LoadModelLines(aFileName);
    else
        aList->append(QStringLiteral("File not found: %1").arg(aFileName));
}

}  // namespace

void TVelmorModel::loadInputFile(QStringList* slInput) {
    if (!slInput) return;
    LoadForDisplay(getInputFilename(FCurrentAssessent), slInput);
}

void TVelmorModel::loadSummaryFile(QStringList* slInput) {
    if (!slInput) return;
    LoadForDisplay(getSummaryFilename(FCurrentAssessent), slInput);
}

namespace {

// Walks depth first and writes a table line for each relation, not for each compound. If A forms B
// and C and both form D, D appears twice, once under each parent. If A forms B and B forms A
// again, the relation from B to A is listed but not followed further.
void WalkMetabolites(TSubstanceLibrary* aLibrary, const QString& aGuid, const QString& aParentCode,
                     QStringList& slTable, QList<TMetabolite>& aList, int aCompartiment,
                     QSet<QString>& aPath) {
    // A relation that leads back to a compound on the current path would never end.
    aPath.insert(aGuid);
    for (const TMetabolite& m : aLibrary->Metabolites(aGuid, aCompartiment)) {
        aList.append(m);
        const QString code = InfoValue(m.Info, QStringLiteral("SubstanceCode"));
        slTable.append(QStringLiteral("%1 %2 -> %3")
                           .arg(InfoValue(m.Info, QStringLiteral("FraPrtDau")), aParentCode, code));
        if (!aPath.contains(m.GUID))
            WalkMetabolites(aLibrary, m.GUID, code, slTable, aList, aCompartiment, aPath);
    }
    // Takes the compound off the path again, so it blocks only its own descendants. Otherwise a
    // compound reached a second time through another parent would be listed without its
    // metabolites.
    aPath.remove(aGuid);
}

}  // namespace

// Appends to slTable and aList without clearing them, so the caller decides whether results of
// several compounds are gathered. The return value is true even when no metabolite was found.
bool TVelmorModel::addMetabolites(const QString& aGuid, const QString& aParentCode,
                                  QStringList& slTable, QList<TMetabolite>& aList,
                                  int aCompartiment) {
    QSet<QString> path;
    WalkMetabolites(FLibrary, aGuid, aParentCode, slTable, aList, aCompartiment, path);
    return true;
}
