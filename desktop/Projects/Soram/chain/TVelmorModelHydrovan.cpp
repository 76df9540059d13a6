/*
 * Prepares the input folder of the water-flow model, runs its program there and takes the echo
 * file into the report text of the current assessment. An assessment run goes through
 * createInputFiles and executeModel; a run outside an assessment calls XML_createInputFiles and
 * then XML_executeModel with the same data folder. Both paths meet in XML_createInputFiles and
 * RunIn, so a change there touches both. The input must be written anew before each run, because
 * RunIn deletes the weather file when it ends.
 */
#include "TVelmorModelHydrovan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ModelTextFile.h"
#include "ScenarioRows.h"
#include "TCollectionGenerator_Unit.h"
#include "TdciAssessments_Unit.h"

namespace {

// Byte copy that replaces the target; a missing source is skipped.
void ReplaceCopy(const QString& aSource, const QString& aTarget) {
    if (!QFileInfo::exists(aSource)) return;
    // QFile::copy does not overwrite an existing file, so the old target has to go first.
    QFile::remove(aTarget);
    QFile::copy(aSource, aTarget);
}

// A path holding & or < must be escaped, or input.xml would no longer parse.
QString XmlValue(const QString& aText) {
    return QStringLiteral("      <value>") + aText.toHtmlEscaped() + QStringLiteral("</value>");
}

}  // namespace

TVelmorModelHydrovan::TVelmorModelHydrovan(const QString& aModelsRoot, TSubstanceLibrary* aLibrary)
    : TVelmorModel(aModelsRoot, aLibrary) {
    // The base class cannot make this call, since setModelParams is pure virtual there; here it
    // resolves to this class's version.
    setModelParams();
}

void TVelmorModelHydrovan::setModelParams() {
    FModelName = QStringLiteral("WATERMODEL");
    FModelExe = QStringLiteral("WaterModelSoram");
    FModelNameSub = QStringLiteral("HYDROVAN MODEL (also referred to as WATERMODEL)");
}

QString TVelmorModelHydrovan::getInputFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    return aAssessment->DataDir() + QStringLiteral("/WATERMODEL/input.xml");
}

QString TVelmorModelHydrovan::getSummaryFilename(TdciAssessments* aAssessment) {
    if (!aAssessment) return QString();
    TCropScenarioRow crop;
    THydrovanScenarioRow scenario;
    // The crop row leads to the scenario and the scenario to the file name; the name is checked
    // before it becomes part of a path.
    if (!FindCropScenario(aAssessment->GetCropCode(), crop) ||
        !FindHydrovanScenario(crop.Scenario_Hydrovan_ID, scenario) ||
        !IsPlainFileName(scenario.ModelFileName))
        return QString();
    return FVelmorModelPath + QStringLiteral("WATERMODEL/") + scenario.ModelFileName +
           QStringLiteral(".xml");
}

bool TVelmorModelHydrovan::createInputFiles(bool /*doExecute*/) {
    const QString xml =
        getXMLFileName(FCurrentAssessent->GetProjectID(), FCurrentAssessent->GetCropCode());
    if (xml.isEmpty()) {
        Refuse(QStringLiteral("Watermodelfile not found for cropcode: %1")
                   .arg(FCurrentAssessent->GetCropCode()));
        return false;
    }
    if (!IsPlainFileName(xml)) {
        Refuse(QStringLiteral("Invalid water-model file name: %1").arg(xml));
        return false;
    }
    XML_createInputFiles(DataDir() + QLatin1Char('/'), xml);
    return true;
}

QString TVelmorModelHydrovan::XML_createInputFiles(const QString& aDataDir,
                                                   const QString& aXMLFile) {
    const QString folder = aDataDir + FModelName + QLatin1Char('/');
    THydrovanScenarioRow scenario;
    if (FindHydrovanScenario(1, scenario)) {
        QStringList lines;
        for (const QString& line : SplitTextLines(scenario.Data)) {
            // A tagged line is replaced as a whole. For the output file completeBaseName cuts off
            // just the last suffix: rose.v2.xml gives rose.v2.wat.
            if (line.contains(QStringLiteral("@INPUTFILE")))
                lines << XmlValue(aXMLFile);
            else if (line.contains(QStringLiteral("@ECHOFILE")))
                lines << XmlValue(folder + QStringLiteral("echo.txt"));
            else if (line.contains(QStringLiteral("@OUTPUTFILE")))
                lines << XmlValue(folder + QFileInfo(aXMLFile).completeBaseName() +
                                  QStringLiteral(".wat"));
            else
                lines << line;
        }
        QDir().mkpath(folder);
        SaveModelLines(folder + QStringLiteral("input.xml"), lines);
    }
    const QString installation = FVelmorModelPath + FModelName + QLatin1Char('/');
    // Needed again for the case without scenario row 1, where the block above made no folder;
    // mkpath also succeeds on an existing one.
    QDir().mkpath(folder);
    ReplaceCopy(installation + QStringLiteral("meteo.dat"), folder + QStringLiteral("meteo.dat"));
    ReplaceCopy(installation + QStringLiteral("watertypes.xml"),
                folder + QStringLiteral("watertypes.xml"));
    ReplaceCopy(installation + QStringLiteral("XML_files/") + aXMLFile, folder + aXMLFile);
    return folder + aXMLFile;
}

bool TVelmorModelHydrovan::RunIn(const QString& aFolder, const QString& aScript) {
    // The destructor deletes meteo.dat on each way out, after RunProgram and checkOutput are done,
    // also when one of them throws.
    struct TRemoveWeather {
        QString Path;
        ~TRemoveWeather() { QFile::remove(Path); }
    } removeWeather{aFolder + QStringLiteral("/meteo.dat")};
    if (!RunProgram(aFolder, aScript, QStringLiteral("input.xml"))) return false;
    return checkOutput();
}

bool TVelmorModelHydrovan::executeModel() {
    return RunIn(ModelDir(), QStringLiteral("run_") + AssessmentID());
}

bool TVelmorModelHydrovan::XML_executeModel(const QString& aDataDir) {
    return RunIn(aDataDir + FModelName, QStringLiteral("run_temp"));
}

bool TVelmorModelHydrovan::checkOutput() {
    // Success rests on the exit status tested in RunIn; no marker file is looked for.
    setAssessmentReport();
    return true;
}

QString TVelmorModelHydrovan::getOutputText() {
    if (!FCurrentAssessent) return QString();
    return ModelDir() + QStringLiteral("/echo.txt");
}

void TVelmorModelHydrovan::setAssessmentReport() {
    if (!FCurrentAssessent) return;
    const QString echo = getOutputText();
    if (!QFileInfo::exists(echo)) return;
    QStringList taken;
    // Echo lines a and b become a@, b@ and a lone @ that closes the block.
    for (const QString& line : LoadModelLines(echo)) taken << line + QLatin1Char('@');
    taken << QStringLiteral("@");
    AppendReport(FModelNameSub, true, taken);
}

void TVelmorModelHydrovan::getSummaryOutput(TdciAssessments* aAssessment, QStringList* slSummary) {
    if (!slSummary) return;
    TVelmorModel::getSummaryOutput(aAssessment, slSummary);
    // The echo file has to be in the report text before AppendRunTexts copies from the row to the
    // summary.
    checkOutput();
    AppendRunTexts(slSummary);
}
